#pragma once

#include "interpreter/tool_path.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace ruvize::testing {

// One call a generator made on its sink.
struct PathCall {
    enum class Kind { Rapid, Feed, SetFeed, Arc, Dwell, SpindleOff, SpindleReverse };
    Kind kind = Kind::Rapid;
    PathPoint point;    // end of a move, centre of an arc
    double value = 0.0; // feed, seconds
    int direction = 0;
    PlaneVector start;
    PlaneVector end;
    double endZ = 0.0; // where an arc ends in Z
};

// Records every call; optionally reports a fault once a number of moves has been made.
class RecordingSink final : public ToolPathSink {
public:
    void rapidTo(const PathPoint &end) override { add(PathCall::Kind::Rapid).point = end; }
    void feedTo(const PathPoint &end) override { add(PathCall::Kind::Feed).point = end; }
    void setFeed(double feed) override { add(PathCall::Kind::SetFeed).value = feed; }
    void arcByVectors(int direction, const PathPoint &centre, PlaneVector start, PlaneVector end,
                      double endZ) override
    {
        PathCall &call = add(PathCall::Kind::Arc);
        call.point = centre;
        call.endZ = endZ;
        call.direction = direction;
        call.start = start;
        call.end = end;
    }
    void dwell(double seconds) override { add(PathCall::Kind::Dwell).value = seconds; }
    void spindleOff() override { add(PathCall::Kind::SpindleOff); }
    void spindleReverse() override { add(PathCall::Kind::SpindleReverse); }
    bool stopped() const override { return faultAfter_ && calls.size() >= *faultAfter_; }

    void faultAfter(std::size_t count) { faultAfter_ = count; }

    // The end points of the straight moves, in order.
    std::vector<PathPoint> moveEnds() const
    {
        std::vector<PathPoint> ends;
        for (const PathCall &call : calls)
            if (call.kind == PathCall::Kind::Rapid || call.kind == PathCall::Kind::Feed)
                ends.push_back(call.point);
        return ends;
    }

    std::vector<PathCall> calls;

private:
    PathCall &add(PathCall::Kind kind)
    {
        calls.push_back(PathCall{});
        calls.back().kind = kind;
        return calls.back();
    }
    std::optional<std::size_t> faultAfter_;
};

} // namespace ruvize::testing

namespace ruvize::testing {

// A compact text of the calls, for comparing whole sequences: "R(10,10,20) F(10,10,-5)".
// Numbers are printed with up to three decimals.
inline std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

inline std::string describe(const PathCall &c)
{
    const auto point = [](const PathPoint &p) {
        return "(" + number(p.x) + "," + number(p.y) + "," + number(p.z) + ")";
    };
    switch (c.kind) {
    case PathCall::Kind::Rapid:
        return "R" + point(c.point);
    case PathCall::Kind::Feed:
        return "F" + point(c.point);
    case PathCall::Kind::SetFeed:
        return "S" + number(c.value);
    case PathCall::Kind::Arc:
        return std::string(c.direction == 2 ? "CW" : "CCW") + point(c.point) + "[" +
               number(c.start.x) + "," + number(c.start.y) + "][" + number(c.end.x) + "," +
               number(c.end.y) + "]";
    case PathCall::Kind::Dwell:
        return "D" + number(c.value);
    case PathCall::Kind::SpindleOff:
        return "Off";
    case PathCall::Kind::SpindleReverse:
        return "Rev";
    }
    return "?";
}

inline std::string describe(const std::vector<PathCall> &calls)
{
    std::string text;
    for (const PathCall &c : calls)
        text += (text.empty() ? "" : " ") + describe(c);
    return text;
}

} // namespace ruvize::testing
