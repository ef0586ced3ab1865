/*
 * Copyright 2026 Ormix developers
 */
#include "Version.h"

namespace Ormix {

const std::string& Version()
{
    static const std::string version = ORMIX_VERSION_STRING;
    return version;
}

} // namespace Ormix
