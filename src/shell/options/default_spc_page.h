// "SPC Formats": the format of the SPC text files and, for the comma-delimited format,
// which header items they carry; whether a completed run appends a real-time record; and
// whether it appends its values to the statistics database for Varnoq.
#pragma once
#include "shell/options/options_page.h"

#include <string>

class DefaultSPCPage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 786;
    explicit DefaultSPCPage(OptionsContext& context) : OptionsPage(IDD, context) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    /// The format ("SPC Output Format", default 1; other values read as 0) and the options.
    void LoadSettings();
    /// "SPC Opt001" to "SPC Opt005" (defaults 1, 1, 1, 0, 0).
    void LoadOptions();
    void ShowOptionControls(bool show);
    void OnExtendedFormat();
    void OnCommaDelimited();
    /// "Results Only" unticks and greys the four include boxes.
    void ApplyResultsOnly();

    int m_spcFormat = 1; ///< 0 extended, 1 comma delimited
    std::string m_spcNote;
    int m_options[5] = {1, 1, 1, 0, 0};
    int m_realTimeRecord = 0; ///< a completed run appends its real-time record
    int m_collectStatistics = 0; ///< statistics collection (option bit 21): runs append to the database
};
