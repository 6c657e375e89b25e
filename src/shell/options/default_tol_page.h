// "Tolerance": the five tolerance presets (plus and minus limits, Vordel value, decimals),
// the preset in use and the positional tolerance. Edits stay on the page until OK or
// Apply, which store them to the program-wide tables and the profile.
#pragma once
#include "shell/options/options_page.h"

#include <string>

class DefaultTolPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4024;
    static constexpr int kKinds = 6;   ///< X, Y, Z, diameter, radial, angle
    static constexpr int kPresets = 5;

    explicit DefaultTolPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    /// The texts of every preset from the tables, in display units (angles as D.MMSS in
    /// degrees-minutes-seconds mode), and the preset in use.
    void LoadFromGlobals();
    void ShowPreset(int preset);
    /// The shown values back into the preset's texts (the controls already read).
    void SavePreset(int preset);
    /// The changed texts into the tables (unchanged ones keep their unrounded values), all
    /// into the profile; the display precision follows the preset in use.
    void StoreToGlobals();
    void OnPlusChanged(UINT id);
    void OnPageRadio();
    /// The built-in presets into the tables at once, preset 5 in use.
    void OnResetDefaults();
    void OnDecimalsChanged();

    /// [kind][preset][0 plus, 1 minus]
    std::string m_presetText[kKinds][kPresets][2];
    std::string m_vordelText[kPresets];
    std::string m_posTolText;
    int m_precision[kPresets][3] = {}; ///< inch, metric, angle decimals
    int m_shownPreset = 0;
    int m_presetRadio = 0;
    std::string m_shown[12];           ///< boxes 5406 to 5417: plus, minus of each kind
    std::string m_shownVordel;
    int m_shownDecimals[3] = {};

private:
    int m_loadedPrecision[kPresets][3] = {};
    /// The texts as loaded from the tables: a text still equal to its loaded one is unchanged.
    std::string m_loadedText[kKinds][kPresets][2];
    std::string m_loadedVordel[kPresets];
    bool m_pushing = false;
};
