/*
 * Copyright 2026 Ormix developers
 */
#include "CharacterSet.h"

#include <algorithm>
#include <array>

namespace Ormix {

namespace {

// Translates between character set names and enum values through one constant table, which is
// scanned from the top in both directions. A name lookup compares reduced spellings of the query
// and of each row, while a value lookup compares the enum directly and returns the row's name as
// written. Row order is therefore part of the behaviour: moving an alias above the first row of
// its set changes the name reported for that set.
struct CharacterSetName
{
    std::string_view name;
    CharacterSet cs;
};

// Lookups take the first match, by name or by value; the first name of a set is its canonical one.
constexpr std::array<CharacterSetName, 42> CharacterSetNames = {{
    {"Cp437", CharacterSet::Cp437},
    {"ISO-8859-1", CharacterSet::ISO_8859_1},
    {"ISO-8859-2", CharacterSet::ISO_8859_2},
    {"ISO-8859-3", CharacterSet::ISO_8859_3},
    {"ISO-8859-4", CharacterSet::ISO_8859_4},
    {"ISO-8859-5", CharacterSet::ISO_8859_5},
    {"ISO-8859-6", CharacterSet::ISO_8859_6},
    {"ISO-8859-7", CharacterSet::ISO_8859_7},
    {"ISO-8859-8", CharacterSet::ISO_8859_8},
    {"ISO-8859-9", CharacterSet::ISO_8859_9},
    {"ISO-8859-10", CharacterSet::ISO_8859_10},
    {"ISO-8859-11", CharacterSet::ISO_8859_11},
    {"ISO-8859-13", CharacterSet::ISO_8859_13},
    {"ISO-8859-14", CharacterSet::ISO_8859_14},
    {"ISO-8859-15", CharacterSet::ISO_8859_15},
    {"ISO-8859-16", CharacterSet::ISO_8859_16},
    {"SJIS", CharacterSet::SJIS},
    {"Shift_JIS", CharacterSet::SJIS},
    {"Cp1250", CharacterSet::Cp1250},
    {"windows-1250", CharacterSet::Cp1250},
    {"Cp1251", CharacterSet::Cp1251},
    {"windows-1251", CharacterSet::Cp1251},
    {"Cp1252", CharacterSet::Cp1252},
    {"windows-1252", CharacterSet::Cp1252},
    {"Cp1256", CharacterSet::Cp1256},
    {"windows-1256", CharacterSet::Cp1256},
    {"UTF-16BE", CharacterSet::UTF_16BE},
    {"UTF-16LE", CharacterSet::UTF_16LE},
    {"UTF-32BE", CharacterSet::UTF_32BE},
    {"UTF-32LE", CharacterSet::UTF_32LE},
    {"UnicodeBigUnmarked", CharacterSet::UTF_16BE},
    {"UnicodeBig", CharacterSet::UTF_16BE},
    {"UTF-8", CharacterSet::UTF_8},
    {"ASCII", CharacterSet::ASCII},
    {"US-ASCII", CharacterSet::ASCII},
    {"Big5", CharacterSet::Big5},
    {"GB2312", CharacterSet::GB2312},
    {"GB18030", CharacterSet::GB18030},
    {"EUC-CN", CharacterSet::GB18030},
    {"GBK", CharacterSet::GB18030},
    {"EUC-KR", CharacterSet::EUC_KR},
    {"BINARY", CharacterSet::BINARY},
}};

// Reduces a spelling to its comparison form: "[ISO_8859-1]" and "iso88591" both become "iso88591".
// Only ASCII letters are folded, independent of the locale, and other bytes pass through
// unchanged.
std::string NormalizeCharacterSetName(std::string_view sv)
{
    std::string str;
    str.reserve(sv.size());
    for (char c : sv) {
        if (c == '_' || c == '-' || c == '[' || c == ']' || c == ' ') continue;
        str.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return str;
}

} // namespace

CharacterSet CharacterSetFromString(std::string_view name)
{
    auto normalized = NormalizeCharacterSetName(name);
    auto it = std::find_if(CharacterSetNames.begin(), CharacterSetNames.end(), [&](const CharacterSetName& row) {
        // The reduced names must be equal as a whole, so "utf16" matches no row, although
        // "utf16be" does. An empty query matches nothing either, because every table name keeps
        // some characters.
        return NormalizeCharacterSetName(row.name) == normalized;
    });
    return it == CharacterSetNames.end() ? CharacterSet::Unknown : it->cs;
}

std::string ToString(CharacterSet cs)
{
    // For a set with several names the earliest row wins: SJIS yields "SJIS", not "Shift_JIS", and
    // GB18030 yields "GB18030", not "GBK".
    auto it = std::find_if(CharacterSetNames.begin(), CharacterSetNames.end(),
                           [cs](const CharacterSetName& row) { return row.cs == cs; });
    // Unknown and Reserved26 have no row and end up here as the empty string.
    return it == CharacterSetNames.end() ? std::string() : std::string(it->name);
}

} // namespace Ormix
