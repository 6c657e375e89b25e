// A scripted host for the System Options tests: records what the pages ask of the main
// window and answers from its fields.
#pragma once
#include "model/global_data.h"
#include "platform/ui/property_page.h"
#include "shell/options/system_options_host.h"
#include "shell/readout_display.h"

#include <string>
#include <vector>

// Stands in for both the sheet's host and its read-out service, so one call list holds the
// requests made through either interface.
class ScriptedOptionsHost : public ISystemOptionsHost, public IReadoutDisplay {
public:
    bool IsControllerMotorized() override { return motorized; }
    bool RunInterfaceDialog() override { calls.push_back("interface"); return interfaceAnswer; }
    void ToggleOnScreenDro() override
    {
        calls.push_back("toggle dro");
        // g_droOn is a program global, so the value set here outlasts this object.
        g_droOn = !g_droOn;
    }
    void SyncDroWindow() override { calls.push_back("sync dro"); }
    bool CloseOnScreenReadout() override
    {
        calls.push_back("close dro");
        // The old state is taken before the flag is cleared, so the caller learns whether a
        // read-out was open.
        const bool was = g_droOn;
        g_droOn = false;
        return was;
    }
    bool IsLargeReadoutVisible() const override { return largeReadout; }
    void ShowLargeReadout(bool show) override
    {
        largeReadout = show;
        calls.push_back(show ? "large readout on" : "large readout off");
    }
    void ShowGraphicToolBar(bool show) override { calls.push_back(show ? "graphic bar on" : "graphic bar off"); }
    // The text carries the argument, so a test can tell whether the option was on before the
    // change.
    void SyncIpGeneration(bool wasOn) override { calls.push_back(wasOn ? "ip generation, was on" : "ip generation"); }
    void RefreshMotorStatus() override { calls.push_back("motor status"); }
    void ShowResultsFullScreen() override { calls.push_back("results full screen"); }
    // The page set becomes part of the text: RunProbeManager(2) is recorded as "probe manager 2".
    void RunProbeManager(unsigned pageSet) override { calls.push_back("probe manager " + std::to_string(pageSet)); }
    void ShowHeadSettings() override { calls.push_back("head settings"); }
    void ProbeHardwareChanged() override { calls.push_back("probe hardware"); }
    void ReloadGraphicSettings() override { calls.push_back("reload graphics"); }
    // Kept in a field only; Called() cannot find this request.
    void SetSnapAngle(int degrees) override { snapAngle = degrees; }
    void RefreshGraphicBackground() override { calls.push_back("background"); }
    // Null here and below makes OnSystemOptions leave both pages out. The sheet then has 10 pages
    // instead of 12, and the SPC page sits at index 9 instead of 10, which is why tests look pages
    // up by template id.
    std::unique_ptr<CPropertyPage> CreateReportConfigPage() override { return nullptr; }
    std::unique_ptr<CPropertyPage> CreateToleranceCodesPage() override { return nullptr; }

    // Matches the whole text and says nothing about order or number of calls; a test that needs
    // those reads the list itself.
    [[nodiscard]] bool Called(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    bool motorized = false;
    bool interfaceAnswer = false;
    int snapAngle = 0;
    bool largeReadout = false;
    // Grows for the life of the host, so several runs within one test add to the same list.
    std::vector<std::string> calls;
};
