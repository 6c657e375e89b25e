// The "Choose Intersection Point" dialog (136): up to five candidate buttons beside a
// picture, for a construction whose two features meet in more than one point.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CIntersectDialog : public CDialog {
    DECLARE_DYNAMIC(CIntersectDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 136;
    static constexpr UINT kPicture = 5006;
    /// The candidate buttons "&1" to "&5"; the second to the fifth follow one another.
    static constexpr UINT kCandidate1 = 1000;
    static constexpr UINT kCandidate2 = 5001;
    static constexpr UINT kCandidate3 = 5002;
    static constexpr UINT kCandidate4 = 5003;
    static constexpr UINT kCandidate5 = 5004;

    /// The caller's five labels and five usable flags; counts above 4 count as 5.
    CIntersectDialog(const std::string* labels, const bool* usable, int count, UINT bitmapId, CWnd* parent = nullptr);

    /// "&1: label" on each usable candidate's button; "&%d: N/A" and disabled otherwise.
    BOOL OnInitDialog() override;
    /// The picture, unscaled from its top-left corner, clipped to the picture area.
    void OnPaint();
    void OnChoose(UINT id);

    /// The index 0-4 of the chosen candidate.
    int m_result = 0;

private:
    const std::string* m_labels;
    const bool* m_usable;
    int m_count;
    UINT m_bitmapId;
};
