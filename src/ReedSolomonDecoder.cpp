/*
 * Copyright 2026 Ormix developers
 */
#include "ReedSolomonDecoder.h"

#include "GenericGF.h"
#include "GenericGFPoly.h"

#include <algorithm>
#include <stdexcept>

namespace Ormix {

// Syndrome decoding with the extended Euclidean algorithm (Sugiyama), Chien search and Forney's formula.
bool ReedSolomonDecode(const GenericGF& field, std::vector<int>& codewords, int ecCount)
{
    if (ecCount < 0) return false;
    const int size = field.size();
    for (int c : codewords)
        if (c < 0 || c >= size) return false;

    // Scratch storage kept per thread so that the Euclidean loop does not allocate on every call.
    thread_local GenericGFPoly tPrev, t, q, rPrev, r;
    thread_local std::vector<int> locations, magnitudes;

    // Syndromes S_i = received(alpha^(i + rootBase)), stored highest index first as the coefficients of r.
    // Horner's rule runs for all syndromes side by side, so that the ecCount chains of table look-ups are
    // independent of each other.
    thread_local std::vector<int> roots;
    roots.resize(ecCount);
    for (int i = 0; i < ecCount; ++i) roots[i] = field.exp(ecCount - 1 - i + field.rootBase());
    auto& syndromes = r._coefficients;
    syndromes.resize(ecCount);
    std::fill(syndromes.begin(), syndromes.end(), 0);
    const int* root = roots.data(); // plain pointers: no thread-local look-up inside the loop
    int* syndrome = syndromes.data();
    for (int c : codewords)
        for (int i = 0; i < ecCount; ++i) syndrome[i] = field.multiply(root[i], syndrome[i]) ^ c;
    const bool noError = std::all_of(syndromes.begin(), syndromes.end(), [](int v) { return v == 0; });
    if (noError) return true;
    // Error locations are powers of alpha, which repeat after size - 1 codewords: in a longer block an error
    // could not be told from one size - 1 positions away.
    if (static_cast<int>(codewords.size()) > size - 1) return false;
    r._field = &field;
    r.normalize();

    const int R = ecCount;
    rPrev.setMonomial(&field, 1, R);
    tPrev.setMonomial(&field, 0, 0);
    t.setMonomial(&field, 1, 0);
    q._field = &field;
    if (r._coefficients.size() >= rPrev._coefficients.size()) swap(r, rPrev);

    while (r.degree() >= R / 2) {
        swap(tPrev, t);
        swap(rPrev, r);
        if (rPrev.isZero()) return false;
        r.divide(rPrev, q);
        q.multiply(tPrev).addOrSubtract(t);
        swap(t, q);
        // A zero remainder (degree 0 as stored) ends the loop on the next turn; only one EC codeword (R / 2 = 0)
        // gets here with it, and then the error is detected but cannot be corrected.
        if (!r.isZero() && r.degree() >= rPrev.degree())
            throw std::runtime_error("Division algorithm failed to reduce polynomial?");
    }

    const int locatorConst = t.coefficient(0);
    if (locatorConst == 0) return false;
    const int inv = field.inverse(locatorConst);
    GenericGFPoly& locator = t.multiplyByMonomial(inv);
    swap(tPrev, r); // the evaluator takes over the storage of tPrev
    GenericGFPoly& evaluator = tPrev.multiplyByMonomial(inv);

    // Chien search: the roots of the locator are the inverses of the error locations.
    const int errorCount = locator.degree();
    locations.clear();
    for (int j = 1; j < size && static_cast<int>(locations.size()) < errorCount; ++j)
        if (locator.evaluateAt(j) == 0) locations.push_back(field.inverse(j));
    if (errorCount == 0 || static_cast<int>(locations.size()) != errorCount) return false;

    // Forney: magnitude_i = evaluator(X_i^-1) / prod_{k != i} (1 - X_k X_i^-1), times X_i^-1 for base 1.
    magnitudes.resize(errorCount);
    for (int i = 0; i < errorCount; ++i) {
        const int invLocation = field.inverse(locations[i]);
        int denominator = 1;
        for (int k = 0; k < errorCount; ++k)
            if (k != i) denominator = field.multiply(denominator, field.multiply(locations[k], invLocation) ^ 1);
        int magnitude = field.multiply(evaluator.evaluateAt(invLocation), field.inverse(denominator));
        if (field.rootBase() != 0) magnitude = field.multiply(magnitude, invLocation);
        magnitudes[i] = magnitude;
    }

    for (int i = 0; i < errorCount; ++i) {
        const int position = static_cast<int>(codewords.size()) - 1 - field.log(locations[i]);
        if (position < 0) return false;
        codewords[position] ^= magnitudes[i];
    }
    return true;
}

} // namespace Ormix
