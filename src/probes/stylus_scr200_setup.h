// The rack set-up page "SCR200 Setup Orientation": guides the operator through measuring
// the rack with the set-up stylus (staging point, the front face of the centre block, the
// line under the end blocks, the point under the centre block, the side walls of bay 1) and
// stores the rack's frame and staging point.
#pragma once
#include "model/rack_setup_page.h"
#include "probes/rack_frame_setup.h"
#include "probes/stylus_page.h"

#include <string>

class StylusSCR200SetUp : public StylusPage, public IRackSetupPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT {
        IDD = 4049, kStart = 1000, kGuide = 5217, kPrompt = 5147, kMarkStage = 5591, kMarkPlane = 5592,
        kMarkAlign = 5593, kMarkDocking = 5594, kMarkBay = 5595
    };
    /// Where the set-up stands.
    enum class Step { Idle, Staging, Plane, Line, Docking, BayWall1, BayWall2, Done };
    /// The set-up measurements' commands.
    static constexpr int kPlaneCommand = 170, kLineCommand = 171, kDockingCommand = 172, kBayWall1Command = 177,
                         kBayWall2Command = 174;

    explicit StylusSCR200SetUp(ProbesContext& context) : StylusPage(IDD, context) {}
    ~StylusSCR200SetUp() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override { return 262; }
    void OnStart();

    [[nodiscard]] bool IsWaitingForStaging() const override { return m_step == Step::Staging; }
    void StoreStagingPoint(double x, double y, double z) override;
    void CompleteRackStep(int command) override;

    Step m_step = Step::Idle;
    RackSetupData m_data;
    std::string m_prompt;
    std::string m_guide;
    int m_marked = -1; ///< the step picture shown highlighted, 0 to 4; -1 none

private:
    void Measure(int command, int hits, const std::string& prompt, int marked, const char* guide);
    void Stop(const std::string& prompt);
    void Show();
    /// Takes the set-up stylus out and makes the tip active before it active again.
    void RemoveSetupTip();

    int m_tipBefore = -1; ///< the tip active when the page was entered; -1 none
};
