/*
 * Copyright 2026 Ormix developers
 */
#include "ECI.h"

#include "OrxAlgorithms.h"

#include <map>

namespace Ormix {

namespace {

// Translates between ECI numbers and character sets through one table that is built once and only
// read afterwards. ToCharacterSet finds a number by key, while ToECI searches the same table
// backwards by value, so a new entry takes effect in both directions.
const std::map<int, CharacterSet>& EciToCharset()
{
    // Built once; ECIs 0/2 (Cp437), 1/3 (ISO-8859-1) and 27/170 (ASCII) share a character set.
    static const std::map<int, CharacterSet> map = {
        {0, CharacterSet::Cp437},        {1, CharacterSet::ISO_8859_1},   {2, CharacterSet::Cp437},
        {3, CharacterSet::ISO_8859_1},   {4, CharacterSet::ISO_8859_2},   {5, CharacterSet::ISO_8859_3},
        {6, CharacterSet::ISO_8859_4},   {7, CharacterSet::ISO_8859_5},   {8, CharacterSet::ISO_8859_6},
        {9, CharacterSet::ISO_8859_7},   {10, CharacterSet::ISO_8859_8},  {11, CharacterSet::ISO_8859_9},
        {12, CharacterSet::ISO_8859_10}, {13, CharacterSet::ISO_8859_11}, {15, CharacterSet::ISO_8859_13},
        {16, CharacterSet::ISO_8859_14}, {17, CharacterSet::ISO_8859_15}, {18, CharacterSet::ISO_8859_16},
        {20, CharacterSet::SJIS},        {21, CharacterSet::Cp1250},      {22, CharacterSet::Cp1251},
        {23, CharacterSet::Cp1252},      {24, CharacterSet::Cp1256},      {26, CharacterSet::UTF_8},
        {25, CharacterSet::UTF_16BE},    {33, CharacterSet::UTF_16LE},    {34, CharacterSet::UTF_32BE},
        {35, CharacterSet::UTF_32LE},    {27, CharacterSet::ASCII},       {28, CharacterSet::Big5},
        {32, CharacterSet::GB18030},     {29, CharacterSet::GB2312},      {30, CharacterSet::EUC_KR},
        {170, CharacterSet::ASCII},      {899, CharacterSet::BINARY},
    };
    return map;
}

// Force construction at load time so that lookups never race on first use.
[[maybe_unused]] const auto& EciMapAtLoad = EciToCharset();

} // namespace

CharacterSet ToCharacterSet(ECI eci)
{
    const auto& map = EciToCharset();
    auto it = map.find(ToInt(eci));
    // Numbers missing from the table, such as 14, 19 or -1, end up here as Unknown.
    return it == map.end() ? CharacterSet::Unknown : it->second;
}

ECI ToECI(CharacterSet cs)
{
    // These two sets must be answered before the scan, which would otherwise stop at their smaller
    // numbers 1 and 0.
    if (cs == CharacterSet::ISO_8859_1) return ECI::ISO8859_1;
    if (cs == CharacterSet::Cp437) return ECI::Cp437;
    // The map iterates in ascending key order whatever the order of the initializer, so the first
    // match is the smallest number: ASCII gives 27, not 170.
    for (auto& [eci, set] : EciToCharset())
        if (set == cs) return ECI(eci);
    return ECI::Unknown;
}

std::string ToString(ECI eci) { return '\\' + ToString(ToInt(eci), 6); }

} // namespace Ormix
