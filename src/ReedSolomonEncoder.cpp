/*
 * Copyright 2026 Ormix developers
 */
#include "ReedSolomonEncoder.h"

#include "GenericGF.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace Ormix {

// Computes error-correction codewords by polynomial division: the data entries become the high
// coefficients of a polynomial, and its remainder modulo a generator of degree ecCount is written
// behind them. Generators are built on demand, each from the one before, and kept for later calls.
// The constructor seeds the cache with the constant 1, the generator of degree 0, so that an
// element's position equals its degree.
ReedSolomonEncoder::ReedSolomonEncoder(const GenericGF& field) : _field(&field)
{
    _generatorCache.emplace_back(field, std::vector<int>{1});
}

const GenericGFPoly& ReedSolomonEncoder::buildGenerator(int degree)
{
    if (degree < 0) throw std::invalid_argument("Invalid number of error correction code words");
    while (static_cast<int>(_generatorCache.size()) <= degree) {
        const int d = static_cast<int>(_generatorCache.size());
        GenericGFPoly next = _generatorCache.back();
        // Adding and subtracting are the same operation in these fields, so the coefficients {1,
        // root} stand for x - root.
        next.multiply(GenericGFPoly(*_field, std::vector<int>{1, _field->exp(d - 1 + _field->rootBase())}));
        _generatorCache.push_back(std::move(next));
    }
    return *std::next(_generatorCache.begin(), degree);
}

void ReedSolomonEncoder::encode(std::vector<int>& message, int ecCount)
{
    // A count of 0 or less would leave nothing to compute, or make the data part reach past the message.
    if (ecCount <= 0 || ecCount >= static_cast<int>(message.size()))
        throw std::invalid_argument("Invalid number of error correction code words");

    const int dataCount = static_cast<int>(message.size()) - ecCount;
    if (std::any_of(message.begin(), message.begin() + dataCount, [&](int c) { return c < 0 || c >= _field->size(); }))
        throw std::invalid_argument("Invalid codeword value");

    GenericGFPoly info(*_field, std::vector<int>(message.begin(), message.begin() + dataCount));
    // Multiplying by x^ecCount frees the low ecCount coefficients, which is where the remainder
    // belongs.
    info.multiplyByMonomial(1, ecCount);
    GenericGFPoly quotient;
    const GenericGFPoly& remainder = info.divide(buildGenerator(ecCount), quotient);

    const auto& coefficients = remainder.coefficients();
    // The remainder is stored without leading zeros, so it can be shorter than ecCount: 3
    // coefficients for an ecCount of 4 need one 0 written first to keep each at its power.
    const int zeros = ecCount - static_cast<int>(coefficients.size());
    std::fill_n(message.begin() + dataCount, zeros, 0);
    std::copy(coefficients.begin(), coefficients.end(), message.begin() + dataCount + zeros);
}

} // namespace Ormix
