// The common ground of the System Options pages: the run's context (host and whether a
// profile write was refused), the "default page" record, and the pages' tool tips.
#pragma once
#include "platform/ui/property_page.h"
#include "platform/ui/tool_tip_ctrl.h"
#include "shell/options/system_options_host.h"

#include <string>
#include <string_view>
#include "machine/motion_service.h"
#include "model/services/main_window_service.h"
#include "model/services/status_line.h"
#include "shell/readout_display.h"

#include <utility>
#include <vector>

/// One run of the System Options sheet as its pages share it.
struct OptionsContext {
    OptionsContext(ISystemOptionsHost& h, IStatusLine& s, IMainWindowService& w, IMotionService& m, IReadoutDisplay& r)
        : host(h), status(s), window(w), motion(m), readouts(r)
    {
    }
    ISystemOptionsHost& host;
    IStatusLine& status;
    IMainWindowService& window;
    IMotionService& motion;
    IReadoutDisplay& readouts;
    /// A profile write was refused during the run; the command tells the operator at the end.
    bool writeFailed = false;
    /// Records a write's outcome; returns it.
    bool Note(bool stored)
    {
        if (!stored)
            writeFailed = true;
        return stored;
    }
};

inline constexpr const char* kSystemSettings = "SYSTEM SETTINGS";

/// Writes the option word `g_optionFlags` to "SYSTEM SETTINGS"/"cflags" (1 decimal).
[[nodiscard]] bool WriteOptionWord();

class OptionsPage : public CPropertyPage {
public:
    OptionsPage(UINT templateId, OptionsContext& context) : CPropertyPage(templateId), m_ctx(context) {}

    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Fills the controls without the fill counting as an edit.
    BOOL OnInitDialog() override;

protected:
    /// "SYSTEM SETTINGS"/"default page" := the sheet's active index.
    void StoreDefaultPage();
    /// Creates the tool tips once (control id, string id), on while option bit 1 is set.
    void CreateToolTips(const std::vector<std::pair<UINT, UINT>>& tips);
    /// Reads and validates the controls; false (page stays) on a refused value.
    [[nodiscard]] bool TakeControls() { return UpdateData(TRUE) != FALSE; }
    void ShowControls();
    /// An edit by the operator (not the page filling its boxes) enables Apply.
    void MarkModified()
    {
        if (!m_filling)
            SetModified();
    }
    /// The display factor of lengths: 25.4 in metric display, else 1.
    [[nodiscard]] static double UnitFactor();

    OptionsContext& m_ctx;
    CToolTipCtrl m_toolTips;
    bool m_toolTipsMade = false;
    bool m_filling = false;
};

/// Reads a decimal number typed into a page: the whole text, finite. False for anything else.
[[nodiscard]] bool ParseNumberText(std::string_view text, double& value);

class CDataExchange;
/// While saving: the edit's text must be a number (the framework's number message) within
/// minimum..maximum (its range message); the dialog stays open otherwise.
void DDV_NumberText(CDataExchange* pDX, int id, const std::string& text, double minimum, double maximum);
