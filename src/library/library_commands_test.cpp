// The library area through its dialogs as the operator drives them: extracting a range into
// a new entry, Close saving the library, Escape discarding, inserting with offsets and
// copies, the metric box left alone on Cancel, a damaged library opened read-only, and a
// linked block offered for update after its entry changed.
#include "library/library_commands.h"

#include "library/library_book.h"
#include "library/library_file.h"
#include "library/library_dialog.h"
#include "library/library_host.h"
#include "library/library_store.h"
#include "library/offset_dialog.h"
#include "library/select_range_dialog.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "platform/file_io.h"
#include "platform/date_time.h"
#include "platform/ob_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/tab_ctrl.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Stands in for the host during the tests: each call is noted in a public vector or counter, and
// nothing else happens. Setting m_refusal to a reason makes ReplayPcsStep answer with it, which is
// how the refused entry test makes an insertion fail.
class FakeLibraryHost : public ILibraryHost {
public:
    void ActivateStylus(int probe) override { m_stylus.push_back(probe); }
    std::string ReplayPcsStep(const ent_tp& step) override
    {
        // Noted before the answer is given, so a refused step is recorded as well.
        m_replayed.push_back(step.m_geometry.step.subId);
        return m_refusal;
    }
    void ProgramChanged() override { ++m_changes; }
    std::vector<int> m_stylus;
    std::vector<int> m_replayed;
    int m_changes = 0;
    std::string m_refusal; ///< what every replay answers
};

// Drives LibraryCommands against fakes and a library file in a temporary directory. Members are
// built in the order they are declared, and m_commands takes references to the host, document and
// status line plus the path, so it has to stay the last member.
class LibraryCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pcs() is reached through a free function, so its selection lives outside the fixture.
        // Selecting 0 here keeps a choice made by an earlier test out of this one.
        Pcs().Select(0);
        // A program of four 3-D points at x = 1, 2, 3, 4.
        FeatureStore& store = m_document.GetStore();
        store.ReplaceProgram(new MainObject);
        for (int n = 1; n <= 4; ++n) {
            auto* p = new ent_tp;
            p->m_kind = Kind::Point;
            p->m_creationCode = 'M';
            p->m_planeCode = '5';
            p->m_featureNumber = n;
            // The ids 1 to 4 are given by hand here, which is why the store is told below to
            // continue after 4.
            p->m_uniqueId = static_cast<std::uint32_t>(n);
            p->m_geometry.point.position[0] = n;
            p->m_location[0] = n;
            store.Program()->m_featureList->AddTail(p);
        }
        store.RenumberFeatures();
        store.ContinueFeatureIdsAfter(4);
    }

    // Collects the program's records in list order. The pointers still belong to the program, so
    // fetch them again after a command that may have replaced records.
    std::vector<ent_tp*> Records()
    {
        std::vector<ent_tp*> out;
        CObList* list = m_document.GetStore().Program()->m_featureList;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            out.push_back(static_cast<ent_tp*>(list->GetNext(pos)));
        return out;
    }

    // Library dialog: Extract features from..to named name with the reference, then Close.
    void ExtractAndClose(const std::string& name, int from, int to, int reference)
    {
        // The handlers are queued before the command runs, because OnLibraries does not return
        // until its dialog closes. The range dialog opens inside the Extract click, so its handler
        // runs while this one is still between its two clicks.
        m_script.OnDialog(CLibraryDialog::IDD, [=](CDialogScript& d) {
            d.Click(CLibraryDialog::kExtract);
            d.Click(CLibraryDialog::kClose);
        });
        m_script.OnDialog(CSelectRangeDialog::IDD, [=](CDialogScript& d) {
            d.Type(CSelectRangeDialog::kName, name);
            d.Type(CSelectRangeDialog::kFrom, std::to_string(from));
            d.Type(CSelectRangeDialog::kTo, std::to_string(to));
            // The reference is given as a feature number, not a row: 2 means the point at x = 2.
            // The click on a box in the list has its own test further down.
            static_cast<CSelectRangeDialog&>(d.Window()).SetReference(reference);
            d.Click(IDOK);
        });
        m_commands.OnLibraries();
    }

    CScriptedDriver m_script;
    FakeLibraryHost m_host;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeStatusLine m_status;
    std::string m_path = testsupport::MakeTempDir("library-commands") + "/LIBRARY.PDL";
    LibraryCommands m_commands{m_host, m_document, m_status, m_path};
};

} // namespace

// Features 2 and 3 lie at x = 2 and 3. With feature 2 as the reference they are stored relative to
// it, at 2 - 2 = 0 and 3 - 2 = 1, so the entry does not depend on where it was taken from.
TEST_F(LibraryCommandsTest, ExtractedEntryIsSavedByClose)
{
    ExtractAndClose("Pins", 2, 3, 2);
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // at least one error to show.
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
    const LibraryLoad load = LoadLibrary(m_path);
    ASSERT_EQ(load.status, LibraryLoad::Status::kLoaded);
    ASSERT_EQ(load.tabs.size(), 1u);
    // No library file existed before, so this tab was there without the operator making one.
    EXPECT_EQ(load.tabs[0].caption, "General");
    ASSERT_EQ(load.tabs[0].entries.size(), 1u);
    const LibraryRecords& entry = load.tabs[0].entries[0];
    // One leading record that carries the entry's name, then the two points.
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry[0]->m_label, "Pins");
    // Feature 2 of the program became number 1: entries are numbered from 1 on their own.
    EXPECT_EQ(entry[1]->m_featureNumber, 1);
    EXPECT_DOUBLE_EQ(entry[1]->m_geometry.point.position[0], 0.0) << "the reference is the entry origin";
    EXPECT_DOUBLE_EQ(entry[2]->m_geometry.point.position[0], 1.0);
}

TEST_F(LibraryCommandsTest, EscapeDiscardsTheChanges)
{
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        d.Click(CLibraryDialog::kNewTab);
        d.Type(CLibraryDialog::kTabName, "Slots");
        // Enter applies the name through OnOK and ends the name entry. Only then does the Escape
        // below close the dialog; during a name entry it would just end that entry.
        d.PressKey(VK_RETURN, CLibraryDialog::kTabName);
        d.PressKey(VK_ESCAPE);
    });
    m_commands.OnLibraries();
    // Missing rather than loaded and empty: the new tab lived in memory alone and no file was
    // written.
    EXPECT_EQ(LoadLibrary(m_path).status, LibraryLoad::Status::kMissing);
}

// The stored points are at x = 0 and 1. Copy k is shifted by k times the offset, so an offset of
// 10 with two copies gives 10 and 11, then 20 and 21.
TEST_F(LibraryCommandsTest, InsertedTwiceWithOffsetsIntoTheProgram)
{
    ExtractAndClose("Pins", 2, 3, 2);
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        // Selecting must come before the click: SelectRows also refreshes the buttons, and Insert
        // is enabled only while exactly one row is selected.
        static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
        d.Click(CLibraryDialog::kInsert);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        d.Type(COffsetDialog::kX, "10");
        d.Type(COffsetDialog::kCopies, "2");
        d.Click(IDOK);
    });
    m_commands.OnLibraries();
    const std::vector<ent_tp*> r = Records();
    // The four original points plus two copies of two points. The leading record with the name is
    // not inserted.
    ASSERT_EQ(r.size(), 8u);
    const double expected[] = {10, 11, 20, 21};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(4 + i)]->m_geometry.point.position[0], expected[i]) << i;
    // The inserted points carry on the program's numbering, so the last of the eight is feature 8.
    EXPECT_EQ(r[7]->m_featureNumber, 8);
    // The host hears of one change for the whole insertion, not one for each copy.
    EXPECT_EQ(m_host.m_changes, 1);
}

// The entry holds a point followed by a step that the host refuses to replay. The point comes
// first, so this also proves that nothing placed ahead of the refused step stays behind in the
// program.
TEST_F(LibraryCommandsTest, RefusedEntryIsNotInsertedAndSaysWhyOnce)
{
    // Point 4, then an Orient step on it.
    auto* orient = new ent_tp;
    orient->m_kind = Kind::ProgramStep;
    orient->m_geometry.step.subId = 110;
    // The message must quote this text, so that the operator can tell which step was refused.
    std::snprintf(orient->m_geometry.step.text, sizeof orient->m_geometry.step.text, "Z Axis Oriented");
    orient->m_featureNumber = 5;
    m_document.GetStore().Program()->m_featureList->AddTail(orient);
    m_document.GetStore().RenumberFeatures();
    ExtractAndClose("Aligned", 4, 5, 0);
    // Taken after the extraction and before the insertion, so that the comparison at the end
    // covers the insertion alone.
    const std::vector<ent_tp*> before = Records();
    m_host.m_refusal = "Warning! There are no features compatible with your request!";
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
        d.Click(CLibraryDialog::kInsert);
        d.Click(CLibraryDialog::kClose);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    // One answer for one message box. Together with the two checks on the script below, it pins
    // down that the refusal is reported once.
    m_script.AnswerMessageBox(IDOK);
    m_commands.OnLibraries();
    // Every queued dialog and answer was used up, so the offset dialog did open and the message
    // was shown.
    EXPECT_EQ(m_script.Remaining(), 0u);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const std::string& text = m_script.MessageBoxes()[0].text;
    // Entry name, step text, the host's reason and the state of the program: the four things the
    // single message has to tell.
    for (const char* part : {"\"Aligned\"", "\"Z Axis Oriented\"", "no features compatible", "unchanged"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // The low four bits of the type hold the button set. Masking them leaves the icon out of the
    // comparison.
    EXPECT_EQ(m_script.MessageBoxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
    // Compares pointers, so the program must hold the very same records in the same order, not
    // equal copies.
    EXPECT_EQ(Records(), before);
}

TEST_F(LibraryCommandsTest, CancelledOffsetsLeaveUnitsAndProgramAlone)
{
    ExtractAndClose("Pins", 2, 3, 2);
    // The metric flag is global. It is cleared here so that the click on the metric box would turn
    // it on, and a change that survives Cancel shows up.
    g_formatFlags.ClearFormat(formatbit::kMetric);
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
        d.Click(CLibraryDialog::kInsert);
        // No tab name is being typed, so this Escape closes the Library dialog.
        d.PressKey(VK_ESCAPE);
    });
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        d.Click(COffsetDialog::kMetric);
        d.Click(IDCANCEL);
    });
    m_commands.OnLibraries();
    EXPECT_FALSE(g_formatFlags.IsBitSet(formatbit::kMetric));
    EXPECT_EQ(Records().size(), 4u);
}

// The book refuses changes after a failed load, and the bytes on disk must outlive opening and
// closing the dialog.
TEST_F(LibraryCommandsTest, DamagedLibraryOpensReadOnlyAndIsNotSavedOver)
{
    // Kept in a variable because the file is compared with these same bytes at the end.
    const std::vector<std::uint8_t> damaged = {0x05, 0x00, 0xFF, 0xFF, 0x03};
    WriteFileAtomically(m_path, damaged);
    m_script.AnswerMessageBox(IDOK); // the cause, on opening
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        using D = CLibraryDialog;
        // Nothing that would change the library is offered: Close could not keep it.
        for (UINT id : {D::kMove, D::kExtract, D::kDeleteEntry, D::kNewTab, D::kDeleteTab, D::kModifyTab}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(d.IsEnabled(id));
        }
        EXPECT_TRUE(d.IsEnabled(D::kClose));
        EXPECT_TRUE(d.IsVisible(D::kTabPrompt));
        EXPECT_NE(d.Text(D::kTabPrompt).find("damaged"), std::string::npos) << "the load error stays in view";
        EXPECT_NE(d.Window().GetWindowText().find("read-only"), std::string::npos) << d.Window().GetWindowText();
        // The click must have no effect at all, hence the check that the name box stays hidden.
        d.Click(D::kNewTab); // disabled: no name entry starts
        EXPECT_FALSE(d.IsVisible(D::kTabName));
        d.Click(D::kClose);
    });
    m_commands.OnLibraries();
    // The one box is the load error raised while the dialog opened. A second would mean that Close
    // had tried to save.
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u) << "nothing to save: Close just closes";
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("damaged"), std::string::npos);
    // A byte for byte comparison: the operator may still want to recover the damaged file.
    EXPECT_EQ(ReadFileBytes(m_path), damaged);
}

TEST_F(LibraryCommandsTest, ChangedEntryIsOfferedToTheLinkedProgram)
{
    // A library entry of feature 2, inserted once linked at offset y = 5.
    ExtractAndClose("Pin", 2, 2, 2);
    // This loaded copy serves as the library's editing side from here on: its records are changed
    // in place and written back with SaveLibrary.
    LibraryLoad load = LoadLibrary(m_path);
    // A separate copy, so that the edits made to load further down cannot reach the entry handed
    // to InsertEntry.
    const LibraryRecords entry = CopyRecords(load.tabs[0].entries[0]);
    // Through the public path: the offset dialog with Auto update.
    m_script.OnDialog(COffsetDialog::IDD, [](CDialogScript& d) {
        d.Type(COffsetDialog::kY, "5");
        d.Click(COffsetDialog::kLinked);
        d.Click(IDOK);
    });
    // Calls the command directly, without the Library dialog around it. The parent window may be
    // null.
    ASSERT_TRUE(m_commands.InsertEntry(entry, nullptr));
    ASSERT_EQ(Records().size(), 7u); // 4, link start, the point, link end

    // Unchanged library: no question.
    m_commands.CheckLinkedBlocks();
    EXPECT_TRUE(m_script.MessageBoxes().empty());

    // The entry is extracted again under the same name: a new creation time.
    SetCreationTime(*load.tabs[0].entries[0][0], GetCreationTime(*load.tabs[0].entries[0][0]) + 60);
    // The geometry changes along with the time, so that the update can be seen in the program and
    // not just in the time stamp.
    load.tabs[0].entries[0][1]->m_geometry.point.position[0] = 0.5;
    ASSERT_EQ(SaveLibrary(m_path, load.tabs), "");

    m_script.AnswerMessageBox(IDOK);
    m_commands.CheckLinkedBlocks();
    // Exactly one question, for the one linked block in the program.
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.MessageBoxes()[0].text.find("linked to the library"), std::string::npos);
    const std::vector<ent_tp*> r = Records();
    // Still seven records: the new block took the place of the old one instead of being added
    // after it.
    ASSERT_EQ(r.size(), 7u);
    // Index 4 follows the four original points, so the block also kept its place in the program.
    EXPECT_EQ(LibraryStepId(*r[4]), kLinkStartStep);
    EXPECT_DOUBLE_EQ(r[4]->m_location[1], 5.0) << "the block keeps its offset";
    // The start step now carries the time of the library entry. That is the state in which the
    // first check asked nothing.
    EXPECT_EQ(GetCreationTime(*r[4]), GetCreationTime(*load.tabs[0].entries[0][0]));
    // The entry's x of 0.5 with no x offset stays 0.5, while its y of 0 plus the block's offset of
    // 5 gives 5.
    EXPECT_DOUBLE_EQ(r[5]->m_geometry.point.position[0], 0.5);
    EXPECT_DOUBLE_EQ(r[5]->m_geometry.point.position[1], 5.0);

    // Declined: the block stays and the question comes again next time.
    SetCreationTime(*load.tabs[0].entries[0][0], GetCreationTime(*load.tabs[0].entries[0][0]) + 60);
    // Only the creation time moved this time. The question comes again all the same, so the time
    // alone marks an entry as changed.
    ASSERT_EQ(SaveLibrary(m_path, load.tabs), "");
    m_script.AnswerMessageBox(IDCANCEL);
    m_commands.CheckLinkedBlocks();
    // The count runs over the whole test: one question from the accepted update and one from this
    // refusal.
    EXPECT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_EQ(Records().size(), 7u);
}

namespace {

// Reads the names in the first column, top to bottom, as the operator sees them. If the control is
// not a list, the result is empty.
std::vector<std::string> ShownRows(CDialogScript& d)
{
    std::vector<std::string> rows;
    auto* list = dynamic_cast<CListCtrl*>(d.Item(CLibraryDialog::kEntries));
    for (int i = 0; list && i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i, 0));
    return rows;
}

// Gives a point in the tab control's own coordinates, fit for DropOn. A tab that does not exist
// yields (-1, -1), which lies outside the control.
CPoint TabCentre(CDialogScript& d, int tab)
{
    CRect rect;
    if (auto* tabs = dynamic_cast<CTabCtrl*>(d.Item(CLibraryDialog::kTabs)); tabs && tabs->GetItemRect(tab, &rect))
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return CPoint(-1, -1);
}

} // namespace

// Follows one entry through adding a tab and switching back: the new tab must start empty and the
// old one must still show its own row.
TEST_F(LibraryCommandsTest, TabsShowTheirOwnEntries)
{
    ExtractAndClose("Pin", 2, 2, 2);
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        using D = CLibraryDialog;
        auto* tabs = dynamic_cast<CTabCtrl*>(d.Item(D::kTabs));
        ASSERT_NE(tabs, nullptr) << "a tab control, one tab per library tab";
        CRect bar, tab;
        tabs->GetClientRect(&bar);
        ASSERT_TRUE(tabs->GetItemRect(0, &tab));
        EXPECT_GT(tab.Height(), 0);
        EXPECT_GE(bar.Height(), tab.Height()) << "the row of tabs is in view";
        d.Click(D::kNewTab);
        d.Type(D::kTabName, "Fixtures");
        d.PressKey(VK_RETURN, D::kTabName);
        // ASSERT leaves the handler at once, because the lines below read the second tab.
        ASSERT_EQ(tabs->GetItemCount(), 2);
        EXPECT_EQ(tabs->GetItemText(1), "Fixtures");
        EXPECT_EQ(tabs->GetCurSel(), 1) << "the new tab is shown";
        EXPECT_TRUE(ShownRows(d).empty());
        // Goes through the control as a click would, so the dialog has to follow the change by
        // itself. CurrentTab and the rows below show that it did.
        d.SelectTab(D::kTabs, 0);
        EXPECT_EQ(static_cast<CLibraryDialog&>(d.Window()).CurrentTab(), 0);
        EXPECT_EQ(ShownRows(d), std::vector<std::string>{"Pin"});
        d.Click(D::kClose);
    });
    m_commands.OnLibraries();
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
}

TEST_F(LibraryCommandsTest, LastModifiedShowsTheDayEachEntryWasExtracted)
{
    // The column stood empty.
    ExtractAndClose("Pin", 2, 2, 2);
    const LibraryLoad load = LoadLibrary(m_path);
    ASSERT_EQ(load.status, LibraryLoad::Status::kLoaded);
    ASSERT_EQ(load.tabs.at(0).entries.size(), 1u);
    const double extracted = GetCreationTime(*load.tabs[0].entries[0].front());
    // Guards the comparison below: an entry without a time would otherwise be checked against the
    // day of time zero.
    ASSERT_GT(extracted, 0.0);
    std::string shown;
    // Captures by reference, because shown is filled while the dialog is open and checked after
    // OnLibraries has returned.
    m_script.OnDialog(CLibraryDialog::IDD, [&](CDialogScript& d) {
        auto* list = dynamic_cast<CListCtrl*>(d.Item(CLibraryDialog::kEntries));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 1);
        shown = list->GetItemText(0, 1);
        d.Click(CLibraryDialog::kClose);
    });
    m_commands.OnLibraries();
    EXPECT_EQ(shown, CTime(static_cast<std::int64_t>(extracted)).Format("%Y-%m-%d"));
    // Four digits for the year, two each for month and day, and two dashes make 10 characters.
    EXPECT_EQ(shown.size(), 10u) << shown;
}

// Each case opens the library with one tab, adds a second, drags one entry and checks the dialog
// as well as the saved file. It then restores the single tab, so the cases do not depend on their
// order.
TEST_F(LibraryCommandsTest, DraggingEntriesOntoAnotherTabMovesThem)
{
    ExtractAndClose("Pin", 2, 2, 2);
    ExtractAndClose("Bore", 3, 3, 3);
    struct Case {
        const char* name;
        int dropTab;  // the tab dropped on; -1: beside the tabs
        bool control; // Ctrl held: a copy, which is refused
        bool moves;
    };
    const Case cases[] = {{"onto the other tab", 1, false, true},
                          {"with Ctrl, a copy", 1, true, false},
                          {"onto its own tab", 0, false, false},
                          {"beside the tabs", -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.OnDialog(CLibraryDialog::IDD, [&](CDialogScript& d) {
            using D = CLibraryDialog;
            auto& dialog = static_cast<CLibraryDialog&>(d.Window());
            d.Click(D::kNewTab);
            d.Type(D::kTabName, "Fixtures");
            d.PressKey(VK_RETURN, D::kTabName);
            d.SelectTab(D::kTabs, 0);
            // Pin was extracted first, yet Bore is listed first: the entries are kept sorted by
            // name. Row 1 is therefore Pin, the entry dragged below.
            ASSERT_EQ(ShownRows(d), (std::vector<std::string>{"Bore", "Pin"}));
            dialog.SelectRows({1});
            // The drop has to be queued before BeginDrag, since the whole drag runs inside that
            // call. The point (-20, -20) lies left of and above the tabs.
            m_script.DropOn(D::kTabs, c.dropTab >= 0 ? TabCentre(d, c.dropTab) : CPoint(-20, -20), c.control);
            d.BeginDrag(D::kEntries);
            // After a move the tab dropped on is the current one. After a refusal the dialog must
            // be back on the tab the drag began on.
            EXPECT_EQ(dialog.CurrentTab(), c.moves ? 1 : 0);
            EXPECT_EQ(dynamic_cast<CTabCtrl*>(d.Item(D::kTabs))->GetCurSel(), c.moves ? 1 : 0);
            const std::vector<std::string> shown =
                c.moves ? std::vector<std::string>{"Pin"} : std::vector<std::string>{"Bore", "Pin"};
            EXPECT_EQ(ShownRows(d), shown);
            d.Click(D::kClose);
        });
        m_commands.OnLibraries();
        EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
        const LibraryLoad load = LoadLibrary(m_path);
        // Two tabs in every case, because the new tab is saved whether or not an entry was moved
        // onto it.
        ASSERT_EQ(load.tabs.size(), 2u);
        EXPECT_EQ(load.tabs[0].entries.size(), c.moves ? 1u : 2u);
        ASSERT_EQ(load.tabs[1].entries.size(), c.moves ? 1u : 0u);
        if (c.moves) {
            EXPECT_EQ(load.tabs[1].entries[0][0]->m_label, "Pin");
        }
        // Back to one tab for the next case.
        m_script.OnDialog(CLibraryDialog::IDD, [&](CDialogScript& d) {
            using D = CLibraryDialog;
            // The added tab is the one to delete. If it received Pin, the entry is first dragged
            // back, which makes tab 0 current, so tab 1 has to be selected again.
            d.SelectTab(D::kTabs, 1);
            if (c.moves) {
                static_cast<CLibraryDialog&>(d.Window()).SelectRows({0});
                m_script.DropOn(D::kTabs, TabCentre(d, 0));
                d.BeginDrag(D::kEntries);
                d.SelectTab(D::kTabs, 1);
            }
            // The tab is empty by now, so it is deleted without a question and no message box
            // answer is queued.
            d.Click(D::kDeleteTab);
            d.Click(D::kClose);
        });
        m_commands.OnLibraries();
        ASSERT_EQ(LoadLibrary(m_path).tabs.size(), 1u);
    }
}

// A packed drag must give back its rows in order, and a block that is cut short, too long or
// carries a false count must be refused. An empty name and row 0 are included because both put
// extra zero bytes into the data.
TEST(LibraryDragDataTest, RoundTripsAndRefusesDamagedData)
{
    const std::vector<std::uint8_t> packed = PackLibraryDrag({{"Pin", 3}, {"", 0}, {"Bore 2", 7}});
    // Here 4 + 8 + 5 + 11 = 28 bytes. The 5 is the zero that ends a name plus the four bytes of
    // its row.
    ASSERT_EQ(packed.size(), 4u + (3 + 5) + (0 + 5) + (6 + 5)) << "4, plus name length + 5 a entry";
    std::vector<int> rows;
    ASSERT_TRUE(UnpackLibraryDrag(packed, rows));
    // The names are not given back: only the rows matter for the drop.
    EXPECT_EQ(rows, (std::vector<int>{3, 0, 7}));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    std::vector<std::uint8_t> longer = packed;
    longer.push_back(0);
    std::vector<std::uint8_t> huge = packed;
    // Byte 3 is the highest byte of the count, so the count turns from 3 into 0x7F000003, far more
    // than the data could hold.
    huge[3] = 0x7f;
    // The first six bytes are the count and "Pi", with no zero to end the name. The first ten hold
    // the count, "Pin" with its zero, and two of the four bytes of the row.
    const Case cases[] = {
        {"empty", {}},
        {"cut in the count", {1, 0}},
        {"cut in a name", std::vector<std::uint8_t>(packed.begin(), packed.begin() + 6)},
        {"cut in a row", std::vector<std::uint8_t>(packed.begin(), packed.begin() + 10)},
        {"bytes after the last entry", longer},
        {"a count past the data", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(UnpackLibraryDrag(c.data, rows));
    }
}

// Points can be the reference of an entry and a distance cannot. The test checks which rows show a
// box, then clicks both kinds of row as the operator would.
TEST_F(LibraryCommandsTest, ExtractOffersAReferenceBoxOnEachCandidateRow)
{
    // Feature 5: a distance, which has a row but cannot be the reference.
    auto* distance = new ent_tp;
    distance->m_kind = Kind::Distance;
    distance->m_creationCode = 'C';
    distance->m_featureNumber = 5;
    distance->m_uniqueId = 5;
    m_document.GetStore().Program()->m_featureList->AddTail(distance);
    m_script.OnDialog(CLibraryDialog::IDD, [](CDialogScript& d) {
        d.Click(CLibraryDialog::kExtract);
        d.Click(CLibraryDialog::kClose);
    });
    int reference = -1;
    m_script.OnDialog(CSelectRangeDialog::IDD, [&](CDialogScript& d) {
        using S = CSelectRangeDialog;
        auto* list = dynamic_cast<CFullSelListCtrl*>(d.Item(S::kList));
        ASSERT_NE(list, nullptr);
        CImageList* boxes = list->GetImageList(LVSIL_STATE);
        ASSERT_NE(boxes, nullptr) << "the boxes' pictures";
        EXPECT_EQ(boxes->GetImageCount(), 2) << "unchecked and checked";
        EXPECT_TRUE(list->GetStyle() & LVS_OWNERDRAWFIXED) << "its rows draw the boxes";
        ASSERT_EQ(list->GetItemCount(), 5);
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            // State pictures are counted from 1: 1 is the empty box, 2 the ticked one, and 0 means
            // that the row has no box. Rows 0 to 3 are the points.
            EXPECT_EQ(list->GetItemState(row, LVIS_STATEIMAGEMASK), row < 4 ? INDEXTOSTATEIMAGEMASK(1) : 0u)
                << "points get an empty box; the distance none";
        }
        d.Type(S::kName, "Pins");
        d.Type(S::kFrom, "2");
        d.Type(S::kTo, "5");
        EXPECT_TRUE(d.SaveImage(testsupport::OutputDir() + "/library_select_range.png"));
        // Clicks 5 pixels in from the row's left edge at half its height, which is where the box
        // is drawn.
        auto clickBox = [list](int row) {
            CRect bounds;
            list->GetItemRect(row, &bounds, LVIR_BOUNDS);
            CScriptedDriver::ClickAt(*list, CPoint(bounds.left + 5, (bounds.top + bounds.bottom) / 2));
        };
        clickBox(4); // the distance: no box there, the click only selects its row
        // No row is ticked, which the list reports as -1.
        EXPECT_EQ(list->GetCheckedItem(), -1);
        EXPECT_EQ(list->GetItemState(4, LVIS_STATEIMAGEMASK), 0u);
        // Typed once more after the click on a row, so that the range is 2 to 5 whatever that
        // click did to the two boxes.
        d.Type(S::kFrom, "2");
        d.Type(S::kTo, "5");
        clickBox(2); // the operator ticks feature 3's box, left of its text
        EXPECT_EQ(list->GetCheckedItem(), 2);
        EXPECT_EQ(list->GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
        d.Click(IDOK);
        // Read while the dialog object still exists; it is gone once OnLibraries returns.
        reference = static_cast<CSelectRangeDialog&>(d.Window()).m_reference;
    });
    m_commands.OnLibraries();
    // The reference is the feature number 3, not the row index 2 that was clicked.
    EXPECT_EQ(reference, 3);
    EXPECT_TRUE(m_script.Errors().empty()) << m_script.Errors().front();
}
