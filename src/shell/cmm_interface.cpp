/*
 * Lets the operator pick one of seventeen controller interfaces by radio button and keeps the pick
 * as a number in the profile. kButtons ties the parts together: a button's place in that table is
 * the interface index that is stored, shown and enabled. Opening reads the profile into
 * m_interface and a data exchange checks the matching button; OK runs the exchange the other way
 * and then writes the index back. The buttons are spread over several group boxes, so OnChoose
 * keeps them exclusive by hand.
 */
#include "shell/cmm_interface.h"

#include "devices/controller_table.h"
#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";

// The buttons in index order.
constexpr UINT kButtons[17] = {5021, 5023, 5022, 5024, 5025, 5035, 5036, 5026, 5037,
                               5038, 5027, 5039, 5040, 5352, 5353, 5354, 5355};

// Interfaces 10 to 13 and 15 are not offered. The simulated machine (16) is offered
// whenever the program carries it, which makes it the choice of a machine with no
// controller attached.
bool IsOffered(int index)
{
    if ((index >= 10 && index <= 13) || index == 15)
        return false;
    // Index 16 alone depends on the controller table: without an entry there its button is greyed
    // too.
    return index != 16 || FindControllerEntry(index) != nullptr;
}

const CDialogTemplateRegistration kCmmInterfaceTemplate(CCmmInterface::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CCmmInterface::kTemplate, "CMM Interface", Column{
        Row{
            Column{
                Group("Manual CMMs", Column{Radio(5021, "Tallimeter ISA Bus").Group(), Radio(5023, "Tech 80 ISA Bus"),
                                            Radio(5022, "Tallimeter II USB"), Radio(5024, "Heidenhain RS-232")}),
                Group("Motorized CMMs - LCD Joystick", Column{Radio(5025, "PMAC 1 - RS-232"),
                                                              Radio(5035, "PMAC 1 - ISA Bus"),
                                                              Radio(5036, "PMAC 2 - ISA Bus")}),
                Group("Motorized CMMs - Game Port 15-Pin Joystick", Column{Radio(5026, "PMAC 1 - RS-232"),
                                                                           Radio(5037, "PMAC 1 - ISA Bus"),
                                                                           Radio(5038, "PMAC 2 - ISA Bus")}),
            },
            Column{
                Group("Motorized CMMs - USB Joystick", Column{Radio(5027, "PMAC 1 - RS-232"),
                                                              Radio(5039, "PMAC 1 - ISA Bus"),
                                                              Radio(5040, "PMAC 2 - ISA Bus"),
                                                              Radio(5352, "PMAC PC/104 - USB")}),
                Group("Renishaw UCC - USB Joystick", Column{Radio(5353, "UCC1 - Fiber Optic"),
                                                            Radio(5354, "UCC0 - USB")}),
                Group("Off Line / Instructional", Column{Radio(CCmmInterface::kSimulatorButton, "CMM Simulator")}),
                Stretch(),
            },
        },
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CCmmInterface, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CCmmInterface::kFirstButton, CCmmInterface::kSimulatorButton, OnChoose)
END_MESSAGE_MAP()

UINT CmmInterfaceButton(int index)
{
    // The ids do not rise with the index: index 1 gives 5023 and index 2 gives 5022, so the table
    // is needed rather than arithmetic on the first id.
    return index >= 0 && index < 17 ? kButtons[index] : 0;
}

CCmmInterface::CCmmInterface(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CCmmInterface::OnInitDialog()
{
    // The default 99 lies outside 0 to 16, so a missing entry falls to -1 in the range check and
    // no button is shown checked.
    m_interface = GetProfileInt(kSystem, "Interface", 99);
    if (m_interface < 0 || m_interface > 16)
        m_interface = -1;
    // m_interface has to be settled before this point, because the exchange checks the button it
    // names.
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    // Greying does not touch the check marks: a stored 12 is still shown checked, but its button
    // is disabled.
    for (int i = 0; i < 17; ++i)
        if (CWnd* button = GetDlgItem(static_cast<int>(kButtons[i])))
            button->EnableWindow(IsOffered(i));
    return TRUE;
}

void CCmmInterface::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The buttons follow one another in the group by their place, not their id.
    if (pDX->m_bSaveAndValidate) {
        // Starting from -1 lets "nothing checked" come out as no choice.
        m_interface = -1;
        for (int i = 0; i < 17; ++i)
            if (IsDlgButtonChecked(static_cast<int>(kButtons[i])))
                m_interface = i;
    } else {
        // With m_interface at -1 no index matches, so every button is cleared.
        for (int i = 0; i < 17; ++i)
            CheckDlgButton(static_cast<int>(kButtons[i]), i == m_interface ? 1 : 0);
    }
}

void CCmmInterface::OnChoose(UINT id)
{
    // The clicked button is left alone. If buttons 3 and 14 both stayed checked, the read-back
    // loop would end on 14, whichever was clicked last.
    for (UINT button : kButtons)
        if (button != id)
            CheckDlgButton(static_cast<int>(button), 0);
}

void CCmmInterface::OnOK()
{
    // A failed exchange leaves the dialog open and the profile unchanged.
    if (!UpdateData(TRUE))
        return;
    WriteProfileInt(kSystem, "Interface", m_interface);
    EndDialog(IDOK);
}
