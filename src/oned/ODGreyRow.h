/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "../ImageView.h"
#include "../PatternRow.h"

#include <vector>

namespace Ormix::OneD {

/// Finds the bar/space edges of a line of luminance samples (dark is low) with sub-pixel positions, for rows whose
/// thin bars a black/white threshold loses in blur, shadow or low contrast.
///
/// The light and dark extremes of the line are its turning points that rise or fall by at least a threshold, which
/// adapts along the line: a fraction of the local contrast (the range of luminance within about 20 pixels), but
/// never below the line's noise level. Between a light and the next dark extreme (or the reverse) the edge lies
/// where the profile crosses their mean, interpolated linearly: the shallow dip of a thin blurred bar gets its own
/// level and keeps its width. The samples are not smoothed along the line (that would flatten bars of one or two
/// pixels); `AverageLine` averages them across it.
class GreyRowScanner
{
    std::vector<float> _threshold, _edges;
    std::vector<int> _extremes;
    bool _firstDark = false;

public:
    /// The fraction of the local contrast that a swing must reach; the default suits blurred rows with noise.
    static constexpr float DefaultContrastFraction = 0.25f;

    /// Finds the edges of `lum[0..n)` (the luminance of the pixels of one line, each sample at pixel centre
    /// x + 0.5). Afterwards `edges` holds their positions in pixels, in increasing order, alternating between
    /// light-to-dark and dark-to-light edges, and `firstEdgeFalls` tells which kind comes first. False when the
    /// line has no edge.
    bool findEdges(const float* lum, int n, float contrastFraction = DefaultContrastFraction);

    const std::vector<float>& edges() const noexcept { return _edges; }
    /// Whether the first edge goes from light to dark (the line starts light).
    bool firstEdgeFalls() const noexcept { return !_firstDark; }

    /// The run-length row of the last `findEdges` line of n pixels, with widths in units of 1/scale pixel
    /// (scale >= 1; n * scale must fit a run length): element 0 the leading light run, the edges rounded to the
    /// unit, every run between two edges at least 1, and the runs add up to n * scale.
    void toPatternRow(int n, int scale, PatternRow& res) const;
};

/// Whether the symbol that covers the pixels [xStart, xStop] of the run-length row `bars` (its first bar starts at
/// xStart, its last bar ends at xStop) has light runs on both sides at least `QuietZoneNarrow` times as wide as its
/// narrowest element. The grey rows find edges in textures, where a row decoder's own look at the runs around a
/// symbol is too lenient. False when xStart or xStop is no such bar edge.
inline constexpr int QuietZoneNarrow = 6;
bool HasQuietZones(const PatternRow& bars, int xStart, int xStop);

/// The luminance of line `row` of `view` (its pixel rows; use `ImageView::rotated` for columns), averaged over
/// the `halfWidth` lines on either side within the view, read at byte offset `channel` of a pixel and inverted
/// (255 - value) when `invert`. `out` gets view.width() values.
void AverageLine(const ImageView& view, int row, int halfWidth, int channel, bool invert, std::vector<float>& out);

} // namespace Ormix::OneD
