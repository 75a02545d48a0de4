#pragma once

#include "platform/raster.h"
#include "ui/shell/document_windows.h"
#include "ui/shell/window.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ruvize {

class Application;

// One picture button: the name of its 22 x 22 picture ("Point_bitmap"), the caption shown
// beside the mouse, the longer hint shown in the prompt line, and the command it posts.
struct ToolbarButton {
    std::string bitmap;
    std::string caption;
    std::string hint;
    std::function<void()> command;
};

// What a toolbar needs from the platform beyond its window: its pictures, screen positions
// and the caption box, a small window above all others.
class ToolbarPlatform {
public:
    virtual ~ToolbarPlatform() = default;
    // The named picture of the program's resources; none when it cannot be loaded.
    virtual std::optional<Raster> loadBitmap(const std::string &name) = 0;
    virtual ScreenPoint clientToScreen(int x, int y) = 0;
    // The caption box's canvas of the given size, to draw on before it is shown.
    virtual Canvas &captionBoxCanvas(int width, int height) = 0;
    // Shows the caption box with its top left corner at a screen position.
    virtual void showCaptionBox(int screenX, int screenY) = 0;
    virtual void hideCaptionBox() = 0;
};

// A vertical strip of picture buttons that post their commands. A button posts on release
// (Application::postCommand) and never runs the command itself, so that a running command's
// locate ends first. Resting the mouse on a button for three timer ticks
// shows its caption beside the mouse and its hint in the prompt line.
class Toolbar final : public Window, public RefreshView {
public:
    static constexpr int kButtonSize = 22;
    static constexpr int kTimerMilliseconds = 100;

    enum class Look { Normal = 0, Raised = 1, Pressed = 2 };

    Toolbar(WindowHost &host, ToolbarPlatform &platform, Application &application,
            std::vector<ToolbarButton> buttons);
    ~Toolbar() override;

    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    int buttonWidth() const { return buttonWidth_; }
    int buttonHeight() const { return buttonHeight_; }
    const ToolbarButton &button(int index) const { return buttons_.at(index); }
    int pressedButton() const { return pressed_; }
    int hoverButton() const { return hover_; }
    int hintState() const { return hintState_; }
    bool hintShown() const { return hintState_ == kHintShown; }

    void refresh() override;
    void mouseMove(int x, int y, const InputState &state = {}) override;
    void leftButtonDown(int x, int y, const InputState &state = {}) override;
    void leftButtonUp(int x, int y, const InputState &state = {}) override;
    void timerTick() override;

    // Takes a shown hint away (the caption box, and the prompt line gets its text back) and
    // sets the hint state.
    void removeHint(int state);
    // The mouse went elsewhere: no hint, no button raised or held.
    void dropHover();

    void drawButton(int index, Look look);

private:
    static constexpr int kHintShown = 4;
    struct Images {
        Raster mask{0, 0};
        Raster picture{0, 0};
    };
    void makeImages(int index, const Raster &bitmap);
    int buttonAt(int y) const;
    void showHint();

    ToolbarPlatform &platform_;
    Application &application_;
    std::vector<ToolbarButton> buttons_;
    std::vector<Images> images_;
    int buttonWidth_ = kButtonSize;
    int buttonHeight_ = kButtonSize;
    int hintState_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    std::string savedPrompt_;
    int pressed_ = -1;
    int hover_ = -1;
};

} // namespace ruvize
