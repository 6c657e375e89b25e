// "Select Range" (dialog 243): in extract mode the operator names a new library entry, picks
// a range of the program by From and To (or by selecting rows) and may tick one row as the
// reference; in view mode it shows an entry's records and renames it.
#pragma once
#include "controls/dialog_default.h"
#include "controls/full_sel_list_ctrl.h"
#include "platform/ui/image_list.h"

#include <string>
#include <vector>

class CObList;
class ent_tp;

class CSelectRangeDialog : public CDialogDefault {
    DECLARE_DYNAMIC(CSelectRangeDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 243;
    static constexpr UINT kName = 5024;
    static constexpr UINT kList = 5222;
    static constexpr UINT kFrom = 5022;
    static constexpr UINT kTo = 5023;

    /// extract true: the program's records; false: one entry's records (header first). The
    /// records must outlive the dialog.
    CSelectRangeDialog(bool extract, std::vector<const ent_tp*> records, const CObList* program, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Takes the range from the selected rows and the reference from the ticked row.
    void OnOK() override;
    void OnChangeRange();
    void OnChangeName();
    void OnClickList(NMHDR* header, LRESULT* result);
    /// Ticks the row of the feature number as the reference (0: none).
    void SetReference(int number);

    // Results after OK: list indexes of the first and last record of the range (-1 none).
    int m_first = -1;
    int m_last = -1;
    int m_reference = 0;
    std::string m_name;
    unsigned m_from = 0;
    unsigned m_to = 0;

private:
    void FillList();
    void UpdateOkButton();
    [[nodiscard]] int RowOfNumber(int number) const;

    bool m_extract;
    std::vector<const ent_tp*> m_records;
    const CObList* m_program; ///< numbers the references of the rows; null for a library entry
    std::vector<int> m_rowRecord; ///< record index of each row
    CFullSelListCtrl m_list;
    CImageList m_boxes; ///< the reference boxes, bitmap 245
};
