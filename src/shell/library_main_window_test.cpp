// The feature library in the started program: Ctrl+L opens the Library dialog, a range of
// the program becomes an entry, the entry goes back in twice with an offset and once as a
// linked block, and opening the saved program after the entry changed offers the update.
#include "library/library_dialog.h"
#include "library/library_file.h"
#include "library/library_store.h"
#include "library/offset_dialog.h"
#include "library/select_range_dialog.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/mainframe.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts the program with two known points in it, so that each inserted copy can be recognised by
// its coordinates alone.
class LibraryMainWindowTest : public testsupport::MainFrameTest {
protected:
    LibraryMainWindowTest() : MainFrameTest("library-mainwin") {}
    void SetUp() override
    {
        // Written before the start, so that the library file ends up where LibraryPath looks for
        // it.
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Library Dir", m_dir + "/lib"));
        ASSERT_NE(StartProgram(), nullptr);
        // Two 3-D points at x = 1 and x = 2.
        FeatureStore& store = m_frame->m_store;
        for (int n = 1; n <= 2; ++n) {
            auto* p = new ent_tp;
            p->m_kind = Kind::Point;
            p->m_creationCode = 'M';
            p->m_planeCode = '5';
            // The feature number is set before the id is assigned, and both before the point joins
            // the store, so the list receives a finished record. The test does not delete the
            // point.
            p->m_featureNumber = store.TakeNextFeatureNumber();
            store.AssignFeatureId(*p);
            p->m_geometry.point.position[0] = n;
            p->m_location[0] = n;
            store.AddFeature(p);
        }
    }

    // The points in program order, without the other records a program contains. The checks below
    // rely on this order.
    std::vector<ent_tp*> Points() const
    {
        std::vector<ent_tp*> out;
        for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
            auto* f = static_cast<ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos));
            if (f->m_kind == Kind::Point)
                out.push_back(f);
        }
        return out;
    }

    std::string LibraryPath() const { return m_dir + "/lib/LIBRARY.PDL"; }

    void OpenLibrary()
    {
        CScriptedDriver::PressKeyIn(*m_frame, 'L', false, true);
        AfxPumpMessages();
    }
};

} // namespace

TEST_F(LibraryMainWindowTest, ExtractInsertSaveAndLinkedUpdateOnOpening)
{
    // Extract features 1..2 as "Pins", referenced to feature 1.
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        d.Click(CLibraryDialog::kExtract);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/library_dialog.png"));
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(CSelectRangeDialog::IDD, [](CDialogScript& d) {
        d.Type(CSelectRangeDialog::kName, "Pins");
        d.Type(CSelectRangeDialog::kFrom, "1");
        d.Type(CSelectRangeDialog::kTo, "2");
        // Offsets count from the reference feature: it lies at x 1, so the pins are inserted as if
        // they were at 0 and 1.
        static_cast<CSelectRangeDialog&>(d.Window()).SetReference(1);
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/library_select_range.png"));
        d.Click(IDOK);
    });
    OpenLibrary();
    ASSERT_EQ(m_script.Remaining(), 0u);
    // Read back from disk, which proves that extracting saved the library. The loaded tabs are
    // kept and changed further down.
    LibraryLoad load = LoadLibrary(LibraryPath());
    ASSERT_EQ(load.status, LibraryLoad::Status::kLoaded);
    ASSERT_EQ(load.tabs.at(0).entries.size(), 1u);

    // Twice with an offset of 10 along X, then once linked at y = 5.
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
        d.Click(CLibraryDialog::kInsert);
        // Each Insert opens its own offset dialog; the two handlers below are used in the order
        // they were queued.
        d.Click(CLibraryDialog::kInsert);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        d.Type(COffsetDialog::kX, "10");
        d.Type(COffsetDialog::kCopies, "2");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/library_offset.png"));
        d.Click(IDOK);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        d.Type(COffsetDialog::kY, "5");
        d.Click(COffsetDialog::kLinked);
        d.Click(IDOK);
    });
    OpenLibrary();
    ASSERT_EQ(m_script.Remaining(), 0u);
    std::vector<ent_tp*> points = Points();
    ASSERT_EQ(points.size(), 8u);
    // The taught pins at 1 and 2, two copies at 10 + 0, 10 + 1 and 20 + 0, 20 + 1, then the linked
    // block at 0 and 1, as its X offset was left alone.
    const double x[] = {1, 2, 10, 11, 20, 21, 0, 1};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(points[i]->m_geometry.point.position[0], x[i]) << i;
    EXPECT_DOUBLE_EQ(points[7]->m_geometry.point.position[1], 5.0);
    EXPECT_FALSE(points[7]->CanDelete()) << "a linked block is fixed";

    // Saved, the entry changed in the library, the program opened again.
    const std::string program = m_dir + "/parts/linked.PDX";
    m_frame->m_files->m_programPath = program;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // The entry's first record carries its creation time; the pins follow at 1 and 2. Moving the
    // time on by one makes the library's entry differ from the block saved in the program.
    SetCreationTime(*load.tabs[0].entries[0][0], GetCreationTime(*load.tabs[0].entries[0][0]) + 1);
    load.tabs[0].entries[0][2]->m_geometry.point.position[0] = 3; // the second pin moved
    ASSERT_EQ(SaveLibrary(LibraryPath(), load.tabs), "");
    // The file choice and the answer are queued before opening, since both questions come up
    // inside OnFileOpen.
    m_script.ChooseFile(program);
    m_script.AnswerMessageBox(IDOK); // "This file is linked to the library ..."
    ASSERT_TRUE(m_frame->m_files->OnFileOpen(0));
    ASSERT_EQ(m_script.Remaining(), 0u);
    // Opening replaced the program, so the pointers are collected again.
    points = Points();
    ASSERT_EQ(points.size(), 8u);
    // The moved pin arrives at 3 + 0 in X, while Y keeps the 5 of the linked insertion: the update
    // takes the new geometry and applies the old offset.
    EXPECT_DOUBLE_EQ(points[7]->m_geometry.point.position[0], 3.0);
    EXPECT_DOUBLE_EQ(points[7]->m_geometry.point.position[1], 5.0);
    EXPECT_TRUE(m_frame->m_store.Program()->m_modified) << "the update is a change to save";
}
