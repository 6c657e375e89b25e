// The "Bisect" dialog: the two bisectors of crossing lines or planes side by side, with
// their pierce points and attitudes; the operator picks one.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class ent_tp;

class CBisectDlg : public CDialog {
public:
    static constexpr UINT IDD = 147;
    /// Both features must be lines, or both planes; otherwise the dialog cancels itself.
    CBisectDlg(const ent_tp& first, const ent_tp& second, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    /// Column 1 or 2: the line's pierce points in its working plane and its attitudes.
    void FillLineColumn(int column, const ent_tp& line);
    /// Column 1 or 2: the plane's axis intercepts and attitudes.
    void FillPlaneColumn(int column, const ent_tp& plane);

    int m_choice = 1;  ///< 1 or 2

private:
    void SetColumn(int column, const std::string labels[6], const std::string values[6]);

    const ent_tp& m_first;
    const ent_tp& m_second;
};
