#pragma once

#include "platform/dialog_host.h"
#include "platform/single_step_dialog.h"

namespace ruvize {

// The single-step question of a run, "SingleStep_dialog", run by the dialog framework:
// Next (100, default), Run (101), Cancel. Escape, closing the window or a dialog that cannot
// be shown count as Cancel.
class FrameworkSingleStepDialog final : public SingleStepDialog {
public:
    explicit FrameworkSingleStepDialog(DialogHost &host) : host_(host) {}
    SingleStepAnswer ask() override;

private:
    DialogHost &host_;
};

} // namespace ruvize
