// "Vector Point Positioning" (737): the modeless dialog that shows the target and normal
// of the vector point being measured and, while the probe moves, its deviation from the
// reference point, each watched axis red beyond the probe deviation and green within, the
// approach axis black; the approach selector picks the approach axis. AutoRun and the
// pendant run the DCC moves through the vector-point area.
#pragma once
#include "controls/dialog_default.h"
#include "model/vec3.h"

#include <array>
#include <string>

class VectorPointCommands;

/// The colour of a deviation text.
enum class DeviationColour { kBlack, kGreen, kRed };

/// Black for the approach axis; red when the absolute deviation exceeds the probe
/// deviation, else green.
[[nodiscard]] DeviationColour ColourOfDeviation(bool watched, double deviation, double probeDeviation);

class CVectorPtDrive : public CDialogDefault {
    DECLARE_DYNAMIC(CVectorPtDrive)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 737;
    static constexpr UINT kAxisText[3] = {5401, 5402, 5403};
    static constexpr UINT kVectorText[3] = {5404, 5405, 5406};
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kAutoRun = 5407;
    /// The approach selector: -X, +X, -Y, +Y, -Z, +Z.
    static constexpr UINT kApproachButtons[6] = {1041, 1043, 1038, 1046, 1039, 1045};

    explicit CVectorPtDrive(VectorPointCommands& area, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnAutoRun();
    void OnSelectApproachAxis(UINT id);
    void OnOK() override;
    void OnCancel() override;

    /// The target (display units) in the axis texts, the display frozen.
    void ShowTarget(Vec3 display);
    /// No target and no vector yet: the axis and IJK texts empty, the display frozen.
    void ClearTexts();
    /// The normal in I, J, K and the dominant axis as the approach axis.
    void SetApproachVector(Vec3 normalPcs);
    /// All axes watched, then the approach axis (the largest normal component) not.
    void SelectDominantAxis(Vec3 normalPcs);
    /// Unless frozen: the deviation (display units) in the axis texts.
    void ShowDeviation(Vec3 display);
    void SetPrompt(const std::string& text);
    /// Where the dialog stands now, kept in "Settings"/"VPDrive" for the next time it opens.
    void SaveWindowPos();
    /// True when opening put the dialog where it stood last time.
    [[nodiscard]] bool RestoredWindowPos() const { return m_restoredPos; }

    std::array<bool, 3> m_watched{true, true, false};
    std::array<double, 3> m_deviation{};
    double m_probeDeviation = 0.0; ///< display units
    bool m_frozen = false;
    int m_approachAxis = 2;

private:
    VectorPointCommands& m_area;
    std::array<std::string, 3> m_axisText;
    std::array<std::string, 3> m_vectorText;
    std::string m_prompt;
    std::array<CBrush, 4> m_brushes;
    bool m_restoredPos = false;
};
