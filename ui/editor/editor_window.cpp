/*
 * Shows a document's lines in a window and turns keys, mouse and scroll codes into edits and caret
 * moves. anchor_ and caret_ are the two ends of the selection; when they are equal nothing is
 * selected. Caret bar and highlight are painted over the text, so a change normally runs
 * hideCaret, then moves the positions or topLine_, then showCaret or a redraw. Edits go through
 * keys_ or straight to the document, grouped by an UndoStep. stale_ says the picture lags behind
 * this state, and deferred_ holds drawing back until painting resumes.
 */
#include "ui/editor/editor_window.h"

#include "document/undo_step.h"
#include "ui/shell/scroll_codes.h"

#include <algorithm>

namespace ruvize {

namespace {

// The system highlight colours of the selection.
constexpr Pixel kHighlight = pixelOf(0, 0, 128);
constexpr Pixel kHighlightText = kWhitePixel;
constexpr int kCaretWidth = 3;
// The scroll bar arithmetic takes a line as 18 pixels, whatever the font.
constexpr int kScrollLineHeight = 18;

// Only these characters can be typed; keyDown ignores others, such as '+' or '/', without a
// message. Pasted text is not filtered by this.
bool isCharacterKey(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == ' ' || ch == '.' || ch == '-' || ch == '(' || ch == ')';
}

char upper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

} // namespace

EditorWindow::EditorWindow(WindowHost &host, EditorDocument &document, Clipboard &clipboard)
    : Window(host), document_(document), clipboard_(clipboard)
{
    // The font stays selected into the window's context for its whole life.
    canvas().selectFont(kEditorFont);
    // The width of "A" is taken for every character, so columns and pixels only agree in a font of
    // fixed width. Both sizes are at least 1 because they are used as divisors.
    charWidth_ = std::max(1, canvas().textWidth("A"));
    lineHeight_ = std::max(1, canvas().textHeight());
    host.setCaption(kCaption);
}

// Counts whole lines only: a height of 100 with lines of 15 gives 6, and refresh does not draw
// text in the strip left over. A very low window gives 0.
int EditorWindow::visibleLines() const
{
    return height() / lineHeight_;
}

// A line that does not exist has length 0, so callers may ask about a caret below the text.
int EditorWindow::lineLength(int line) const
{
    return lineExists(line) ? static_cast<int>(document_.lineText(line).size()) : 0;
}

bool EditorWindow::fits(const std::string &text) const
{
    return document_.fitsLine(text, nullptr);
}

void EditorWindow::refuse()
{
    if (notify_)
        notify_(kLineTooLong);
}

// ---- drawing ----

void EditorWindow::refresh()
{
    if (deferred_) {
        // The whole picture is drawn when painting resumes; the caret with it.
        stale_ = true;
        caretShown_ = false;
        return;
    }
    // Must be cleared before showCaret below: that calls drawPending, which would call refresh
    // again without end while the flag is set.
    stale_ = false;
    Canvas &c = canvas();
    c.fillRect({0, 0, width(), height()}, kWhitePixel);
    // Zero or less when topLine_ is at or past the end of the text; the loop then draws nothing
    // and the window stays white.
    const int shown = std::min(visibleLines(), document_.lineCount() - topLine_);
    for (int i = 0; i < shown; ++i)
        c.drawText(1, lineHeight_ * i + 1, document_.lineText(topLine_ + i), kBlackPixel);
    // The fill has wiped the caret and the highlight.
    caretShown_ = false;
    showCaret();
}

void EditorWindow::redrawLine(int line)
{
    if (stale_) {
        refresh(); // the whole picture, this line with it
        return;
    }
    Canvas &c = canvas();
    const int y = lineTop(line);
    // Taken off before the fill, since a bar partly wiped here could not be removed by inverting
    // it again.
    hideCaret();
    c.fillRect({0, y, width(), y + lineHeight_}, kWhitePixel);
    if (lineExists(line))
        c.drawText(1, y, document_.lineText(line), kBlackPixel, kWhitePixel);
    showCaret();
    flush();
}

// Inverting twice restores the pixels, so the same call draws and removes the bar. That only works
// if caret_ and topLine_ are the same both times. With characters 8 wide, column 5 gives a bar
// from x 40 to 43, starting one pixel left of the character.
void EditorWindow::invertCaretBar()
{
    const int y = lineTop(caret_.line);
    if (y + lineHeight_ <= 0 || y >= height())
        return;
    const int x = caret_.column * charWidth_;
    canvas().invertRect({x, y, x + kCaretWidth, y + lineHeight_});
}

void EditorWindow::drawSelection(bool highlighted)
{
    if (anchor_ == caret_)
        return;
    const TextPosition start = std::min(anchor_, caret_);
    const TextPosition end = std::max(anchor_, caret_);
    const Pixel ink = highlighted ? kHighlightText : kBlackPixel;
    const Pixel paper = highlighted ? kHighlight : kWhitePixel;
    Canvas &c = canvas();
    const int firstShown = std::max(start.line, topLine_);
    const int lastShown = std::min(end.line, topLine_ + visibleLines());
    for (int line = firstShown; line <= lastShown; ++line) {
        const int from = line == start.line ? start.column : 0;
        const int y = lineTop(line);
        const int left = 1 + from * charWidth_;
        int right = width();
        if (line == end.line)
            right = std::min(right, 1 + end.column * charWidth_);
        // A selection that ends at column 0 covers nothing of its last line: left and right are
        // both 1.
        if (right <= left)
            continue;
        c.fillRect({left, y, right, y + lineHeight_}, paper);
        if (lineExists(line)) {
            const std::string &text = document_.lineText(line);
            const int to = line == end.line ? end.column : static_cast<int>(text.size());
            if (from < static_cast<int>(text.size()) && to > from)
                c.drawText(left, y, std::string_view(text).substr(from, to - from), ink, paper);
        }
    }
}

// Undoes showCaret in reverse order: the bar was inverted on top of the highlight, so it goes
// first. Call it before changing anchor_, caret_ or topLine_, because both steps find their pixels
// from them. While painting is deferred the picture stays stale and nothing is drawn.
void EditorWindow::hideCaret()
{
    drawPending();
    if (stale_ || !caretShown_)
        return;
    invertCaretBar();
    drawSelection(false);
    caretShown_ = false;
}

void EditorWindow::showCaret()
{
    drawPending();
    // A second call must not draw, as inverting the bar again would erase it.
    if (stale_ || caretShown_)
        return;
    drawSelection(true);
    invertCaretBar();
    caretShown_ = true;
    flush();
}

// ---- operations for the rest of the program ----

void EditorWindow::setCaret(int line, int column)
{
    hideCaret();
    // Only negative values are cut off. The caret may stand past the end of its line or below the
    // last line.
    anchor_ = caret_ = {std::max(0, line), std::max(0, column)};
    showCaret();
}

void EditorWindow::showRunLine(int line)
{
    // A run moves the line at every block, far more often than a screen shows it: the state
    // follows at once, the picture when it is next shown or drawn on.
    if (!stale_)
        hideCaret();
    anchor_ = {line, 0};
    // The column comes from the window's width, not the line's length, so the highlight runs
    // across the window even on a short line: 800 pixels at 8 each give column 100.
    caret_ = {line, width() / charWidth_};
    if (line < topLine_ || line >= topLine_ + visibleLines())
        topLine_ = line > 1 ? line - 2 : line;
    // Only the first move after a drawing gets here; until the picture is drawn again, later moves
    // just change the positions.
    if (!stale_) {
        stale_ = true;
        flush();
    }
}

void EditorWindow::deferPainting(bool defer)
{
    deferred_ = defer;
    // deferred_ is already updated at this point, which matters because showScrollPosition and
    // refresh both give up while it is set.
    if (!defer && stale_) {
        showScrollPosition();
        refresh();
    }
}

void EditorWindow::drawPending()
{
    if (stale_)
        refresh();
}

void EditorWindow::moveCaretToLine(int line)
{
    const int v = visibleLines();
    if (line >= topLine_ && line <= topLine_ + v - 1) {
        hideCaret();
        anchor_ = caret_ = {line, 0};
        showCaret();
        return;
    }
    hideCaret();
    anchor_ = caret_ = {line, 0};
    if (line < topLine_)
        topLine_ = line;
    if (line >= topLine_ + v)
        topLine_ = line - v + 1;
    topLine_ = std::max(0, std::min(topLine_, document_.lineCount() - 1));
    showScrollPosition();
    refresh();
}

// Changes topLine_ and the scroll bar but does not draw. The caller must have hidden the caret
// before and must refresh when the answer is true.
bool EditorWindow::scrollToLine(int line)
{
    const int v = visibleLines();
    if (line >= topLine_ && line <= topLine_ + v - 1)
        return false;
    if (line < topLine_)
        topLine_ = line;
    if (line >= topLine_ + v)
        topLine_ = line - v + 1;
    topLine_ = std::max(0, std::min(topLine_, document_.lineCount() - 1));
    showScrollPosition();
    return true;
}

void EditorWindow::select(TextPosition start, TextPosition end)
{
    hideCaret();
    anchor_ = start;
    caret_ = end;
    if (start.line >= topLine_ && end.line < topLine_ + visibleLines()) {
        showCaret();
        return;
    }
    // A match out of view is shown in the middle of the window, with lines around it.
    topLine_ = std::max(0, std::min(start.line - visibleLines() / 2, document_.lineCount() - 1));
    showScrollPosition();
    refresh();
}

void EditorWindow::selectAll()
{
    hideCaret();
    anchor_ = {0, 0};
    const int count = document_.lineCount();
    // An empty document gets two equal ends, which means no selection. The view does not scroll to
    // the caret.
    caret_ = count == 0 ? TextPosition{0, 0} : TextPosition{count - 1, lineLength(count - 1)};
    showCaret();
}

// Answers true only when the selection was removed. False means either that nothing was selected
// or that the joined line would be too long; typeCharacter compares the two ends first to tell
// these apart.
bool EditorWindow::deleteSelection()
{
    if (anchor_ == caret_)
        return false;
    OwnEdit own(*this);
    UndoStep step(document_);
    const TextPosition start = std::min(anchor_, caret_);
    const TextPosition end = std::max(anchor_, caret_);
    hideCaret();
    if (start.line == end.line) {
        if (lineExists(start.line)) {
            const std::string &text = document_.lineText(start.line);
            std::string kept = text.substr(0, std::min<std::size_t>(start.column, text.size()));
            if (end.column < static_cast<int>(text.size()))
                kept += text.substr(end.column);
            // The old text is recorded before storeLine replaces it, so that Undo can bring it
            // back.
            document_.recordLineReplaced(start.line, text);
            document_.storeLine(start.line, kept, nullptr);
        }
    } else {
        // The head of the first line is joined to the rest of the last one, and the lines after
        // the first are removed. Deleting from column 2 of "ABCD" to column 1 of "EFGH" below it
        // leaves "ABFGH".
        if (lineExists(start.line)) {
            const std::string &text = document_.lineText(start.line);
            std::string kept = text.substr(0, std::min<std::size_t>(start.column, text.size()));
            if (lineExists(end.line)) {
                const std::string &last = document_.lineText(end.line);
                if (end.column < static_cast<int>(last.size()))
                    kept += last.substr(end.column);
            }
            // Tested before anything is recorded or stored, so a refusal leaves text and selection
            // as they were.
            if (!fits(kept)) {
                showCaret();
                refuse();
                return false;
            }
            document_.recordLineReplaced(start.line, text);
            document_.storeLine(start.line, kept, nullptr);
        }
        const int lastToRemove = std::min(end.line, document_.lineCount() - 1);
        if (lastToRemove > start.line)
            document_.deleteLines(start.line + 1, lastToRemove - start.line);
    }
    anchor_ = caret_ = start;
    refresh();
    return true;
}

void EditorWindow::copySelection()
{
    if (anchor_ == caret_)
        return;
    const TextPosition start = std::min(anchor_, caret_);
    const TextPosition end = std::max(anchor_, caret_);
    anchor_ = start;
    caret_ = end;
    // A negative end means the rest of the line. A start past the end of the text, or a line that
    // does not exist, gives an empty string.
    auto part = [&](int line, int from, int to) -> std::string {
        if (!lineExists(line))
            return {};
        const std::string &text = document_.lineText(line);
        if (from >= static_cast<int>(text.size()))
            return {};
        return text.substr(from, to < 0 ? std::string::npos : static_cast<std::size_t>(to - from));
    };
    std::string copied;
    if (start.line == end.line) {
        copied = part(start.line, start.column, std::max(end.column, start.column));
    } else {
        // Plain line feeds, as every other program expects them on the clipboard.
        copied = part(start.line, start.column, -1) + "\n";
        for (int line = start.line + 1; line < end.line; ++line)
            copied += part(line, 0, -1) + "\n";
        copied += part(end.line, 0, end.column);
    }
    clipboard_.setText(copied);
}

// Inserts at anchor_ and leaves the removal of a selection to the caller, as keyDown does for
// Shift+Insert. Pasting "X", a line feed and "Y" at column 2 of "ABCD" gives the lines "ABX" and
// "YCD". Carriage returns are dropped.
void EditorWindow::pasteClipboard()
{
    const std::optional<std::string> text = clipboard_.text();
    if (!text)
        return;
    const int column = anchor_.column;
    int line = anchor_.line;
    const int firstLine = line;
    // Check every line the paste makes before changing anything, so nothing is half done.
    {
        std::string base = lineExists(line) ? document_.lineText(line) : std::string();
        // A caret past the end of the line is reached with spaces: "AB" at column 4 becomes "AB"
        // and two spaces. The paste below pads in the same way, so the check sees the lines that
        // will be stored.
        if (static_cast<int>(base.size()) < column)
            base.resize(column, ' ');
        std::string head = base.substr(0, column);
        const std::string tail = base.substr(column);
        for (char ch : *text) {
            if (ch == '\r')
                continue;
            if (ch == '\n') {
                if (!fits(head)) {
                    refuse();
                    return;
                }
                head.clear();
            } else {
                head += ch;
            }
        }
        if (!fits(head + tail)) {
            refuse();
            return;
        }
    }
    OwnEdit own(*this);
    UndoStep step(document_);
    hideCaret();
    // Below the last line the paste goes to new lines, which end the text.
    bool linesAdded = false;
    while (!lineExists(line)) {
        if (!document_.insertLineAt(document_.lineCount(), "", LineHistory::Record))
            return;
        linesAdded = true;
    }
    std::string base = document_.lineText(line);
    // The cut line keeps its head and gets the first pasted line; Undo needs the old text.
    document_.recordLineReplaced(line, base);
    if (static_cast<int>(base.size()) < column)
        base.resize(column, ' ');
    std::string head = base.substr(0, column);
    const std::string tail = base.substr(column);
    int caretColumn = column;
    for (char ch : *text) {
        if (ch == '\r')
            continue;
        if (ch == '\n') {
            caretColumn = column;
            document_.storeLine(line, head, &caretColumn);
            head.clear();
            ++line;
            static_cast<void>(document_.insertLineAt(line, "", LineHistory::Record));
        } else {
            head += ch;
        }
    }
    caretColumn = column;
    // The text behind the caret goes after the last pasted piece, which is why it was cut off
    // before the loop.
    document_.storeLine(line, head + tail, &caretColumn);
    hideCaret();
    if (line == firstLine) {
        // One line: the caret goes after the pasted text, on the line it was on.
        anchor_ = caret_ = {line, caretColumn};
        // Redrawing one line is enough unless added lines made the view scroll.
        if (!linesAdded || !scrollToLine(line)) {
            redrawLine(line);
            return;
        }
    } else {
        // Several lines: the caret goes to the start of the last one.
        anchor_ = caret_ = {line, 0};
        scrollToLine(line);
    }
    refresh();
}

// ---- keys ----

void EditorWindow::keyDown(const KeyPress &key)
{
    OwnEdit own(*this);
    // A key that deletes a selection and types over it is taken back by one Undo.
    UndoStep step(document_);
    const bool shift = key.state.shift;
    switch (key.key) {
    case Key::Home:
    case Key::End:
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        moveKey(key);
        break;
    case Key::PageDown:
        pageMove(1);
        break;
    case Key::PageUp:
        pageMove(-1);
        break;
    case Key::Insert:
        // Shift+Insert replaces the selection with the clipboard and Ctrl+Insert copies; Insert
        // alone does nothing.
        if (shift) {
            deleteSelection();
            pasteClipboard();
        } else if (key.state.ctrl) {
            copySelection();
        }
        break;
    case Key::Delete:
        // Shift+Delete cuts, so the copy has to come before the deletion.
        if (shift)
            copySelection();
        deleteKey();
        break;
    case Key::Backspace:
        backspace();
        break;
    case Key::Enter:
        enter();
        break;
    case Key::Character:
        if (!key.state.ctrl && isCharacterKey(key.character))
            typeCharacter(upper(key.character));
        break;
    default:
        break;
    }
}

// With Shift only caret_ moves and anchor_ keeps the other end of the selection. Nothing here
// changes the text.
void EditorWindow::moveKey(const KeyPress &key)
{
    const bool shift = key.state.shift;
    const int oldTop = topLine_;
    hideCaret();
    switch (key.key) {
    case Key::Home:
        caret_.column = 0;
        if (!shift)
            anchor_ = caret_;
        break;
    case Key::End:
        caret_.column = lineLength(caret_.line);
        if (!shift)
            anchor_ = caret_;
        break;
    case Key::Left:
        if (shift) {
            caret_.column = std::max(0, caret_.column - 1);
        } else {
            // Without Shift the move starts from the anchor: on one line, an anchor at column 3
            // and a caret at column 8 both end at column 2.
            anchor_.column = std::max(0, anchor_.column - 1);
            caret_.column = anchor_.column;
        }
        break;
    case Key::Right:
        if (shift) {
            caret_.column += 1;
        } else {
            // There is no upper limit, so the caret can walk past the end of the line.
            anchor_.column += 1;
            caret_.column = anchor_.column;
        }
        break;
    case Key::Up:
        if (shift) {
            caret_.line = std::max(0, caret_.line - 1);
            topLine_ = std::min(topLine_, caret_.line);
        } else {
            anchor_.line = std::max(0, anchor_.line - 1);
            caret_.line = anchor_.line;
            anchor_.column = caret_.column;
            topLine_ = std::min(topLine_, anchor_.line);
        }
        break;
    case Key::Down:
        if (shift) {
            caret_.line += 1;
        } else {
            anchor_.line += 1;
            caret_.line = anchor_.line;
            anchor_.column = caret_.column;
        }
        scrollDownAfter(shift);
        return;
    default:
        break;
    }
    if (topLine_ != oldTop) {
        // No case in verticalScroll handles this code, so it keeps topLine_ within its limits,
        // sets the scroll bar and redraws.
        verticalScroll(scroll::kUpdate, 0);
    } else {
        showCaret();
    }
}

void EditorWindow::scrollDownAfter(bool shift)
{
    const int v = visibleLines();
    const int count = document_.lineCount();
    // A reference to the line that the key moved, so the corrections below change the caret or the
    // anchor itself.
    int &moved = shift ? caret_.line : anchor_.line;
    if (moved < topLine_ + v) {
        showCaret();
        return;
    }
    topLine_ = std::max(0, moved - v + 1);
    if (topLine_ >= count) {
        topLine_ = std::max(0, count - 1);
        moved -= 1;
    }
    // The scroll bar keeps a full page of text in view; the caret stays inside the window.
    topLine_ = std::max(0, std::min(topLine_, count - v));
    if (moved >= topLine_ + v)
        moved = std::max(0, topLine_ + v - 1);
    if (!shift)
        caret_.line = anchor_.line;
    verticalScroll(scroll::kUpdate, 0);
}

void EditorWindow::pageMove(int direction)
{
    const int v = visibleLines();
    const int step = v > 1 ? v - 1 : 1;
    const int count = document_.lineCount();
    int top = topLine_ + direction * step;
    top = std::max(0, std::min(top, count - 1));
    const int moved = top - topLine_;
    hideCaret();
    topLine_ = top;
    anchor_.line = std::max(0, anchor_.line + moved);
    caret_ = anchor_;
    verticalScroll(scroll::kUpdate, 0);
}

void EditorWindow::verticalScroll(int code, int position)
{
    const int count = document_.lineCount();
    const int pageLines = height() / kScrollLineHeight;
    const int range = scroll::kMaximum - scroll::kMinimum;
    int top = topLine_;
    switch (code) {
    case scroll::kLineUp:
        top -= 1;
        break;
    case scroll::kLineDown:
        top += 1;
        break;
    case scroll::kPageUp:
        top -= pageLines - 1;
        break;
    case scroll::kPageDown:
        top += pageLines - 1;
        break;
    case scroll::kThumbPosition:
    case scroll::kThumbTrack:
        top = static_cast<int>(static_cast<long long>(count - pageLines) *
                               (position - scroll::kMinimum) / range);
        break;
    case scroll::kTop:
        top = 0;
        break;
    case scroll::kBottom:
        top = count - pageLines;
        break;
    default:
        break;
    }
    // The outer limit of 0 wins when the text is shorter than the window and the inner one is
    // negative.
    top = std::max(0, std::min(top, count - visibleLines()));
    hideCaret();
    topLine_ = top;
    // During a thumb drag the bar is left to the user's hand.
    if (code != scroll::kThumbTrack)
        showScrollPosition();
    refresh();
}

void EditorWindow::showScrollPosition()
{
    if (deferred_)
        return; // shown when painting resumes
    const int count = document_.lineCount();
    const int span = count - height() / kScrollLineHeight;
    int barPosition = 0;
    // With a font taller than the bar's notion of a line the divisor can reach zero.
    if (count - visibleLines() > 0 && span > 0)
        barPosition = static_cast<int>(static_cast<long long>(topLine_) *
                                           (scroll::kMaximum - scroll::kMinimum) / span +
                                       scroll::kMinimum);
    // Lines taller than 18 pixels let the top pass the bar's span. At height 360 with lines of 24
    // and 100 lines of text, the top can reach 85 while the span is 80, so the position is cut to
    // the maximum.
    host().setScrollPosition(std::min(barPosition, scroll::kMaximum));
}

void EditorWindow::backspace()
{
    if (deleteSelection())
        return;
    if (lineExists(anchor_.line)) {
        // Past the end of the text there is nothing to delete, so the other branch only moves the
        // caret one column left.
        if (caret_.column <= lineLength(anchor_.line)) {
            const KeyEdit edit = keys_.backspace(anchor_);
            if (edit.effect == KeyEffect::Refused) {
                refuse();
                return;
            }
            if (edit.effect == KeyEffect::LineChanged) {
                hideCaret();
                anchor_ = caret_ = edit.caret;
                // Only this line changed: redrawing it keeps typing instant in any program.
                redrawLine(anchor_.line);
                return;
            }
            if (edit.effect == KeyEffect::LinesChanged) {
                hideCaret();
                anchor_ = caret_ = edit.caret;
                // Joining with the line above can put the caret over the top of the view, which
                // then has to follow it.
                topLine_ = std::min(topLine_, anchor_.line);
            }
        } else {
            hideCaret();
            anchor_.column = std::max(0, anchor_.column - 1);
            caret_.column = std::max(0, caret_.column - 1);
        }
        refresh();
        return;
    }
    hideCaret();
    // Below the text no character can be removed. From column 0 the caret goes to the end of the
    // line above, otherwise one column left.
    if ((anchor_.column == 0 || caret_.column == 0) && anchor_.line > 0 && caret_.line > 0) {
        anchor_.line -= 1;
        caret_.line -= 1;
        anchor_.column = caret_.column = lineLength(anchor_.line);
        if (anchor_.line < topLine_) {
            topLine_ = anchor_.line;
            refresh();
            return;
        }
    } else {
        anchor_.column = std::max(0, anchor_.column - 1);
        caret_.column = std::max(0, caret_.column - 1);
    }
    showCaret();
}

void EditorWindow::deleteKey()
{
    if (deleteSelection())
        return;
    const KeyEdit edit = keys_.deleteForward(anchor_);
    if (edit.effect == KeyEffect::Refused) {
        refuse();
        return;
    }
    if (edit.effect == KeyEffect::None)
        return;
    hideCaret();
    anchor_ = caret_ = edit.caret;
    // When lines were joined, everything below moves up, so a single line is not enough.
    if (edit.effect == KeyEffect::LinesChanged)
        refresh();
    else
        redrawLine(anchor_.line);
}

void EditorWindow::enter()
{
    deleteSelection();
    const KeyEdit edit = keys_.enter(anchor_);
    if (edit.effect == KeyEffect::Refused) {
        refuse();
        return;
    }
    hideCaret();
    anchor_ = caret_ = edit.caret;
    // The new line may be the one below the window.
    scrollToLine(anchor_.line);
    refresh();
}

void EditorWindow::typeCharacter(char ch)
{
    // If the selection could not be removed, the character is not typed either.
    if (anchor_ != caret_ && !deleteSelection())
        return;
    const KeyEdit edit = keys_.character(anchor_, ch);
    if (edit.effect == KeyEffect::Refused) {
        refuse();
        return;
    }
    if (edit.effect == KeyEffect::None)
        return;
    hideCaret();
    anchor_ = caret_ = edit.caret;
    // Typed below the last line, the character starts a new line, which may be out of view.
    if (scrollToLine(anchor_.line))
        refresh();
    else
        redrawLine(anchor_.line);
}

// ---- mouse ----

TextPosition EditorWindow::mapped(int x, int y) const
{
    return {std::max(0, (y - 1) / lineHeight_ + topLine_), std::max(0, (x - 1) / charWidth_)};
}

void EditorWindow::leftButtonDown(int x, int y, const InputState &state)
{
    hideCaret();
    caret_ = mapped(x, y);
    // With Shift the old anchor stays, so the click extends the selection.
    if (!state.shift)
        anchor_ = caret_;
    showCaret();
    // Captured so that a drag can go on outside the window; leftButtonUp releases it.
    host().captureMouse();
    dragging_ = true;
}

void EditorWindow::mouseMove(int x, int y, const InputState & /*state*/)
{
    if (!dragging_)
        return;
    hideCaret();
    caret_ = mapped(x, y);
    // Rounded up, unlike visibleLines, so that a partly visible last line counts: a height of 100
    // with lines of 15 gives 7.
    const int p = (height() + lineHeight_ - 1) / lineHeight_;
    if (caret_.line < topLine_) {
        topLine_ = caret_.line;
        refresh();
    } else if (caret_.line > topLine_ + p) {
        topLine_ =
            std::max(0, std::min(caret_.line - p + 1, document_.lineCount() - visibleLines()));
        refresh();
    } else {
        showCaret();
    }
}

void EditorWindow::leftButtonUp(int x, int y, const InputState & /*state*/)
{
    // A release without a press in this window must not move the caret or let go of the mouse.
    if (!dragging_)
        return;
    hideCaret();
    caret_ = mapped(x, y);
    showCaret();
    host().releaseMouse();
    dragging_ = false;
}

} // namespace ruvize
