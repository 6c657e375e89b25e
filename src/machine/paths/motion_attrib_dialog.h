// "Motion Attributes" (dialog 173): the speeds, overtravel and blending of one motion
// attribute of a taught path; the stand-off is shown but not edited. OK copies the values
// into the attribute.
#pragma once
#include "controls/dialog_default.h"

class CPmacAttrib;

class CMotionAttribDialog : public CDialogDefault {
public:
    static constexpr UINT IDD = 173;
    static constexpr UINT kSpeed = 1001;
    static constexpr UINT kProbeSpeed = 1002;
    static constexpr UINT kStandOff = 1003;
    static constexpr UINT kOverTravel = 1004;
    static constexpr UINT kBlend = 1005;

    /// The attribute outlives the dialog; it changes only on OK.
    explicit CMotionAttribDialog(CPmacAttrib& attribute, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CPmacAttrib& m_attribute;
    double m_speed = 0;
    double m_probeSpeed = 0;
    double m_standOff = 0;
    double m_overTravel = 0;
    int m_blend = 0;
};
