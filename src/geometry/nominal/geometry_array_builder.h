// The "Geometry Array Builder" dialog: how a typed-in feature repeats, by a Cartesian
// increment or (points and circles only) by an angle step, and how many times.
#pragma once
#include "geometry/nominal/nominal_builder.h"
#include "platform/ui/dialog.h"

#include <string>

class CGeometryArrayBuilder : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 201;
    explicit CGeometryArrayBuilder(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Closes only when the count and the values of the method are typed.
    void OnOK() override;
    [[nodiscard]] virtual bool Validate();
    virtual void OnCartesian();
    /// Lines, planes, cylinders, cones and spheres refuse polar mode with message 1403.
    virtual void OnPolar();
    void UpdateLabels();
    /// The typed values into params: only the chosen method's fields, the count and the
    /// method; increments divided by the unit factor, the angle step as typed.
    bool GetArrayParameters(GeometryArrayParams& params) const;

    std::string m_labels[3];
    std::string m_values[3];
    std::string m_count;
    int m_method = 0;  ///< 0 Cartesian, 1 polar
    int m_kind = 1;    ///< feature kind being built
};
