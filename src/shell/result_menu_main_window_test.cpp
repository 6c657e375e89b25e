// In the started program: the operator right-clicks a point in the results list and
// recalls it, deletes it and brings it back from the list's context menu; the main
// window's areas act on the feature the menu was opened on, and the recalled feature's
// line names its source by number. Hiding a feature from the view is a change of the
// program like any other: New and Exit offer to save it, and the file keeps it.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/flag_words.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "results/result_win.h"
#include "results/results_view.h"
#include "shell/program_files.h"
#include "shell/proghead.h"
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
    ent_tp* FindNumbered(std::int32_t number) const
    {
        const CObList* list = m_frame->m_store.Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (auto* f = static_cast<ent_tp*>(list->GetNext(pos)); f->m_featureNumber == number)
                return f;
        return nullptr;
    }
    static bool IsHidden(const ent_tp& feature)
    {
        return feature.m_attributes && feature.m_attributes->GetInt(attr::kHideFromView) != 0;
    }
    void Choose(unsigned command)
    {
        ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, command)) << command;
        AfxPumpMessages();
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

TEST_F(ResultMenuMainWindowTest, HidingAndShowingAFeatureAreChangesThatNewAndExitOfferToSave)
{
    ASSERT_NE(StartProgram(), nullptr);
    AddPoint(1.0);
    const std::int32_t number = AddPoint(3.0)->m_featureNumber;
    const std::string path = m_dir + "/parts/hidden.PDX";
    m_script.ChooseFile(path);
    Choose(cmd::kFileSaveAs);
    ASSERT_EQ(m_frame->m_store.Program()->m_modified, 0) << "saved: nothing left to save";

    // Hidden, then New: the question comes, and Yes writes the hidden feature.
    ChooseOnMenuOf(*FindNumbered(number), cmd::kHideFeature);
    ASSERT_TRUE(IsHidden(*FindNumbered(number)));
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1);
    const std::size_t shown = m_script.MessageBoxes().size();
    m_script.AnswerMessageBox(IDYES);
    m_script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    Choose(cmd::kFileNew);
    ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
    EXPECT_EQ(m_script.MessageBoxes().back().text, "Save the active document");
    ASSERT_EQ(FindNumbered(number), nullptr) << "New emptied the program";

    m_script.ChooseFile(path);
    Choose(cmd::kFileOpen);
    ASSERT_NE(FindNumbered(number), nullptr);
    EXPECT_TRUE(IsHidden(*FindNumbered(number))) << "the file kept the feature hidden";
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 0);

    // Shown again, then Exit: the question comes, and Yes writes the shown feature.
    ChooseOnMenuOf(*FindNumbered(number), cmd::kHideFeature);
    ASSERT_FALSE(IsHidden(*FindNumbered(number)));
    m_script.AnswerMessageBox(IDYES);
    Choose(cmd::kAppExit);
    EXPECT_EQ(m_script.LastMessage(), "Save File Before Exit?");
    EXPECT_EQ(m_frame->GetSafeHwnd(), nullptr) << "the program closed after the save";
    EXPECT_TRUE(m_script.Errors().empty());

    // The next session reads the feature shown.
    ReplaceFrame();
    m_frame->m_files->OnStartSession();
    ASSERT_TRUE(m_frame->m_files->LoadProgram(path, true));
    ASSERT_NE(FindNumbered(number), nullptr);
    EXPECT_FALSE(IsHidden(*FindNumbered(number))) << "the file kept the feature shown";
}

} // namespace
