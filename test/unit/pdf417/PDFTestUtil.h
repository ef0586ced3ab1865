/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "pdf417/PDFModulusGF.h"

#include <cstddef>
#include <vector>

namespace Ormix::Pdf417::Test {

// The data codewords followed by ecCount error-correction codewords: the codeword polynomial is a multiple of
// (x - 3)(x - 3^2)...(x - 3^ecCount).
inline std::vector<int> WithEC(std::vector<int> data, int ecCount)
{
    const auto& gf = ModulusGF::PDF417();
    ModulusPoly g = gf.one();
    for (int i = 1; i <= ecCount; ++i) g = g.multiply(ModulusPoly(gf, {1, gf.subtract(0, gf.exp(i))}));
    ModulusPoly q, r;
    ModulusPoly(gf, data).multiplyByMonomial(ecCount, 1).divide(g, q, r);
    std::vector<int> ec(ecCount, 0);
    const auto& rc = r.coefficients();
    for (std::size_t i = 0; i < rc.size() && !r.isZero(); ++i) ec[ecCount - rc.size() + i] = gf.subtract(0, rc[i]);
    data.insert(data.end(), ec.begin(), ec.end());
    return data;
}

} // namespace Ormix::Pdf417::Test
