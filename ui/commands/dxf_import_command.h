#pragma once

namespace ruvize {

class DialogHost;
class FileDialogs;
class MainWindow;
class NcProgram;

// File > Import > DXF: the drawing from the open-file dialog, its units from the Import DXF
// dialog, then its lines and arcs added to the program. The prompt line (when there is a main
// window) says what was added, what was skipped and where reading stopped early.
void importDxfCommand(NcProgram &program, FileDialogs &dialogs, DialogHost &host,
                      MainWindow *mainWindow);

} // namespace ruvize
