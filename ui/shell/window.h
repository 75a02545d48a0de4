#pragma once

#include "platform/canvas.h"

#include <string>

namespace ruvize {

// The state of the modifier keys and mouse buttons that comes with a mouse or key message.
struct InputState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool leftButton = false;
};

// The keys the windows tell apart; every character key arrives as Character with its text.
enum class Key {
    Other,
    Character,
    Backspace,
    Enter,
    Escape,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F3,
    F9,
    F10,
};

struct KeyPress {
    Key key = Key::Other;
    char character = 0; // the produced character for Key::Character ("(" for Shift+9, ...)
    InputState state;
};

// How the client area changed size.
enum class SizeKind { Restored = 0, Minimized = 1, Maximized = 2 };

// The show commands of the platform's windows, as the stored placements hold them.
namespace show {
inline constexpr int kNormal = 1;
inline constexpr int kMaximized = 3;
} // namespace show

// The smallest size a window can be dragged to (outer size, in logical pixels).
struct SizeLimits {
    int minimumWidth = 0;
    int minimumHeight = 0;
};

// What a window needs from the platform window that shows it.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual Canvas &canvas() = 0;
    virtual void setCaption(const std::string &caption) = 0;
    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;
    // Whether the press that captured the mouse still holds it (another window, a popup or
    // the window manager can take it without a release reaching the window).
    virtual bool holdsMouseCapture() const { return true; }
    // Position of the window's vertical scroll bar, in its range kMinimum..kMaximum.
    virtual void setScrollPosition(int position) = 0;
    // Stacking order among the sibling windows.
    virtual void raise() {}
    virtual void lower() {}
};

// Base of every window of the program. The platform widget forwards its events to these
// operations; the window keeps its state and draws on its own canvas.
class Window {
public:
    // The size starts as the host's client area; the platform reports changes by resize.
    explicit Window(WindowHost &host)
        : host_(host), width_(host.canvas().width()), height_(host.canvas().height())
    {
    }
    virtual ~Window() = default;
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    virtual void setDocumentTitle(const std::string &title) { host_.setCaption(title); }
    virtual void mouseMove(int /*x*/, int /*y*/, const InputState & /*state*/) {}
    virtual void leftButtonDown(int /*x*/, int /*y*/, const InputState & /*state*/) {}
    virtual void leftButtonUp(int /*x*/, int /*y*/, const InputState & /*state*/) {}
    virtual void refresh() {}
    // Draws what the window put off until its picture is shown; the platform calls it just
    // before it shows the picture.
    virtual void drawPending() {}
    virtual void resize(int width, int height, SizeKind /*kind*/)
    {
        width_ = width;
        height_ = height;
    }
    virtual void keyDown(const KeyPress & /*key*/) {}
    virtual void limitSize(SizeLimits & /*limits*/) {}
    virtual void timerTick() {}
    virtual void verticalScroll(int /*code*/, int /*position*/) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // The window's own drawing context, kept for its whole life.
    Canvas &canvas() { return host_.canvas(); }
    WindowHost &host() { return host_; }

private:
    WindowHost &host_;
    int width_;
    int height_;
};

} // namespace ruvize
