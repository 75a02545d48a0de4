/*
 * Asks the operator for a position or an entity by running a nested message loop until a point, a
 * stop, a new command or the end of the program turns up. The entity search repeats that wait
 * until the point hits something or a free position is allowed. The pick mask is shared through
 * the program: it is set for a wait or a lookup and returned to 0 afterwards.
 */
#include "ui/editor/locate.h"

#include "document/nc_program.h"
#include "ui/canvas/simulation_window.h"
#include "ui/shell/application.h"
#include "ui/shell/message_pump.h"

namespace ruvize {

Locator::Locator(Application &application, NcProgram &program, MessagePump &pump)
    : application_(application), program_(program), pump_(pump)
{
}

std::optional<Point3> Locator::waitForPosition(const std::string &prompt, int mask)
{
    Application &app = application_;
    // A stop left over from before this wait would otherwise end it at once.
    app.clearStop();
    if (app.commandPending())
        return std::nullopt;
    app.showPrompt(prompt);
    program_.setPickMask(static_cast<std::int16_t>(mask));
    std::optional<Point3> delivered;
    for (;;) {
        // The point is taken first, so one that arrives together with a stop or a new command is
        // still returned.
        delivered = app.takePoint();
        if (delivered || app.takeStopRequest())
            break;
        if (app.commandPending() || app.quitRequested() || !pump_.dispatchMessages())
            break;
    }
    program_.setPickMask(0);
    // The highlight and the snap square belong to the locate; the cursor stays.
    if (SimulationWindow *canvas = app.simulation()) {
        canvas->toggleCrosshair();
        canvas->toggleCrosshair();
        canvas->present();
    }
    return delivered;
}

std::optional<LocatedEntity> Locator::waitForEntity(const std::string &prompt, int mask)
{
    // A position that hits nothing is ignored unless free positions are wanted; the prompt
    // stays and the loop goes on.
    while (std::optional<Point3> at = waitForPosition(prompt, mask)) {
        // The wait has already put the mask back to 0, and nearestEntity gets none as an argument,
        // so it is set again for the lookup.
        program_.setPickMask(static_cast<std::int16_t>(mask));
        const NearestEntity nearest = program_.nearestEntity(at->x, at->y, at->z, 1.0);
        program_.setPickMask(0);
        if (nearest.entity)
            return LocatedEntity{nearest.entity, nearest.part, *at};
        // With mask 5 a miss returns the bare position; with mask 1 it asks again.
        if (mask & kPickFreePosition)
            return LocatedEntity{nullptr, 0, *at};
    }
    return std::nullopt;
}

void Locator::startBand(const Point3 &anchor, BandKind band)
{
    if (SimulationWindow *canvas = application_.simulation()) {
        const ViewPixel from = canvas->projectPoint(anchor.x, anchor.y, anchor.z);
        canvas->setRubberBand(from.x, from.y, static_cast<int>(band));
    }
}

void Locator::endBand()
{
    if (SimulationWindow *canvas = application_.simulation())
        canvas->clearRubberBand();
}

std::optional<Point3> Locator::locatePoint(const std::string &prompt)
{
    return waitForPosition(prompt, kPickFreePosition);
}

std::optional<Point3> Locator::locatePointFrom(const std::string &prompt, const Point3 &anchor,
                                               BandKind band)
{
    // Checked before the wait does so, or a band would be drawn for a locate that returns at once.
    if (application_.commandPending())
        return std::nullopt;
    startBand(anchor, band);
    std::optional<Point3> at = waitForPosition(prompt, kPickFreePosition);
    // Reached after a failed wait too, so the band ends with the locate.
    endBand();
    return at;
}

std::optional<LocatedEntity> Locator::locateEntity(const std::string &prompt, int mask)
{
    return waitForEntity(prompt, mask);
}

std::optional<LocatedEntity> Locator::locateEntityFrom(const std::string &prompt,
                                                       const Point3 &anchor, int mask)
{
    if (application_.commandPending())
        return std::nullopt;
    startBand(anchor, BandKind::Line);
    std::optional<LocatedEntity> picked = waitForEntity(prompt, mask);
    endBand();
    return picked;
}

// Compares addresses without reading through the pointer, so the entity may already be gone.
bool Locator::stillDrawn(const CadEntity *entity) const
{
    if (!entity)
        return false;
    for (int index = 0; index < program_.entityCount(); ++index)
        if (program_.entityAt(index) == entity)
            return true;
    return false;
}

} // namespace ruvize
