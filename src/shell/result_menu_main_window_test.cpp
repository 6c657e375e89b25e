// In the started program: the operator right-clicks a point in the results list and
// recalls it, deletes it and brings it back from the list's context menu; the main
// window's areas act on the feature the menu was opened on, and the recalled feature's
// line names its source by number.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/flag_words.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResultMenuMainWindowTest : public testsupport::MainFrameTest {
protected:
    ResultMenuMainWindowTest() : MainFrameTest("result-menu-e2e") {}

    std::string ListText() const
    {
        std::string all;
        const CResultWin* list = m_frame->m_resultsView->m_resultWin;
        for (int i = 0; list && i < list->GetCount(); ++i)
            all += list->GetText(i) + "\n";
        return all;
    }
    ent_tp* AddPoint(double x)
    {
        auto* point = new ent_tp;
        point->m_kind = Kind::Point;
        point->m_creationCode = 'M';
        point->m_planeCode = '6';
        point->m_probeNumber = 1;
        point->m_location[0] = point->m_geometry.point.position[0] = point->m_geometry.point.position2[0] = x;
        point->m_featureNumber = m_frame->m_store.TakeNextFeatureNumber();
        m_frame->m_store.AssignFeatureId(*point);
        EXPECT_NE(m_frame->m_store.AddFeature(point), nullptr);
        m_frame->m_resultsView->ShowFeatureResult(point);
        return point;
    }
    void ChooseOnMenuOf(const ent_tp& feature, unsigned command)
    {
        m_frame->m_resultsView->m_pickNames = {feature.GetId() * 10000};
        m_script.ChooseMenuCommand(command);
        MSG msg{};
        msg.message = WM_RBUTTONDOWN;
        msg.lParam = (10 << 16) | 10;
        m_frame->m_resultsView->m_resultWin->PreTranslateMessage(&msg);
        AfxPumpMessages();
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
};

TEST_F(ResultMenuMainWindowTest, RecallAndDeleteActOnTheFeatureTheMenuWasOpenedOn)
{
    ASSERT_NE(StartProgram(), nullptr);
    AddPoint(1.0);
    ent_tp* second = AddPoint(3.0);
    ent_tp* third = AddPoint(5.0);
    const int before = m_frame->m_store.Program()->m_featureList->GetCount();

    // No recall dialog: the menu names the feature, and the copy says which one it is.
    ChooseOnMenuOf(*second, cmd::kRecallFeature);
    ASSERT_EQ(m_frame->m_store.Program()->m_featureList->GetCount(), before + 1);
    const auto* recalled = static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetTail());
    EXPECT_EQ(recalled->m_creationCode, 'R');
    EXPECT_EQ(recalled->m_referenceNumber, static_cast<std::int32_t>(second->GetId()));
    EXPECT_NE(ListText().find("(RCL 2)"), std::string::npos) << ListText();

    // The recalled feature is referenced now and can no longer be deleted; the last can.
    ChooseOnMenuOf(*third, cmd::kUndeleteFeature);
    EXPECT_TRUE(third->m_formatFlags.IsBitSet(formatbit::kDeleted));
    EXPECT_FALSE(second->m_formatFlags.IsBitSet(formatbit::kDeleted));
    ChooseOnMenuOf(*third, cmd::kUndeleteFeature);
    EXPECT_FALSE(third->m_formatFlags.IsBitSet(formatbit::kDeleted));
    EXPECT_TRUE(m_script.Errors().empty());
}

} // namespace
