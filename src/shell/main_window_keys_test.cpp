// The keys and the status lines of the started program as the operator meets them: keys go
// where the focus is, the live profiler keeps the keys while a limit is typed into it, and
// the status summary and the selection pane follow what changed.
#include "shell/mainframe.h"

#include "graphics/graphics_manager.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/win_constants.h"
#include "profiles/feature_profiler.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "shell/status_win.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

class MainWindowKeysTest : public testsupport::MainFrameTest {
protected:
    MainWindowKeysTest() : MainFrameTest("main-window-keys") {}

    // What the event loop does when it runs dry: the idle pass, then the repaints it asked for.
    void Idle()
    {
        AfxPumpMessages();
        m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        AfxPumpMessages();
    }
    std::string Summary() const { return m_frame->m_statusWin->GetShownSummary(); }
    std::string SelectionPane() const
    {
        auto* bar = dynamic_cast<CStatusBar*>(m_frame->GetControlBar(AFX_IDW_STATUS_BAR));
        return bar ? bar->GetPaneText(2) : std::string("(no status bar)");
    }
    ent_tp& AddCircle(int number)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Circle;
        f->m_creationCode = 'M';
        f->m_planeCode = '2';
        f->m_featureNumber = number;
        m_frame->m_store.AssignFeatureId(*f);
        f->m_geometry.circle.centre[0] = number;
        f->m_geometry.circle.normal[2] = 1.0;
        f->m_geometry.circle.radius = 0.5;
        m_frame->m_store.Program()->m_featureList->AddTail(f);
        return *f;
    }
    CResultWin& List() { return *m_frame->m_resultsView->m_resultWin; }
    void SelectLineOf(const ent_tp& feature)
    {
        for (int i = 0; i < List().GetCount(); ++i)
            if (List().GetItemData(i) / 10000 == feature.m_featureNumber) {
                List().SetSel(-1, FALSE);
                List().SetSel(i, TRUE);
                m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(CResultWin::kControlId, LBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(List().m_hWnd));
                AfxPumpMessages();
                return;
            }
        ADD_FAILURE() << "no line of feature " << feature.m_featureNumber;
    }
};

} // namespace

TEST_F(MainWindowKeysTest, TheStatusSummaryFollowsTheModeKeys)
{
    // "IN / Polar" stayed after switching to MM and Cartesian: nothing repainted the summary.
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_NE(m_frame->m_statusWin, nullptr);
    Idle();
    ASSERT_NE(Summary().find("/ IN / Cart / Tol Off /"), std::string::npos) << Summary();
    struct Step {
        const char* name;
        UINT key;
        bool shift;
        const char* shows;
    };
    const Step steps[] = {{"Shift+E: millimetres", 'E', true, "/ MM / Cart / Tol Off /"},
                          {"e: polar", 'E', false, "/ MM / Polar / Tol Off /"},
                          {"e: cartesian again", 'E', false, "/ MM / Cart / Tol Off /"},
                          {"r: tolerancing on", 'R', false, "/ MM / Cart / BiLat /"},
                          {"Shift+E: inches", 'E', true, "/ IN / Cart / BiLat /"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        CScriptedDriver::PressKeyIn(*m_frame, s.key, s.shift);
        Idle();
        EXPECT_NE(Summary().find(s.shows), std::string::npos) << Summary();
    }
}

// A program whose last feature carries no tolerance format (an older or a foreign file):
// opened, the program keeps bilateral, so Tolerancing On names it ("Cart /  /" before).
TEST_F(MainWindowKeysTest, AProgramWhoseLastFeatureHasNoToleranceFormatOpensBilateral)
{
    ASSERT_NE(StartProgram(), nullptr);
    ent_tp& circle = AddCircle(1);
    circle.m_formatFlags = Bitflags::Of({});
    const std::string path = m_dir + "/no-format.PDX";
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    EXPECT_TRUE(g_formatFlags.HasToleranceFormat());
    CScriptedDriver::PressKeyIn(*m_frame, 'R', false);
    Idle();
    EXPECT_NE(Summary().find("/ IN / Cart / BiLat /"), std::string::npos) << Summary();
}

TEST_F(MainWindowKeysTest, TheSelectionPaneCountsNothingAfterANewProgramOrAnUndo)
{
    ASSERT_NE(StartProgram(), nullptr);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"File > New",
         [this] {
             // The circle changed the program: New asks to save it first.
             m_script.AnswerMessageBox(IDNO);
             m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
             ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
         }},
        {"Ctrl+U", [this] { CScriptedDriver::PressKeyIn(*m_frame, 'U', false, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ent_tp& circle = AddCircle(1);
        m_frame->m_resultsView->RebuildResultList(true, false);
        AfxPumpMessages();
        SelectLineOf(circle);
        ASSERT_EQ(SelectionPane(), "1 Entities Selected.");
        c.act();
        Idle();
        EXPECT_EQ(List().GetSelCount(), 0) << "nothing is selected in the list";
        EXPECT_TRUE(m_frame->m_graphicWin->GetGraphics()->GetSelection().empty());
        EXPECT_EQ(SelectionPane(), "0 Entities Selected.");
    }
}

TEST_F(MainWindowKeysTest, TheLiveProfilerKeepsTheKeysWhileALimitIsTyped)
{
    // A click into the limit field gave the keys back to the main window: the typed digits
    // started points there, Ctrl+A switched Auto Cycle on, and the field kept 0.00100.
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFeatureProfiler));
    AfxPumpMessages();
    const int steps = m_frame->m_store.Program()->m_featureList->GetCount();
    auto* profiler = dynamic_cast<CFeatureProfiler*>(m_frame->m_profiler);
    ASSERT_NE(profiler, nullptr);
    CDialogScript window(*profiler);
    CWnd* upper = window.Item(CFeatureProfiler::kUpperEdit);
    ASSERT_NE(upper, nullptr);

    // The operator clicks into the field: the window manager activates the profiler, and
    // the press reaches the program.
    upper->SetFocus();
    CScriptedDriver::ClickAt(*upper, CPoint(5, 5));
    AfxPumpMessages();
    ASSERT_TRUE(CScriptedDriver::PressKeyAtFocus('A', false, true)); // select the old text
    ASSERT_TRUE(CScriptedDriver::TypeAtFocus("0.002"));
    ASSERT_TRUE(CScriptedDriver::PressKeyAtFocus(VK_RETURN));
    AfxPumpMessages();
    EXPECT_EQ(window.Text(CFeatureProfiler::kUpperEdit), "0.00200");
    EXPECT_EQ(window.Text(CFeatureProfiler::kLowerEdit), "-0.00200");
    EXPECT_DOUBLE_EQ(profiler->m_upperLimit, 0.002);

    // The next keys still go to the profiler, not to the main window's accelerators.
    ASSERT_TRUE(CScriptedDriver::PressKeyAtFocus('A', false, true));
    ASSERT_TRUE(CScriptedDriver::TypeAtFocus("0.003"));
    ASSERT_TRUE(CScriptedDriver::PressKeyAtFocus(VK_RETURN));
    AfxPumpMessages();
    EXPECT_EQ(window.Text(CFeatureProfiler::kUpperEdit), "0.00300");
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", 0), 0) << "Ctrl+A stayed in the field";
    EXPECT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), steps) << "no step was recorded";
    EXPECT_TRUE(m_script.Errors().empty());
}
