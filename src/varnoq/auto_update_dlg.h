// "Auto Update - Data Path Links" (dialog 141): every header with its linked database
// files; files are added to all headers, to the selected header or in place of the
// selected link, removed, or all cleared. Only existing ".VNQ" files are taken.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/tree_ctrl.h"

#include <string>

class CVarnoqDb;
class CVarnoqObject;

class CAutoUpdateDlg : public CDialog {
    DECLARE_DYNAMIC(CAutoUpdateDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 141;
    static constexpr UINT kTree = 1001;
    static constexpr UINT kName = 1076;
    static constexpr UINT kNewestOnly = 1015;
    static constexpr UINT kAddFile = 1080;
    static constexpr UINT kRemoveFile = 1081;
    static constexpr UINT kExpandAll = 1082;
    static constexpr UINT kCollapseAll = 1083;
    static constexpr UINT kRebuild = 1087;
    static constexpr UINT kNextFile = 1090;
    static constexpr UINT kClearPaths = 1091;
    static constexpr UINT kMessage = 1002;
    static constexpr UINT kHelp = 1062; ///< help mode
    /// Private message: run the help viewer on the topic in wParam.
    static constexpr UINT kShowHelpMessage = 1000;

    CAutoUpdateDlg(CVarnoqDb& db, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    /// Whether a link was added, changed or removed.
    [[nodiscard]] bool Changed() const { return m_changed; }
    /// OK closes the dialog, or in help mode asks for its topic.
    void OnOK() override;

    /// Where the help viewer finds its topics; the program's help folder when empty.
    std::string m_helpFolder;

private:
    void OnAddFile();
    void OnNextFile();
    void OnRemoveFile();
    void OnClearPaths();
    void OnExpandAll();
    void OnCollapseAll();
    void OnRebuild();
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnTreeClick(NMHDR* header, LRESULT* result);
    void OnHelpCheck();
    LRESULT OnShowHelp(WPARAM topic, LPARAM);
    /// In help mode: asks for the topic and returns true (the button does nothing else).
    bool HelpInstead(int topic);
    /// A file chosen until it is an existing ".VNQ" file; empty when given up.
    std::string ChooseLinkFile();
    void FillTree();
    void UpdateButtons();
    CVarnoqObject* SelectedHeader(int* link) const;

    CVarnoqDb& m_db;
    CTreeCtrl m_tree;
    bool m_expanded = false;
    bool m_changed = false;
    bool m_helpMode = false;
};
