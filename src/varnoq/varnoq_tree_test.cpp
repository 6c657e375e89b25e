// The feature tree of the main window: a measurement with a comment stands out in bold,
// with its comment as the first line under it; in help mode the tree and the buttons
// open their help topics instead of acting.
#include "varnoq/varnoq_window_fixture.h"

#include "platform/ole_date_time.h"
#include "platform/ui/app.h"
#include "varnoq/help_viewer_dlg.h"
#include "varnoq/varnoq_panel_bar.h"
#include "platform/ui/tree_ctrl.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

namespace {

// Window, script and folder come from the base fixture; the name given to it keeps this class's
// files apart from those of the panel tests.
class VarnoqTreeTest : public VarnoqWindowFixture {
protected:
    VarnoqTreeTest() : VarnoqWindowFixture("varnoq_tree") {}

    // "BORE 1" with 40 measurements in subgroups of 4, all charted.
    void OpenDatabase()
    {
        CVarnoqDb db;
        auto* bore = new CVarnoqObject;
        bore->m_name = "BORE 1";
        bore->m_subgroupSize = 4;
        bore->m_lookback = 10;
        // One measurement a minute from 8:00, without comments, so no item in this tree is bold.
        for (int i = 0; i < 40; ++i)
            bore->AddMeasurement(25.4 + 0.001 * (i % 5), "", 0, COleDateTime(2026, 1, 5, 8, i, 0), "Ann", "", "", "",
                                 "", i + 1);
        db.AddHeader(bore);
        const std::string path = m_dir + "/tree.VNQ";
        ASSERT_TRUE(db.Save(path).ok());
        m_window->OpenCommandLineDatabase(path);
    }
};

// Walks the tree as a user would, header first and then each measurement, and checks the bold
// state at all three levels. The comment sits on the middle one of three, so a mark set on a
// neighbour would show.
TEST_F(VarnoqTreeTest, MeasurementsWithACommentAreBold)
{
    CVarnoqDb db;
    auto* bore = new CVarnoqObject;
    bore->m_name = "BORE 1";
    const char* comments[] = {"", "Burr on the edge", ""};
    for (int i = 0; i < 3; ++i)
        bore->AddMeasurement(25.4 + 0.01 * i, comments[i], 0, COleDateTime(2026, 1, 5, 8, i, 0), "Ann", "", "", "",
                             "", i + 1);
    db.AddHeader(bore);
    const std::string path = m_dir + "/tree.VNQ";
    ASSERT_TRUE(db.Save(path).ok());
    m_window->OpenCommandLineDatabase(path);

    CTreeCtrl& tree = m_window->Tree();
    const HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.GetItemText(root), "BORE 1");
    // The mask leaves just the bold bit, so 0 means not bold whatever other states the item has.
    EXPECT_EQ(tree.GetItemState(root, TVIS_BOLD), 0u);
    EXPECT_EQ(tree.GetChildItem(root), nullptr) << "measurements come when the header is expanded";
    tree.Expand(root, TVE_EXPAND);
    int index = 0;
    // index runs along with the items and pairs each with its entry in comments; the tree lists
    // measurements in the order they were added.
    for (HTREEITEM m = tree.GetChildItem(root); m; m = tree.GetNextSiblingItem(m), ++index) {
        SCOPED_TRACE(index);
        const bool commented = comments[index][0] != '\0';
        EXPECT_EQ(tree.GetItemState(m, TVIS_BOLD), commented ? TVIS_BOLD : 0u);
        // Detail lines, like the measurements, are created when their parent is expanded.
        EXPECT_EQ(tree.GetChildItem(m), nullptr);
        tree.Expand(m, TVE_EXPAND);
        const HTREEITEM first = tree.GetChildItem(m);
        ASSERT_NE(first, nullptr);
        if (commented) {
            EXPECT_EQ(tree.GetItemText(first), comments[index]);
        }
        // The bold mark belongs to the measurement itself; the comment line below it stays plain.
        for (HTREEITEM d = first; d; d = tree.GetNextSiblingItem(d))
            EXPECT_EQ(tree.GetItemState(d, TVIS_BOLD), 0u) << tree.GetItemText(d);
    }
    // Without this count, a header that expanded to nothing would pass, as the loop would check
    // nothing.
    EXPECT_EQ(index, 3);
}

// Goes into help mode, tries the tree and two buttons, and leaves it again. The state before is
// kept for comparison, and a last selection shows that the tree works normally afterwards.
TEST_F(VarnoqTreeTest, HelpModeOpensTopicsInsteadOfActing)
{
    OpenDatabase();
    m_window->SetHelpFolder(testsupport::VarnoqHelpDir());
    ASSERT_TRUE(m_window->SelectInTree("BORE 1"));
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_window, chart_id::kRawData));
    // Taken with the header selected. Outside help mode, measurement 2 would mark point 1, so an
    // unchanged value shows that the selection did not reach the chart.
    const int highlighted = m_window->Chart().State().highlighted;
    ASSERT_EQ(m_window->Chart().State().points.size(), 40u);

    CDialogScript panel(m_window->PanelBar());
    // The check box toggles help mode; the same click later switches it off.
    panel.Click(CVarnoqPanelBar::kHelp);
    ASSERT_TRUE(m_window->InHelpMode());
    EXPECT_EQ(m_window->GetWindowCursor(), LoadStandardCursor(IDC_HELP));

    // A measurement chosen in the tree brings the tree's topic, and the chart stays.
    m_script.OnDialog(CHelpViewerDlg::IDD, [](CDialogScript& d) {
        // rfind with position 0 can match only at the start, so 0 means that the text begins with
        // these words.
        EXPECT_EQ(d.Text(CHelpViewerDlg::kText).rfind("The feature tree", 0), 0u) << d.Text(CHelpViewerDlg::kText);
        d.Click(IDOK);
    });
    ASSERT_TRUE(m_window->SelectInTree("BORE 1", 2));
    // Lets queued messages run, so that a help topic opened from the queue has been shown before
    // the script is checked.
    AfxPumpMessages();
    // Nothing left in the script means that the topic's dialog really opened and was closed by the
    // handler.
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(m_window->Chart().State().highlighted, highlighted);

    // Edit brings its topic and opens no record; Q-Print prints nothing.
    m_script.OnDialog(CHelpViewerDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.Text(CHelpViewerDlg::kText).rfind("Headers and measurements", 0), 0u);
        d.Click(IDOK);
    });
    panel.Click(CVarnoqPanelBar::kEdit);
    AfxPumpMessages();
    panel.Click(CVarnoqPanelBar::kQPrint);
    AfxPumpMessages();
    // The handler queued for Edit was used up by the topic.
    EXPECT_EQ(m_script.Remaining(), 0u);

    // Help off: the arrow again, and the tree acts as before.
    panel.Click(CVarnoqPanelBar::kHelp);
    EXPECT_FALSE(m_window->InHelpMode());
    EXPECT_EQ(m_window->GetWindowCursor(), nullptr);
    ASSERT_TRUE(m_window->SelectInTree("BORE 1", 3));
    AfxPumpMessages();
    // Raw data points count from 0, so the third measurement is point 2.
    EXPECT_EQ(m_window->Chart().State().highlighted, 2);
}

} // namespace
