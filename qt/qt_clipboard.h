#pragma once

#include "platform/clipboard.h"

namespace ruvize {

// The desktop clipboard through Qt.
class QtClipboard final : public Clipboard {
public:
    std::optional<std::string> text() override;
    bool setText(const std::string &text) override;
};

} // namespace ruvize
