// The manual scanning set-ups: "Selvane Setup" (dialog 2451) for the flexible hard gauge
// and "Cindral" (dialog 853) for surface tracing. Each sets the spacing of the points the
// probe's moves will take and leaves the probe disabled until the operator presses Space.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class MachineLink;

class CSelvane : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2451;
    static constexpr UINT kOotOnly = 5048;
    static constexpr UINT kContinuous = 5049;
    static constexpr UINT kDistance = 5022;
    /// The spacing of a continuous scan, inches.
    static constexpr double kContinuousSpacing = 0.001;

    explicit CSelvane(MachineLink& link, CWnd* parent = nullptr);

    /// Reads "Selvane"/"Dist", "OOT" and "Cont"; the distance in the display unit.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The gauge becomes the command in progress with no hits and the probe disabled.
    void OnOK() override;
    void OnContinuousClicked();
    /// Keeps the three settings, after OK or Cancel.
    void OnDestroy();

    double m_distance = 0.0; ///< display unit
    int m_ootOnly = 1;
    int m_continuous = 0;

private:
    MachineLink& m_link;
};

class CCindral : public CDialog {
public:
    static constexpr UINT IDD = 853;
    static constexpr UINT kDistance = 5022;
    static constexpr UINT kCount = 5023;
    static constexpr double kLeastSpacing = 0.01; ///< inches
    static constexpr int kLeastCount = 3;

    explicit CCindral(MachineLink& link, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Spacing at least 0.01 inch and at least 3 points a line, kept in "Cindral"; the
    /// probe stays disabled until Space. Text that is no number keeps the dialog open.
    void OnOK() override;

private:
    MachineLink& m_link;
};
