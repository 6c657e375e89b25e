#include "machine/controller/dcc_ready.h"

#include "machine/controller/jostrel.h"
#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr unsigned kControlMissing = 1553;
constexpr unsigned kHomeFirst = 1552;
constexpr unsigned kMotorsOn = 1538;

} // namespace

bool AskDccReady(CJostrel* controller)
{
    if (!controller) {
        AfxMessageBox(kControlMissing, MB_ICONEXCLAMATION);
        return false;
    }
    if (GetProfileInt("Showcode", "DCCCheckBypass", 0) != 0)
        return true;
    if (!controller->IsHomed()) {
        if (AfxMessageBox(kHomeFirst, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return false;
        // Homing runs on the machine's own time: the caller waits until it is done,
        // instead of asking again and again while the axes travel.
        controller->MotorsOn();
        controller->StartHoming();
        if (!controller->IsHomed())
            return false;
    }
    if (!controller->AreMotorsOn()) {
        if (AfxMessageBox(kMotorsOn, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return false;
        controller->MotorsOn();
        controller->ModeDCC();
    }
    return true;
}
