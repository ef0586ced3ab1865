// A tiny program built against the installed library: it binarizes a small image and prints the version.
#include "BitMatrixIO.h"
#include "HybridBinarizer.h"
#include "ImageView.h"
#include "Version.h"

#include <cstdio>

int main()
{
    Ormix::LumImage img(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            img.data(x, y)[0] = (x / 4 + y / 4) % 2 ? 230 : 20;
    Ormix::HybridBinarizer bitmap(img);
    const auto* m = bitmap.getBitMatrix();
    bool ok = m && m->get(0, 0) && !m->get(4, 0) && !Ormix::ToSVG(*m).empty();
    std::printf("ormix %s %s\n", Ormix::Version().c_str(), ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
