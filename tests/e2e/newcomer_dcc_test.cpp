// A newcomer on a fresh profile looks for a machine that scans: the commands of a DCC
// machine are greyed on the simulator as it starts, and the status line says why and where
// to change it, whether the pointer rests on the item or the arrow keys reach it. Ticking
// Enable DCC Motors in System Options, as the status line says, offers them.
#include "model/command_ids.h"
#include "model/option_bits.h"
#include "model/globals.h"
#include "platform/profile.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/property_page.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/win_constants.h"
#include "shell/mainframe.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kEnhancedFeaturesPage = 4025;
constexpr UINT kEnableDccMotors = 5087;
constexpr UINT kEnableAutoSensing = 5092;

class NewcomerDccTest : public testsupport::MainFrameTest {
protected:
    NewcomerDccTest() : MainFrameTest("newcomer-dcc", testsupport::StartProfile::kEmpty) {}

    // System Options (F9) > Enhanced Features: the boxes ticked, OK.
    void TickInEnhancedFeatures(std::initializer_list<UINT> boxes)
    {
        m_script.OnDialog([boxes](CDialogScript& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&d.Window());
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (sheet->GetPage(i)->m_nIDTemplate == kEnhancedFeaturesPage)
                    d.SelectPage(i);
            for (UINT box : boxes)
                d.Click(box);
            d.Click(IDOK);
        });
        CScriptedDriver::PressKeyIn(*m_frame, VK_F9);
        AfxPumpMessages();
    }
};

TEST_F(NewcomerDccTest, GreyedMachineCommandsSayWhyAndTheOptionsMakeTheSimulatorDcc)
{
    ASSERT_NE(StartProgramChoosingSimulator(), nullptr);
    struct Case {
        const char* name;
        unsigned id;
        const char* reason; ///< a phrase of what the status line says while it is greyed
    };
    const Case cases[] = {
        {"2 Point Linear Scan", cmd::kTwoPointLinearScan, "Enable DCC Motors"},
        {"Teach Auto-Radius Scan", cmd::kAutoRadiusScan, "Enable DCC Motors"},
        {"Setup 2D Scan", cmd::kSp600TwoDScan, "Enable DCC Motors"},
        {"Vector Point", cmd::kVectorPoint, "Enable Auto Sensing"},
        {"DCC Settings", cmd::kDccSettings, "Enable DCC Motors"},
        {"Single Step", cmd::kSingleStep, "Enable DCC Motors"},
        {"Home the System", cmd::kHomeSystem, "Enable DCC Motors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, c.id));
        for (bool byKeys : {false, true}) {
            SCOPED_TRACE(byKeys ? "arrow keys" : "pointer");
            const std::string shown = CScriptedDriver::HighlightMenuItem(*m_frame, c.id, byKeys);
            EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
            EXPECT_NE(shown.find("System Options"), std::string::npos) << shown;
        }
        // The menu closed, the status line no longer shows the reason.
        EXPECT_EQ(m_frame->GetStatusText().find(c.reason), std::string::npos) << m_frame->GetStatusText();
    }

    // As the status line says: the DCC motors and automatic direction sensing, ticked.
    TickInEnhancedFeatures({kEnableDccMotors, kEnableAutoSensing});
    EXPECT_EQ(GetProfileInt("DCC Settings", "DCC", 0), 1);
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kAutoDirection));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, c.id));
    }
}

} // namespace
