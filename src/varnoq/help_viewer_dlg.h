// The help viewer (dialog 144): the topics of the help index in a tree and the text of
// the chosen topic. Only files inside the installed help folder are read.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/tree_ctrl.h"
#include "varnoq/help_topics.h"

#include <string>

class CHelpViewerDlg : public CDialog {
    DECLARE_DYNAMIC(CHelpViewerDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 144;
    static constexpr UINT kText = 1093;
    static constexpr UINT kTopics = 1001;
    static constexpr UINT kDisplayTopic = 1080;

    CHelpViewerDlg(int topic, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    /// Reads "Index.csv" of the help folder; message 210 and no topics when it is missing.
    void LoadIndex();
    /// Shows the topic file; an empty name shows nothing; a file that cannot be read (or
    /// lies outside the help folder) gives "Can not locate help file".
    void ShowTopic(const std::string& file);

    std::string m_folder; ///< the help folder; HelpFolder() unless set before DoModal

private:
    void OnDisplayTopic();
    void OnDoubleClick(NMHDR* header, LRESULT* result);

    CTreeCtrl m_tree;
    HelpIndex m_index;
    int m_topic;
};
