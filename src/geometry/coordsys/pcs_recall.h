// "Coordinate System Recall": makes an earlier PCS (by serial), a fixture system or the
// machine system current again, switches the rotary system, or picks the PCS the joystick
// moves along. The recalls themselves are the area's, so a run repeats them unprompted.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class PcsCommands;

class CPcsRecall : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 272;
    static constexpr UINT kNumber = 2039;
    static constexpr UINT kRange = 2040;
    static constexpr UINT kPcs = 5122;
    static constexpr UINT kFcs = 5123;
    static constexpr UINT kMcs = 1022;
    static constexpr UINT kVector = 1023;
    static constexpr UINT kWcs = 5281;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kInformation = 5282;
    static constexpr UINT kSlider = 5196;
    static constexpr UINT kSliderMin = 5580;
    static constexpr UINT kSliderMax = 5581;
    enum Type { kTypePcs = 0, kTypeFcs = 1, kTypeMcs = 2, kTypeVector = 3 };

    CPcsRecall(PcsCommands& commands, CWnd* parent = nullptr);

    /// Sets the proposal from `Pcs().Serial()` and `Pcs().Current()`, the FCS count and the WCS.
    void Prepare();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Nothing while an unassigned fixture is chosen; numbers outside the range keep the
    /// dialog open with message 1574; otherwise the recall, then closes.
    void OnOK() override;

    int m_number = 0;
    int m_initialNumber = 0;
    int m_fcsCount = 0;
    bool m_pcsAllowed = true, m_mcsAllowed = true, m_fcsAllowed = true, m_wcsAllowed = true;
    bool m_invalid = false;
    int m_type = kTypePcs;
    int m_initialWcs = 0;
    int m_wcs = 0;
    int m_vectorNumber = 0;
    std::string m_prompt;
    std::string m_information;
    std::string m_range;
    int m_sliderMin = 0;
    int m_sliderMax = 0;

private:
    void OnSelectPcs();
    void OnSelectFcs();
    void OnSelectMcs();
    void OnSelectVector();
    void OnToggleWcs();
    void UpdateFcsLabel();
    void OnNumberChange();
    void SetRange(int low, int high);
    /// The slider's range, at its upper end, with its two labels.
    void SetSlider(int low, int high);
    /// Moving the slider chooses its position as the number.
    void OnVScroll(UINT code, UINT position, CWnd* bar);

    PcsCommands& m_commands;
};
