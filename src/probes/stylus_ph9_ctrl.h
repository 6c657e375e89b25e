// The motorised head page "PH9 Controls": turns the head to angles A and B with two
// sliders, a keypad and a home key, and shows the head's status lamps. The head moves 800 ms
// after the last change (timer 1); the page reads the head back every 4 s (timer 2).
#pragma once
#include "probes/head_angles.h"
#include "probes/stylus_page.h"

#include <string>

class StylusPH9Ctrl : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT {
        IDD = 411, kSliderA = 5578, kSliderB = 5579, kUp = 5569, kDown = 5572, kRight = 5570, kLeft = 5571,
        kHome = 5591, kTextA = 5584, kTextB = 5585, kLampC = 5573, kLampE = 5574, kLampM = 5575, kMinA = 5580,
        kMaxA = 5581, kMaxB = 5582, kMinB = 5583, kPrompt = 5147,
        // Second command ids of the four moves: they act like the keypad buttons.
        kUpAlso = 5589, kDownAlso = 5590, kRightAlso = 5588, kLeftAlso = 5587
    };
    enum : UINT_PTR { kMoveTimer = 1, kReadTimer = 2 };

    explicit StylusPH9Ctrl(ProbesContext& context) : StylusPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    void OnUp() { Step(m_angleA, m_limits.stepA, m_limits.maxA); }
    void OnDown() { Step(m_angleA, -m_limits.stepA, m_limits.minA); }
    void OnRight() { Step(m_angleB, m_limits.stepB, m_limits.maxB); }
    void OnLeft() { Step(m_angleB, -m_limits.stepB, m_limits.minB); }
    void OnHomeKey();
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnTimer(UINT_PTR id);

    int m_command = 0;          ///< cmd::kProbeHead alone, cmd::kHeadRack* rack set-up, cmd::kStylusManager the wizard
    bool m_rackSetup = false;   ///< one of the rack set-up sheets: the guidance text says so
    double m_angleA = 0.0;
    double m_angleB = 0.0;
    HeadLimits m_limits;
    bool m_lamps[3] = {true, true, true}; ///< C, E, M
    std::string m_textA;
    std::string m_textB;
    std::string m_prompt;

private:
    void Step(double& angle, double step, double limit);
    void ReadHead();
    void ShowAngles();
    void SetSliders();
    void AfterChange();
};
