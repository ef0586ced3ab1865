/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "BarcodeFormat.h"
#include "OrxAlgorithms.h"

#include <cstddef>
#include <string>

namespace Ormix::GTIN {

/// Check digit (modulo 10, weights 3 and 1 from the right) of a GTIN / EAN / UPC digit string. With skipTail the
/// last character (a check digit already present) is left out of the computation.
template <typename T>
T ComputeCheckDigit(const std::basic_string<T>& digits, bool skipTail = false)
{
    // Summed modulo 10 so that no text (long, or with wide characters far from the digits) can overflow.
    auto mod10 = [](T c) { return static_cast<int>(((static_cast<long long>(c) - '0') % 10 + 10) % 10); };
    const auto n = static_cast<std::ptrdiff_t>(digits.size()) - (skipTail ? 1 : 0);
    int odd = 0, even = 0;
    for (auto i = n - 1; i >= 0; i -= 2) odd = (odd + mod10(digits[i])) % 10;
    for (auto i = n - 2; i >= 0; i -= 2) even = (even + mod10(digits[i])) % 10;
    return static_cast<T>(ToDigit((10 - (3 * odd + even) % 10) % 10));
}

/// True when the last character of digits is the check digit of the ones before it; false for texts shorter than
/// two characters.
template <typename T>
bool IsCheckDigitValid(const std::basic_string<T>& digits)
{
    return digits.size() >= 2 && ComputeCheckDigit(digits, true) == digits.back();
}

/// One range of the GS1 company prefix table: three-digit prefixes first..last belong to country.
struct CountryId
{
    int first;
    int last;
    const char* id;

    /// Orders by the last prefix of the range, as used by the binary search.
    bool operator<(const CountryId& other) const { return last < other.last; }
};

/// Two-letter ISO 3166 country code of the GS1 prefix of a GTIN text (an EAN-8, UPC-E, UPC-A, EAN-13 or GTIN-14,
/// optionally followed by a space and an add-on); "" when the prefix is not assigned to a country, for restricted
/// and coupon prefixes and for other text lengths.
std::string LookupCountryIdentifier(const std::string& GTIN, BarcodeFormat format = BarcodeFormat::None);

/// Issue number of a two-digit EAN/UPC add-on, in decimal without leading zero ("05" gives "5"); "" otherwise.
std::string IssueNr(const std::string& ean2AddOn);

/// Price of a five-digit EAN/UPC add-on with its currency prefix ("51234" gives "USD $12.34"); "" for other
/// lengths and for "90000" (no price).
std::string Price(const std::string& ean5AddOn);

} // namespace Ormix::GTIN
