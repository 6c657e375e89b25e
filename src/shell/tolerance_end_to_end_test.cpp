// End to end: in the started program the operator picks a measured hole in the results
// list, chooses Edit Tolerance and gives it a position tolerance on the real sheet; the
// list shows the new tolerance lines with the out-of-tolerance mark at once.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"
#include "tolerance/position_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToleranceEndToEndTest : public testsupport::MainFrameTest {
protected:
    ToleranceEndToEndTest() : MainFrameTest("tolerance-e2e") {}

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            lines.push_back(list->GetText(i));
        return lines;
    }
};

bool ContainsText(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(ToleranceEndToEndTest, EditingAHolesPositionShowsItsLinesAndTheOutOfToleranceMark)
{
    ASSERT_NE(StartProgram(), nullptr);
    g_inchPrecision[0] = 4;
    g_globalData.Display().SetPrecision(4);
    // A hole of 0.500 at (1.003, 0.996) in the XY plane, measured with tolerancing off.
    auto* hole = new ent_tp;
    hole->m_kind = Kind::Circle;
    hole->m_creationCode = 'M';
    hole->m_planeCode = '2';
    hole->m_geometry.circle.sizeMode = '2';
    hole->m_geometry.circle.radius = 0.25;
    hole->m_geometry.circle.normal[2] = 1.0;
    hole->m_location[0] = hole->m_geometry.circle.centre[0] = 1.003;
    hole->m_location[1] = hole->m_geometry.circle.centre[1] = 0.996;
    hole->m_formatFlags = Bitflags::Of({formatbit::kMmc}); // the position page first
    hole->m_featureNumber = 1;
    m_frame->m_store.AssignFeatureId(*hole);
    ASSERT_NE(m_frame->m_store.AddFeature(hole), nullptr);
    m_frame->m_resultsView->ShowFeatureResult(hole);
    const std::vector<std::string> before = Lines();
    ASSERT_FALSE(ContainsText(before, "TP")) << ::testing::PrintToString(before);

    m_frame->m_resultsView->m_pickNames = {hole->m_uniqueId * 10000};
    m_script.OnDialog([](CDialogScript& d) {
        d.Type(PositionPage::kRowNominal1, "1.0");
        d.Type(PositionPage::kRowNominal2, "1.0");
        d.Type(PositionPage::kSizeNominal, "0.5");
        d.Type(PositionPage::kSizePlus, "0.002");
        d.Type(PositionPage::kFeatureTol, "0.005");
        EXPECT_EQ(d.Text(PositionPage::kTotalValue), "0.00700");
        d.SaveImage(testsupport::OutputDir() + "/tolerance_sheet_in_program.png");
        d.Click(IDOK);
    });
    // Chosen on the list's context menu: the list hands it to the main window.
    m_frame->m_resultsView->m_resultWin->SendMessage(WM_COMMAND, cmd::kEditTolerance);
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_FALSE(g_globalData.Display().TolerancingOn());

    // The hole's lines now carry the nominals, the size limits and the position: deviation
    // 0.010 against a zone of 0.007 (0.005 stated + 0.002 bonus): the deviation column
    // shows the 0.003 it is out by where an in-tolerance line shows its bar.
    const std::vector<std::string> after = Lines();
    const std::string all = ::testing::PrintToString(after);
    EXPECT_TRUE(ContainsText(after, " 1    ID XY Circle MMC")) << all;
    EXPECT_TRUE(ContainsText(after, "             ID=   0.5000\"  +            0.0000     0.5000   0.0020    -0.0020"))
        << all;
    EXPECT_TRUE(ContainsText(after, "              X=   1.0030                           1.0000")) << all;
    EXPECT_TRUE(ContainsText(after, "              Y=   0.9960                           1.0000")) << all;
    EXPECT_TRUE(ContainsText(after, "            Tol=   0.01000     0.00300              0.00700")) << all;
    const std::string path = testsupport::OutputDir() + "/tolerance_results_list.png";
    EXPECT_TRUE(m_frame->m_resultsView->m_resultWin->SaveImage(path));
}

} // namespace
