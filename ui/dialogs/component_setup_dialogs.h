#pragma once

#include "machine/component_setup.h"
#include "platform/dialog_host.h"

namespace ruvize {

// The components' setup dialogs on the dialog framework: a password edit, one spin edit per
// value bound straight to the component's field, OK and Cancel.
class FrameworkSetupDialogs final : public SetupDialogs {
public:
    explicit FrameworkSetupDialogs(DialogHost &host) : host_(host) {}
    std::optional<std::string> run(const SetupForm &form) override;

private:
    DialogHost &host_;
};

// The template of a form: rows of a label and one to three edits, framed groups, the password
// at the top and OK and Cancel at the bottom.
DialogTemplate setupTemplate(const SetupForm &form);

} // namespace ruvize
