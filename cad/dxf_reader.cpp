#include "cad/dxf_reader.h"

#include "cad/bulge_segment.h"
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/dxf_groups.h"
#include "platform/worker_pool.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <limits>
#include <optional>

#include <cmath>
#include <numbers>

namespace ruvize {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Which way an entity's extrusion direction points. Arcs, circles and polylines are drawn in
// the plane it is the normal of; a mirrored copy in the drawing has it pointing down.
enum class Plane { Up, Down, Tilted };

struct EntityValues {
    Point3 first;  // 10, 20, 30
    Point3 second; // 11, 21, 31
    double radius = 1.0;
    double startAngle = 0.0;
    double endAngle = kTwoPi;
    double elevation = 0.0; // 38
    double bulge = 0.0;     // 42
    long long flags = 0;    // 70
    double extrusion[3] = {0.0, 0.0, 1.0};

    Plane plane() const
    {
        const double length = std::hypot(extrusion[0], extrusion[1], extrusion[2]);
        if (length == 0.0)
            return Plane::Up; // no usable direction: the default one
        constexpr double kFlat = 1e-9;
        if (std::abs(extrusion[0]) > kFlat * length || std::abs(extrusion[1]) > kFlat * length)
            return Plane::Tilted;
        return extrusion[2] > 0.0 ? Plane::Up : Plane::Down;
    }
};

struct Vertex {
    Point3 at;
    double bulge = 0.0;
};

// The POLYLINE flags and VERTEX flags that matter here.
constexpr long long kClosed = 1;
constexpr long long kPolyline3d = 8;
constexpr long long kMesh = 16 | 64;
constexpr long long kSplineFrame = 16;

// Seen from above, a plane whose normal points down is the mirror image in the Y axis.
// (Subtracting from 0 keeps a coordinate of 0 from turning into -0.)
Point3 mirrored(Point3 p)
{
    return {0.0 - p.x, p.y, 0.0 - p.z};
}

void mirror(CadArc &arc)
{
    arc.cx = 0.0 - arc.cx;
    arc.cz = 0.0 - arc.cz;
    const bool full = arc.endAngle - arc.startAngle >= kTwoPi;
    if (full)
        return;
    const double start = std::numbers::pi - arc.endAngle;
    const double end = std::numbers::pi - arc.startAngle;
    const double turns = std::floor(start / kTwoPi);
    arc.startAngle = start - turns * kTwoPi;
    arc.endAngle = end - turns * kTwoPi;
}

// Reads the groups of a drawing from its start, or from the 0 group of an entity inside its
// ENTITIES section (a piece of a drawing read in parallel), until a given place.
class EntityReader {
public:
    EntityReader(std::string_view text, DxfUnits units)
        : groups_(text), factor_(units == DxfUnits::Inches ? 25.4 : 1.0)
    {
        result_.units = units;
    }
    // From the 0 group at start, taken to lie inside the ENTITIES section after any header
    // variable other than $INSUNITS; the reader before it confirms that (continues).
    EntityReader(std::string_view text, DxfUnits units, std::size_t start)
        : groups_(text, start), factor_(units == DxfUnits::Inches ? 25.4 : 1.0), inEntities_(true)
    {
        result_.units = units;
    }

    // Reads the groups that begin before stop, or until the reading ends.
    void readUntil(std::size_t stop);
    bool finished() const { return finished_; }
    // Where the next group begins.
    std::size_t position() const { return groups_.position(); }

    // Whether the reader of the piece from here on read it as this reader would have, now
    // that this one stands at the piece's first group.
    bool continuesInto(const EntityReader &piece) const;
    // Ends this reader at the piece's first group, whose start of an entity completes what
    // this reader has pending, and hands over to the piece's reader what it needs.
    void handOverTo(EntityReader &piece);

    // Adds what this reader read to what the readers before it read, in file order, with the
    // lines numbered from the text's start.
    void moveResultInto(DxfImport &total);

private:
    enum class Pending { None, Line, Arc, Circle, LwPolyline, Polyline, Vertex };

    bool group(const DxfGroup &g);
    void entityStart(std::string_view type);
    void completePending();
    void completePolyline();
    bool store(const DxfGroup &g);
    bool scaled(const DxfGroup &g, double &value);

    void addLine(Point3 a, Point3 b);
    void addArc(CadArc arc, Plane plane);
    // The vertices are the reader's own, changed in place (mirrored).
    void addSegments(std::vector<Vertex> &vertices, bool closed, Plane plane);
    void skip(const std::string &kind) { ++result_.skipped[kind]; }
    static std::string outOfPlane(std::string_view kind)
    {
        return std::string(kind) + " outside the XY plane";
    }

    DxfGroupReader groups_;
    double factor_;
    DxfImport result_;
    int lineOffset_ = 0; // the line before this reader's first one
    bool finished_ = false;

    bool inSection_ = false;
    bool inEntities_ = false;
    bool inHeader_ = false;
    bool atUnitsVariable_ = false; // the header variable being read is $INSUNITS
    bool headerSeen_ = false;      // a HEADER section began
    bool unitsDeclared_ = false;   // result_.declaredUnits was read
    bool atEof_ = false;
    Pending pending_ = Pending::None;
    EntityValues values_;
    std::vector<Vertex> vertices_;

    // Between POLYLINE and SEQEND: the header of the polyline whose vertices are being read.
    bool polylineOpen_ = false;
    EntityValues polyline_;
};

void EntityReader::readUntil(std::size_t stop)
{
    DxfGroup g;
    while (!finished_ && groups_.position() < stop) {
        const DxfGroupReader::Status status = groups_.next(g);
        if (status == DxfGroupReader::Status::Malformed) {
            result_.complete = false;
            result_.stopLine = groups_.errorLine();
            result_.stopReason = groups_.error();
            finished_ = true;
        } else if (status == DxfGroupReader::Status::End) {
            // A drawing cut short at a group boundary: say so rather than pass it as whole.
            result_.complete = false;
            result_.stopLine = groups_.nextLine();
            result_.stopReason = "the file ends before its EOF group";
            finished_ = true;
        } else if (!group(g) || atEof_) {
            finished_ = true;
        }
    }
}

bool EntityReader::continuesInto(const EntityReader &piece) const
{
    // The piece's reader started with a fresh entity state: the first group completes (and so
    // clears) this one's. The units variable counts only inside a header.
    return !finished_ && inEntities_ && !inHeader_ && (!atUnitsVariable_ || !piece.headerSeen_);
}

void EntityReader::handOverTo(EntityReader &piece)
{
    assert(continuesInto(piece));
    completePending();
    if (polylineOpen_)
        completePolyline(); // the piece begins with an entity other than a VERTEX
    pending_ = Pending::None;
    finished_ = true;
    piece.lineOffset_ = lineOffset_ + groups_.nextLine() - 1;
    if (!piece.headerSeen_)
        piece.atUnitsVariable_ = atUnitsVariable_;
}

void EntityReader::moveResultInto(DxfImport &total)
{
    total.entities.insert(total.entities.end(), std::make_move_iterator(result_.entities.begin()),
                          std::make_move_iterator(result_.entities.end()));
    result_.entities.clear();
    total.lines += result_.lines;
    total.arcs += result_.arcs;
    for (const auto &[kind, count] : result_.skipped)
        total.skipped[kind] += count;
    if (unitsDeclared_)
        total.declaredUnits = result_.declaredUnits;
    total.complete = result_.complete;
    total.stopLine = result_.complete ? 0 : result_.stopLine + lineOffset_;
    total.stopReason = std::move(result_.stopReason);
}

// False when the group stops the reading (result_ says why).
bool EntityReader::group(const DxfGroup &g)
{
    if (g.code == 0) {
        completePending();
        if (polylineOpen_ && g.text != "VERTEX")
            completePolyline();
        pending_ = Pending::None;
        inSection_ = false;
        if (g.text == "SECTION")
            inSection_ = true;
        else if (g.text == "ENDSEC")
            inEntities_ = inHeader_ = false;
        else if (g.text == "EOF")
            atEof_ = true;
        else if (inEntities_)
            entityStart(g.text);
        return true;
    }
    if (g.code == 2 && inSection_) {
        if (g.text == "ENTITIES")
            inEntities_ = true;
        else if (g.text == "HEADER")
            inHeader_ = headerSeen_ = true;
        return true;
    }
    if (inHeader_) {
        if (g.code == 9)
            atUnitsVariable_ = g.text == "$INSUNITS";
        else if (g.code == 70 && atUnitsVariable_) {
            result_.declaredUnits = g.integer;
            unitsDeclared_ = true;
        }
        return true;
    }
    if (pending_ == Pending::None)
        return true;
    return store(g);
}

void EntityReader::entityStart(std::string_view type)
{
    values_ = EntityValues{};
    if (type == "LINE")
        pending_ = Pending::Line;
    else if (type == "ARC")
        pending_ = Pending::Arc;
    else if (type == "CIRCLE")
        pending_ = Pending::Circle;
    else if (type == "LWPOLYLINE") {
        pending_ = Pending::LwPolyline;
        vertices_.clear();
    } else if (type == "POLYLINE")
        pending_ = Pending::Polyline;
    else if (type == "VERTEX" && polylineOpen_)
        pending_ = Pending::Vertex;
    else if (type != "SEQEND") // it ends attributes too, which are counted as ATTRIB
        skip(std::string(type));
}

bool EntityReader::scaled(const DxfGroup &g, double &value)
{
    const double millimetres = g.real * factor_;
    if (!std::isfinite(millimetres)) {
        result_.complete = false;
        result_.stopLine = groups_.nextLine() - 1;
        result_.stopReason = "the value of group " + std::to_string(g.code) + " is too large";
        return false;
    }
    value = millimetres;
    return true;
}

bool EntityReader::store(const DxfGroup &g)
{
    EntityValues &v = values_;
    const bool lw = pending_ == Pending::LwPolyline;
    switch (g.code) {
    case 10:
        if (lw) {
            vertices_.push_back({});
            return scaled(g, vertices_.back().at.x);
        }
        return scaled(g, v.first.x);
    case 20:
        if (lw) {
            double y = 0.0;
            if (!scaled(g, y))
                return false;
            if (!vertices_.empty())
                vertices_.back().at.y = y;
            return true;
        }
        return scaled(g, v.first.y);
    case 30:
        return scaled(g, v.first.z);
    case 11:
        return scaled(g, v.second.x);
    case 21:
        return scaled(g, v.second.y);
    case 31:
        return scaled(g, v.second.z);
    case 38:
        return scaled(g, v.elevation);
    case 40:
        return scaled(g, v.radius);
    case 42:
        if (lw && !vertices_.empty())
            vertices_.back().bulge = g.real;
        v.bulge = g.real;
        return true;
    case 50:
        v.startAngle = g.real * std::numbers::pi / 180.0;
        return true;
    case 51:
        v.endAngle = g.real * std::numbers::pi / 180.0;
        return true;
    case 70:
        v.flags = g.integer;
        return true;
    case 210:
    case 220:
    case 230:
        v.extrusion[(g.code - 210) / 10] = g.real;
        return true;
    default:
        return true;
    }
}

void EntityReader::completePending()
{
    const EntityValues &v = values_;
    switch (pending_) {
    case Pending::None:
        return;
    case Pending::Line:
        // Line end points are world coordinates whatever the extrusion direction.
        addLine(v.first, v.second);
        return;
    case Pending::Arc:
    case Pending::Circle: {
        const char *kind = pending_ == Pending::Arc ? "ARC" : "CIRCLE";
        if (v.plane() == Plane::Tilted) {
            skip(outOfPlane(kind));
            return;
        }
        double end = v.endAngle;
        if (end < v.startAngle)
            end += kTwoPi;
        addArc(CadArc(v.first, v.radius, v.startAngle, end), v.plane());
        return;
    }
    case Pending::LwPolyline:
        if (v.plane() == Plane::Tilted) {
            skip(outOfPlane("LWPOLYLINE"));
            return;
        }
        for (Vertex &vertex : vertices_)
            vertex.at.z = v.elevation;
        addSegments(vertices_, (v.flags & kClosed) != 0, v.plane());
        return;
    case Pending::Polyline:
        polylineOpen_ = true;
        polyline_ = v;
        vertices_.clear();
        if (v.flags & kMesh)
            skip("POLYLINE mesh");
        else if (!(v.flags & kPolyline3d) && v.plane() == Plane::Tilted)
            skip(outOfPlane("POLYLINE"));
        return;
    case Pending::Vertex:
        if (!(v.flags & kSplineFrame))
            vertices_.push_back({v.first, v.bulge});
        return;
    }
}

void EntityReader::completePolyline()
{
    polylineOpen_ = false;
    const EntityValues &p = polyline_;
    const bool closed = (p.flags & kClosed) != 0;
    if (p.flags & kMesh)
        return;
    if (p.flags & kPolyline3d) {
        // World coordinates, straight segments only.
        for (Vertex &vertex : vertices_)
            vertex.bulge = 0.0;
        addSegments(vertices_, closed, Plane::Up);
        return;
    }
    if (p.plane() == Plane::Tilted)
        return;
    // A flat polyline lies at the height of its own point, not of its vertices.
    for (Vertex &vertex : vertices_)
        vertex.at.z = p.first.z;
    addSegments(vertices_, closed, p.plane());
}

void EntityReader::addLine(Point3 a, Point3 b)
{
    result_.entities.push_back(std::make_unique<CadLine>(a, b));
    ++result_.lines;
}

void EntityReader::addArc(CadArc arc, Plane plane)
{
    if (plane == Plane::Down)
        mirror(arc);
    result_.entities.push_back(std::make_unique<CadArc>(arc));
    ++result_.arcs;
}

void EntityReader::addSegments(std::vector<Vertex> &vertices, bool closed, Plane plane)
{
    if (plane == Plane::Down) {
        // Mirrored, a counter-clockwise segment runs clockwise.
        for (Vertex &vertex : vertices) {
            vertex.at = mirrored(vertex.at);
            vertex.bulge = -vertex.bulge;
        }
    }
    const std::size_t count = vertices.size();
    const std::size_t segments = closed ? count : (count == 0 ? 0 : count - 1);
    for (std::size_t i = 0; i < segments; ++i) {
        const Vertex &from = vertices[i];
        std::unique_ptr<CadEntity> segment =
            bulgeSegment(from.at, vertices[(i + 1) % count].at, from.bulge);
        if (!segment)
            continue; // a repeated vertex, such as the first one again to close the outline
        ++(segment->kind() == kLineKind ? result_.lines : result_.arcs);
        result_.entities.push_back(std::move(segment));
    }
}

// The units a drawing states, when they are not the ones it was read as; none otherwise.
const char *differingUnits(const DxfImport &result)
{
    const long long chosen = result.units == DxfUnits::Inches ? 1 : 4;
    if (result.declaredUnits == chosen)
        return nullptr;
    switch (result.declaredUnits) {
    case 1:
        return "inches";
    case 2:
        return "feet";
    case 4:
        return "millimetres";
    case 5:
        return "centimetres";
    case 6:
        return "metres";
    default:
        return nullptr; // none stated, or units no one reads as millimetres by mistake
    }
}

std::string counted(int count, const char *singular, const char *plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// A line of the text at a line start: its text without the line break, and where the next
// line begins (past the text's end for the last line).
std::string_view lineAt(std::string_view text, std::size_t start, std::size_t &next)
{
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
        end = text.size();
    next = end + 1;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The start of the first 0 group at or after from that begins an entity a reader can start at
// (any but a VERTEX of a polyline, and no section's start or end); none when there is none.
// Which lines are codes is settled by a line that cannot be one: the line after it is. The
// reader before the piece confirms the guess, so a wrong one costs time, not correctness.
std::size_t entityStartAfter(std::string_view text, std::size_t from)
{
    std::size_t at = from;
    if (at > 0 && text[at - 1] != '\n') {
        at = text.find('\n', at);
        if (at == std::string_view::npos)
            return std::string_view::npos;
        ++at;
    }
    bool knownCode = false; // the line at `at` is a code line
    while (at < text.size()) {
        std::size_t next = 0;
        const std::string_view line = lineAt(text, at, next);
        const std::optional<int> code = dxfGroupCode(line);
        if (!code) {
            knownCode = true; // this was a value line
            at = next;
            continue;
        }
        if (!knownCode) {
            at = next;
            continue;
        }
        if (next >= text.size())
            return std::string_view::npos;
        std::size_t afterValue = 0;
        const std::string_view value = lineAt(text, next, afterValue);
        if (*code == 0 && value != "VERTEX" && value != "SECTION" && value != "ENDSEC" &&
            value != "EOF")
            return at;
        at = afterValue;
    }
    return std::string_view::npos;
}

// The pieces after the first, each starting at an entity, about pieceBytes apart.
std::vector<std::size_t> pieceStarts(std::string_view text, std::size_t pieceBytes)
{
    std::vector<std::size_t> starts;
    std::size_t from = pieceBytes;
    while (from < text.size()) {
        const std::size_t start = entityStartAfter(text, from);
        if (start == std::string_view::npos)
            break;
        starts.push_back(start);
        from = std::max(start + 1, from + pieceBytes);
    }
    return starts;
}

} // namespace

DxfImport readDxf(std::string_view text, DxfUnits units)
{
    return readDxf(text, units, kDxfPieceBytes);
}

DxfImport readDxf(std::string_view text, DxfUnits units, std::size_t pieceBytes)
{
    assert(pieceBytes > 0);
    const std::vector<std::size_t> starts = pieceStarts(text, pieceBytes);
    std::vector<std::unique_ptr<EntityReader>> readers;
    readers.reserve(starts.size() + 1);
    readers.push_back(std::make_unique<EntityReader>(text, units));
    for (std::size_t start : starts)
        readers.push_back(std::make_unique<EntityReader>(text, units, start));

    // Each piece is read up to the next one's start (the last to the end), each by one thread
    // into its own reader.
    auto stopOf = [&starts](std::size_t piece) {
        return piece < starts.size() ? starts[piece] : std::numeric_limits<std::size_t>::max();
    };
    if (readers.size() == 1) {
        readers.front()->readUntil(stopOf(0));
    } else {
        WorkerPool pool(std::min<unsigned>(WorkerPool::helpersForThisMachine(),
                                           static_cast<unsigned>(readers.size() - 1)));
        pool.run(readers.size(),
                 [&](std::size_t piece) { readers[piece]->readUntil(stopOf(piece)); });
    }

    // Joined in file order. A piece whose reader began in a state the reader before it does not
    // reach at its start is not used: the reader before goes on through it, so the result is
    // the one a single reader gives.
    DxfImport result;
    result.units = units;
    EntityReader *reader = readers.front().get();
    for (std::size_t piece = 1; piece < readers.size(); ++piece) {
        reader->readUntil(starts[piece - 1]);
        EntityReader &next = *readers[piece];
        if (reader->position() != starts[piece - 1] || !reader->continuesInto(next))
            continue;
        reader->handOverTo(next);
        reader->moveResultInto(result);
        reader = &next;
    }
    reader->readUntil(std::numeric_limits<std::size_t>::max());
    reader->moveResultInto(result);
    return result;
}

std::string describeDxfImport(const DxfImport &result)
{
    std::string text = "DXF import: " + counted(result.lines, "line", "lines") + " and " +
                       counted(result.arcs, "arc", "arcs") + " added";
    if (const char *units = differingUnits(result))
        text += std::string("; the drawing gives its units as ") + units;
    if (!result.complete)
        text += "; stopped at line " + std::to_string(result.stopLine) + ": " + result.stopReason;
    if (!result.skipped.empty()) {
        // A damaged file can name any number of kinds; the line stays readable.
        constexpr std::size_t kListed = 12;
        text += "; skipped";
        const char *separator = " ";
        std::size_t listed = 0;
        for (const auto &[kind, count] : result.skipped) {
            if (listed++ == kListed)
                break;
            text += separator + std::to_string(count) + " " + kind;
            separator = ", ";
        }
        if (result.skipped.size() > kListed)
            text += " and " + std::to_string(result.skipped.size() - kListed) + " other kinds";
    }
    return text;
}

} // namespace ruvize
