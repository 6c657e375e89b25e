// "Inspection Report Header" (dialog 229): the operator's start page. It edits the
// report header texts (drawing number, part name, serial number, operator, date, note,
// three fixture texts) and offers the first file actions: accept, recover, load, run,
// load one of the recent files, run the next part of a Gage R&R study.
#pragma once
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <functional>
#include <string>

class CMainFrame;
class IProgramDocument;

/// The document's header texts 1 to 9 in the order the header dialogs show them.
void CopyHeaderTextsTo(const IProgramDocument& document, std::string (&texts)[9]);
/// The document takes the dialog's nine texts as header texts 1 to 9; "Drawing Number",
/// "Part Name", "Serial Number", "Operator" and "Note" go to "SYSTEM SETTINGS".
void SaveHeaderTexts(IProgramDocument& document, const std::string (&texts)[9]);

class CProghead : public CDialog {
    DECLARE_DYNAMIC(CProghead)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 229;
    static constexpr UINT kDrawingNumber = 2039;
    static constexpr UINT kNote = 2044;
    static constexpr UINT kFixtureGroup = 5690;
    static constexpr UINT kFixture1 = 5687;
    static constexpr UINT kRecentFiles = 5743;
    static constexpr UINT kRecentPath = 5381;
    static constexpr UINT kRecoverFile = 2202;
    static constexpr UINT kLoadPartFile = 2201;
    static constexpr UINT kRunFile = 2203;
    static constexpr UINT kLoadLast = 2204;
    static constexpr UINT kGageStudy = 5779;
    static constexpr UINT kGageProgress = 5282;
    /// The note holds at most this many characters.
    static constexpr int kNoteLength = 75;

    explicit CProghead(CMainFrame& frame, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Accept: takes the texts, stores them (SaveHeaderTexts) and ends with IDOK.
    void OnOK() override;
    void OnRecoverFile();
    void OnLoadPartFile();
    void OnRunFile();
    void OnLoadLast();
    /// While a study is in progress: the next run's operator and "Trial %d of Part %d" become
    /// the header's operator and note, the study's program is opened from the inspection
    /// folder and its run starts; when it cannot be opened, no run starts.
    void OnGageStudy();
    void OnSelectRecentFile();

    /// Drawing number, part name, serial number, operator, date, note, fixture 1 to 3.
    std::string m_texts[9];
    /// The chosen recent file as the list shows it.
    std::string m_recentPath;
    /// Starts the run the Gage R&R button asks for; unset, File > Run is posted to the main
    /// window.
    std::function<void()> m_startRun;

private:
    CMainFrame& m_frame;
    CComboBox m_recentFiles;
    CEdit m_noteEdit;
    CToolTipCtrl m_toolTips;
};
