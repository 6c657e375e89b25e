// "Manual Insertion of Measured Features" (dialog 374): program steps that ask the
// inspector to check something by hand, each printed with room for the printed and the
// actual value, and the banner lines that open and close a block of them.
#pragma once
#include "controls/dialog_default.h"

#include <functional>
#include <string>

class IMainWindowService;
class IProgramDocument;

class CManStep : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 374;
    static constexpr UINT kDescription = 2039;
    static constexpr UINT kHeader = 219;
    static constexpr UINT kFooter = 218;
    static constexpr int kMaxDescription = 33;

    /// `setCommand` makes the step's command the current one, as measuring commands do.
    CManStep(IProgramDocument& document, IMainWindowService& window, std::function<void(int)> setCommand,
             CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// An empty description closes the dialog; any other becomes a manual step and the
    /// dialog stays open for the next.
    void OnOK() override;
    void OnHeader();
    void OnFooter();

private:
    void AddStep(int command, const std::string& text);

    IProgramDocument& m_document;
    IMainWindowService& m_window;
    std::function<void(int)> m_setCommand;
};
