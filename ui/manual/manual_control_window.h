#pragma once

#include "ui/shell/button_picture.h"
#include "ui/shell/window.h"

#include <functional>
#include <memory>
#include <vector>

namespace ruvize {

class Machine;
class MessageBoxes;

// Machine > Manual: the operator's jog panel. 31 picture buttons (the jog cross with Home,
// three jog speeds, inch or millimetre display, spindle, turret and arm, tool change 1-8,
// Exit), the read-outs of spindle speed, X, Y, Z and tool, and the hand pendant, all served
// by the window's timer (20 ticks a second) and a running jog watched at the servo rate. A held jog
// lasts exactly as long as its press: leaving the buttons, losing the mouse capture or the
// activation, a second press, closing and a run all stop it.
class ManualControlWindow final : public Window {
public:
    static constexpr int kClientWidth = 460;
    static constexpr int kClientHeight = 370;
    static constexpr const char *kCaption = "Mill Manual Control";
    static constexpr const char *kFaultCaption = "Manual Control";
    static constexpr const char *kNotHomed = "The machine has not been homed.";
    // The main window's tick rate, which the read-outs, the pendant and the jog ramp run at.
    static constexpr int kTickMilliseconds = 50;
    // How often a running jog's switches and emergency stop are read: a rapid jog covers
    // about 0.25 mm between two readings, well inside the overtravel behind each switch.
    static constexpr int kJogWatchMilliseconds = 1;

    // close asks the platform to destroy the window once the current event has been handled.
    ManualControlWindow(WindowHost &host, Machine &machine, MessageBoxes &messages,
                        ButtonPictureSource &pictures, bool inchProgram,
                        std::function<void()> close);
    // Stops axes, spindle and tool changer.
    ~ManualControlWindow() override;

    void mouseMove(int x, int y, const InputState &state) override;
    void leftButtonDown(int x, int y, const InputState &state) override;
    void leftButtonUp(int x, int y, const InputState &state) override;
    void refresh() override;
    void timerTick() override;
    // The running jog's safety check; true while a jog runs and needs watching.
    bool watchJog();

    // Configure installed new components: the window starts serving them as at its opening
    // (interface reset, speed measurement, pendant) and redraws its buttons for them.
    void componentsReplaced();

    // Ends the press of the held button as leaving all buttons does (a jog stops at once).
    void stopHeldButton();

    int pressedButton() const { return pressed_; }
    int hoverButton() const { return hover_; }
    int speedButton() const { return speedButton_; }
    int unitsButton() const { return unitsButton_; }
    // The jog level the speed button gives: 3 rapid, 2 four times feed, 1 feed.
    int jogLevel() const { return 18 - speedButton_; }
    bool busy() const { return busy_; }

private:
    enum Look { kNormal = 0, kRaised = 1, kPressed = 2 };

    bool automaticChanger();
    bool exists(int button);
    void drawButton(int button, Look look);
    void drawAtRest(int button);
    void drawGroove(int x1, int y1, int x2, int y2);
    void writeRow(int row, const std::string &text);
    void writePosition(int row, char axis, double value, bool homed);
    void select(int &group, int button);
    void press(int button);
    void pressAction(int button);
    void release(int button);
    void stopPart(int button);
    void servicePendant();
    void pressPendant(int code);
    void releasePendant(int code);
    void stopMachine();
    void startService();

    Machine &machine_;
    MessageBoxes &messages_;
    std::function<void()> close_;
    std::vector<std::unique_ptr<ButtonImages>> images_;
    int hover_ = -1;
    int pressed_ = -1;
    int speedButton_ = 16;
    int unitsButton_ = 8;
    int positionDecimals_ = 2;
    int lastPendantCode_ = 0;
    int shownSpeed_ = 0;
    int shownTool_ = 0;
    double shown_[3] = {0, 0, 0};
    bool shownHomed_ = false;
    bool busy_ = false;
    // A button's action runs: ticks that arrive from its message loops (a manual tool change's
    // box, the integrated axes' waits) must not service the machine meanwhile.
    bool acting_ = false;
};

} // namespace ruvize
