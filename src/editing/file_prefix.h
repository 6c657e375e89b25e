// "File Prefix Builder" (dialog 237): the supervisor keeps the list of serial-number prefix
// letters and what each stands for, sorted by prefix; OK stores the list in the profile.
#pragma once
#include "controls/dialog_default.h"
#include "controls/full_sel_list_ctrl.h"
#include "editing/file_prefix_list.h"
#include "platform/ui/edit.h"

#include <string>
#include <vector>

class CFilePrefix : public CDialogDefault {
    DECLARE_DYNAMIC(CFilePrefix)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 237;
    static constexpr UINT kList = 5206;
    static constexpr UINT kPrefix = 2039;
    static constexpr UINT kDescription = 2040;
    static constexpr UINT kAppend = 1016;
    static constexpr UINT kDelete = 2002;
    static constexpr UINT kUpdate = 2003;

    explicit CFilePrefix(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Fills the list from the profile; nothing is modified yet.
    void LoadPrefixes();
    /// Stores the rows in list order with their count, and closes; a profile that cannot be
    /// written is reported and the dialog stays open.
    void OnOK() override;
    /// Leaves an entry being edited; otherwise closes, asking first (1469) when the list
    /// was changed.
    void OnCancel() override;
    /// Index -1 or past the last row appends a row in sorted position; otherwise replaces
    /// that row's texts (the list is sorted again).
    void SetRow(int index, const std::string& prefix, const std::string& description);

    void OnChangePrefix();
    void OnClickList(NMHDR* header, LRESULT* result);
    void OnAppend();
    void OnDelete();
    void OnUpdate();

    /// The rows as shown, top to bottom.
    [[nodiscard]] const std::vector<FilePrefixEntry>& Rows() const { return m_rows; }
    [[nodiscard]] bool IsModified() const { return m_modified; }

private:
    void FillList();
    void SelectRow(int row);
    /// Clears both edits, shows Append, Update and OK, focuses the prefix.
    void EndEntry();
    void ShowButtons(bool append, bool update, bool ok);
    [[nodiscard]] bool IsEditingEntry();

    CFullSelListCtrl m_list;
    CEdit m_prefixEdit;
    CEdit m_descriptionEdit;
    std::vector<FilePrefixEntry> m_rows;
    int m_selected = -1;
    bool m_modified = false;
};
