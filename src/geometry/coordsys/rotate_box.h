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
    /// Keeps the dialog open at the first entry that is not blank or one signed decimal.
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

    bool m_writing = false; ///< the entries are being written back, not typed
};

/// True for a blank text and for one whole number written with digits, a point and a
/// leading sign, blanks around it allowed; "1,5", "1.2.3", "1e3", "-" and "abc" are not.
[[nodiscard]] bool IsSignedDecimalText(const std::string& text);
/// The number of a text IsSignedDecimalText takes; 0 for a blank text or any other.
[[nodiscard]] double SignedDecimalValue(const std::string& text);
