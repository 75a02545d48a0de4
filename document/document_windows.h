#pragma once

#include "nc/vocabulary.h"

#include <cstdint>
#include <string>

namespace ruvize {

class CadEntity;

// The small views through which the document tells the windows about its changes. Each window
// implements the one that concerns it; the document never knows a window class.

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

struct ScreenPoint {
    int x = 0;
    int y = 0;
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
    virtual void setCaretLine(int line) = 0;
    virtual void setCaret(int line, int column) = 0;
    // Replays a keystroke recorded in the edit history: a character, 8 (Backspace) or
    // 13 (Enter). The editor makes the change and records its inverse as for a typed key.
    virtual void replayKey(std::uint8_t key) = 0;
    // While deferred, changes update the editor's state but not its picture, which is drawn
    // once when painting resumes: an action that changes many lines moves the caret as often.
    virtual void deferPainting(bool defer) = 0;
};

class StatusView : public RefreshView {
public:
    virtual void setDecimals(int decimals) = 0;
    virtual void showUnits(Units units) = 0;
};

// The windows that exist; a null pointer is a window that does not exist (now).
struct DocumentWindows {
    TitleView *mainWindow = nullptr;
    CanvasView *simulation = nullptr;
    EditorView *editor = nullptr;
    StatusView *statusPanel = nullptr;
    RefreshView *drawingToolbar = nullptr;
    RefreshView *wizardToolbar = nullptr;
    RefreshView *manualControl = nullptr;
};

} // namespace ruvize
