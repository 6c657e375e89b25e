// The statistics viewer: the tree of headers, measurements and their details, and a
// database that cannot be loaded closing the viewer with the file left as it was.
#include "statsout/varnoq_feat_tag.h"

#include "platform/file_io.h"
#include "platform/ui/scripted_driver.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Collects the texts one level below the parent in display order; deeper rows are left out, so
// each level is checked by its own call.
std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<std::string> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

TEST(CVarnoqFeatTagTest, TreeShowsHeadersMeasurementsAndTheirDetails)
{
    // The first measurement has no comment and the second has one but no operator, serial number
    // or fixture, so between them they cover the optional rows both present and absent.
    const std::string path = testsupport::MakeTempDir("viewer") + "/PART.VNQ";
    {
        CVarnoqDb db;
        auto* x = new CVarnoqObject;
        x->m_name = "12 X";
        x->AddMeasurement(1.25, "", 0, COleDateTime(2002, 12, 31, 14, 5, 0), "ANNA", "SN-1", "", "F2", "", 1);
        x->AddMeasurement(1.5, "Burr", 1, COleDateTime(2002, 12, 31, 15, 0, 0), "", "", "", "", "", 2);
        db.AddHeader(x);
        // A header without measurements must still get its own branch.
        auto* empty = new CVarnoqObject;
        empty->m_name = "12 D";
        db.AddHeader(empty);
        ASSERT_TRUE(db.Save(path).ok());
    }
    // Taken before the viewer opens, to compare byte for byte once it has closed.
    const std::vector<std::uint8_t> before = ReadFileBytes(path);
    CVarnoqFeatTag viewer;
    viewer.m_databasePath = path;
    int loaded = 0;
    viewer.m_loaded = [&loaded] { ++loaded; };
    CScriptedDriver script;
    // The script runs while DoModal is active, when the tree exists and is filled.
    script.OnDialog(CVarnoqFeatTag::IDD, [&](CDialogScript& d) {
        CTreeCtrl& tree = viewer.Tree();
        HTREEITEM first = tree.GetRootItem();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(tree.GetItemText(first), "12 X");
        // The default of five decimals turns 1.25 into 1.25000.
        EXPECT_EQ(Children(tree, first), (std::vector<std::string>{"1.25000", "1.50000"}));
        HTREEITEM plain = tree.GetChildItem(first);
        // There is no row for the empty comment, and the month comes first because the date format
        // is not 1.
        EXPECT_EQ(Children(tree, plain),
                  (std::vector<std::string>{"Included", "12/31/2002, 14:05:00", "ANNA", "SN-1", "[  \\ F2 \\  ]"}));
        EXPECT_EQ(tree.GetItemState(plain, TVIS_BOLD), 0u);
        HTREEITEM commented = tree.GetNextSiblingItem(plain);
        EXPECT_EQ(tree.GetItemState(commented, TVIS_BOLD), TVIS_BOLD);
        EXPECT_EQ(Children(tree, commented),
                  (std::vector<std::string>{"Burr", "Not Included", "12/31/2002, 15:00:00"}));
        // Item data separates the levels: the second measurement holds 2, counted from one, while
        // the second header below holds 1, counted from zero.
        EXPECT_EQ(tree.GetItemData(commented), 2u);
        HTREEITEM second = tree.GetNextSiblingItem(first);
        EXPECT_EQ(tree.GetItemText(second), "12 D");
        EXPECT_EQ(tree.GetItemData(second), 1u);
        EXPECT_TRUE(Children(tree, second).empty());
        d.SaveImage(testsupport::OutputDir() + "/statistics_viewer.png");
        d.Click(IDOK);
    });
    EXPECT_EQ(viewer.DoModal(), IDOK);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ReadFileBytes(path), before) << "the viewer changes nothing";
}

TEST(CVarnoqFeatTagTest, DatabaseThatDoesNotLoadClosesTheViewerAndStaysAsItWas)
{
    const std::string path = testsupport::MakeTempDir("viewer") + "/PART.VNQ";
    WriteFileAtomically(path, std::string("damaged"));
    struct Case { const char* name; std::string path; };
    // The empty path never reaches the load, yet must end the same way as the damaged file: one
    // message, then Cancel.
    const Case cases[] = {{"damaged database", path}, {"program never saved", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // m_loaded stays unset here, so this also covers opening the viewer without a callback.
        CVarnoqFeatTag viewer;
        viewer.m_databasePath = c.path;
        CScriptedDriver script;
        script.AnswerMessageBox(IDOK);
        EXPECT_EQ(viewer.DoModal(), IDCANCEL);
        // Nothing left over means the scripted answer was used, so the message did appear.
        EXPECT_EQ(script.Remaining(), 0u);
        ASSERT_EQ(script.MessageBoxes().size(), 1u);
    }
    // Read after both cases, so neither run may have rewritten the file.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "damaged");
}

} // namespace
