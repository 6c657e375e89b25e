// The rack default geometry page "Default Values for the SCR200 Motion Paths": one of twelve
// standard mounting positions, mirrored along the rack frame's axes, writes a complete set
// of bay points at once.
#pragma once
#include "probes/stylus_page.h"

#include <string>

class SCR200DefGeo : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT { IDD = 701, kFlipX = 5048, kFlipY = 5049, kFlipZ = 5050, kPrompt = 5147 };

    explicit SCR200DefGeo(ProbesContext& context) : StylusPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override { return GoTo(probe_page::kHead, m_prompt); }
    LRESULT OnWizardNext() override;
    void OnPreset(UINT id) { ApplyPreset(static_cast<int>(id)); }
    void OnFlip(UINT id);

    /// Writes the bay points of the configured rack for the position id (5641 to 5652;
    /// others do nothing) with the flips, and remembers the position.
    void ApplyPreset(int id);

    int m_flip[3] = {0, 0, 0};
    int m_preset = 5641;
    std::string m_prompt;
};
