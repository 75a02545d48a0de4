#pragma once

namespace ruvize {

enum class SingleStepAnswer { Next, Run, Cancel };

// The modal "SingleStep_dialog" (caption "Single step", buttons "Next", "Run", "Cancel") that a
// single-step run shows after every block.
class SingleStepDialog {
public:
    virtual ~SingleStepDialog() = default;
    virtual SingleStepAnswer ask() = 0;
};

} // namespace ruvize
