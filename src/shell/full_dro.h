// The large read-out bar docked at the right of the main frame: X, Y, Z and the table
// angle in 72-pixel digits, with zero buttons under them (template and bar id 792).
#pragma once
#include "platform/ui/bitmap_button.h"
#include "platform/ui/dialog_bar.h"
#include "platform/ui/gdi_objects.h"

#include <string>

class CFullDro : public CDialogBar {
public:
    static constexpr UINT kTemplate = 792;

    /// Reads "Full DRO Dec", "Full DRO in MCS" and "Full DRO ang" of "SYSTEM SETTINGS".
    CFullDro();
    /// Writes "Full DRO Dec" back.
    ~CFullDro() override;

    /// The value font, then the bar from the template.
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    /// Button pictures, button sizes and the value font on the four values.
    void InitControls();
    /// Recomputes the texts from the position, the zero points and the angle (inches unless
    /// `inDisplayUnits`) and shows them.
    void UpdateReadout(bool inDisplayUnits);

    [[nodiscard]] std::string GetValueText(UINT id) const;

    int m_angleDecimals = 3;
    std::string m_angleText;
    double m_angle = 0.0;          ///< degrees
    bool m_useMcs = false;
    CFont m_valueFont;
    CBitmapButton m_zeroXButton;
    CBitmapButton m_zeroYButton;
    CBitmapButton m_zeroZButton;
    CBitmapButton m_zeroAButton;
    double m_position[3] = {};     ///< inches, or display units from the vector-point dialog
    std::string m_texts[3];
    double m_zero[3] = {};
    double m_zeroA = 0.0;
    int m_decimals = 3;
};

/// The pictures of the Zero A button (10070 up, 10071 down).
void RegisterFullDroBitmaps();
