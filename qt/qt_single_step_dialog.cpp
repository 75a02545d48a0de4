/*
 * Asks how a single-step run goes on, through a modal box built anew for each call.
 */
#include "qt/qt_single_step_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ruvize {

SingleStepAnswer QtSingleStepDialog::ask()
{
    QDialog dialog(owner_);
    dialog.setWindowTitle("Single step");
    auto *layout = new QHBoxLayout(&dialog);
    // Remains the answer when the box is closed or dismissed with Escape instead of a button.
    SingleStepAnswer answer = SingleStepAnswer::Cancel;
    auto add = [&](const char *text, SingleStepAnswer value) {
        auto *button = new QPushButton(text, &dialog);
        layout->addWidget(button);
        // The references stay valid, as clicks arrive only while exec() below is running.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &answer, value] {
            answer = value;
            dialog.accept();
        });
        return button;
    };
    add("Next", SingleStepAnswer::Next)->setDefault(true);
    add("Run", SingleStepAnswer::Run);
    add("Cancel", SingleStepAnswer::Cancel);
    dialog.exec();
    return answer;
}

} // namespace ruvize
