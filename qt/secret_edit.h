#pragma once

#include <QWidget>

#include <array>
#include <cstddef>
#include <string>

namespace ruvize {

// The one-line entry of a password edit. It shows one dot per character and keeps the text
// only in its own fixed buffer, which is never copied on growth and is wiped when the text is
// cleared or the edit goes; a line edit would leave copies in freed memory and in its undo
// history. Typing and Backspace are all it takes: no clipboard, no input method, no selection.
// Enter, Escape and Tab reach the dialog as usual.
class SecretEdit final : public QWidget {
    Q_OBJECT

public:
    // Bytes of UTF-8 text it keeps: a few more than any password may have, so that a text too
    // long for one is seen as such. Typing beyond it beeps.
    static constexpr std::size_t kCapacity = 320;

    explicit SecretEdit(QWidget *parent);
    ~SecretEdit() override;

    // A copy for the caller, who wipes it after use.
    std::string text() const { return std::string(bytes_.data(), length_); }
    // Replaces the text (a longer one is cut at the last whole character that fits).
    void setText(const std::string &text);
    void clear();
    std::size_t characterCount() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    // Appends a character given as UTF-8; false when it does not fit.
    bool append(const char *utf8, std::size_t size);
    void removeLastCharacter();
    void wipe();

    std::array<char, kCapacity> bytes_{};
    std::size_t length_ = 0;
};

} // namespace ruvize
