// The fast access launcher ("Haxter (c) ~ Fast Access Menu", dialog 188): ten tabs of
// twenty part-program buttons, five shown at a time; a button runs its program at once
// (asking for a serial number where the slot wants one). Behind a password, a supervisor
// assigns, clears and labels buttons and keeps the serial-number prefix list.
#pragma once
#include "controls/dialog_default.h"
#include "controls/my_default_sheet.h"

#include <array>
#include <memory>
#include <string>

class IFastStartHost;
class IProgramDocument;
class IRunProgress;
class Page1Dlg;

class CFastStart : public CDialogDefault {
    DECLARE_DYNAMIC(CFastStart)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 188;
    static constexpr UINT kFirstFileButton = 1000;
    static constexpr UINT kSheetArea = 1019;
    static constexpr UINT kNextTab = 5519;
    static constexpr UINT kPreviousTab = 1006;
    static constexpr UINT kPreviousPage = 5129;
    static constexpr UINT kNextPage = 5066;
    static constexpr UINT kDetails = 5128;
    static constexpr UINT kEscLabel = 2209;
    static constexpr UINT kTools = 2211;
    static constexpr UINT kAssign = 5084;
    static constexpr UINT kTabLabels = 5085;
    static constexpr UINT kClearEntry = 5130;
    static constexpr UINT kEditFile = 2210;
    static constexpr UINT kManagePrefixes = 5215;
    static constexpr UINT kStatistics = 5755;
    static constexpr UINT kShutDown = 57665;
    static constexpr UINT kInstruction = 5147;
    static constexpr UINT kSuppress = 5048;
    static constexpr UINT kTabLabelPrompt = 2068;
    static constexpr UINT kTabLabelEdit = 2069;
    static constexpr int kPages = 10;
    /// Private message: run the file button (page index, slot).
    static constexpr UINT kRunSlotMessage = 0x402;

    /// The run keeps the serial number and run file name the launcher gives it.
    CFastStart(IFastStartHost& host, IProgramDocument& document, IRunProgress& run, CWnd* parent = nullptr);
    ~CFastStart() override;

    /// Shows the launcher modally; TRUE unless it ended with Cancel.
    BOOL Run();
    /// The action of file button 1000 + slot on the page.
    void RunSlot(int page, int slot);

    BOOL OnInitDialog() override;
    /// Enter: ends the tab label being typed, or starts one.
    void OnOK() override;
    /// Esc: ends a mode, else locks the tools, else closes (asking the password first when
    /// the edit tools are locked).
    void OnCancel() override;
    /// File buttons 1000-1004 run their slot on the current tab.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRunSlotMessage(WPARAM page, LPARAM slot);

    void OnNextTab();
    void OnPreviousTab();
    void OnNextPage();
    void OnPreviousPage();
    void OnDetails();
    void OnTools();
    void OnAssign();
    void OnClearEntry();
    void OnEditFile();
    void OnTabLabels();
    void OnManagePrefixes();
    void OnStatistics();
    void OnShutDown();
    void OnSuppress();

    [[nodiscard]] int CurrentPage() const;
    [[nodiscard]] Page1Dlg* Page(int index) const;
    [[nodiscard]] bool ToolsUnlocked() const { return m_toolsUnlocked; }

    bool m_shutDown = false;

private:
    enum class Mode { kNone, kAssign, kStatistics, kEditFile, kClearEntry };
    void SetInstruction(unsigned stringId);
    void ShowTools(bool show);
    void ShowTabLabelEdit(bool show);
    void EndModes();
    void SaveDefaultPage() const;
    void RunProgram(Page1Dlg& page, int slot);
    void OpenProgram(Page1Dlg& page, int slot, bool statistics);

    IFastStartHost& m_host;
    IProgramDocument& m_document;
    IRunProgress& m_run;
    bool m_toolsUnlocked = false;
    bool m_assignMode = false;
    bool m_clearMode = false;
    bool m_editMode = false;
    bool m_statisticsMode = false;
    bool m_tabLabelMode = false;
    bool m_showingFiles = false;
    std::string m_pendingFile;
    std::string m_pendingDescription;
    int m_pendingSerial = 0;
    std::array<std::unique_ptr<Page1Dlg>, kPages> m_pages;
    std::unique_ptr<MyDefaultSheet> m_sheet;
};
