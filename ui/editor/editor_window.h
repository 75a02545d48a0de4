#pragma once

#include "document/editor_document.h"
#include "document/typed_keys.h"
#include "platform/clipboard.h"
#include "ui/shell/document_windows.h"
#include "ui/shell/window.h"

#include <functional>
#include <string>

namespace ruvize {

// The G-code editor: shows the program's lines in a fixed-pitch font and edits them with
// keys and mouse. The selection runs from the anchor (whose line is the current line) to the
// caret; the caret bar and the highlight are drawn by inversion on the window's canvas.
class EditorWindow : public Window, public EditorView {
public:
    static constexpr const char *kCaption = "G Code editor";
    static constexpr int kHeight = 150;
    // What the operator is told when an edit would overfill a line.
    static constexpr const char *kLineTooLong =
        "A line holds at most 119 characters: the edit was not made.";

    EditorWindow(WindowHost &host, EditorDocument &document, Clipboard &clipboard);

    // Tells the operator why an edit was refused (the prompt line, say).
    void setNotifier(std::function<void(const std::string &)> notify)
    {
        notify_ = std::move(notify);
    }

    void refresh() override;
    void keyDown(const KeyPress &key) override;
    void mouseMove(int x, int y, const InputState &state) override;
    void leftButtonDown(int x, int y, const InputState &state) override;
    void leftButtonUp(int x, int y, const InputState &state) override;
    void verticalScroll(int code, int position) override;

    // The line the "from current line" runs start at.
    int currentLine() const { return anchor_.line; }
    TextPosition anchor() const { return anchor_; }
    TextPosition caret() const { return caret_; }
    int topLine() const { return topLine_; }
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int visibleLines() const;
    bool caretShown() const { return caretShown_; }

    // Selects a line of a run; the picture follows when it is shown (drawPending).
    void showRunLine(int line);
    void drawPending() override;
    void moveCaretToLine(int line);
    void setCaret(int line, int column) override;

    // Commands insert their lines below the caret line; the caret then follows them.
    int caretLine() const override { return caret_.line; }
    void setCaretLine(int line) override { moveCaretToLine(line); }
    void deferPainting(bool defer) override;
    bool editing() const override { return editing_ > 0; }

    // Selects from start to end (anchor at start) and brings it into view.
    void select(TextPosition start, TextPosition end);
    const EditorDocument &document() const { return document_; }

    bool deleteSelection();
    void copySelection();
    void pasteClipboard();
    void selectAll();
    void redrawLine(int line) override;

private:
    // Marks the editor's own edits for the document's reports (see editing()); they nest.
    class OwnEdit {
    public:
        explicit OwnEdit(EditorWindow &editor) : editor_(editor) { ++editor_.editing_; }
        ~OwnEdit() { --editor_.editing_; }
        OwnEdit(const OwnEdit &) = delete;
        OwnEdit &operator=(const OwnEdit &) = delete;

    private:
        EditorWindow &editor_;
    };
    // Scrolls so that the line is in view; true when the top line moved (the caller redraws).
    bool scrollToLine(int line);

    bool lineExists(int line) const { return line >= 0 && line < document_.lineCount(); }
    int lineLength(int line) const;
    bool fits(const std::string &text) const;
    void refuse();

    void backspace();
    void deleteKey();
    void enter();
    void typeCharacter(char ch);
    void moveKey(const KeyPress &key);
    void pageMove(int direction);
    void scrollDownAfter(bool shift);

    TextPosition mapped(int x, int y) const;
    int lineTop(int line) const { return (line - topLine_) * lineHeight_ + 1; }
    void hideCaret();
    // Brings the scroll bar's thumb to the top line.
    void showScrollPosition();
    void showCaret();
    void drawSelection(bool highlighted);
    void invertCaretBar();
    void flush() { canvas().flush(); }

    EditorDocument &document_;
    TypedKeys keys_{document_};
    Clipboard &clipboard_;
    std::function<void(const std::string &)> notify_;
    int charWidth_ = 1;
    int lineHeight_ = 1;
    int topLine_ = 0;
    TextPosition anchor_;
    TextPosition caret_;
    bool caretShown_ = false;
    bool stale_ = false;    // the picture does not show the state yet: it is drawn whole next
    bool deferred_ = false; // painting waits for deferPainting(false)
    bool dragging_ = false;
    int editing_ = 0;
};

inline const FontRequest kEditorFont{"Courier New", 15, false};

} // namespace ruvize
