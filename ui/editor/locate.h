#pragma once

#include "cad/cad_entity.h"

#include <optional>
#include <string>

namespace ruvize {

class Application;
class DialogHost;
class MessagePump;
class NcProgram;

// The rubber band a point locate shows from its anchor to the cursor.
enum class BandKind { Line = 0, Rectangle = 1 };

// What locateEntity found: the entity (none when the mask accepts a free position and no
// entity lay near), the end of it nearer the pick (1 start, 2 end; 0 for a point or none) and
// the delivered position.
struct LocatedEntity {
    CadEntity *entity = nullptr;
    int end = 0;
    Point3 point;
};

// How a drawing or wizard command talks with the operator.
//
// A command is a function that a toolbar button posts with Application::postCommand; the
// main loop starts it through Application::runPendingCommand, which marks it running and
// drops any point delivered and any stop requested before it. The command then loops, asking
// for positions or entities through the locate operations below, and returns as soon as one
// of them fails:
//
//     void insertPoint(CommandContext &context)
//     {
//         while (std::optional<Point3> at =
//                    context.locator.locatePoint("Locate the position of the point"))
//             context.program.addEntity(std::make_unique<CadPoint>(at->x, at->y, at->z));
//     }
//
// Each locate shows its prompt, sets the document's pick mask and runs a nested message loop
// until the canvas delivers a position (a click, Enter or the Coordinate entry dialog). It
// fails on a stop request (Escape, the right button, Cancel in the Coordinate entry dialog;
// the request is taken), on a newly posted command (so choosing another tool ends the running
// one) and when the program quits. Failure is never an error: the command goes back to its
// first prompt, or returns when its first prompt failed. When it returns the prompt line shows
// "Select command".
//
// Entities found by an earlier locate may be gone after a later one (the operator can Undo,
// open or start a new program meanwhile): check them with stillDrawn before using them.
class Locator {
public:
    Locator(Application &application, NcProgram &program, MessagePump &pump);

    // Mask 4: any position, snapped to entity points within 3 pixels or else to the grid.
    std::optional<Point3> locatePoint(const std::string &prompt);
    // The same with a rubber band from the anchor to the cursor while it waits.
    std::optional<Point3> locatePointFrom(const std::string &prompt, const Point3 &anchor,
                                          BandKind band);
    // Waits for a position near an entity of a kind in the mask (1 lines, 2 arcs, 8 points);
    // with bit 4 in the mask a position away from every entity is accepted too.
    std::optional<LocatedEntity> locateEntity(const std::string &prompt, int mask);
    // The same with a line band from the anchor.
    std::optional<LocatedEntity> locateEntityFrom(const std::string &prompt, const Point3 &anchor,
                                                  int mask);

    // Whether an entity picked earlier is still in the program's drawing.
    bool stillDrawn(const CadEntity *entity) const;

    Application &application() { return application_; }
    NcProgram &program() { return program_; }

private:
    std::optional<Point3> waitForPosition(const std::string &prompt, int mask);
    std::optional<LocatedEntity> waitForEntity(const std::string &prompt, int mask);
    void startBand(const Point3 &anchor, BandKind band);
    void endBand();

    Application &application_;
    NcProgram &program_;
    MessagePump &pump_;
};

// Everything a drawing or wizard command works with; the program builds one for its run.
struct CommandContext {
    Application &application;
    NcProgram &program;
    DialogHost &dialogs;
    Locator &locator;
};

} // namespace ruvize
