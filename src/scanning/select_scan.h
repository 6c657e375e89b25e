// "Choose Scan Method" (dialog 830): which scan "Perform Selected Scan" starts, kept as
// "SYSTEM SETTINGS"/"Last Scan Method". Methods with no command of their own stay disabled.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <string>

class CSelectScan : public CDialog {
public:
    static constexpr UINT IDD = 830;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kWhyGreyed = 5149; ///< below the methods: why the greyed ones are
    static constexpr int kMethodCount = 10;
    static constexpr int kManualMethod = 7;

    explicit CSelectScan(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    /// Reads (save false) or writes the stored method.
    void LoadSaveLastMethod(bool save);
    void EnableMethods();
    void OnMethodChanged();

    /// The radio of a method index, its command and its text.
    [[nodiscard]] static UINT RadioOf(int index);
    [[nodiscard]] static int CommandOf(int index);
    /// The method index of a command; -1 when no method has it.
    [[nodiscard]] static int IndexOfCommand(int command);
    /// Why a method cannot be chosen on this machine (its greyed radio's tool tip); empty
    /// when it can.
    [[nodiscard]] static std::string WhyUnavailable(int index, bool dccMachine, bool scanningProbe);
    /// The stored method when it is a scan this program starts, else the boundary scan.
    [[nodiscard]] static int StoredCommand();

    bool m_dccMachine = false;
    bool m_scanningProbe = false; ///< the controller drives an analogue scanning probe
    int m_selectedCommand = 566;
    int m_methodIndex = -1;
    std::string m_promptText;

private:
    [[nodiscard]] bool IsEnabled(int index) const;
    void ShowMembers();
    void TakeControls();
    /// Greyed radios carry their reason as a tip; the line below the methods sums them up.
    void ExplainUnavailable();

    CToolTipCtrl m_tips;
};
