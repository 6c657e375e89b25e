// "Cause and Effect Notes DataBase" (dialog 136): edits the SPC codes and their
// descriptions, or, in select mode, picks a code for a measurement's comment.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "varnoq/spc_notes.h"

#include <string>
#include <vector>

class CNotesDlg : public CDialog {
    DECLARE_DYNAMIC(CNotesDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 136;
    static constexpr UINT kList = 1069;
    static constexpr UINT kCode = 1006;
    static constexpr UINT kDescription = 1008;
    static constexpr UINT kLabel = 1017;
    static constexpr UINT kPrompt = 1002;
    static constexpr UINT kApply = 12321;
    static constexpr UINT kAppend = 1071;
    static constexpr UINT kDelete = 1038;

    explicit CNotesDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Writes the notes file, then closes; the code edit's text is the picked code.
    void OnOK() override;
    /// With changes: message 181; its Cancel keeps the changes (writes the file).
    void OnCancel() override;

    bool m_selectMode = false;
    std::string m_pickedCode;
    [[nodiscard]] const std::vector<SpcNote>& Notes() const { return m_notes; }

private:
    void OnCodeChanged();
    void OnAppend();
    void OnDelete();
    void OnApply();
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void FillList();
    void WriteNotes();
    int FindCode(const std::string& code) const;

    CListCtrl m_list;
    std::vector<SpcNote> m_notes;
    bool m_modified = false;
};
