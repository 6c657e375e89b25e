// "Library Offset" (dialog 250): the offset of an insertion in the current PCS, the number
// of copies in the pattern, whether the block stays linked to the library, and whether the
// offsets are typed in millimetres.
#pragma once
#include "controls/dialog_default.h"

class COffsetDialog : public CDialogDefault {
    DECLARE_DYNAMIC(COffsetDialog)

public:
    static constexpr UINT IDD = 250;
    static constexpr UINT kX = 5022;
    static constexpr UINT kY = 5023;
    static constexpr UINT kZ = 5024;
    static constexpr UINT kCopies = 5025;
    static constexpr UINT kLinked = 2003;
    static constexpr UINT kMetric = 5660;

    explicit COffsetDialog(CWnd* parent = nullptr);

    /// The metric box from the program's units; tool tips while they are switched on.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Stays open for fewer than 1 copy; otherwise the offsets become inches (divided by
    /// 25.4 when typed in millimetres) and the program's units follow the metric box.
    /// Cancel changes nothing, the units included.
    void OnOK() override;

    double m_offset[3] = {};
    int m_copies = 1;
    BOOL m_linked = FALSE;
    BOOL m_metric = FALSE;
};
