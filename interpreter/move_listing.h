#pragma once

#include "interpreter/motion_sink.h"

#include <ostream>
#include <string>

namespace ruvize {

// The toolpath as text, one line per executor operation that passed its checks (a sink): "setpos X
// Y Z", "rapid X Y Z", "feed X Y Z F", "arc CX CY CZ A0 A1 R F" ("arcxz", "arcyz" in the other
// planes), "helix CX CY CZ A0 A1 R END F" ("helixxz", "helixyz"; END the normal coordinate at the
// end), "dwell SECONDS", "tool N", "spindle DIR RPM", "coolant 1|0". Lengths with 4 decimals,
// angles with 6.
class MoveListing final : public MotionSink {
public:
    // Without a stream the listing is kept (text()); with one, each line goes to the stream as
    // soon as it is complete, so a listing of millions of moves needs no memory and a run
    // that is cut short still shows how far it came.
    explicit MoveListing(std::ostream *out = nullptr) : out_(out) {}

    void positionSet(const Point3 &position) override;
    void rapidMoved(const Point3 &end) override;
    void fedTo(const Point3 &end, double feed) override;
    void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                  double radius, double feed) override;
    void helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                    double radius, double endNormal, double feed) override;
    void dwelled(double seconds) override;
    void toolChanged(const ToolSelection &tool) override;
    void spindleSwitched(int direction, int rpm) override;
    void coolantSwitched(bool on) override;

    const std::string &text() const { return text_; }
    void clear() { text_.clear(); }

private:
    void number(double value, int decimals);
    void point(const Point3 &p);
    void circle(const char *kind, Plane plane, const Point3 &centre, double startAngle,
                double endAngle, double radius);
    void endLine();
    std::ostream *out_;
    std::string text_;
};

} // namespace ruvize
