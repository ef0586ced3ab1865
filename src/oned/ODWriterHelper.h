/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../BitMatrix.h"
#include "../Utf.h"

#include <string>
#include <vector>

namespace Ormix::OneD {

/// What the linear writers share: the margin (quiet zone in modules, split between both sides; negative: the
/// symbology's default) and the UTF-8 form of `encode`, which converts the text and calls the wide form.
template <typename Writer, int DEFAULT_MARGIN = 10>
class LinearWriter
{
protected:
    int _sidesMargin = -1;

    int sidesMargin() const { return _sidesMargin >= 0 ? _sidesMargin : DEFAULT_MARGIN; }

public:
    Writer& setMargin(int sidesMargin)
    {
        _sidesMargin = sidesMargin;
        return static_cast<Writer&>(*this);
    }

    BitMatrix encode(const std::string& contents, int width, int height) const
    {
        return static_cast<const Writer&>(*this).encode(FromUtf8(contents), width, height);
    }
};

namespace WriterHelper {

/// Writes runs of the given module widths into row from pos on, alternating colour from startColor (true: bar);
/// returns the number of modules written.
template <typename Container>
int AppendPattern(std::vector<bool>& row, int pos, const Container& widths, bool startColor)
{
    int added = 0;
    bool color = startColor;
    for (int k = 0; k < static_cast<int>(widths.size()); ++k) {
        for (int i = 0; i < widths[k]; ++i) row[pos + added++] = color;
        color = !color;
    }
    return added;
}

/// The module row as a matrix of at least width x height pixels: the row and sidesMargin modules of quiet zone
/// (split between both sides) scaled by the largest whole number that fits the width, centred, bars across the
/// full height (at least 1).
BitMatrix RenderResult(const std::vector<bool>& row, int width, int height, int sidesMargin);

} // namespace WriterHelper

} // namespace Ormix::OneD
