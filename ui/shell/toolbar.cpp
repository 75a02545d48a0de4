/*
 * Draws a vertical strip of picture buttons and turns mouse and timer events into raised, pressed
 * and hint states. The constructor splits each bitmap into a mask and a picture, which drawButton
 * combines over the button face. The mouse handlers share pressed_ and hover_, where -1 means no
 * button. hintState_ links mouseMove, which starts the count, to timerTick, which advances it and
 * finally calls showHint.
 */
#include "ui/shell/toolbar.h"

#include "ui/shell/application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/system_colours.h"

#include <algorithm>

namespace ruvize {
namespace {

constexpr Pixel kColourBits = 0x00FFFFFFu;
const FontRequest kCaptionFont{"Arial", 15, false};

bool isWhite(Pixel pixel)
{
    // The top byte is left out, so 0x00FFFFFF and 0xFFFFFFFF both count as white.
    return (pixel & kColourBits) == kColourBits;
}

} // namespace

Toolbar::Toolbar(WindowHost &host, ToolbarPlatform &platform, Application &application,
                 std::vector<ToolbarButton> buttons)
    : Window(host), platform_(platform), application_(application), buttons_(std::move(buttons))
{
    images_.resize(buttons_.size());
    bool sized = false;
    for (int i = 0; i < buttonCount(); ++i) {
        std::optional<Raster> bitmap = platform_.loadBitmap(buttons_[i].bitmap);
        if (!bitmap)
            continue; // the button shows its face alone
        // The first bitmap that loads sets the size of all buttons; without one they keep
        // kButtonSize.
        if (!sized) {
            buttonWidth_ = bitmap->width();
            buttonHeight_ = bitmap->height();
            sized = true;
        }
        makeImages(i, *bitmap);
    }
}

Toolbar::~Toolbar()
{
    // Uses platform_ and application_ when a hint is shown, so both must outlive the toolbar.
    removeHint(0);
}

void Toolbar::makeImages(int index, const Raster &bitmap)
{
    // White is the transparent colour: the mask keeps what is under white and clears the
    // rest, the picture adds the colours where the mask cleared.
    Images &images = images_[index];
    images.mask.resize(bitmap.width(), bitmap.height());
    images.picture.resize(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const Pixel pixel = bitmap.pixel(x, y);
            const bool white = isWhite(pixel);
            images.mask.plot(x, y, white ? kWhitePixel : kBlackPixel, RasterOp::Copy);
            images.picture.plot(x, y, white ? kBlackPixel : pixel, RasterOp::Copy);
        }
}

void Toolbar::drawButton(int index, Look look)
{
    // Callers pass -1 for no button, which draws nothing.
    if (index < 0 || index >= buttonCount())
        return;
    Raster &r = canvas().raster();
    const int top = index * buttonHeight_;
    const int w = buttonWidth_;
    const int h = buttonHeight_;
    r.fillRect(0, top, w, top + h, kButtonFace);
    if (look != Look::Normal) {
        // Pressed swaps the two edge colours of Raised, so the button looks sunken.
        const Pixel light = look == Look::Raised ? kWhitePixel : kButtonShadow;
        const Pixel dark = look == Look::Raised ? kButtonShadow : kWhitePixel;
        r.fillRect(0, top, 1, top + h, light);
        r.fillRect(0, top, w, top + 1, light);
        r.fillRect(0, top + h - 1, w, top + h, dark);
        r.fillRect(w - 1, top, w, top + h, dark);
    }
    const Images &images = images_[index];
    const int d = look == Look::Pressed ? 1 : 0;
    // A pressed picture moves one pixel down and right and loses its last column and row.
    const int width = std::min(w - 2 * d, images.mask.width());
    // With a 22 pixel button and picture, the pressed look gives min(22 - 2, 22) = 20 pixels,
    // drawn at 1 to 20, so the frame at 0 and 21 stays visible.
    const int height = std::min(h - 2 * d, images.mask.height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int tx = d + x;
            const int ty = top + d + y;
            // The write below goes straight into the pixel array, so positions outside the raster
            // must be skipped first.
            if (!r.contains(tx, ty))
                continue;
            Pixel &target = r.data()[static_cast<std::size_t>(ty) * r.width() + tx];
            // Under white the mask keeps the face colour and the black picture adds nothing;
            // elsewhere the mask clears it and the picture's colour takes its place. The last OR
            // sets the top byte in both cases.
            target =
                ((target & images.mask.pixel(x, y)) | images.picture.pixel(x, y)) | 0xFF000000u;
        }
    canvas().flush();
}

void Toolbar::refresh()
{
    if (hintShown())
        removeHint(0);
    pressed_ = -1;
    hover_ = -1;
    for (int i = 0; i < buttonCount(); ++i)
        drawButton(i, Look::Normal);
}

int Toolbar::buttonAt(int y) const
{
    // Tested before dividing, because integer division rounds towards zero: -5 / 22 is 0 and would
    // name the first button.
    if (y < 0)
        return -1;
    const int b = y / buttonHeight_;
    return b < buttonCount() ? b : -1;
}

void Toolbar::mouseMove(int x, int y, const InputState &)
{
    if (pressed_ >= 0) {
        const bool inside = x >= 0 && x < buttonWidth_ && y >= pressed_ * buttonHeight_ &&
                            y < (pressed_ + 1) * buttonHeight_;
        if (inside)
            return;
        // Leaving the held button ends the press for good: with pressed_ at -1, coming back does
        // not press it again and the release posts nothing.
        drawButton(pressed_, Look::Normal);
        pressed_ = -1;
        hover_ = -1;
        return;
    }
    const int b = buttonAt(y);
    if (b != hover_) {
        if (hover_ >= 0)
            drawButton(hover_, Look::Normal);
        hover_ = b;
        if (b >= 0)
            drawButton(b, Look::Raised);
    }
    if (hintShown()) {
        // Gives back the capture that showHint took.
        host().releaseMouse();
        removeHint(0);
    }
    mouseX_ = x;
    mouseY_ = y;
    // Each move that gets this far restarts the count, so the mouse has to rest for the hint to
    // appear.
    hintState_ = x >= 0 && x <= buttonWidth_ && b >= 0 ? 1 : 0;
}

void Toolbar::timerTick()
{
    if (pressed_ >= 0 || application_.manualControlOpen())
        return;
    // The first tick takes 1 to 2, the second 2 to 3, and the third shows the hint.
    if (hintState_ == 1 || hintState_ == 2)
        ++hintState_;
    else if (hintState_ == 3)
        showHint();
}

void Toolbar::showHint()
{
    // Looked up first, since mouseY_ becomes a screen position below.
    const int b = buttonAt(mouseY_);
    if (b < 0) {
        hintState_ = 0;
        return;
    }
    const ScreenPoint box = platform_.clientToScreen(mouseX_ + 10, mouseY_ + 20);
    mouseX_ = box.x;
    mouseY_ = box.y;
    // The prompt text must be saved before showPrompt replaces it, so that removeHint can put it
    // back.
    if (MainWindow *main = application_.mainWindow())
        savedPrompt_ = main->statusText();
    application_.showPrompt(buttons_[b].hint);

    Canvas &c = canvas();
    // Measured in the font the box is drawn with, so the size fits: a caption 40 pixels wide gives
    // boxWidth_ 46 and a box 45 wide, with the text starting at 3.
    c.selectFont(kCaptionFont);
    const std::string &caption = buttons_[b].caption;
    boxWidth_ = c.textWidth(caption) + 6;
    boxHeight_ = c.textHeight() + 6;
    // The box is one pixel smaller than the area it was measured for, framed inside.
    const int w = boxWidth_ - 1;
    const int h = boxHeight_ - 1;
    Canvas &boxCanvas = platform_.captionBoxCanvas(w, h);
    boxCanvas.fillRect({0, 0, w, h}, kBlackPixel);
    boxCanvas.fillRect({1, 1, w - 1, h - 1}, kWhitePixel);
    boxCanvas.selectFont(kCaptionFont);
    boxCanvas.drawText(3, 3, caption, kBlackPixel);
    platform_.showCaptionBox(mouseX_, mouseY_);
    hintState_ = kHintShown;
    // With the capture, a move outside the toolbar also reaches mouseMove, which takes the hint
    // away.
    host().captureMouse();
}

void Toolbar::removeHint(int state)
{
    // Without a shown hint only the state changes, so an old savedPrompt_ does not overwrite the
    // prompt line.
    if (hintState_ == kHintShown) {
        platform_.hideCaptionBox();
        application_.showPrompt(savedPrompt_);
    }
    hintState_ = state;
}

void Toolbar::dropHover()
{
    removeHint(0);
    // Both buttons are redrawn before their indices are cleared.
    drawButton(pressed_, Look::Normal);
    drawButton(hover_, Look::Normal);
    pressed_ = -1;
    hover_ = -1;
}

void Toolbar::leftButtonDown(int, int y, const InputState &)
{
    // The capture lets the release reach leftButtonUp even when the mouse is outside the toolbar
    // by then.
    host().captureMouse();
    pressed_ = buttonAt(y);
    if (hintShown())
        removeHint(0);
    drawButton(pressed_, Look::Pressed);
}

void Toolbar::leftButtonUp(int, int, const InputState &)
{
    host().releaseMouse();
    // Still set only if the mouse did not leave the button since the press.
    if (pressed_ >= 0) {
        drawButton(pressed_, Look::Normal);
        application_.postCommand(buttons_[pressed_].command);
    }
    if (hover_ >= 0)
        drawButton(hover_, Look::Normal);
    pressed_ = -1;
    hover_ = -1;
}

} // namespace ruvize
