// The PCS menu in the started program: its keys reach the coordinate-system commands, the
// systems they make are listed as steps, and a saved program brings its table back.
#include "shell/mainframe.h"

#include "geometry/coordsys/pcs_translate.h"
#include "geometry/coordsys/rotate_box.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/pcs_host.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PcsMainWindowTest : public testsupport::MainFrameTest {
protected:
    PcsMainWindowTest() : MainFrameTest("pcs-mainwin") {}
    void SetUp() override { ASSERT_NE(StartProgram(), nullptr); }

    std::vector<std::string> StepTexts() const
    {
        std::vector<std::string> texts;
        const MainObject* program = m_frame->m_store.m_program;
        if (program && program->m_featureList)
            for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
                auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
                if (f && f->m_kind == Kind::ProgramStep && f->m_geometry.step.subId >= 100 &&
                    f->m_geometry.step.subId <= 145)
                    texts.emplace_back(f->m_geometry.step.text);
            }
        return texts;
    }
};

TEST_F(PcsMainWindowTest, KeysMakeSystemsThatASavedProgramBringsBack)
{
    ASSERT_NE(FindPcsCommands(*m_frame), nullptr);
    // A new program starts at the machine system; the next entry is 9.
    EXPECT_EQ(g_maxPcs, 8);
    ASSERT_TRUE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kIcsToPcs));
    CScriptedDriver::TypeCharIn(*m_frame, '"');
    AfxPumpMessages();
    EXPECT_EQ(g_currentPcs, 9);
    EXPECT_EQ(g_pcsSerial, 1);
    EXPECT_FALSE(CScriptedDriver::MenuItemEnabled(*m_frame, cmd::kIcsToPcs));

    m_script.OnDialog(CRotateBox::IDD, [](CDialogScript& d) {
        d.Type(CRotateBox::kAngleZ, "30");
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ':');
    AfxPumpMessages();
    m_script.OnDialog(CPcsTranslate::IDD, [](CDialogScript& d) {
        d.Type(CPcsTranslate::kX, "1.5");
        d.Type(CPcsTranslate::kY, "-2");
        d.Type(CPcsTranslate::kZ, "");
        d.Click(IDOK);
    });
    CScriptedDriver::TypeCharIn(*m_frame, ';');
    AfxPumpMessages();
    EXPECT_EQ(m_script.Remaining(), 0u);
    ASSERT_EQ(g_maxPcs, 11);
    EXPECT_EQ(g_pcsSerial, 3);
    const std::vector<std::string> expected = {"Set ICS to PCS", "PCS 1 Established", "PCS 2 Established",
                                               "PCS 3 Established"};
    EXPECT_EQ(StepTexts(), expected);

    view_tp saved[12];
    for (int e = 0; e <= 11; ++e)
        saved[e] = g_pcsTable[e];
    m_frame->m_files->m_programPath = m_dir + "/parts/systems.PDX";
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    PcsCommands::ResetCoordinateSystems(false);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(m_dir + "/parts/systems.PDX", true));
    EXPECT_EQ(g_maxPcs, 11);
    EXPECT_EQ(g_pcsSerial, 3);
    EXPECT_EQ(g_currentPcs, 11);
    for (int e = 9; e <= 11; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(g_pcsTable[e].m_serial, saved[e].m_serial);
        EXPECT_TRUE(g_pcsTable[e].IsComplete());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g_pcsTable[e].m_origin[i], saved[e].m_origin[i]);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(g_pcsTable[e].m_axes[i][j], saved[e].m_axes[i][j]);
        }
    }
    EXPECT_EQ(StepTexts(), expected);
}

} // namespace
