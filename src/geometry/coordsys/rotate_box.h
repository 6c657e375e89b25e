// "Rotate PCS Axis": one rotation axis and an angle in degrees, typed beside the axis.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class CRotateBox : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 146;
    static constexpr UINT kAngleX = 2039;
    static constexpr UINT kAngleY = 2040;
    static constexpr UINT kAngleZ = 2041;
    static constexpr UINT kNote = 5147;

    explicit CRotateBox(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Keeps the dialog open at the first entry holding anything but digits, '.', '-', '+'.
    void OnOK() override;
    /// The last non-zero of X, Y, Z gives axis 0, 1, 2 and the angle in degrees (Y's sign
    /// reversed); all zero leaves both outputs unchanged.
    void GetRotation(int& axis, double& angleDegrees) const;

    std::string m_angle[3];
    std::string m_note;

private:
    void OnAngleChange(UINT id);
    void OnAngleX() { OnAngleChange(kAngleX); }
    void OnAngleY() { OnAngleChange(kAngleY); }
    void OnAngleZ() { OnAngleChange(kAngleZ); }
};

/// True when the text holds only digits, '.', '-' and '+' (an empty text too).
[[nodiscard]] bool IsSignedDecimalText(const std::string& text);
/// The leading number of the text (0 when none), as the C library reads it.
[[nodiscard]] double LeadingNumber(const std::string& text);
