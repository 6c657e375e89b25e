// "Enter Scale Setup Values": the linear scale factor of each axis, typed in or computed
// from the length of a known standard and what the machine reported over it.
#pragma once
#include "machine/probing/scale_setup_values.h"
#include "platform/ui/dialog.h"

#include <optional>
#include <string>

class CScaleSetup : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4015;
    /// Controls per axis X, Y, Z, A.
    static constexpr UINT kReferenceIds[kScaleAxes] = {5151, 5152, 5153, 5161};
    static constexpr UINT kMeasuredIds[kScaleAxes] = {5154, 5155, 5156, 5162};
    static constexpr UINT kFactorIds[kScaleAxes] = {2048, 5158, 5159, 5163};
    static constexpr UINT kEntryMode = 5048;

    /// Takes the values in force and the lengths from the profile.
    explicit CScaleSetup(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Parses the twelve texts, puts the factors in force and writes "COMP SETTINGS". A
    /// factor of 0 (or no number) would reduce every reading of its axis to 0: it is
    /// refused with a message and the dialog stays open.
    void OnOK() override;

    void OnEntryMode();
    void OnChangeMeasured(UINT id);
    void OnChangeFactor(UINT id);

    SScaleSetupValues m_values;

private:
    void ApplyEntryMode();
    /// The edit's number, 0 when blank; none when its text is not a number.
    [[nodiscard]] std::optional<double> TextOf(UINT id) const;

    bool m_updating = false; // a computed value is being shown: its change is not typing
};
