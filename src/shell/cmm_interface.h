// The "CMM Interface" dialog (2452): which controller interface the machine has, kept as
// "SYSTEM SETTINGS"/"Interface". Start-up asks for it while none is chosen.
#pragma once
#include "platform/ui/dialog.h"

class CCmmInterface : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kTemplate = 2452;
    /// The first radio button of the group (index 0).
    static constexpr UINT kFirstButton = 5021;
    /// The simulator's button, the highest id of the group.
    static constexpr UINT kSimulatorButton = 5355;

    explicit CCmmInterface(CWnd* parent = nullptr);

    /// Shows the stored choice and disables the interfaces without a controller of
    /// their own.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Writes the chosen index (-1 when none is chosen) to "Interface".
    void OnOK() override;
    /// One group across the group boxes: a click clears the other buttons.
    void OnChoose(UINT id);

    /// The radio index: 0 to 16, -1 for none.
    int m_interface = -1;
};

/// The control id of the button of an interface index (0 to 16); 0 for other indexes.
[[nodiscard]] UINT CmmInterfaceButton(int index);
