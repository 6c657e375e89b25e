// "Setup ~ Vector Point Defaults" (720): the modeless dialog in which the operator picks
// how a vector point is obtained (the six methods), types the known target, normal, step,
// tolerances and search pattern, and picks a vector-point file and its block. It holds
// the texts; the vector-point area reads them and does the work.
#pragma once
#include "controls/dialog_default.h"
#include "platform/ui/progress_ctrl.h"

#include <array>
#include <string>

class VectorPointCommands;

class CVectorDCCPoint : public CDialogDefault {
    DECLARE_DYNAMIC(CVectorDCCPoint)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 720;
    /// The method radios: their ids are the method numbers.
    static constexpr UINT kMethods[6] = {240, 241, 242, 243, 244, 938};
    /// Texts, in the order of Field.
    enum Field { kX, kY, kZ, kI, kJ, kK, kStepX, kStepY, kStepZ, kStepCount, kStandOff, kHits, kDiameter,
                 kUpper, kLower, kProbeDev, kFileName, kFieldCount };
    static constexpr UINT kFieldIds[kFieldCount] = {5301, 5302, 5303, 5304, 5305, 5306, 5307, 5308, 5309,
                                                    5310, 5312, 5313, 5314, 5315, 5316, 5317, 5319};
    static constexpr UINT kClearSteps = 5311;
    static constexpr UINT kToleranceGroup = 5318;
    static constexpr UINT kBrowse = 5320;
    static constexpr UINT kLastFile = 5321;
    static constexpr UINT kReload = 5322;
    static constexpr UINT kBlocks = 5323;
    static constexpr UINT kProgress = 5324;
    static constexpr UINT kBlockPoints = 5325;
    static constexpr UINT kAutoRun = 5326;
    static constexpr UINT kNormal = 246;
    static constexpr UINT kParaxial = 270;
    static constexpr UINT kHelp = 5147;

    explicit CVectorDCCPoint(VectorPointCommands& area, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Starts the chosen method through the area; the dialog stays while it refuses.
    void OnOK() override;
    /// Closes the file and hides the dialog.
    void OnCancel() override;
    void OnMethod(UINT id);
    void OnAutoRun();
    void OnClearSteps();
    void OnBrowse();
    void OnReload();
    void OnSelectBlock();
    void OnNormalMode();
    void OnParaxialMode();
    /// Typing in "Upper Tol" sets "Lower Tol" to its negation.
    void OnChangeUpper();

    /// Enables the groups of the method and shows the help text (from the members).
    void ApplyMethodState();

    std::array<std::string, kFieldCount> m_text;
    int m_method = 240;
    bool m_paraxial = false;
    std::string m_help;
    std::string m_lastFile;

private:
    void AddToolTips();

    VectorPointCommands& m_area;
    bool m_loading = false;
};
