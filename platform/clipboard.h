#pragma once

#include <optional>
#include <string>

namespace ruvize {

// The desktop's text clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empty when the clipboard holds no text or cannot be read.
    virtual std::optional<std::string> text() = 0;
    // False when the clipboard could not take the text.
    virtual bool setText(const std::string &text) = 0;
};

} // namespace ruvize
