/*
 * Copyright 2026 Ormix developers
 */
#include "SvgWriter.h"

#include <algorithm>
#include <sstream>

namespace Ormix::Cli {

std::string ToSvgImage(const BitMatrix& modules, int width, int height, int rowHeight)
{
    const int w = modules.width(), h = modules.height() * rowHeight;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << std::max(width, w) << "\" height=\""
        << std::max(height, h) << "\" viewBox=\"0 0 " << w << " " << h << "\" shape-rendering=\"crispEdges\">\n"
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
    out << "\"/>\n</svg>\n";
    return out.str();
}

} // namespace Ormix::Cli
