/*
 * Copyright 2026 Ormix developers
 */
#pragma once

namespace Ormix::QRCode {

/// The members of the QR Code family.
enum class Type
{
    Model1 = 0,
    Model2 = 1,
    Micro = 2,
    rMQR = 3,
};

} // namespace Ormix::QRCode
