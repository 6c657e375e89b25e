// The PCS Layers dialog over a scripted host: the tree of features by PCS, the layer shown
// alone, Set Master, merging clouds; and Joystick PCS Vectoring.
#include "geometry/coordsys/pcs_layer.h"

#include "geometry/coordsys/pcs_commands.h"
#include "geometry/coordsys/pcs_test_features.h"
#include "geometry/coordsys/pcs_test_host.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/settings_globals.h"
#include "model/main_object.h"
#include "platform/global_resets.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test a program of two features, a point in the machine's system and after it a
// three-hit cloud in PCS 1, which is also the current PCS. The dialogs are opened through
// PcsCommands, as the menu would, with scripted input and a host that records what it was asked to
// do.
class PcsLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        // A fresh temporary folder, with the cache dropped after it, keeps settings of earlier
        // runs out of the test.
        SetProfileFolder(testsupport::MakeTempDir("pcs_layer"));
        ResetProfileCache();
        PcsCommands::ResetCoordinateSystems(false);
        // Fixes the number of decimals, on which the expected "1.0000" and "0.0000" of the
        // joystick test depend.
        g_globalData.Display().SetPrecision(4);
        // PCS 1 is a system shifted 1 inch in X from the machine's.
        m_entry = Pcs().RaiseMax();
        view_tp& e = Pcs().Build(m_entry);
        e = view_tp();
        // The machine's rows after a quarter turn about Z: X runs along machine Y and Y along
        // negative machine X. A mix-up of rows and columns would therefore show in the results.
        const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                e.m_axes[i][j] = rows[i][j];
        e.m_origin[0] = 1.0;
        // Read after RaiseMax, so that writing the numbers back keeps the raised maximum. The
        // serial goes from 0 to 1 and is a separate number from the entry index.
        PcsNumbers numbers = Pcs().Numbers();
        numbers.current = static_cast<std::int16_t>(m_entry);
        e.m_serial = ++numbers.serial;
        Pcs().RestoreNumbers(numbers);
        // The order matters: the cloud is added last, which makes it the program's last feature
        // when a test begins.
        m_point = Feature(pcstest::Point(m_store, {0, 0, 0}, '5'), 0);
        m_cloud = Cloud(m_entry, 3);
    }
    void TearDown() override
    {
        EXPECT_TRUE(m_script.Errors().empty());
        // A scripted dialog that was never opened stays in the queue and fails the test here, so
        // an expectation inside its callback cannot be skipped unnoticed.
        EXPECT_EQ(m_script.Remaining(), 0u);
        SetProfileFolder("");
        ResetProfileCache();
        ResetProgramGlobals();
    }
    ent_tp* Feature(ent_tp* f, int entry)
    {
        f->m_pcsNumber = entry;
        m_store.AssignFeatureId(*f);
        return f;
    }
    ent_tp* Cloud(int entry, int hits)
    {
        auto* f = new ent_tp;
        f->m_kind = Kind::Line;
        // Together with Kind::Line this is what makes the dialog take the feature for a data
        // cloud, both in the clouds-only filter and as a merge target.
        f->m_subtype = 521;
        f->m_creationCode = 'S';
        f->m_hitList = new CObList;
        // The hits lie one inch apart along machine X: (0, 0, 0), (1, 0, 0) and (2, 0, 0) for
        // three.
        for (int i = 0; i < hits; ++i) {
            auto* hit = new hit_tp;
            hit->m_position[0] = i;
            f->m_hitList->AddTail(hit);
        }
        f->m_hitCount = static_cast<std::int16_t>(hits);
        return Feature(pcstest::Add(m_store, f), entry);
    }
    static std::vector<std::string> Roots(CPcsLayer& dialog)
    {
        std::vector<std::string> out;
        for (HTREEITEM i = dialog.m_tree.GetRootItem(); i; i = dialog.m_tree.GetNextSiblingItem(i))
            out.push_back(dialog.m_tree.GetItemText(i));
        return out;
    }
    // Finds the root through the serial in its item data, so it does not depend on the feature
    // count in the label. Gives null when the PCS is not listed.
    static HTREEITEM Root(CPcsLayer& dialog, int serial)
    {
        for (HTREEITEM i = dialog.m_tree.GetRootItem(); i; i = dialog.m_tree.GetNextSiblingItem(i))
            if (static_cast<int>(dialog.m_tree.GetItemData(i)) == serial)
                return i;
        return nullptr;
    }
    ent_tp* Last() const { return static_cast<ent_tp*>(m_store.Program()->m_featureList->GetTail()); }
    void RunLayers(const std::function<void(CPcsLayer&, CDialogScript&)>& step)
    {
        // The callback has to be queued before the command, because the command returns only after
        // the dialog has closed. Capturing step by reference is enough for the same reason.
        m_script.OnDialog(CPcsLayer::IDD, [&](CDialogScript& d) { step(dynamic_cast<CPcsLayer&>(d.Window()), d); });
        EXPECT_TRUE(m_commands.OnCommand(cmd::kPcsLayers));
    }

    CScriptedDriver m_script;
    FeatureStore m_store;
    // Members are constructed in the order they are declared: the store comes before the host
    // built from it, and the host before the commands that take its parts.
    PcsTestHost m_host{m_store};
    PcsCommands m_commands{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.measured, m_host.run};
    int m_entry = 0;
    ent_tp* m_point = nullptr;
    ent_tp* m_cloud = nullptr;
};

} // namespace

TEST_F(PcsLayerTest, TreeGroupsFeaturesByPcsAndOkShowsTheChosenLayer)
{
    RunLayers([&](CPcsLayer& dialog, CDialogScript& d) {
        // The point counts for the machine and the cloud for PCS 1. The standard views have no
        // root although they take up table entries.
        EXPECT_EQ(Roots(dialog), (std::vector<std::string>{"PCS # 0 - (1)", "PCS # 1 - (1)"}));
        const HTREEITEM pcs1 = Root(dialog, 1);
        ASSERT_NE(pcs1, nullptr);
        EXPECT_EQ(dialog.m_tree.GetItemData(dialog.m_tree.GetChildItem(pcs1)), m_cloud->GetId());
        auto* layers = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CPcsLayer::kLayers));
        ASSERT_NE(layers, nullptr);
        // The three lines are "< All >", "MCS" and "1".
        ASSERT_EQ(layers->GetCount(), 3);
        EXPECT_EQ(layers->GetCurSel(), 0) << "all layers";
        EXPECT_EQ(d.Text(CPcsLayer::kMaster), "1") << "the current PCS";
        // Only the PCSs with a data cloud.
        d.Click(CPcsLayer::kCloudsOnly);
        EXPECT_EQ(Roots(dialog), (std::vector<std::string>{"PCS # 1 - (1)"}));
        d.Select(CPcsLayer::kLayers, 1);
        d.Click(CPcsLayer::kShow);
        EXPECT_EQ(m_host.layerFilter, 0) << "Show puts the layer in the graphic window at once";
        d.Select(CPcsLayer::kLayers, 2);
        d.Click(IDOK);
    });
    EXPECT_EQ(m_host.layerFilter, 1);
    // One call came from Show and one after OK, with the layer chosen last.
    EXPECT_EQ(m_host.layerShows, 2);
    EXPECT_EQ(m_host.placementsRead, std::vector<std::string>{"PCSLayers"});
    EXPECT_EQ(m_host.placementsWritten, std::vector<std::string>{"PCSLayers"});
    EXPECT_FALSE(m_host.window.m_rebuilds.empty()) << "the results list is rebuilt on closing";
}

TEST_F(PcsLayerTest, SetMasterMakesTheChosenPcsCurrentWithAStep)
{
    // The fixture leaves PCS 1 current; starting from the machine makes choosing PCS 1 a real
    // change.
    Pcs().Select(0);
    RunLayers([&](CPcsLayer& dialog, CDialogScript& d) {
        EXPECT_EQ(d.Text(CPcsLayer::kMaster), "0");
        dialog.m_tree.SelectItem(Root(dialog, 1));
        d.Click(CPcsLayer::kSetMaster);
        EXPECT_EQ(d.Text(CPcsLayer::kMaster), "1");
        d.Click(CPcsLayer::kSetMaster); // unchanged: no second step
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(Pcs().Current(), m_entry);
    EXPECT_EQ(Pcs().Active(), m_entry);
    ASSERT_EQ(m_host.steps.size(), 1u);
    EXPECT_EQ(m_host.steps[0].code, 1213);
    // The step stores the table entry, not the serial 1 that the operator sees.
    EXPECT_EQ(m_host.steps[0].value, m_entry);
    EXPECT_EQ(m_host.measured.command, 1213);
    EXPECT_EQ(m_host.layerShows, 0) << "Cancel leaves the graphic window's layer";
}

TEST_F(PcsLayerTest, MergeCopiesACloudIntoANewOrTheLastCloud)
{
    // With the machine current, source and target systems differ, so the conversion of the hits is
    // put to the test.
    Pcs().Select(0);
    const std::uint32_t sourceId = m_cloud->GetId();
    RunLayers([&](CPcsLayer& dialog, CDialogScript& d) {
        // A PCS is no feature to merge.
        dialog.m_tree.SelectItem(Root(dialog, 1));
        d.Click(CPcsLayer::kMerge);
        EXPECT_NE(m_script.LastMessage().find("Can not select a Parent"), std::string::npos);
        EXPECT_EQ(m_host.cloudsMade, 0);

        // A new cloud in the current PCS (the machine's) with the source's points.
        dialog.m_tree.SelectItem(dialog.m_tree.GetChildItem(Root(dialog, 1)));
        // The first child of PCS 1 is the cloud, now a valid source. With the check box still off,
        // the host is asked for a new cloud.
        d.Click(CPcsLayer::kMerge);
        EXPECT_EQ(d.Text(CPcsLayer::kSource), std::to_string(sourceId));
        ASSERT_EQ(m_host.cloudsMade, 1);
        ent_tp* merged = Last();
        ASSERT_NE(merged, m_cloud);
        EXPECT_EQ(merged->m_hitCount, 3);
        ASSERT_NE(merged->m_attributes, nullptr);
        EXPECT_EQ(merged->m_attributes->GetScalar(CPcsLayer::kMergeSourceAttribute), sourceId);
        // The source's last hit, (2, 0, 0), is (0, -1, 0) in PCS 1 (origin 1, 0, 0; X along
        // machine Y): the merged cloud of the machine's system holds it so.
        const auto* hit = static_cast<const hit_tp*>(merged->m_hitList->GetTail());
        // Taking the origin (1, 0, 0) from (2, 0, 0) leaves (1, 0, 0). Its products with the rows
        // (0, 1, 0), (-1, 0, 0) and (0, 0, 1) are 0, -1 and 0.
        EXPECT_NEAR(hit->m_position[0], 0.0, 1e-12);
        EXPECT_NEAR(hit->m_position[1], -1.0, 1e-12);
        EXPECT_NEAR(hit->m_position[2], 0.0, 1e-12);

        // Into one: the last feature, the new cloud, takes the points again.
        dialog.m_tree.SelectItem(dialog.m_tree.GetChildItem(Root(dialog, 1)));
        // The tree was rebuilt by the first merge, so the source had to be selected again. It is
        // still the first child of PCS 1, because the new cloud belongs to the machine's system.
        d.Click(CPcsLayer::kMergeIntoOne);
        d.Click(CPcsLayer::kMerge);
        EXPECT_EQ(m_host.cloudsMade, 1);
        EXPECT_EQ(Last(), merged);
        // The three hits of the first merge stay and three more are appended.
        EXPECT_EQ(merged->m_hitCount, 6);
        d.Click(IDOK);
    });
    EXPECT_EQ(m_cloud->m_hitCount, 3) << "the source keeps its points";
}

TEST_F(PcsLayerTest, MergeIntoOneRefusesATargetThatIsNotADataCloud)
{
    pcstest::Point(m_store, {1, 1, 1}, '5'); // the last feature is a point
    const ent_tp* last = Last();
    RunLayers([&](CPcsLayer& dialog, CDialogScript& d) {
        dialog.m_tree.SelectItem(dialog.m_tree.GetChildItem(Root(dialog, 1)));
        d.Click(CPcsLayer::kMergeIntoOne);
        d.Click(CPcsLayer::kMerge);
        EXPECT_NE(m_script.LastMessage().find("not a data cloud"), std::string::npos);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(Last(), last);
    // The refusal comes before any hit is copied, so the point has not been given a hit list.
    EXPECT_EQ(last->m_hitList, nullptr);
    EXPECT_EQ(m_host.cloudsMade, 0);
}

TEST_F(PcsLayerTest, JoystickVectoringSendsTheChosenAxes)
{
    struct Case {
        const char* name;
        const char* number;
        bool sent;
        std::vector<double> rows;
    };
    // Nine values row by row, in the layout that the host's joystick matrix uses.
    const std::vector<double> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Case cases[] = {
        {"the machine", "0", true, identity},
        {"PCS 1", "1", true, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.joystick.clear();
        m_script.OnDialog(CPcsVectorDlg::IDD, [&](CDialogScript& d) {
            EXPECT_EQ(d.Text(CPcsVectorDlg::kRange), "<0..1>");
            EXPECT_EQ(d.Text(CPcsVectorDlg::kNumber), "1") << "the current PCS";
            // The second text is the Y component of the X axis, which is 1 in PCS 1, written with
            // four decimals.
            EXPECT_EQ(d.Text(CPcsVectorDlg::kFirstAxisText + 1), "1.0000");
            d.Type(CPcsVectorDlg::kNumber, c.number);
            // The machine's texts are the fixed "1.0" and "0.0", while those of PCS 1 follow the
            // display precision. The change shows as soon as the number is typed, before OK.
            EXPECT_EQ(d.Text(CPcsVectorDlg::kFirstAxisText), c.rows[0] == 1 ? "1.0" : "0.0000");
            d.Click(IDOK);
        });
        EXPECT_TRUE(m_commands.OnCommand(cmd::kJoystickPcsVectoring));
        // Shows that the rows reach the joystick unrounded by the texts, in row order.
        EXPECT_EQ(m_host.joystick, c.rows);
    }
    // Above the highest serial: the dialog's range check keeps it open.
    m_host.joystick.clear();
    m_script.OnDialog(CPcsVectorDlg::IDD, [&](CDialogScript& d) {
        // The highest serial is 1, so 2 is the smallest number the range check refuses.
        d.Type(CPcsVectorDlg::kNumber, "2");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    // Queued before the command runs, so the answer is ready when the range check shows its
    // message.
    m_script.AnswerMessageBox(IDOK);
    EXPECT_TRUE(m_commands.OnCommand(cmd::kJoystickPcsVectoring));
    // The refused OK followed by Cancel must leave the joystick's axes alone.
    EXPECT_TRUE(m_host.joystick.empty());
}
