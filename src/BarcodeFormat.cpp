/*
 * Copyright 2026 Ormix developers
 */
#include "BarcodeFormat.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Ormix {

namespace {

// Maps format values to display names and back through a single table. Name lookups normalize both
// the caller's text and the table's names, so "ean_13" and "EAN-13" meet as "ean13". The two
// parsers share that lookup but differ on failure: the single-name parser returns None, while the
// list parser throws.
struct FormatName
{
    BarcodeFormat format;
    std::string_view name;
};

// Parsing takes the first match, so the order of this table is part of the behaviour.
constexpr std::array<FormatName, 23> FormatNames = {{
    {BarcodeFormat::None, "None"},
    {BarcodeFormat::Aztec, "Aztec"},
    {BarcodeFormat::Codabar, "Codabar"},
    {BarcodeFormat::Code39, "Code39"},
    {BarcodeFormat::Code93, "Code93"},
    {BarcodeFormat::Code128, "Code128"},
    {BarcodeFormat::DataBar, "DataBar"},
    {BarcodeFormat::DataBarExpanded, "DataBarExpanded"},
    {BarcodeFormat::DataBarLimited, "DataBarLimited"},
    {BarcodeFormat::DataMatrix, "DataMatrix"},
    {BarcodeFormat::DXFilmEdge, "DXFilmEdge"},
    {BarcodeFormat::EAN8, "EAN-8"},
    {BarcodeFormat::EAN13, "EAN-13"},
    {BarcodeFormat::ITF, "ITF"},
    {BarcodeFormat::MaxiCode, "MaxiCode"},
    {BarcodeFormat::MicroQRCode, "MicroQRCode"},
    {BarcodeFormat::PDF417, "PDF417"},
    {BarcodeFormat::QRCode, "QRCode"},
    {BarcodeFormat::rMQRCode, "rMQRCode"},
    {BarcodeFormat::UPCA, "UPC-A"},
    {BarcodeFormat::UPCE, "UPC-E"},
    {BarcodeFormat::LinearCodes, "Linear-Codes"},
    {BarcodeFormat::MatrixCodes, "Matrix-Codes"},
}};

// Spaces, commas and '|' pass through unchanged; the list parser relies on this to split after
// normalizing.
std::string NormalizeFormatName(std::string_view sv)
{
    std::string str;
    str.reserve(sv.size());
    for (char c : sv) {
        if (c == '_' || c == '-' || c == '[' || c == ']') continue;
        str.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return str;
}

// The argument must already be normalized. The result points into the static table, so it stays
// valid; nullptr means no match.
const FormatName* FindNormalized(std::string_view normalized)
{
    auto it = std::find_if(FormatNames.begin(), FormatNames.end(),
                           [normalized](const FormatName& fn) { return NormalizeFormatName(fn.name) == normalized; });
    return it == FormatNames.end() ? nullptr : &*it;
}

} // namespace

// Matches the whole value, so LinearCodes gives "Linear-Codes", but Aztec and Codabar combined
// give an empty string.
std::string ToString(BarcodeFormat format)
{
    auto it = std::find_if(FormatNames.begin(), FormatNames.end(),
                           [format](const FormatName& fn) { return fn.format == format; });
    return it == FormatNames.end() ? std::string() : std::string(it->name);
}

std::string ToString(BarcodeFormats formats)
{
    if (formats.empty()) return ToString(BarcodeFormat::None);
    std::string res;
    for (auto f : formats) res += ToString(f) + "|";
    // The set is not empty here, so there is a trailing '|' to remove.
    res.pop_back();
    return res;
}

BarcodeFormat BarcodeFormatFromString(std::string_view str)
{
    auto fn = FindNormalized(NormalizeFormatName(str));
    return fn ? fn->format : BarcodeFormat::None;
}

BarcodeFormats BarcodeFormatsFromString(std::string_view str)
{
    std::string list = NormalizeFormatName(str);
    std::replace_if(
        list.begin(), list.end(), [](char c) { return c == ' ' || c == ','; }, '|');

    BarcodeFormats res;
    // rest and token are views into list, which must stay unchanged while the loop runs.
    std::string_view rest = list;
    while (!rest.empty()) {
        auto sep = rest.find('|');
        auto token = rest.substr(0, sep);
        // Without the npos test, npos + 1 would wrap to 0 and the loop would start over on the
        // same text forever.
        rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
        // Adjacent separators, as in "QRCode, Aztec", produce empty tokens.
        if (token.empty()) continue;
        auto fn = FindNormalized(token);
        // "none" is in the table, so it has to be rejected explicitly. The message shows the
        // normalized token.
        if (!fn || fn->format == BarcodeFormat::None)
            throw std::invalid_argument("This is not a valid barcode format: " + std::string(token));
        res |= fn->format;
    }
    return res;
}

} // namespace Ormix
