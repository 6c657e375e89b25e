// The keys and menu entries that switch a display or tolerance setting in the started
// program: each records its step, and what the key puts in force is what replaying that
// step puts in force; Undo gives back what the key switched.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_settings.h"
#include "model/step_table.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/services/frame_services.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The settings a key can switch, each read where the program keeps it.
std::vector<bool> SettingsInForce()
{
    // The order is fixed, so two snapshots compare position by position. Since whole snapshots are
    // compared, a setting that failed to come back after Undo shows up even if it is not the one
    // the key is named for.
    return {g_globalData.Display().TolerancingOn(),        g_formatFlags.IsBitSet(formatbit::kMetric),
            g_formatFlags.IsBitSet(formatbit::kPolar),     g_formatFlags.IsBitSet(formatbit::kDms),
            g_formatFlags.IsBitSet(formatbit::kModeChange), g_formatFlags.IsBitSet(formatbit::kBilateral),
            g_formatFlags.IsBitSet(formatbit::kRfs),       g_formatFlags.IsBitSet(formatbit::kMmc),
            g_formatFlags.IsBitSet(formatbit::kLmc)};
}

class SettingKeysMainWindowTest : public testsupport::MainFrameTest {
protected:
    SettingKeysMainWindowTest() : MainFrameTest("setting-keys") {}
    // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
    // started program.
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }

    // Null when there is no program, no list or an empty list, and also when the last object is
    // not an ent_tp, as the cast then fails.
    const ent_tp* LastRecord() const
    {
        const MainObject* program = m_frame->m_store.Program();
        if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
            return nullptr;
        return dynamic_cast<const ent_tp*>(program->m_featureList->GetTail());
    }
    int RecordCount() const
    {
        const MainObject* program = m_frame->m_store.Program();
        return program && program->m_featureList ? static_cast<int>(program->m_featureList->GetCount()) : 0;
    }
    // The entry must be enabled before it is chosen. Messages still queued are handled before
    // returning, so the caller sees the command's effect. A failed check here leaves only this
    // helper, not the calling test.
    void Choose(UINT id)
    {
        ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, id)) << id;
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, id)) << id;
        AfxPumpMessages();
    }
};

TEST_F(SettingKeysMainWindowTest, EachSettingKeyPutsInForceWhatReplayingItsStepDoesAndUndoGivesItBack)
{
    struct Case {
        const char* name;
        StepSetting setting;
        std::function<void()> press;
    };
    // The flags of PressKeyIn are Shift, then Ctrl. Lower-case keys are typed as characters
    // instead, which keeps 'e' apart from Shift+E.
    const Case cases[] = {
        {"Shift+E: inch or metric", StepSetting::kMetric, [&] { CScriptedDriver::PressKeyIn(*m_frame, 'E', true); }},
        {"e: cartesian or polar", StepSetting::kPolar, [&] { CScriptedDriver::TypeCharIn(*m_frame, 'e'); }},
        {"Ctrl+E: decimal degrees or DMS", StepSetting::kDms,
         [&] { CScriptedDriver::PressKeyIn(*m_frame, 'E', false, true); }},
        {"r: tolerancing on or off", StepSetting::kTolerancing, [&] { CScriptedDriver::TypeCharIn(*m_frame, 'r'); }},
        {"RFS", StepSetting::kRfs, [&] { Choose(cmd::kToleranceRfs); }},
        {"MMC", StepSetting::kMmc, [&] { Choose(cmd::kToleranceMmc); }},
        {"LMC", StepSetting::kLmc, [&] { Choose(cmd::kToleranceLmc); }},
        {"Bilateral", StepSetting::kBilateral, [&] { Choose(cmd::kToleranceBilateral); }},
    };
    IProgramDocument& document = m_frame->m_services->document;
    IMainWindowService& window = MainWindowOf(*m_frame->m_services);
    for (const Case& c : cases) {
        // Twice: a switch goes one way and back, a tolerance format is chosen again.
        for (int press = 0; press < 2; ++press) {
            SCOPED_TRACE(testing::Message() << c.name << ", press " << press + 1);
            const std::vector<bool> before = SettingsInForce();
            const int records = RecordCount();
            c.press();
            // Exactly one record per press; the checks below take the last record to be the one
            // this press added.
            ASSERT_EQ(RecordCount(), records + 1) << "the key records its step";
            const ent_tp* record = LastRecord();
            ASSERT_NE(record, nullptr);
            // The kind is settled before the step part of the geometry is read.
            ASSERT_EQ(record->m_kind, Kind::ProgramStep);
            const StepInfo* row = FindStep(record->m_geometry.step.subId);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->setting, c.setting);
            const std::vector<bool> pressed = SettingsInForce();
            // Only a switch must change something. A tolerance format chosen a second time is
            // already in force, so its snapshot may stay the same.
            if (row->undo == StepUndo::kSwitchBack) {
                EXPECT_NE(pressed, before) << "a switch changes the setting";
            }

            // Undo comes before the replay so that a switch is back at its old value and the
            // replay has something to do. With metric off, the press turns it on, Undo turns it
            // off and the replay turns it on again; the second press then starts from on and
            // covers the way back.
            Choose(cmd::kUndo);
            EXPECT_EQ(RecordCount(), records) << "undo removes the step";
            EXPECT_EQ(SettingsInForce(), row->undo == StepUndo::kSwitchBack ? before : pressed)
                << "undo switches back; a chosen tolerance format stays";

            // The direction comes from the step's own row, so a replay sets a definite value
            // instead of toggling whatever is in force.
            ASSERT_TRUE(ApplyStepSetting(*row, row->settingOn, document, window));
            EXPECT_EQ(SettingsInForce(), pressed) << "replaying the step puts in force what the key did";
        }
    }
    EXPECT_EQ(m_script.Remaining(), 0u);
}

} // namespace
