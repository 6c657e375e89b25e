// What the operator sees right after measuring by hand in the running program: the new
// feature's values in the results list and its picture in the 3-D view, without waiting
// for another action; and a new program that shows none of the old one.
#include "controls/number_pad.h"
#include "devices/simulated_machine.h"
#include "graphics/graphics_manager.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/vec3.h"
#include "platform/ob_list.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class MeasuredFeatureMainWindowTest : public testsupport::MainFrameTest {
public:
    MeasuredFeatureMainWindowTest() : MainFrameTest("measured-feature") {}

    void SetUp() override
    {
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_TRUE(ReadyExampleBlock(0.04, 0.0, 5));
        m_machine = m_readyMachine;
    }

    void MoveProbeTo(double x, double y, double z)
    {
        ASSERT_TRUE(m_machine->OperatorPlaceProbe(x, y, z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
    }

    /// A point probed with the pad's key from `from` towards `to`; a plane point (key 5)
    /// then names its plane with planeKey.
    void MeasurePoint(int padKey, Vec3 from, Vec3 to, int planeKey = 0)
    {
        for (int key : {padKey, planeKey})
            if (key != 0)
                m_script.OnDialog(CNumberPad::IDD, [key](CDialogScript& d) {
                    d.Click(CNumberPad::kKeyIds[static_cast<std::size_t>(key - 1)]);
                });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kMeasurePoint));
        AfxPumpMessages();
        MoveProbeTo(from.x, from.y, 4.0);
        MoveProbeTo(from.x, from.y, from.z);
        ASSERT_TRUE(m_machine->OperatorProbeAt(to.x, to.y, to.z));
        ASSERT_TRUE(RunUntilIdle(*m_machine));
        MoveProbeTo(from.x, from.y, from.z);
        MoveProbeTo(from.x, from.y, 4.0);
    }
    /// A point on the block's left face (x = 8) at (8, 12, 1), probed towards +X (pad key 6).
    void MeasureLeftFacePoint() { MeasurePoint(6, {7.5, 12.0, 1.0}, {8.3, 12.0, 1.0}); }

    /// File > Open of the file the program was saved to.
    void SaveAndOpenAgain()
    {
        const std::string path = m_dir + "/parts/point.PDX";
        m_frame->m_files->m_programPath = path;
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        m_script.ChooseFile(path);
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileOpen));
        AfxPumpMessages();
    }

    const ent_tp* LastFeature() const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list ? list->GetTailPosition() : nullptr; pos;) {
            const auto* f = dynamic_cast<const ent_tp*>(list->GetPrev(pos));
            if (f && f->m_kind == Kind::Point)
                return f;
        }
        return nullptr;
    }

    /// The point's lines in the results list (the lines that carry its number).
    std::string PointBlock(const ent_tp& point) const
    {
        std::string text;
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (list->GetItemData(i) / 10000 == point.m_featureNumber) // the number in the ten-thousands
                text += list->GetText(i) + "\n";
        return text;
    }

    std::string DumpList() const
    {
        std::string text;
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            text += std::to_string(list->GetItemData(i)) + ": " + list->GetText(i) + "\n";
        return text;
    }

    void StartNewProgram()
    {
        if (m_frame->m_store.Program()->m_modified)
            m_script.AnswerMessageBox(IDNO);
        m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
        AfxPumpMessages();
    }

    GraphicsManager& Graphics() { return *m_frame->m_graphicWin->GetGraphics(); }

    CSimulatedMachine* m_machine = nullptr;
};

} // namespace

TEST_F(MeasuredFeatureMainWindowTest, AMeasuredPointShowsItsValuesInTheList)
{
    struct Case {
        const char* name;
        std::function<void(MeasuredFeatureMainWindowTest&)> before;
        int padKey;
        int planeKey;
        Vec3 from, to;
        char planeCode;
        std::vector<std::string> values; ///< what the list shows of the point
    };
    const auto nothing = [](MeasuredFeatureMainWindowTest&) {};
    const Case cases[] = {
        {"left face towards +X", nothing, 6, 0, {7.5, 12, 1}, {8.3, 12, 1}, '6', {"8.0000"}},
        {"top face towards -Z", nothing, 2, 0, {13.5, 10.5, 2.5}, {13.5, 10.5, 1.7}, '2', {"2.0000"}},
        {"front face towards +Y", nothing, 9, 0, {13, 9.5, 1}, {13, 10.3, 1}, '9', {"10.0000"}},
        {"plane point on the left face, YZ plane", nothing, 5, 6, {7.5, 12, 1}, {8.3, 12, 1}, 'B', {"12.0000", "1.0000"}},
        {"in a new program", [](MeasuredFeatureMainWindowTest& t) { t.StartNewProgram(); }, 6, 0, {7.5, 12, 1},
         {8.3, 12, 1}, '6', {"8.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this);
        MeasurePoint(c.padKey, c.from, c.to, c.planeKey);
        const ent_tp* point = LastFeature();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->m_planeCode, c.planeCode);
        const std::string block = PointBlock(*point);
        EXPECT_GT(std::count(block.begin(), block.end(), '\n'), 1) << "a value line below the title:\n" << block << DumpList();
        for (const std::string& value : c.values)
            EXPECT_NE(block.find(value), std::string::npos) << value << " in\n" << block;
        SaveAndOpenAgain();
        const ent_tp* opened = LastFeature();
        ASSERT_NE(opened, nullptr);
        const std::string reopened = PointBlock(*opened);
        for (const std::string& value : c.values)
            EXPECT_NE(reopened.find(value), std::string::npos) << "after File > Open: " << value << " in\n" << reopened;
        StartNewProgram();
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    }
}

TEST_F(MeasuredFeatureMainWindowTest, AMeasuredFeatureIsDrawnAtOnce)
{
    MeasureLeftFacePoint();
    const ent_tp* point = LastFeature();
    ASSERT_NE(point, nullptr);
    // The view has built the new point's picture without any further action.
    AfxPumpMessages();
    EXPECT_TRUE(Graphics().HasFeatureList(point->GetId()));
    EXPECT_TRUE(m_script.Errors().empty());
}

TEST_F(MeasuredFeatureMainWindowTest, ANewProgramDrawsNoneOfTheOldOne)
{
    MeasureLeftFacePoint();
    const ent_tp* point = LastFeature();
    ASSERT_NE(point, nullptr);
    const std::uint32_t id = point->GetId();
    Graphics().RefreshGraphics();
    ASSERT_TRUE(Graphics().HasFeatureList(id));
    // The new program's report header opens at once; while it is up the view is already
    // empty, whether or not anything paints the window meanwhile (here: nothing does).
    m_frame->m_graphicWin->ShowWindow(SW_HIDE);
    bool drawnWhileHeaderOpen = true;
    m_script.AnswerMessageBox(IDNO); // the measured program is not saved
    m_script.OnDialog(CProghead::IDD, [&](CDialogScript& d) {
        drawnWhileHeaderOpen = Graphics().HasFeatureList(id);
        d.PressKey(VK_ESCAPE);
    });
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kFileNew));
    AfxPumpMessages();
    m_frame->m_graphicWin->ShowWindow(SW_SHOW);
    EXPECT_FALSE(drawnWhileHeaderOpen);
    EXPECT_FALSE(Graphics().HasFeatureList(id));
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_TRUE(m_script.Errors().empty());
}
