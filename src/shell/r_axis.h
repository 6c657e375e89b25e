// The rotary-table dial in the status strip: a circle turned by the table angle with the
// +Z, -Y, -Z and +Y labels around it and the angle in the middle.
#pragma once
#include "platform/ui/gdi_objects.h"
#include "platform/ui/wnd.h"

#include <string>

class CRAxis : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    CRAxis();
    ~CRAxis() override;

    /// The dial's window, a child of the status window with the text "RAxis".
    BOOL Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id);

    /// The table angle in degrees; a change below 0.01 is ignored, otherwise the dial is
    /// repainted.
    void SetAngle(double tableAngle);
    /// The angle the dial shows: the negated table angle.
    [[nodiscard]] double GetShownAngle() const { return m_shownAngle; }
    [[nodiscard]] double GetTableAngle() const { return m_tableAngle; }

    void OnPaint();

private:
    double m_shownAngle = 0.0;
    double m_tableAngle = 0.0;
    CFont m_labelFont;
    CFont m_textFont;
};
