// Serial-number prefixes: the stored list, the serial-number rules, the Serial Number prompt
// and the File Prefix Builder, driven as the operator would.
#include "editing/file_prefix.h"
#include "editing/file_prefix_list.h"
#include "editing/serial_number_dlg.h"

#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Points the profile at a temporary folder before each test; tests that store nothing rely on
// finding no list there. The script member plays the user in the modal dialogs.
class FilePrefixTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("file-prefix")); }
    void TearDown() override { SetProfileFolder(""); }

    // ASSERT_TRUE needs a function returning void, and its failure leaves only Store; the calling
    // test goes on.
    static void Store(const std::vector<FilePrefixEntry>& entries) { ASSERT_TRUE(WriteFilePrefixes(entries)); }

    CScriptedDriver m_script;
};

TEST_F(FilePrefixTest, ListRoundTripsThroughTheProfileInOrder)
{
    // B before A shows that storing and reading do not sort; K covers an empty description.
    const std::vector<FilePrefixEntry> entries = {{"B", "Bracket, left hand"}, {"A", "Arm"}, {"K", ""}};
    Store(entries);
    EXPECT_EQ(ReadFilePrefixes(), entries);
    // The default of -1 would show up here if the count had not been stored.
    EXPECT_EQ(GetProfileInt("Number of Entries", "Number of Entries", -1), 3);
    EXPECT_EQ(GetProfileString("File Prefix", "FP 1"), "A");
    EXPECT_EQ(GetProfileString("File Desc", "FP 0"), "Bracket, left hand");
}

TEST_F(FilePrefixTest, ShorterListLeavesOldKeysUnread)
{
    Store({{"A", "Arm"}, {"B", "Bracket"}, {"C", "Cover"}});
    // Sets the count to 1 and overwrites FP 0, leaving FP 1 and FP 2 in place.
    Store({{"D", "Door"}});
    EXPECT_EQ(GetProfileString("File Prefix", "FP 2"), "C") << "the old key stays in the profile";
    EXPECT_EQ(ReadFilePrefixes(), (std::vector<FilePrefixEntry>{{"D", "Door"}}));
}

TEST_F(FilePrefixTest, DamagedCountReadsAsEmptyList)
{
    Store({{"A", "Arm"}});
    // A negative count, a text that is no number, and a value that fits an int but exceeds
    // kMaxFilePrefixes. The entry under FP 0 is still there each time, so the count alone decides.
    for (const char* count : {"-3", "abc", "2000000000"}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(WriteProfileString("Number of Entries", "Number of Entries", count));
        EXPECT_TRUE(ReadFilePrefixes().empty());
    }
    // A count above what is stored reads the missing entries as empty texts.
    ASSERT_TRUE(WriteProfileInt("Number of Entries", "Number of Entries", 2));
    EXPECT_EQ(ReadFilePrefixes(), (std::vector<FilePrefixEntry>{{"A", "Arm"}, {"", ""}}));
}

TEST(SerialNumberRulesTest, EightDigitsExactly)
{
    struct Case { const char* number; bool valid; const char* remaining; };
    // The two results can disagree: eight characters such as 123 4567 show Done although the space
    // makes the number invalid, because the remaining text goes by length.
    const Case cases[] = {
        {"", false, "8."},        {"1", false, "7."},         {"1234567", false, "1."},
        {"12345678", true, "Done"}, {"1234567A", false, "Done"}, {"123 4567", false, "Done"},
        {"-1234567", false, "Done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(IsSerialDigits(c.number), c.valid);
        EXPECT_EQ(RemainingDigitsText(c.number), c.remaining);
    }
    // The lower-case a at index 0 is passed over, which gives 1.
    EXPECT_EQ(FindFilePrefix({{"a", "x"}, {"A", "y"}}, "A"), 1) << "the comparison is exact";
    EXPECT_EQ(FindFilePrefix({{"", "x"}}, ""), -1);
}

// The prompt: what is typed, what Enter does, and what the operator sees meanwhile.
TEST_F(FilePrefixTest, SerialNumberPromptTakesOnlyAListedPrefixAndEightDigits)
{
    // The prefix field turns typed letters into capitals, so s finds S, but b becomes B and does
    // not equal the stored b.
    Store({{"A", "Arm"}, {"b", "lower-case entry"}, {"S", "Shaft"}});
    struct Case {
        const char* name;
        const char* prefix;
        const char* number;
        bool accepted;
        const char* afterPrefix; // the description static once the prefix is typed
        const char* description; // and after Enter (typing the number shows the prefix's again)
        const char* remaining;
    };
    // Kept in a named string because the cases hold its c_str() pointer, which must stay valid
    // through the loop.
    const std::string invalid = LoadString(1481);
    // After Enter, a listed prefix with seven digits keeps its description, while eight characters
    // with a letter among them bring up string 1481. The accepted number starts with zeros, which
    // must survive because the serial number is text: S00012345.
    const Case cases[] = {
        {"listed prefix and eight digits", "s", "00012345", true, "Shaft", "", "Done"},
        {"prefix not in the list", "Q", "12345678", false, invalid.c_str(), "", "Done"},
        {"stored lower-case prefix never matches", "b", "12345678", false, invalid.c_str(), "", "Done"},
        {"seven digits", "A", "1234567", false, "Arm", "Arm", "1."},
        {"a letter among eight characters", "A", "1234X678", false, "Arm", invalid.c_str(), "Done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by the script while the dialog is open and compared after DoModal has returned.
        std::string shownPrefix, shownAfterPrefix, shownDescription, shownRemaining;
        bool stillOpen = false;
        // Registered before DoModal, which does not return until the dialog closes; the typing has
        // to happen inside this callback.
        m_script.OnDialog(CSerialNumberDlg::IDD, [&](CDialogScript& d) {
            // The prompt opens with 8 and no dot, whereas RemainingDigitsText gives "8." for an
            // empty number.
            EXPECT_EQ(d.Text(CSerialNumberDlg::kRemaining), "8");
            EXPECT_FALSE(d.IsVisible(IDOK)) << "Enter confirms";
            d.Type(CSerialNumberDlg::kPrefix, c.prefix);
            shownPrefix = d.Text(CSerialNumberDlg::kPrefix);
            shownAfterPrefix = d.Text(CSerialNumberDlg::kDescription);
            d.Type(CSerialNumberDlg::kNumber, c.number);
            d.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
            stillOpen = d.IsOpen();
            // An accepted number has already closed the dialog, so the controls are read here only
            // after a refusal. Escape then ends DoModal with IDCANCEL.
            if (stillOpen) {
                shownDescription = d.Text(CSerialNumberDlg::kDescription);
                shownRemaining = d.Text(CSerialNumberDlg::kRemaining);
                d.PressKey(VK_ESCAPE);
            }
        });
        CSerialNumberDlg dialog;
        const int result = static_cast<int>(dialog.DoModal());
        EXPECT_TRUE(m_script.Errors().empty());
        EXPECT_EQ(shownPrefix, std::string(1, static_cast<char>(std::toupper(c.prefix[0]))))
            << "the prefix is typed in capitals";
        EXPECT_EQ(shownAfterPrefix, c.afterPrefix);
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_FALSE(stillOpen);
            // The one accepted case types s, so the capital S can be written out here.
            EXPECT_EQ(dialog.GetSerialNumber(), std::string("S") + c.number);
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(shownDescription, c.description);
            EXPECT_EQ(shownRemaining, c.remaining);
        }
    }
}

// Nothing is stored, so the count falls back to 0 and no prefix can match.
TEST_F(FilePrefixTest, SerialNumberPromptRefusesEverythingWithAnEmptyList)
{
    m_script.OnDialog(CSerialNumberDlg::IDD, [&](CDialogScript& d) {
        d.Type(CSerialNumberDlg::kPrefix, "A");
        EXPECT_EQ(d.Text(CSerialNumberDlg::kDescription), LoadString(1481));
        // A refused prefix keeps the focus in its own field; a listed one would move it on to the
        // number.
        EXPECT_EQ(d.FocusId(), CSerialNumberDlg::kPrefix);
        d.Type(CSerialNumberDlg::kNumber, "12345678");
        d.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(VK_ESCAPE);
    });
    CSerialNumberDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.Errors().empty());
}

TEST_F(FilePrefixTest, EmptiedPrefixIsNoLongerAccepted)
{
    Store({{"A", "Arm"}});
    m_script.OnDialog(CSerialNumberDlg::IDD, [&](CDialogScript& d) {
        d.Type(CSerialNumberDlg::kPrefix, "A");
        EXPECT_EQ(d.FocusId(), CSerialNumberDlg::kNumber) << "a listed prefix moves on to the number";
        d.Type(CSerialNumberDlg::kNumber, "12345678");
        // Taking the prefix away leaves the number in place. Enter is then refused, and once A is
        // typed again the same eight digits are accepted without being retyped.
        d.Type(CSerialNumberDlg::kPrefix, "");
        d.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
        EXPECT_TRUE(d.IsOpen());
        d.Type(CSerialNumberDlg::kPrefix, "A");
        d.PressKey(VK_RETURN, CSerialNumberDlg::kNumber);
    });
    CSerialNumberDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSerialNumber(), "A12345678");
    EXPECT_TRUE(m_script.Errors().empty());
}

// The builder: a point on a row of its list.
CPoint RowPoint(CDialogScript& d, int row)
{
    auto* list = dynamic_cast<CListCtrl*>(d.Item(CFilePrefix::kList));
    CRect bounds;
    list->GetItemRect(row, &bounds, LVIR_BOUNDS);
    // Five pixels in from the left edge and halfway down: bounds with left 0, top 20 and bottom 40
    // give the point (5, 30).
    return {bounds.left + 5, (bounds.top + bounds.bottom) / 2};
}

// Joins the two columns with a space, so one comparison checks both the texts and the row order;
// the row for C reads "C Cover".
std::vector<std::string> ListTexts(CDialogScript& d)
{
    auto* list = dynamic_cast<CListCtrl*>(d.Item(CFilePrefix::kList));
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i, 0) + " " + list->GetItemText(i, 1));
    return rows;
}

TEST_F(FilePrefixTest, BuilderAppendsSortedUpdatesDeletesAndStoresOnOk)
{
    // Stored as M, C but expected on screen as C, M, because LoadPrefixes sorts the rows.
    Store({{"M", "Manifold"}, {"C", "Cover"}});
    m_script.OnDialog(CFilePrefix::IDD, [&](CDialogScript& d) {
        EXPECT_EQ(ListTexts(d), (std::vector<std::string>{"C Cover", "M Manifold"}));
        // Typed small but listed as F, since the prefix edit has ES_UPPERCASE; the new row then
        // goes between C and M.
        d.Type(CFilePrefix::kPrefix, "f");
        d.Type(CFilePrefix::kDescription, "Flange");
        d.Click(CFilePrefix::kAppend);
        EXPECT_EQ(ListTexts(d), (std::vector<std::string>{"C Cover", "F Flange", "M Manifold"}));
        EXPECT_EQ(d.Text(CFilePrefix::kPrefix), "");
        EXPECT_EQ(d.FocusId(), CFilePrefix::kPrefix);

        // An existing prefix switches to update mode.
        d.Type(CFilePrefix::kPrefix, "M");
        EXPECT_EQ(d.Text(CFilePrefix::kDescription), "Manifold");
        EXPECT_FALSE(d.IsVisible(CFilePrefix::kAppend));
        EXPECT_FALSE(d.IsVisible(IDOK));
        EXPECT_TRUE(d.IsVisible(CFilePrefix::kUpdate));
        EXPECT_EQ(d.FocusId(), CFilePrefix::kDescription);
        d.Type(CFilePrefix::kDescription, "Manifold block");
        d.Click(CFilePrefix::kUpdate);
        // Update ended the entry, which brings OK back. The click below hides it again until
        // Delete shows it.
        EXPECT_TRUE(d.IsVisible(IDOK));

        // A click on the first row, then Delete.
        CScriptedDriver::ClickAt(*d.Item(CFilePrefix::kList), RowPoint(d, 0));
        EXPECT_EQ(d.Text(CFilePrefix::kPrefix), "C");
        EXPECT_EQ(d.Text(CFilePrefix::kDescription), "Cover");
        d.Click(CFilePrefix::kDelete);
        EXPECT_EQ(ListTexts(d), (std::vector<std::string>{"F Flange", "M Manifold block"}));
        // OK is the step that writes to the profile; up to here the stored list is still M, C.
        d.Click(IDOK);
    });
    CFilePrefix dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_EQ(ReadFilePrefixes(), (std::vector<FilePrefixEntry>{{"F", "Flange"}, {"M", "Manifold block"}}));
}

TEST_F(FilePrefixTest, BuilderCancelLeavesAnEntryThenAsksBeforeLosingChanges)
{
    Store({{"C", "Cover"}});
    m_script.OnDialog(CFilePrefix::IDD, [&](CDialogScript& d) {
        d.Type(CFilePrefix::kPrefix, "C"); // update mode: Esc leaves the entry only
        // Update mode hides Append and OK, so OnCancel clears the entry and returns without a
        // message box.
        d.PressKey(VK_ESCAPE);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(CFilePrefix::kPrefix), "");
        EXPECT_TRUE(d.IsVisible(CFilePrefix::kAppend));

        d.Type(CFilePrefix::kPrefix, "Z");
        d.Type(CFilePrefix::kDescription, "Zinc cast");
        d.Click(CFilePrefix::kAppend);
        d.PressKey(VK_ESCAPE); // modified: asked, answered Cancel
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(VK_ESCAPE); // asked again, answered OK
    });
    // The answers are queued before DoModal and used in order: Cancel keeps the dialog open, OK
    // lets it close. The first Escape in the script asks nothing, hence two boxes for three key
    // presses.
    m_script.AnswerMessageBox(IDCANCEL).AnswerMessageBox(IDOK);
    CFilePrefix dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.Errors().empty());
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_script.MessageBoxes()[0].text, LoadString(1469));
    EXPECT_EQ(ReadFilePrefixes(), (std::vector<FilePrefixEntry>{{"C", "Cover"}})) << "nothing stored";
}

TEST_F(FilePrefixTest, BuilderCancelWithoutChangesClosesAtOnce)
{
    // No answer is queued: m_modified is still false and no entry is in progress, so Escape closes
    // the dialog without a question.
    m_script.OnDialog(CFilePrefix::IDD, [&](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    CFilePrefix dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    EXPECT_TRUE(m_script.Errors().empty());
}

} // namespace
