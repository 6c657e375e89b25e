// How the window layer makes a dialog modal (dialogs and property sheets share it).
#pragma once

class QWidget;

namespace kxui {

/// Makes a top-level dialog modal before it is shown: to its owner window and the windows
/// above it, not to the whole program, so a window without an owner (the machine's pendant)
/// stays usable while a dialog waits for hits. A dialog opened over another modal one is
/// owned by it; a dialog without any owner is modal to the program.
void MakeModalToOwner(QWidget* dialog);

} // namespace kxui
