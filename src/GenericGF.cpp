/*
 * Copyright 2026 Ormix developers
 */
#include "GenericGF.h"

namespace Ormix {

// Builds the power and log tables that turn multiplication into an addition of exponents, and
// hands out the shared fields. The constructor fills the power table by repeated doubling and then
// inverts it into the log table, so its loops depend on their order. Each named accessor holds its
// field in a function-local static, so references and stored pointers to it stay valid while the
// program runs.
GenericGF::GenericGF(int primitive, int size, int rootBase)
    : _size(size), _rootBase(rootBase), _powerTable(2 * size, 0), _logTable(size, 0)
{
    if (size < 4 || size > 65536 || (size & (size - 1)) != 0)
        throw std::invalid_argument("GenericGF: size must be a power of two between 4 and 65536");

    int x = 1;
    for (int i = 0; i < size; ++i) {
        _powerTable[i] = static_cast<uint16_t>(x);
        x *= 2;
        // Reduces by the primitive polynomial once x leaves the field: with 0x13 and size 16, 8
        // doubles to 16, and 16 ^ 19 gives 3.
        if (x >= size) x = (x ^ primitive) & (size - 1);
    }
    // Entry size - 1 becomes alpha^0 = 1; the table then repeats, so a sum of two logs is always an index.
    for (int k = 0; k <= size; ++k) _powerTable[size - 1 + k] = _powerTable[k];
    // Stops before entry size - 1, which holds 1 again and would overwrite log(1) = 0.
    for (int i = 0; i < size - 1; ++i) _logTable[_powerTable[i]] = static_cast<uint16_t>(i);
}

const GenericGF& GenericGF::AztecData12()
{
    static const GenericGF field(0x1069, 4096, 1);
    return field;
}

const GenericGF& GenericGF::AztecData10()
{
    static const GenericGF field(0x409, 1024, 1);
    return field;
}

const GenericGF& GenericGF::AztecData8()
{
    static const GenericGF field(0x12D, 256, 1);
    return field;
}

const GenericGF& GenericGF::AztecData6()
{
    static const GenericGF field(0x43, 64, 1);
    return field;
}

const GenericGF& GenericGF::AztecParam()
{
    static const GenericGF field(0x13, 16, 1);
    return field;
}

const GenericGF& GenericGF::QRCodeField256()
{
    static const GenericGF field(0x11D, 256, 0);
    return field;
}

const GenericGF& GenericGF::DataMatrixField256()
{
    static const GenericGF field(0x12D, 256, 1);
    return field;
}

const GenericGF& GenericGF::MaxiCodeField64()
{
    static const GenericGF field(0x43, 64, 1);
    return field;
}

} // namespace Ormix
