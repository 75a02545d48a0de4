#pragma once

#include "document/nc_program.h"
#include "nc/vocabulary.h"

#include <cstdint>
#include <string>

namespace ruvize {

// The small views through which the windows show the program document. Each window implements
// the one that concerns it; DocumentViews calls them.

class TitleView {
public:
    virtual ~TitleView() = default;
    virtual void setDocumentTitle(const std::string &title) = 0;
};

class RefreshView {
public:
    virtual ~RefreshView() = default;
    virtual void refresh() = 0;
};

// Entity draw modes of the canvas.
enum class DrawMode : int { Normal = 0, Erase = 1, Highlight = 2 };

// The simulation window, which is also the drawing canvas.
class CanvasView : public RefreshView {
public:
    virtual void fitViewToStock() = 0;
    virtual void toggleCrosshair() = 0;
    virtual void drawEntity(const CadEntity &entity, DrawMode mode) = 0;
    // The screen position of a model point in the current view.
    virtual ScreenPoint project(double x, double y, double z) const = 0;
};

// The G-code editor: its caret defines where lines are inserted.
class EditorView : public RefreshView {
public:
    virtual int caretLine() const = 0;
    // Moves the caret (and the selection's anchor) to the start of a line, scrolled into view.
    virtual void setCaretLine(int line) = 0;
    // Moves the caret (and the anchor) to a place without scrolling.
    virtual void setCaret(int line, int column) = 0;
    // Redraws one line whose text changed, leaving the rest of the picture.
    virtual void redrawLine(int line) = 0;
    // While deferred, changes update the editor's state but not its picture, which is drawn
    // once when painting resumes: an action that changes many lines moves the caret as often.
    virtual void deferPainting(bool defer) = 0;
    // True while the editor makes an edit of its own (a keystroke, a paste): it knows what it
    // changed and brings itself up to date afterwards, so the document's reports pass it by.
    virtual bool editing() const = 0;
};

class StatusView : public RefreshView {
public:
    virtual void setDecimals(int decimals) = 0;
    virtual void showUnits(Units units) = 0;
};

// The windows that show the document; a null pointer is a window that is not open (now).
struct DocumentWindows {
    TitleView *mainWindow = nullptr;
    CanvasView *canvas = nullptr;
    EditorView *editor = nullptr;
    StatusView *statusPanel = nullptr;
    RefreshView *drawingToolbar = nullptr;
    RefreshView *wizardToolbar = nullptr;
};

} // namespace ruvize
