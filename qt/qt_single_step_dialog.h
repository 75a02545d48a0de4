#pragma once

#include "platform/single_step_dialog.h"

#include <QPointer>
#include <QWidget>

namespace ruvize {

// The "Single step" box a single-step run shows after every block: Next, Run or Cancel.
class QtSingleStepDialog final : public SingleStepDialog {
public:
    explicit QtSingleStepDialog(QWidget *owner = nullptr) : owner_(owner) {}
    SingleStepAnswer ask() override;

private:
    QPointer<QWidget> owner_;
};

} // namespace ruvize
