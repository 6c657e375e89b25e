// "Planar profile Nominal Values": the known IJK and the nominal height a planar profile
// is measured from instead of its plane.
#pragma once
#include "model/vec3.h"
#include "platform/ui/dialog.h"

class CPlanarNomValues : public CDialog {
    DECLARE_DYNAMIC(CPlanarNomValues)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 825;
    static constexpr UINT kI = 8251, kJ = 8252, kK = 8253, kNominal = 8254;

    explicit CPlanarNomValues(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnInitDialog() override;
    /// Closes only with a nominal value typed in.
    void OnOK() override;

    Vec3 m_ijk;
    double m_nominal = 0.0; ///< display units
    int m_precision = 5;    ///< decimals of the nominal
};
