#pragma once
// The benchmark drawing: a DXF file as a current CAD program writes it.
#include <string>

namespace ruvize::bench {

// An ENTITIES section of `count` entities as a current CAD program writes them: handle, owner,
// layer and subclass markers on each; lines, arcs, circles and four-vertex closed polylines
// with bulges in turn.
inline std::string largeDrawing(int count)
{
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n";
    auto group = [&text](int code, const std::string &value) {
        std::string number = std::to_string(code);
        text.append(number.size() < 3 ? 3 - number.size() : 0, ' ');
        text += number + "\n" + value + "\n";
    };
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(i % 500) + ".125";
        const std::string y = std::to_string(i / 500) + ".5";
        const int kind = i % 4;
        group(0, kind == 0 ? "LINE" : kind == 1 ? "ARC" : kind == 2 ? "CIRCLE" : "LWPOLYLINE");
        group(5, std::to_string(0x100 + i));
        group(330, "1F");
        group(100, "AcDbEntity");
        group(8, "0");
        if (kind == 0) {
            group(100, "AcDbLine");
            group(10, x), group(20, y), group(30, "0.0");
            group(11, x + "1"), group(21, y + "1"), group(31, "0.0");
        } else if (kind == 3) {
            group(100, "AcDbPolyline");
            group(90, "4"), group(70, "1"), group(43, "0.0");
            group(10, x), group(20, y);
            group(10, x + "5"), group(20, y), group(42, "1.0");
            group(10, x + "5"), group(20, y + "5");
            group(10, x), group(20, y + "5"), group(42, "-0.41421356237");
        } else {
            group(100, "AcDbCircle");
            group(10, x), group(20, y), group(30, "0.0"), group(40, "2.5");
            if (kind == 1) {
                group(100, "AcDbArc");
                group(50, "270.0"), group(51, "90.0");
            }
        }
    }
    text += "  0\nENDSEC\n  0\nEOF\n";
    return text;
}

} // namespace ruvize::bench
