/*
 * Writes the run's operations as lines of text. An event handler appends its keyword to text_,
 * then its values through number(), point() or circle(), and closes with endLine(), which alone
 * passes text to the stream. text_ is thus both the line being built and, without a stream, the
 * whole listing.
 */
#include "interpreter/move_listing.h"

#include <cstdio>
#include <cstring>

namespace ruvize {

void MoveListing::number(double value, int decimals)
{
    // Sized for the longest double in fixed notation (about 310 digits before the point), so
    // that an absurd value such as a dwell of 1e300 s is printed whole.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, " %.*f", decimals, value);
    // With the 4 or 6 decimals used here the longest text is about 318 characters, so a finite
    // double fits.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return;
    // A value that rounds to zero prints as 0, whatever its sign.
    const char *digits = buffer + 1;
    // For example, -0.00001 with 4 decimals gives " -0.0000", 8 characters: after the sign only
    // zeros and the point remain, so a space and the last 6 characters are added. With -0.5 the 5
    // ends the span early and the sign stays.
    if (digits[0] == '-' && std::strspn(digits + 1, "0.") == std::strlen(digits + 1)) {
        text_ += ' ';
        text_.append(digits + 1, static_cast<std::size_t>(length - 2));
        return;
    }
    text_.append(buffer, static_cast<std::size_t>(length));
}

void MoveListing::endLine()
{
    text_ += '\n';
    // With a stream, text_ is emptied here, so text() returns nothing between lines.
    if (out_) {
        out_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }
}

void MoveListing::point(const Point3 &p)
{
    number(p.x, 4);
    number(p.y, 4);
    number(p.z, 4);
}

void MoveListing::positionSet(const Point3 &position)
{
    text_ += "setpos";
    point(position);
    endLine();
}

void MoveListing::rapidMoved(const Point3 &end)
{
    text_ += "rapid";
    point(end);
    endLine();
}

void MoveListing::fedTo(const Point3 &end, double feed)
{
    text_ += "feed";
    point(end);
    number(feed, 4);
    endLine();
}

// Leaves the line open: the caller adds the feed, for a helix preceded by the end normal, and ends
// it.
void MoveListing::circle(const char *kind, Plane plane, const Point3 &centre, double startAngle,
                         double endAngle, double radius)
{
    text_ += kind;
    text_ += plane == Plane::XZ ? "xz" : plane == Plane::YZ ? "yz" : "";
    point(centre);
    number(startAngle, 6);
    number(endAngle, 6);
    number(radius, 4);
}

void MoveListing::arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                           double radius, double feed)
{
    circle("arc", plane, centre, startAngle, endAngle, radius);
    number(feed, 4);
    endLine();
}

void MoveListing::helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                             double radius, double endNormal, double feed)
{
    circle("helix", plane, centre, startAngle, endAngle, radius);
    number(endNormal, 4);
    number(feed, 4);
    endLine();
}

void MoveListing::dwelled(double seconds)
{
    text_ += "dwell";
    number(seconds, 4);
    endLine();
}

void MoveListing::toolChanged(const ToolSelection &tool)
{
    text_ += "tool " + std::to_string(tool.tool);
    endLine();
}

void MoveListing::spindleSwitched(int direction, int rpm)
{
    text_ += "spindle " + std::to_string(direction) + ' ' + std::to_string(rpm);
    endLine();
}

void MoveListing::coolantSwitched(bool on)
{
    text_ += on ? "coolant 1" : "coolant 0";
    endLine();
}

} // namespace ruvize
