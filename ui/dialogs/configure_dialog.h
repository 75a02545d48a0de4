#pragma once

namespace ruvize {

class DialogHost;
class Machine;
class MessageBoxes;

// Machine > Configure > Components: the six component choices, guarded by the update
// password. With the right password the choice is stored in zezerizo.ini and all six
// components are made anew (even those chosen again); a wrong one changes nothing. Answers
// 1 when the components were replaced.
[[nodiscard]] int runConfigureDialog(DialogHost &host, Machine &machine, MessageBoxes &messages);

} // namespace ruvize
