#pragma once

#include "ui/editor/locate.h"
#include "ui/shell/toolbar.h"

#include <vector>

namespace ruvize {

// The thirteen tools of the drawing toolbar. Each is a command (see locate.h): it asks for
// positions or entities until its first prompt fails, and changes the drawing only through
// the program's addEntity, deleteEntity and entity setters, so Undo and Redo take every
// change back. Degenerate answers (collinear points, parallel lines, no tangent, a fillet that
// does not fit) add nothing and the tool asks its first question again.
class DrawingTools {
public:
    explicit DrawingTools(CommandContext &context) : context_(context) {}

    void insertPoint();
    void insertLine();
    void insertTangentLine();
    void insertCircle();
    void insertArc();
    void insertArcByRadius();
    void insertFillet();
    void trim();
    void deleteEntity();
    void repaint();
    void zoomIn();
    void zoomOut();
    void grid();

    // Remembered for the whole run, in millimetres.
    double arcRadius() const { return arcRadius_; }
    double filletRadius() const { return filletRadius_; }

    // The drawing toolbar's buttons, in order, each posting one of the tools above.
    std::vector<ToolbarButton> buttons();

private:
    // The radius dialog of a tool; false when the operator cancelled it.
    [[nodiscard]] bool askRadius(const char *templateName, const char *caption, double &radius);
    Locator &locator() { return context_.locator; }

    CommandContext &context_;
    double arcRadius_ = 5.0;
    double filletRadius_ = 5.0;
};

} // namespace ruvize
