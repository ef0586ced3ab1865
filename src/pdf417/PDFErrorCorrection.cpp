/*
 * Copyright 2026 Ormix developers
 */
#include "PDFErrorCorrection.h"

#include "DecoderResult.h"
#include "PDFCodewordDecoder.h"
#include "PDFDecoder.h"
#include "PDFModulusGF.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Ormix::Pdf417 {

namespace {

bool FindErrorLocations(const ModulusPoly& sigma, std::vector<int>& locations)
{
    const auto& field = ModulusGF::PDF417();
    int numErrors = sigma.degree();
    locations.clear();
    for (int i = 1; i < field.size() && static_cast<int>(locations.size()) < numErrors; ++i)
        if (sigma.evaluateAt(i) == 0) locations.push_back(field.inverse(i));
    return static_cast<int>(locations.size()) == numErrors;
}

std::vector<int> FindErrorMagnitudes(const ModulusPoly& omega, const ModulusPoly& sigma,
                                     const std::vector<int>& locations)
{
    const auto& field = ModulusGF::PDF417();
    int degree = sigma.degree();
    std::vector<int> derivativeCoefficients(degree, 0);
    for (int i = 1; i <= degree; ++i) derivativeCoefficients[degree - i] = field.multiply(i, sigma.coefficient(i));
    ModulusPoly derivative(field, derivativeCoefficients);
    std::vector<int> result(locations.size());
    for (size_t i = 0; i < locations.size(); ++i) {
        int xInv = field.inverse(locations[i]);
        int numerator = field.subtract(0, omega.evaluateAt(xInv));
        int denominatorValue = derivative.evaluateAt(xInv);
        if (denominatorValue == 0) return {};
        result[i] = field.multiply(numerator, field.inverse(denominatorValue));
    }
    return result;
}

// Solves the key equation sigma x S = omega mod x^R by the extended Euclidean algorithm, stopping once the
// remainder's degree falls below stopDegree (R / 2 for errors only, (R + erasures) / 2 with erasures).
bool RunEuclideanAlgorithm(ModulusPoly a, ModulusPoly b, int R, int stopDegree, ModulusPoly& sigma, ModulusPoly& omega)
{
    const auto& field = ModulusGF::PDF417();
    if (a.degree() < b.degree()) std::swap(a, b);
    ModulusPoly rLast = a;
    ModulusPoly r = b;
    ModulusPoly tLast = field.zero();
    ModulusPoly t = field.one();
    // The degree of r falls by at least one per round, so this ends within R rounds.
    (void)R;
    while (r.degree() >= stopDegree) {
        ModulusPoly rLastLast = rLast;
        ModulusPoly tLastLast = tLast;
        rLast = r;
        tLast = t;
        if (rLast.isZero()) return false;
        r = rLastLast;
        ModulusPoly q = field.zero();
        int denominatorLeadingTerm = rLast.coefficient(rLast.degree());
        int dltInverse = field.inverse(denominatorLeadingTerm);
        while (r.degree() >= rLast.degree() && !r.isZero()) {
            int degreeDiff = r.degree() - rLast.degree();
            int scale = field.multiply(r.coefficient(r.degree()), dltInverse);
            q = q.add(field.buildMonomial(degreeDiff, scale));
            r = r.subtract(rLast.multiplyByMonomial(degreeDiff, scale));
        }
        t = q.multiply(tLast).subtract(tLastLast).negative();
    }
    int sigmaTildeAtZero = t.coefficient(0);
    if (sigmaTildeAtZero == 0) return false;
    int inverse = field.inverse(sigmaTildeAtZero);
    sigma = t.multiply(inverse);
    omega = r.multiply(inverse);
    return true;
}

// The errors-and-erasures decoder: erasure positions (distinct, inside the codewords) are known error
// locations, so that t errors and e erasures are corrected when 2t + e <= ecCount. Without erasures it is the
// plain error decoder. errorsCorrected counts the codewords located besides the erasures.
bool Correct(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount, int& errorsCorrected)
{
    errorsCorrected = 0;
    if (codewords.empty()) return false;
    for (int cw : codewords)
        if (cw < 0 || cw > CodewordDecoder::MAX_CODEWORDS_IN_BARCODE) return false;
    const auto& field = ModulusGF::PDF417();
    const int n = static_cast<int>(codewords.size());
    ModulusPoly received(field, codewords);
    std::vector<int> S(ecCount, 0);
    bool error = false;
    for (int i = ecCount; i > 0; --i) {
        int eval = received.evaluateAt(field.exp(i));
        S[ecCount - i] = eval;
        if (eval != 0) error = true;
    }
    if (!error) return true;

    // Erasure locator: the product of (1 - X x) over the erased positions, X = 3^(n - 1 - position).
    ModulusPoly gamma = field.one();
    for (int position : erasures) {
        if (position < 0 || position >= n) return false;
        gamma = gamma.multiply(ModulusPoly(field, {field.subtract(0, field.exp(n - 1 - position)), 1}));
    }
    const int e = static_cast<int>(erasures.size());
    ModulusPoly syndrome(field, S);
    ModulusPoly modified = syndrome;
    if (e > 0) {
        // S x gamma mod x^ecCount
        ModulusPoly q, r;
        syndrome.multiply(gamma).divide(field.buildMonomial(ecCount, 1), q, r);
        modified = r;
        if (modified.isZero()) return false;
    }
    ModulusPoly lambda, omega;
    if (!RunEuclideanAlgorithm(field.buildMonomial(ecCount, 1), modified, ecCount, (ecCount + e) / 2, lambda, omega))
        return false;
    if (2 * lambda.degree() + e > ecCount) return false;
    ModulusPoly sigma = e > 0 ? lambda.multiply(gamma) : lambda;

    std::vector<int> locations;
    if (!FindErrorLocations(sigma, locations)) return false;
    auto magnitudes = FindErrorMagnitudes(omega, sigma, locations);
    if (magnitudes.size() != locations.size()) return false;

    for (size_t i = 0; i < locations.size(); ++i) {
        int position = n - 1 - field.log(locations[i]);
        if (position < 0) return false;
        codewords[position] = field.subtract(codewords[position], magnitudes[i]);
    }
    errorsCorrected = lambda.degree();
    return true;
}

} // namespace

bool CorrectErrors(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount, int& errorsCorrected)
{
    errorsCorrected = 0;
    if (ecCount < 0 || ecCount > 512 || static_cast<int>(erasures.size()) > ecCount / 2 + 3) return false;
    // The erasure positions are not used: unreadable cells count as errors.
    return Correct(codewords, {}, ecCount, errorsCorrected);
}

bool CorrectErrors(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount)
{
    int errorsCorrected = 0;
    return CorrectErrors(codewords, erasures, ecCount, errorsCorrected);
}

bool CorrectErrorsAndErasures(std::vector<int>& codewords, const std::vector<int>& erasures, int ecCount,
                              int& errorsCorrected)
{
    errorsCorrected = 0;
    if (ecCount < 0 || ecCount > 512 || static_cast<int>(erasures.size()) > ecCount) return false;
    return Correct(codewords, erasures, ecCount, errorsCorrected);
}

namespace {

DecoderResult DecodeCorrected(std::vector<int>& codewords, int ecCount);

} // namespace

DecoderResult DecodeCodewordsWithErasures(std::vector<int>& codewords, int ecCount, const std::vector<int>& erasures)
{
    if (codewords.empty()) return FormatError();
    int errors = 0;
    if (!CorrectErrorsAndErasures(codewords, erasures, ecCount, errors)) return ChecksumError();
    // The chance that a random grid lies within t errors of some symbol, given e erasures, is about
    // n^t / t! / 929^(ecCount - e - t). Accept a correction only where that stays below 1e-9 per attempt.
    const double n = static_cast<double>(codewords.size());
    const int e = static_cast<int>(erasures.size());
    double log10Chance = errors * std::log10(n) - std::lgamma(errors + 1.0) / std::log(10.0) -
                         (ecCount - e - errors) * std::log10(929.0);
    if (errors > 0 || e > 0)
        if (log10Chance > -9) return ChecksumError();
    return DecodeCorrected(codewords, ecCount);
}

DecoderResult DecodeCodewords(std::vector<int>& codewords, int ecCount, const std::vector<int>& erasures)
{
    if (codewords.empty()) return FormatError();
    if (!CorrectErrors(codewords, erasures, ecCount)) return ChecksumError();
    return DecodeCorrected(codewords, ecCount);
}

namespace {

DecoderResult DecodeCorrected(std::vector<int>& codewords, int ecCount)
{
    int n = static_cast<int>(codewords.size());
    if (n < 4) return FormatError();
    int length = codewords[0];
    if (length > n) return FormatError();
    if (length + ecCount != n) {
        if (ecCount >= n) return FormatError();
        codewords[0] = n - ecCount;
    }

    auto result = Decode(codewords);
    result.setEcLevel(std::to_string(ecCount * 100 / n) + "%");
    return result;
}

} // namespace

DecoderResult DecodeCodewords(std::vector<int>& codewords, int ecCount)
{
    for (auto& cw : codewords) cw = std::clamp(cw, 0, CodewordDecoder::MAX_CODEWORDS_IN_BARCODE);
    return DecodeCodewords(codewords, ecCount, {});
}

} // namespace Ormix::Pdf417
