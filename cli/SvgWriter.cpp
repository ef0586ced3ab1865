/*
 * Copyright 2026 Ormix developers
 */
#include "SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Ormix::Cli {

std::string ToSvgImage(const BitMatrix& modules, int width, int height, int rowHeight, const std::string& text)
{
    const int w = modules.width(), bars = modules.height() * rowHeight;
    // The text line in modules: a font size of at most 8, small enough for the monospace advance (about 0.6 of
    // the size) to fit the line into the symbol's width, one module below the bars.
    const double fontSize =
        text.empty() ? 0 : std::max(1.0, std::min(8.0, 0.95 * w / (0.6 * static_cast<double>(text.size()))));
    const int band = text.empty() ? 0 : static_cast<int>(std::ceil(fontSize * 1.2)) + 1;
    const int h = bars + band;
    // --size and --scale give the size of the bars; the text band adds its share
    const int outWidth = std::max(width, w);
    const int outHeight = std::max(height, bars) * h / std::max(1, bars);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << outWidth << "\" height=\""
        << outHeight << "\" viewBox=\"0 0 " << w << " " << h << "\" shape-rendering=\"crispEdges\">\n"
        << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#fff\"/>\n<path fill=\"#000\" d=\"";
    for (int y = 0; y < modules.height(); ++y)
        for (int x = 0; x < w;) {
            if (!modules.get(x, y)) {
                ++x;
                continue;
            }
            int run = 1;
            while (x + run < w && modules.get(x + run, y)) ++run;
            out << "M" << x << "," << y * rowHeight << "h" << run << "v" << rowHeight << "h-" << run << "z";
            x += run;
        }
    out << "\"/>\n";
    if (!text.empty()) {
        out << "<text x=\"" << w / 2.0 << "\" y=\"" << bars + 1 + fontSize * 0.95
            << "\" text-anchor=\"middle\" font-family=\"monospace\" font-size=\"" << fontSize << "\" fill=\"#000\">";
        for (char c : text) switch (c) {
            case '&':
                out << "&amp;";
                break;
            case '<':
                out << "&lt;";
                break;
            case '>':
                out << "&gt;";
                break;
            default:
                out << c;
            }
        out << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace Ormix::Cli
