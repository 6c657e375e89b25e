// Message 178, asked when a measure command finds no qualified stylus: its Yes opens the
// Probes/Sensor Manager where the program has one. Until then the message says that no
// stylus manager exists yet, and the command ends.
#pragma once
#include <functional>

/// Opens the Probes/Sensor Manager at its stylus page for the command; set by the area that
/// owns the manager, empty while there is none.
using StylusManagerOpener = std::function<void(unsigned commandId)>;
void SetStylusManagerOpener(StylusManagerOpener opener);

/// Asks for a stylus as message 178 does; true when a tip is active once the operator is
/// done (a tip qualified or chosen in the manager), false when the command must end.
[[nodiscard]] bool AskForStylus(unsigned commandId);
