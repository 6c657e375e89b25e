// The inspection file commands through the main frame, with the operator's answers
// scripted: New, Open, Save, Save As, recent files, Recover, the title and the messages.
#include "model/feature_store.h"
#include "shell/mainframe.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/command_ids.h"
#include "model/main_object.h"
#include "model/settings_globals.h"
#include "model/tol_tp.h"
#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/scripted_driver.h"
#include "shell/crash_recovery.h"
#include "shell/program_files.h"
#include "shell/run_link.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/byte_writer.h"
#include "support/header_texts.h"
#include "support/main_frame_test.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a file dialog was opened with.
struct CFileDialogRequest {
    // COperatorScript::RunFileDialog copies these values out of the dialog, so a test can check
    // them after the command has returned and the dialog is gone.
    bool open = true;
    std::string title;
    std::string description;
    // Taken from the first filter of the dialog; it stays empty, like the description, when the
    // dialog has no filter.
    std::string pattern;
    std::string defaultExt;
    std::string initialFolder;
};

// Plays the operator through the modal driver: answers message boxes and file dialogs in
// order and records what was shown; an unexpected one fails the test.
class COperatorScript : public CScriptedDriver {
public:
    // The request is recorded before an answer is looked up, so even an unexpected box can be
    // found in m_messages. The three record lists grow together: the same index gives the text,
    // caption and type of one box.
    int MessageBox(const CMessageBoxRequest& request) override
    {
        m_messages.push_back(request.text);
        m_captions.push_back(request.caption);
        m_types.push_back(request.type);
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << request.text;
            // ADD_FAILURE marks the test as failed but does not stop it, so the command under test
            // still needs an answer. Cancel lets it return.
            return IDCANCEL;
        }
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // Records the dialog, then takes the next scripted name from the front. A name ends the dialog
    // with TRUE; an empty text ends it with FALSE, as a cancel by the operator would.
    BOOL RunFileDialog(CFileDialog& dialog) override
    {
        CFileDialogRequest r;
        r.open = dialog.IsOpenDialog() != FALSE;
        r.title = dialog.m_ofn.lpstrTitle;
        // front() on an empty filter list would be undefined, so the filter is read only when
        // there is one.
        if (!dialog.Filters().empty()) {
            r.description = dialog.Filters().front().first;
            r.pattern = dialog.Filters().front().second;
        }
        r.defaultExt = dialog.m_defaultExt;
        r.initialFolder = dialog.m_ofn.lpstrInitialDir;
        m_dialogs.push_back(r);
        if (m_files.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << r.title;
            return FALSE;
        }
        const std::string path = m_files.front();
        // Removed before the test for a cancel, because an empty text uses up its turn as well.
        m_files.pop_front();
        if (path.empty())
            return FALSE;
        dialog.SetResult({path});
        return TRUE;
    }
    // Clears what was recorded and leaves the scripted answers and file names alone. Tests call it
    // between steps so that the next count of messages starts at zero; without it the lists go on
    // growing.
    void Forget()
    {
        m_messages.clear();
        m_captions.clear();
        m_types.clear();
        m_dialogs.clear();
    }

    // Used from the front, one for each message box. TearDown expects both queues to be empty, so
    // an answer that no box asked for fails the test.
    std::deque<int> m_answers;
    std::deque<std::string> m_files; ///< an empty text cancels the dialog
    std::vector<std::string> m_messages;
    std::vector<std::string> m_captions;
    std::vector<UINT> m_types;
    std::vector<CFileDialogRequest> m_dialogs;
};

std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    return ReadFileBytes(path);
}

class ProgramFilesTest : public testsupport::MainFrameTest {
protected:
    ProgramFilesTest() : MainFrameTest("file") {}
    // Starting a session gives each test the empty untitled program that the first test describes.
    void SetUp() override { m_frame->m_files->OnStartSession(); }
    void TearDown() override
    {
        EXPECT_TRUE(m_operator.m_answers.empty()) << "answers left over";
        EXPECT_TRUE(m_operator.m_files.empty()) << "file names left over";
        // The copy set aside is reached through free functions, not through the frame. Forgetting
        // it here keeps a later test's Recover from reading the work of an earlier one.
        ForgetSetAsideRecoveryCopy();
        MainFrameTest::TearDown();
    }

    std::string Part(const std::string& name) const { return m_dir + "/parts/" + name; }

    // Appends a numbered feature as storing does: next number, modified program.
    ent_tp* Store(ent_tp* record)
    {
        // Takes the number for good, so the two sample features of a new program become 1 and 2.
        record->m_featureNumber = m_frame->m_store.TakeNextFeatureNumber();
        record->m_uniqueId = m_frame->m_store.NextFeatureId();
        // The list keeps this pointer. The tests allocate the records with new and do not delete
        // them afterwards.
        m_frame->m_store.Program()->m_featureList->AddTail(record);
        // Set by hand because appending to the list directly does not go through the program's own
        // commands. Without it no question about saving would be asked, and Save would stay
        // disabled.
        m_frame->m_store.Program()->m_modified = 1;
        return record;
    }

    // Stores two features that differ on purpose. The circle has a hit list and a tolerance list,
    // while the plane has neither and carries format flags instead, so a round trip covers present
    // and absent lists. The plane goes last because opening a program takes the unit and format
    // from the last feature.
    void StoreSampleFeatures()
    {
        auto* circle = new ent_tp;
        circle->m_kind = Kind::Circle;
        circle->m_creationCode = 'M';
        circle->m_label = "Bore A";
        circle->m_planeCode = '3';
        circle->m_location[0] = 1.25;
        circle->m_location[1] = -2.5;
        circle->m_geometry.circle.radius = 0.375;
        circle->m_geometry.circle.normal[2] = 1.0;
        circle->m_geometry.circle.count = 4;
        circle->m_geometry.circle.sizeMode = '8';
        circle->m_hitList = new CObList(10);
        for (int i = 0; i < 4; ++i) {
            auto* hit = new hit_tp;
            // A comparison counts as 1 or 0, so the four hits lie one radius from the centre
            // (1.25, -2.5): (1.625, -2.5), (1.25, -2.125), (0.875, -2.5) and (1.25, -2.875). These
            // values are exact in binary.
            hit->m_position[0] = 1.25 + 0.375 * (i == 0) - 0.375 * (i == 2);
            hit->m_position[1] = -2.5 + 0.375 * (i == 1) - 0.375 * (i == 3);
            hit->m_approachCode = '5';
            circle->m_hitList->AddTail(hit);
        }
        // Kept apart from the list's own count, so it has to be set to match the four hits added
        // above.
        circle->m_hitCount = 4;
        circle->m_tolList = new CObList(10);
        auto* tol = new tol_tp;
        tol->m_letter = 'D';
        tol->m_flag = 1;
        // Twice the radius of 0.375 given above.
        tol->m_value = 0.75;
        tol->m_plus = 0.001;
        tol->m_minus = -0.001;
        circle->m_tolList->AddTail(tol);
        Store(circle);

        auto* plane = new ent_tp;
        plane->m_kind = Kind::Plane;
        plane->m_creationCode = 'C';
        plane->m_pcsNumber = 1;
        plane->m_geometry.plane.normal[2] = 1.0;
        plane->m_geometry.plane.point[2] = 0.125;
        // This pair is the format word that the tests expect after the program is opened, and its
        // metric bit leads to the header text "MM/Cart".
        plane->m_formatFlags = Bitflags::Of({formatbit::kBilateral, formatbit::kMetric});
        Store(plane);
    }

    // One script serves the whole test, so what it recorded in one step is still there in the next
    // until Forget is called.
    COperatorScript m_operator;
};

// Header steps whose text the program rewrites when it is opened: the unit text and the
// file name.
bool IsRewrittenHeaderStep(const ent_tp& f)
{
    // The kind is tested first because the step member of the geometry has a meaning only for a
    // ProgramStep. Step 1063 holds the unit text and step 1648 the file name.
    return f.m_kind == Kind::ProgramStep && (f.m_geometry.step.subId == 1063 || f.m_geometry.step.subId == 1648);
}

// Compares a record that was read with its copy from before the save, field by field. An ASSERT
// that fails in here leaves this function only, so ExpectSameProgram still goes on to the next
// record.
void ExpectSameSavedFeature(const ent_tp& a, const ent_tp& b)
{
    EXPECT_EQ(a.m_kind, b.m_kind);
    EXPECT_EQ(a.m_creationCode, b.m_creationCode);
    EXPECT_EQ(a.m_subtype, b.m_subtype);
    // Opening replaces these two labels, so they differ from the copy by design. The rest of such
    // a step must still match.
    if (!IsRewrittenHeaderStep(a)) {
        EXPECT_EQ(a.m_label, b.m_label);
    }
    EXPECT_EQ(a.m_featureNumber, b.m_featureNumber);
    EXPECT_EQ(a.m_uniqueId, b.m_uniqueId);
    EXPECT_EQ(a.m_pcsNumber, b.m_pcsNumber);
    EXPECT_EQ(a.m_planeCode, b.m_planeCode);
    EXPECT_EQ(a.m_hitCount, b.m_hitCount);
    EXPECT_EQ(a.m_formatFlags.GetWord(), b.m_formatFlags.GetWord());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.m_location[i], b.m_location[i]);
    // The geometry storage is shared by all kinds. Only as many bytes as this kind uses are
    // compared, so whatever lies behind them does not matter.
    const int geometryBytes = GeometryBytesForKind(a.m_kind);
    EXPECT_EQ(std::memcmp(a.m_geometry.bytes, b.m_geometry.bytes, static_cast<std::size_t>(geometryBytes)), 0);
    // Either both records have a hit list or neither has. The assertion has to come before the
    // block below, which looks at a's pointer and then uses b's as well.
    ASSERT_EQ(a.m_hitList != nullptr, b.m_hitList != nullptr);
    if (a.m_hitList) {
        // Equal counts let the loop below test pa alone: pb then runs out at the same step.
        ASSERT_EQ(a.m_hitList->GetCount(), b.m_hitList->GetCount());
        POSITION pa = a.m_hitList->GetHeadPosition();
        POSITION pb = b.m_hitList->GetHeadPosition();
        while (pa) {
            const auto* ha = static_cast<const hit_tp*>(a.m_hitList->GetNext(pa));
            const auto* hb = static_cast<const hit_tp*>(b.m_hitList->GetNext(pb));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(ha->m_position[i], hb->m_position[i]);
            EXPECT_EQ(ha->m_approachCode, hb->m_approachCode);
        }
    }
    ASSERT_EQ(a.m_tolList != nullptr, b.m_tolList != nullptr);
    if (a.m_tolList) {
        ASSERT_EQ(a.m_tolList->GetCount(), b.m_tolList->GetCount());
        // The heads of the two lists are compared, so a tolerance list that exists must hold at
        // least one entry.
        const auto* ta = static_cast<const tol_tp*>(a.m_tolList->GetHead());
        const auto* tb = static_cast<const tol_tp*>(b.m_tolList->GetHead());
        EXPECT_EQ(ta->m_letter, tb->m_letter);
        EXPECT_EQ(ta->m_value, tb->m_value);
        EXPECT_EQ(ta->m_plus, tb->m_plus);
        EXPECT_EQ(ta->m_minus, tb->m_minus);
    }
}

// Deep copies of the program's records, to compare with after a round trip.
std::vector<std::unique_ptr<ent_tp>> CopyProgram(const MainObject& program)
{
    std::vector<std::unique_ptr<ent_tp>> copies;
    // GetNext returns the current record and moves pos on, which is why the loop has no step of
    // its own. The copies are needed because New and Open replace the program, and the records in
    // its list with it.
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos;)
        copies.push_back(std::make_unique<ent_tp>(*static_cast<const ent_tp*>(program.m_featureList->GetNext(pos))));
    return copies;
}

// Expects the same records in the same order. The count is asserted first, since expected[i] would
// otherwise be read past its end by a longer program.
void ExpectSameProgram(const MainObject& program, const std::vector<std::unique_ptr<ent_tp>>& expected)
{
    ASSERT_TRUE(program.m_featureList);
    ASSERT_EQ(program.m_featureList->GetCount(), static_cast<int>(expected.size()));
    std::size_t i = 0;
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos; ++i) {
        // Adds the position in the list to the messages of a failing comparison.
        SCOPED_TRACE(i);
        ExpectSameSavedFeature(*static_cast<const ent_tp*>(program.m_featureList->GetNext(pos)), *expected[i]);
    }
}

// Counts the records with a number above zero. The version record and the header steps have none,
// so a new program gives 0 although its list holds twelve records. A null program or list gives 0
// too.
int NumberedFeatures(const MainObject* program)
{
    int count = 0;
    if (program && program->m_featureList)
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;)
            if (static_cast<const ent_tp*>(program->m_featureList->GetNext(pos))->m_featureNumber > 0)
                ++count;
    return count;
}

} // namespace

// Checks the state that SetUp leaves behind, from which the other tests of this fixture start.
TEST_F(ProgramFilesTest, StartUpGivesAnEmptyUntitledProgram)
{
    ASSERT_TRUE(m_frame->m_store.Program());
    const MainObject& program = *m_frame->m_store.Program();
    // The version record, then the eleven header steps.
    ASSERT_EQ(program.m_featureList->GetCount(), 12);
    const auto* first = static_cast<const ent_tp*>(program.m_featureList->GetHead());
    EXPECT_EQ(first->m_kind, Kind::Version);
    EXPECT_STREQ(first->m_geometry.version.marker, "583027");
    EXPECT_EQ(program.m_modified, 0);
    EXPECT_TRUE(m_frame->m_files->m_untitled);
    EXPECT_EQ(m_frame->m_store.LastFeatureNumber(), 0);
    // With no file the title is text 101 alone, without the part in angle brackets.
    EXPECT_EQ(m_frame->m_files->GetTitle(), LoadString(101));
}

// Takes one program through Save As, New, Open and New again. No message box is scripted, so a
// question about saving at any of these steps fails the test.
TEST_F(ProgramFilesTest, SaveNewOpenKeepsEveryField)
{
    StoreSampleFeatures();
    // A highest number of 3 means that entries 0 to 3 are written, which makes the four tables of
    // 162 bytes counted below.
    Pcs().RestoreNumbers({.current = 1, .active = 2, .max = 3, .serial = 5});
    Pcs().Build(1).m_serial = 1;
    Pcs().Build(1).m_origin[0] = 4.5;
    Pcs().Build(1).m_axisFlags[0] = 1;
    Pcs().Build(3).m_type = 'F';
    // A copy, because File > New resets the coordinate systems before the file is read back.
    const view_tp savedEntry1 = Pcs().Entry(1);
    // Taken before the save, so the expectation does not depend on anything that saving or opening
    // does to the records.
    const auto expected = CopyProgram(*m_frame->m_store.Program());

    const std::string path = Part("bracket.PDX");
    m_operator.m_files = {path};
    m_frame->m_files->OnFileSaveAs();
    ASSERT_EQ(m_operator.m_dialogs.size(), 1u);
    EXPECT_FALSE(m_operator.m_dialogs[0].open);
    EXPECT_EQ(m_operator.m_dialogs[0].title, "Save As");
    EXPECT_EQ(m_operator.m_dialogs[0].pattern, "*.PDX");
    EXPECT_EQ(m_operator.m_dialogs[0].description, "Inspection File (*.PDX)");
    EXPECT_EQ(m_operator.m_dialogs[0].initialFolder, m_dir + "/parts/");
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 0);
    EXPECT_FALSE(m_frame->m_files->m_untitled);
    EXPECT_EQ(m_frame->m_files->m_titlePath, path);
    // A successful save puts the file into the recent list, just as opening it does.
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), path);
    // 8 + 4 x 162 bytes before the feature list.
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    // Checked first because the next line reads up to byte 656 + 16.
    ASSERT_GT(bytes.size(), 656u + 16u);
    // The list's record starts with six bytes, followed by the ten letters of the class name:
    // bytes 662 to 671.
    EXPECT_EQ(std::string(bytes.begin() + 656 + 6, bytes.begin() + 656 + 16), "MainObject");

    m_frame->m_files->OnFileNew(); // saved: no question
    EXPECT_EQ(NumberedFeatures(m_frame->m_store.Program()), 0);
    // New also goes back to coordinate system 0, so the numbers checked after opening must come
    // from the file.
    EXPECT_EQ(Pcs().Current(), 0);
    EXPECT_TRUE(m_frame->m_files->m_untitled);
    EXPECT_TRUE(m_frame->m_files->m_titlePath.empty());

    m_operator.m_files = {path};
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(57601));
    // Nothing was forgotten since the save, so this is the second dialog on record.
    ASSERT_EQ(m_operator.m_dialogs.size(), 2u);
    EXPECT_TRUE(m_operator.m_dialogs[1].open);
    EXPECT_EQ(m_operator.m_dialogs[1].title, "Enter the name of the Inspection File to Open.");
    ASSERT_TRUE(m_frame->m_store.Program());
    ExpectSameProgram(*m_frame->m_store.Program(), expected);
    EXPECT_EQ(Pcs().Max(), 3);
    EXPECT_EQ(Pcs().Active(), 2);
    EXPECT_EQ(Pcs().Current(), 1);
    EXPECT_EQ(Pcs().Serial(), 5);
    EXPECT_EQ(Pcs().Entry(1).m_origin[0], savedEntry1.m_origin[0]);
    EXPECT_EQ(Pcs().Entry(1).m_axisFlags[0], 1);
    EXPECT_EQ(Pcs().Entry(3).m_type, 'F');
    // The count takes the eleven header steps too.
    EXPECT_EQ(m_frame->m_store.FeatureCount(), 13);
    // Header steps take no number: the circle is 1 and the plane is 2.
    EXPECT_EQ(m_frame->m_store.LastFeatureNumber(), 2);
    // The header takes the unit of the last feature and the file's name.
    const MainObject& program = *m_frame->m_store.Program();
    // The plane was stored last and has the metric bit, hence the metric text.
    EXPECT_EQ(program.FindProgramEntry(1063)->m_label, "MM/Cart");
    // The name goes in without its folder and extension.
    EXPECT_EQ(program.FindProgramEntry(1648)->m_label, "bracket");
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 0) << "a program just read has nothing to save";
    EXPECT_FALSE(m_frame->m_files->m_untitled);
    EXPECT_EQ(m_frame->m_files->m_titlePath, path);
    // The length of the test folder's path can vary, so the expected title is worked out by the
    // same rule that TitleRules checks with fixed paths.
    const std::string shown = path.size() <= 40 ? path : "..." + path.substr(path.size() - 40);
    EXPECT_EQ(m_frame->m_files->GetTitle(), LoadString(101) + " < " + shown + " >");
    EXPECT_TRUE(m_operator.m_messages.empty());

    // File > New right after: no question about saving the unchanged program.
    m_frame->m_files->OnFileNew();
    EXPECT_TRUE(m_operator.m_messages.empty());
    EXPECT_EQ(NumberedFeatures(m_frame->m_store.Program()), 0);
}

// The status line of the program left behind (a run's "Program Complete") does not stay
// over the program opened in its place.
TEST_F(ProgramFilesTest, OpeningAProgramShowsTheReadyText)
{
    StoreSampleFeatures();
    const std::string path = Part("status.PDX");
    m_operator.m_files = {path};
    m_frame->m_files->OnFileSaveAs();
    m_frame->SetStatusTextId(1322);
    // Makes sure that the old text really was there; otherwise an empty line at the end would
    // prove nothing.
    ASSERT_EQ(m_frame->GetStatusText(), "*** Program Complete ***");
    m_operator.m_files = {path};
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(57601));
    EXPECT_EQ(m_frame->GetStatusText(), "") << "the ready text";
}

// The file starts with 8 bytes and one table of 162 bytes for each coordinate system from 0 up to
// the highest, so the place of the feature list depends on that number.
TEST_F(ProgramFilesTest, HeaderSizeFollowsTheHighestPcs)
{
    StoreSampleFeatures();
    for (int maxPcs : {0, 3}) {
        SCOPED_TRACE(maxPcs);
        PcsNumbers numbers = Pcs().Numbers();
        numbers.max = static_cast<std::int16_t>(maxPcs);
        Pcs().RestoreNumbers(numbers);
        m_frame->m_files->m_programPath = Part("size.PDX");
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
        const std::vector<std::uint8_t> bytes = FileBytes(Part("size.PDX"));
        // With 0 there is one table, which gives 170 bytes; with 3 there are four, which gives
        // 656.
        const std::size_t header = maxPcs == 0 ? 8 + 162 : 8 + 648;
        ASSERT_GT(bytes.size(), header + 16);
        // The low byte of the highest number. Its high byte follows at index 3, and it is 0 for
        // both cases.
        EXPECT_EQ(bytes[2], maxPcs);
        // The feature list begins with two bytes of 0xFF right behind the tables, so finding them
        // here proves the length of the header.
        EXPECT_EQ(bytes[header], 0xFF);
        EXPECT_EQ(bytes[header + 1], 0xFF);
        EXPECT_EQ(std::string(bytes.begin() + header + 6, bytes.begin() + header + 16), "MainObject");
    }
    // A stored highest PCS of 0 reads back as 1.
    ASSERT_TRUE(m_frame->m_files->LoadProgram(Part("size.PDX"), true));
    // The loop ended with 3, so that is the number in the file at this point.
    EXPECT_EQ(Pcs().Max(), 3);
    PcsNumbers numbers = Pcs().Numbers();
    // Lowered in memory and saved again over the same file, to read back a stored 0.
    numbers.max = 0;
    Pcs().RestoreNumbers(numbers);
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    ASSERT_TRUE(m_frame->m_files->LoadProgram(Part("size.PDX"), true));
    EXPECT_EQ(Pcs().Max(), 1);
}

// The title is text 101, then the path, then the mark for the automatic cycle. A path of up to 40
// characters is shown whole; a longer one is cut to dots and its last 40 characters, unless the
// file name alone is longer than that.
TEST_F(ProgramFilesTest, TitleRules)
{
    const std::string base = LoadString(101);
    // The hex escape ends at the space, which is no hex digit, so the text holds the single byte
    // 0xAE.
    EXPECT_EQ(base, "Kalvex\xAE 301");
    const std::string path40 = "/srv/kalvex/parts/line-7/bracket-01.PDX_";            // 40 characters
    const std::string path41 = "/srv/kalvex/parts/line7/cell/bracket1.PDX";         // 41, name of 12
    // The file name has 45 characters, more than the 40 that a cut path may show. It appears
    // whole, without its folder and without dots.
    const std::string longName = "/p/" + std::string(41, 'n') + ".PDX";
    ASSERT_EQ(path40.size(), 40u);
    ASSERT_EQ(path41.size(), 41u);
    struct Case { const char* name; std::string titlePath; int autoCycle; std::string title; };
    const Case cases[] = {
        {"no file", "", 0, base},
        {"short path whole", "/srv/a.PDX", 0, base + " < /srv/a.PDX >"},
        {"40 characters whole", path40, 0, base + " < " + path40 + " >"},
        {"41 characters: dots and the last 40", path41, 0, base + " < ..." + path41.substr(1) + " >"},
        {"long file name alone", longName, 0, base + " < " + std::string(41, 'n') + ".PDX >"},
        {"automatic cycle", "/srv/a.PDX", 1, base + " < /srv/a.PDX >  [ AutoMode Active ]"},
        {"automatic cycle, no file", "", 1, base + "  [ AutoMode Active ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // UpdateTitle takes the setting from the profile, so writing it here is enough to change
        // the next title.
        WriteProfileInt("SYSTEM SETTINGS", "AutoCycle Mode", c.autoCycle);
        // Set directly, because the title is built from the text of the path and the file does not
        // have to exist.
        m_frame->m_files->m_titlePath = c.titlePath;
        m_frame->m_files->UpdateTitle();
        EXPECT_EQ(m_frame->m_files->GetTitle(), c.title);
    }
    m_frame->m_files->m_titlePath = "/srv/parts/bracket.PDX";
    EXPECT_EQ(m_frame->m_files->GetProgramFileName(), "bracket.PDX");
    m_frame->m_files->m_titlePath.clear();
    EXPECT_EQ(m_frame->m_files->GetProgramFileName(), "");
}

// Opens two broken files over a changed program. A load that fails must leave the program, its
// title, the coordinate systems, the recent list and the files on disk as they were.
TEST_F(ProgramFilesTest, DamagedFileLeavesProgramAndFileUntouched)
{
    StoreSampleFeatures();
    const std::string good = Part("good.PDX");
    m_frame->m_files->m_programPath = good;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    std::vector<std::uint8_t> bytes = FileBytes(good);
    m_frame->m_files->UpdateTitle();
    // The save above cleared the mark. Set again, it makes Open ask about saving, and it must
    // still be set after the failed load.
    m_frame->m_store.Program()->m_modified = 1;

    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<std::uint8_t> hugeTable = bytes;
    // 9999 is 0x270F, so byte 2 becomes 0x0F and byte 3 becomes 0x27. Nothing else in the copy
    // changes, which leaves far too few bytes for the tables that the number calls for.
    hugeTable[2] = 9999 & 0xFF;
    hugeTable[3] = 9999 >> 8;
    struct Case { const char* name; std::vector<std::uint8_t> bytes; const char* text; };
    const Case cases[] = {{"truncated", truncated, "\nThe file ends before the inspection it holds is complete."},
                          {"highest PCS 9999", hugeTable, "\nThe file is damaged or is not an inspection file."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Part(std::string(c.name) + ".PDX");
        WriteFileAtomically(path, c.bytes);
        // The address is compared afterwards: the old program must stay in place, not be replaced
        // by an equal one.
        MainObject* before = m_frame->m_store.Program();
        const auto expected = CopyProgram(*before);
        const std::string titleBefore = m_frame->m_files->GetTitle();
        const std::string recentBefore = GetProfileString("Recent File List", "File1");
        // A value that exists in memory alone. If a failed load had already written into the
        // tables, it would be lost.
        Pcs().Build(0).m_origin[0] = 7.0;
        const std::int16_t maxPcsBefore = Pcs().Max();
        m_operator.Forget();
        m_operator.m_files = {path};
        m_operator.m_answers = {IDNO, IDOK}; // do not save; acknowledge the error
        // The command answers TRUE although the file does not load, so the outcome has to be read
        // from the message and the state.
        EXPECT_TRUE(m_frame->m_files->OnFileOpen(57601));
        ASSERT_EQ(m_operator.m_messages.size(), 2u);
        EXPECT_EQ(m_operator.m_messages[0], "Save the active document");
        EXPECT_EQ(m_operator.m_messages[1], path + c.text);
        EXPECT_EQ(m_frame->m_store.Program(), before);
        ExpectSameProgram(*m_frame->m_store.Program(), expected);
        EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1);
        EXPECT_EQ(m_frame->m_files->m_titlePath, good);
        EXPECT_EQ(m_frame->m_files->GetTitle(), titleBefore);
        EXPECT_EQ(Pcs().Max(), maxPcsBefore);
        EXPECT_EQ(Pcs().Entry(0).m_origin[0], 7.0);
        EXPECT_EQ(GetProfileString("Recent File List", "File1"), recentBefore);
        // A file that cannot be read is left as it is, neither repaired nor removed.
        EXPECT_EQ(FileBytes(path), c.bytes);
    }
    EXPECT_EQ(FileBytes(good), bytes);
}

// Different failures of the system have to give different texts, and neither a failed load nor a
// failed save may change the program.
TEST_F(ProgramFilesTest, FileErrorTexts)
{
    StoreSampleFeatures();
    fs::create_directories(m_dir + "/plain");
    // A plain file that the paths below use as a folder, which makes the system answer "Not a
    // directory".
    std::ofstream(m_dir + "/plain/file") << "x";
    struct Case { const char* name; std::string path; const char* text; };
    const Case cases[] = {
        {"missing file", Part("absent.PDX"), "The file could not be located."},
        {"missing folder", m_dir + "/nowhere/x.PDX", "The file could not be located."},
        {"file used as a folder", m_dir + "/plain/file/x.PDX", "All or part of the path is invalid."},
        {"a folder", m_dir + "/plain", "The file could not be accessed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_operator.Forget();
        m_operator.m_answers = {IDOK};
        // LoadProgram is called directly, so the question about saving does not come first and the
        // error is the one message.
        EXPECT_FALSE(m_frame->m_files->LoadProgram(c.path, true));
        ASSERT_EQ(m_operator.m_messages.size(), 1u);
        EXPECT_EQ(m_operator.m_messages[0], c.text);
        EXPECT_EQ(NumberedFeatures(m_frame->m_store.Program()), 2);
    }
    // A failed save says which file, why, and keeps the old file.
    m_frame->m_files->m_programPath = m_dir + "/plain/file/x.PDX";
    m_operator.Forget();
    m_operator.m_answers = {IDOK};
    EXPECT_FALSE(m_frame->m_files->SaveProgram(false));
    ASSERT_EQ(m_operator.m_messages.size(), 1u);
    EXPECT_EQ(m_operator.m_messages[0], "NOT ABLE TO CREATE FILE.\n" + m_dir +
                                            "/plain/file/x.PDX\nAll or part of the path is invalid. (Not a "
                                            "directory)\nThe file on disk is unchanged.");
    // The mask keeps the icon bits of the message type and drops the bits for the buttons.
    EXPECT_EQ(m_operator.m_types[0] & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1);
    // The title path and the recent list take a file after it has been written, so a failed save
    // leaves both empty.
    EXPECT_TRUE(m_frame->m_files->m_titlePath.empty());
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "");
}

// The write is made to fail half way, and the old file must come through whole with no temporary
// file beside it.
TEST_F(ProgramFilesTest, FailedSaveKeepsTheOldFile)
{
    StoreSampleFeatures();
    const std::string path = Part("old.PDX");
    std::ofstream(path) << "old contents";
    m_frame->m_files->m_programPath = path;
    m_operator.m_answers = {IDOK};
    // A file-size limit makes the write fail for every user, root included.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error that the program can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Only the soft limit is lowered, since a process may raise that again afterwards. 64 bytes is
    // less than the header alone, which takes at least 8 + 162.
    tiny.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked later. The limit and the signal must be restored before an
    // ASSERT can leave the test, or later tests could not write their files.
    const bool saved = m_frame->m_files->SaveProgram(false);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    ASSERT_EQ(m_operator.m_messages.size(), 1u);
    EXPECT_EQ(m_operator.m_messages[0], "NOT ABLE TO CREATE FILE.\n" + path +
                                            "\nThe file would exceed the largest file size this system allows.\n"
                                            "The file on disk is unchanged.");
    const std::vector<std::uint8_t> left = FileBytes(path);
    EXPECT_EQ(std::string(left.begin(), left.end()), "old contents");
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1);
    EXPECT_TRUE(m_frame->m_files->m_titlePath.empty());
    // rfind with position 0 finds the text at the very start of a name or not at all. Names that
    // begin with "old.PDX." are therefore caught, while "old.PDX" itself passes.
    for (const auto& entry : fs::directory_iterator(m_dir + "/parts"))
        EXPECT_EQ(entry.path().filename().string().rfind("old.PDX.", 0), std::string::npos) << "temporary left behind";
}

// Save As has to try the new path without keeping it. If the path stayed after a failure, the next
// Save would go to the unusable file while the title still named the old one.
TEST_F(ProgramFilesTest, AFailedSaveAsLeavesTheNextSaveWhereTheTitleSays)
{
    StoreSampleFeatures();
    const std::string kept = Part("kept.PDX");
    m_operator.m_files = {kept};
    m_frame->m_files->OnFileSaveAs();
    ASSERT_EQ(m_frame->m_files->m_programPath, kept);
    fs::create_directories(m_dir + "/plain");
    std::ofstream(m_dir + "/plain/file") << "x";
    const std::string unusable = m_dir + "/plain/file/x.PDX";
    m_operator.Forget();
    m_operator.m_files = {unusable};
    m_operator.m_answers = {IDOK};
    // Save As just cleared the mark. With it set again, the program counts as unsaved until the
    // Save at the end.
    m_frame->m_store.Program()->m_modified = 1;
    m_frame->m_files->OnFileSaveAs();
    ASSERT_EQ(m_operator.m_messages.size(), 1u);
    EXPECT_NE(m_operator.m_messages[0].find(unusable), std::string::npos);
    EXPECT_EQ(m_frame->m_files->m_programPath, kept);
    EXPECT_EQ(m_frame->m_files->m_titlePath, kept);
    // The next Save goes to the file the title names.
    fs::remove(kept);
    m_operator.Forget();
    // The program has a path, so Save opens no dialog. The file was removed just before, so its
    // being there afterwards proves that this call wrote it.
    m_frame->m_files->OnFileSave();
    EXPECT_TRUE(m_operator.m_messages.empty());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 0);
}

// The recovery copy is written without the operator asking for it. Its failure must therefore name
// the copy and its path, and must not use the words of a failed save of the operator's own file.
TEST_F(ProgramFilesTest, AFailingRecoveryCopyDoesNotReadAsAFailedSave)
{
    StoreSampleFeatures();
    const std::string saved = Part("saved.PDX");
    m_frame->m_files->m_programPath = saved;
    m_operator.m_answers = {IDOK};
    bool held = false;
    {
        // The limit holds until the end of this block, so the checks below run without it.
        const testsupport::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Applied());
        m_frame->m_files->SaveRecoveryCopy();
        // Looked up inside the block and checked after it, so a failure is reported when files can
        // be written again.
        held = fs::exists(m_dir + "/parts/RECOVER.TMP");
    }
    EXPECT_FALSE(held);
    ASSERT_EQ(m_operator.m_messages.size(), 1u);
    const std::string& said = m_operator.m_messages[0];
    EXPECT_NE(said.find("recovery copy"), std::string::npos) << said;
    EXPECT_NE(said.find(m_dir + "/parts/RECOVER.TMP"), std::string::npos) << said;
    EXPECT_NE(said.find("largest file size"), std::string::npos) << said;
    EXPECT_EQ(said.find("NOT ABLE TO CREATE FILE"), std::string::npos) << said;
    // Writing the copy must not leave its own path behind as the path of the program.
    EXPECT_EQ(m_frame->m_files->m_programPath, saved);
}

// A new file shorter than the old one must not keep the old one's end.
TEST_F(ProgramFilesTest, SavingOverALongerFileLeavesOnlyTheNewContents)
{
    StoreSampleFeatures();
    const std::string path = Part("long.PDX");
    std::vector<std::uint8_t> junk(100000, 0xAB);
    WriteFileAtomically(path, junk);
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    EXPECT_LT(bytes.size(), junk.size());
    // The old file was one value throughout. If part of it had been left behind, the last 16 bytes
    // would show that value.
    EXPECT_EQ(std::count(bytes.end() - 16, bytes.end(), 0xAB), 0);
    EXPECT_TRUE(m_frame->m_files->LoadProgram(path, true));
    EXPECT_EQ(NumberedFeatures(m_frame->m_store.Program()), 2);
}

// Cancels at three places: in the question before Open, in the question before New, and in the
// Save As dialog that follows a Yes. After each of them the program, its paths and the header
// texts must be as before.
TEST_F(ProgramFilesTest, CancelInTheSaveQuestionChangesNothing)
{
    StoreSampleFeatures();
    MainObject* program = m_frame->m_store.Program();
    // The names are set without writing a file, so the check at the end can tell that nothing was
    // saved.
    m_frame->m_files->m_programPath = Part("kept.PDX");
    m_frame->m_files->m_titlePath = Part("kept.PDX");
    m_frame->m_files->m_untitled = false;
    // A header text and the format flags serve as marks that a new program would overwrite.
    testsupport::SetHeaderText(ReportHeaderTexts::kText7, "fixture 7");
    g_globalData.Format().Take(Bitflags::kMetric | Bitflags::kMmc);

    m_operator.m_answers = {IDCANCEL};
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(57601)); // no file dialog follows
    EXPECT_EQ(m_frame->m_store.Program(), program);

    m_operator.m_answers = {IDCANCEL};
    EXPECT_FALSE(m_frame->m_files->NewProgram(57600));
    // Yes, then Cancel in the Save As dialog of an untitled program: New stops as well.
    m_frame->m_files->m_untitled = true;
    m_operator.m_answers = {IDYES};
    // The empty text cancels the dialog. Yes leads to a dialog here because the program was made
    // untitled just above.
    m_operator.m_files = {""};
    EXPECT_FALSE(m_frame->m_files->NewProgram(57600));
    // One question for each of the three commands, as the script was not told to forget in
    // between.
    ASSERT_EQ(m_operator.m_messages.size(), 3u);
    for (const std::string& m : m_operator.m_messages)
        EXPECT_EQ(m, "Save the active document");
    for (const std::string& c : m_operator.m_captions)
        EXPECT_EQ(c, "Kalvex");
    EXPECT_EQ(m_operator.m_types[0], MB_YESNOCANCEL | MB_ICONQUESTION);

    EXPECT_EQ(m_frame->m_store.Program(), program);
    EXPECT_EQ(NumberedFeatures(program), 2);
    EXPECT_EQ(program->m_modified, 1);
    EXPECT_EQ(m_frame->m_files->m_programPath, Part("kept.PDX"));
    EXPECT_EQ(m_frame->m_files->m_titlePath, Part("kept.PDX"));
    EXPECT_TRUE(m_frame->m_files->m_untitled);
    EXPECT_EQ(g_globalData.Header().FixtureText(7), "fixture 7");
    EXPECT_EQ(g_formatFlags.GetWord(), Bitflags::kMetric | Bitflags::kBilateral); // Open resets the condition first
    EXPECT_FALSE(fs::exists(Part("kept.PDX")));
}

TEST_F(ProgramFilesTest, YesInTheSaveQuestionSavesBeforeNew)
{
    StoreSampleFeatures();
    m_operator.m_answers = {IDYES};
    m_operator.m_files = {Part("first.PDX")};
    // The result is false here too, although New was carried out, so it does not tell a cancelled
    // New from a finished one. The saved file and the empty program do.
    EXPECT_FALSE(m_frame->m_files->NewProgram(57600));
    EXPECT_TRUE(fs::exists(Part("first.PDX")));
    EXPECT_EQ(NumberedFeatures(m_frame->m_store.Program()), 0);
    EXPECT_TRUE(m_frame->m_files->m_untitled);
}

// Writes a recovery copy, throws the program away through New and brings it back.
TEST_F(ProgramFilesTest, RecoverRestoresTheProgramFromBefore)
{
    StoreSampleFeatures();
    const auto expected = CopyProgram(*m_frame->m_store.Program());
    m_frame->m_files->SaveRecoveryCopy();
    const std::string recovery = m_dir + "/parts/RECOVER.TMP";
    ASSERT_TRUE(fs::exists(recovery));
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1); // the copy is no save
    EXPECT_TRUE(m_frame->m_files->m_untitled);
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "");

    // The copy left the program marked as changed, so New asks about saving. No is what makes the
    // copy the last place that holds the work.
    m_operator.m_answers = {IDNO};
    m_frame->m_files->OnFileNew();
    EXPECT_EQ(NumberedFeatures(m_frame->m_store.Program()), 0);
    // Recover reads RECOVER.TMP but must leave this path alone, so that the next Save does not go
    // to the recovery file.
    m_frame->m_files->m_programPath = Part("before.PDX");

    m_frame->m_files->OnRecoverPart();
    ASSERT_TRUE(m_frame->m_store.Program());
    ExpectSameProgram(*m_frame->m_store.Program(), expected);
    // The recovered work is in no file of the operator's yet, so it has to count as changed.
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1);
    EXPECT_FALSE(m_frame->m_files->m_untitled);
    EXPECT_EQ(m_frame->m_files->m_programPath, Part("before.PDX"));
    // The recovery file stays out of the recent list, both when it is written and when it is read.
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "");
}

// No to the recovery question at start sets the earlier work aside; Recover > Part then reads
// that work, not the copy the new session wrote since, and once only.
TEST_F(ProgramFilesTest, RecoverAfterNoReadsTheWorkSetAside)
{
    StoreSampleFeatures();
    const auto earlier = CopyProgram(*m_frame->m_store.Program());
    m_frame->m_files->SaveRecoveryCopy();
    const std::string recovery = m_frame->m_files->GetRecoveryPath();
    ASSERT_TRUE(fs::exists(recovery));
    // Answers the question that OfferRecovery asks at start. No moves the copy to RECOVER.BAK and
    // does not delete it.
    m_operator.m_answers = {IDNO};
    ASSERT_EQ(OfferRecovery(true, recovery), ERecoveryChoice::SetAside);
    ASSERT_TRUE(fs::exists(Part("RECOVER.BAK")));

    // The new session's empty program writes its own copy.
    m_frame->m_files->OnStartSession();
    // Both copies exist from here on: the earlier work as RECOVER.BAK, and the new session's empty
    // program under the usual name. Recover has to prefer the first.
    m_frame->m_files->SaveRecoveryCopy();
    ASSERT_TRUE(fs::exists(recovery));
    m_frame->m_files->OnRecoverPart();
    ASSERT_TRUE(m_frame->m_store.Program());
    ExpectSameProgram(*m_frame->m_store.Program(), earlier);
    EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1);
    EXPECT_TRUE(SetAsideRecoveryCopy().empty()) << "the next Recover reads the session's copy";
}

// The option suppresses the copy altogether. Recover then reports a file that is not there and
// must not replace the program.
TEST_F(ProgramFilesTest, NoRecoveryCopyWithOptionBit31)
{
    StoreSampleFeatures();
    g_optionFlags.SetOption(optionbit::kNoRecoveryCopy);
    m_frame->m_files->SaveRecoveryCopy();
    EXPECT_FALSE(fs::exists(m_dir + "/parts/RECOVER.TMP"));

    // Recover then finds nothing: the message, and the program stays.
    MainObject* program = m_frame->m_store.Program();
    m_operator.m_answers = {IDOK};
    m_frame->m_files->OnRecoverPart();
    ASSERT_EQ(m_operator.m_messages.size(), 1u);
    EXPECT_EQ(m_operator.m_messages[0], "The file could not be located.");
    EXPECT_EQ(m_frame->m_store.Program(), program);
}

// The newest file comes first in the list. Saving and opening move a path to the top without
// listing it twice.
TEST_F(ProgramFilesTest, RecentFilesTakeOnlyLoadedPaths)
{
    StoreSampleFeatures();
    for (const char* name : {"a.PDX", "b.PDX"}) {
        m_frame->m_files->m_programPath = Part(name);
        ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    }
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), Part("b.PDX"));
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), Part("a.PDX"));

    // Opening recent entry 2 puts it on top.
    m_frame->m_store.Program()->m_modified = 0;
    // This command number stands for the second recent entry, so no dialog opens and no file name
    // is scripted.
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(57617));
    EXPECT_EQ(m_frame->m_files->m_titlePath, Part("a.PDX"));
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), Part("a.PDX"));
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), Part("b.PDX"));
    EXPECT_EQ(GetProfileString("Recent File List", "File3"), "");

    // A file that does not load stays out of the list.
    std::ofstream(Part("junk.PDX")) << "not an inspection";
    // Clears the mark so that Open does not ask about saving, which leaves the error as the one
    // message to answer.
    m_frame->m_store.Program()->m_modified = 0;
    m_operator.m_files = {Part("junk.PDX")};
    m_operator.m_answers = {IDOK};
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(57601));
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), Part("a.PDX"));
    EXPECT_EQ(m_frame->m_files->m_titlePath, Part("a.PDX"));

    // Load Last opens the newest entry.
    m_frame->m_store.Program()->m_modified = 0;
    m_operator.m_answers.clear();
    // The open program is a.PDX. Putting the other path on top by hand shows that Load Last goes
    // by the profile entry.
    WriteProfileString("Recent File List", "File1", Part("b.PDX"));
    m_frame->m_files->OnLoadLastProgram();
    EXPECT_EQ(m_frame->m_files->m_titlePath, Part("b.PDX"));
    EXPECT_EQ(m_frame->m_files->m_programPath, Part("b.PDX"));
}

// A PcsState record in the file sets the coordinate systems when it is opened and is then dropped
// from the list.
TEST_F(ProgramFilesTest, StateStepSetsCoordinateSystemsAndGoes)
{
    auto* step = new ent_tp;
    step->m_kind = Kind::PcsState;
    // In this order the values are the active system, the current system and the display mode, as
    // the checks below show.
    step->m_geometry.pcsState = {3, 2, 5};
    m_frame->m_store.Program()->m_featureList->AddTail(step);
    // Stored after the state step, so that the plane is the last feature and gives the format
    // word.
    StoreSampleFeatures();
    PcsNumbers numbers = Pcs().Numbers();
    // Systems 2 and 3, which the step names, must lie within the highest number.
    numbers.max = 3;
    Pcs().RestoreNumbers(numbers);
    m_frame->m_files->m_programPath = Part("state.PDX");
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Moves the current system away from the step's value, so that the 2 found after loading must
    // have come from the file.
    Pcs().Use(0);
    ASSERT_TRUE(m_frame->m_files->LoadProgram(Part("state.PDX"), true));
    EXPECT_EQ(Pcs().Active(), 3);
    EXPECT_EQ(Pcs().Current(), 2);
    EXPECT_EQ(g_graphicDisplayMode, 5);
    for (POSITION pos = m_frame->m_store.Program()->m_featureList->GetHeadPosition(); pos;)
        EXPECT_NE(static_cast<const ent_tp*>(m_frame->m_store.Program()->m_featureList->GetNext(pos))->m_kind, Kind::PcsState);
    // The last measurable feature gives the format word.
    EXPECT_EQ(g_formatFlags.GetWord(), Bitflags::kBilateral | Bitflags::kMetric);
}

// ScanProgramSteps copies the labels of these steps into the header texts, but not during a run.
TEST_F(ProgramFilesTest, OlderHeaderStepsFillTheHeaderTexts)
{
    struct Step { std::int16_t subId; const char* text; ReportHeaderTexts::Field target; };
    const Step steps[] = {{-1, "D-100", ReportHeaderTexts::kDrawingNumber}, {-2, "Bracket", ReportHeaderTexts::kPartName},
                          {-8, "S-7", ReportHeaderTexts::kSerialNumber},   {-9, "Ann", ReportHeaderTexts::kOperator},
                          {-10, "1 May", ReportHeaderTexts::kInspectionDate}, {-11, "first", ReportHeaderTexts::kNote},
                          {2302, "jig 2", ReportHeaderTexts::kText8}};
    for (const Step& s : steps) {
        auto* step = new ent_tp;
        step->m_kind = Kind::ProgramStep;
        step->m_geometry.step.subId = s.subId;
        step->m_label = s.text;
        m_frame->m_store.Program()->m_featureList->AddTail(step);
    }
    // The run comes first. Its texts must stay empty, and the second pass then shows that the same
    // steps do fill them.
    for (int running : {1, 0}) {
        SCOPED_TRACE(running);
        // Starts both passes from empty texts, so nothing carries over from one to the other.
        testsupport::ClearHeaderTexts();
        SetRunning(m_frame->m_run->engine.Context(), running != 0);
        m_frame->m_files->ScanProgramSteps(false);
        for (const Step& s : steps)
            EXPECT_EQ(g_globalData.Header().AllTexts()[s.target], running ? "" : s.text);
    }
}

// The kind letter chooses the filter, the default extension and the starting folder. For 'I' the
// folder and the title also depend on whether the file is opened or saved.
TEST_F(ProgramFilesTest, PromptFileNameKinds)
{
    WriteProfileString("SYSTEM SETTINGS", "Default SPC Dir", "/srv/spc/");
    struct Case { char kind; bool open; const char* description; const char* pattern; const char* ext; std::string folder; };
    // HOME must be set, since a std::string cannot be made from a null pointer.
    const std::string home = std::getenv("HOME");
    const Case cases[] = {
        {'A', true, "ASCII Text (*.ASC, *.lda, *.txt, *.csv)", "*.ASC; *.lda, *.txt, *.csv", "ASC", home + "/My Documents/Kalvex/CAD Import/"},
        {'S', false, "ASCII Text (*.ASC, *.lda, *.txt, *.csv)", "*.ASC; *.lda, *.txt, *.csv", "ASC", "/srv/spc/"},
        {'T', false, "ASCII Text (*.ASC, *.lda, *.txt, *.csv)", "*.txt", "txt", "/srv/spc/"},
        {'C', false, "ASCII Text (*.ASC, *.lda, *.txt, *.csv)", "*.txt", "csv", "/srv/spc/"},
        {'I', true, "IGES Files ( *.igs )", "*.igs", "igs", home + "/My Documents/Kalvex/CAD Import/"},
        {'I', false, "IGES Files ( *.igs )", "*.igs", "igs", home + "/My Documents/Kalvex/CAD Export/"},
        {'X', true, "*.PDX", "*.PDX", "", m_dir + "/parts/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + (c.open ? " open" : " save"));
        // Has no extension, so the default one must be added: "ASC" gives "/tmp/chosen.ASC". Kind
        // 'X' has no default and leaves the name as it is.
        m_operator.m_files = {"/tmp/chosen"};
        std::string path = "before";
        EXPECT_TRUE(m_frame->m_files->PromptFileName(c.open, path, c.kind));
        // A name without extension takes the kind's.
        EXPECT_EQ(path, *c.ext ? std::string("/tmp/chosen.") + c.ext : "/tmp/chosen");
        // The dialogs pile up over the cases, and the last one belongs to this case.
        const CFileDialogRequest& r = m_operator.m_dialogs.back();
        // The IGES model's dialogs name what they read or write.
        const char* title = c.kind == 'I' ? (c.open ? "Import IGES Model" : "Export IGES Model")
                                          : (c.open ? "Enter the name of the Inspection File to Open." : "Save As");
        EXPECT_EQ(r.title, title);
        EXPECT_EQ(r.open, c.open);
        EXPECT_EQ(r.description, c.description);
        EXPECT_EQ(r.pattern, c.pattern);
        EXPECT_EQ(r.defaultExt, c.ext);
        EXPECT_EQ(r.initialFolder, c.folder);
    }
    // A plain cancel is silent and leaves the path.
    m_operator.m_files = {""};
    std::string path = "kept";
    EXPECT_FALSE(m_frame->m_files->PromptFileName(true, path, 'G'));
    EXPECT_EQ(path, "kept");
    EXPECT_TRUE(m_operator.m_messages.empty());
}

TEST_F(ProgramFilesTest, RecoveryCopyNeverGoesToTheWorkingFolder)
{
    const std::string savedFolder = g_inspectionDir;
    // With no inspection folder set, a path built from it would be relative and end up in the
    // working folder. The user's data folder has to be used instead.
    g_inspectionDir.clear();
    const std::string path = m_frame->m_files->GetRecoveryPath();
    const std::string data = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(path, data + "/Kalvex/" + LoadString(1023));
    // A copy left in the working folder by an older build must not mask a new one.
    std::filesystem::remove(LoadString(1023));
    m_frame->m_files->SaveRecoveryCopy();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(LoadString(1023)));
    // The folder is a global that outlives this test, so it is put back by hand.
    g_inspectionDir = savedFolder;
}

// The rule is a plain function of three flags and needs no main window. Changed header steps alone
// do not make an untitled program worth saving. A file whose features were all deleted can be
// saved, or the deletion could not be stored.
TEST(SaveCommandRule, EnabledForAChangedProgramOrAnUntitledOneWithFeatures)
{
    struct Case {
        const char* name;
        bool hasFeatures, untitled, modified, enabled;
    };
    const Case cases[] = {
        {"empty new program", false, true, false, false},
        {"new program with features", true, true, true, true},
        {"untitled, only header steps changed", false, true, true, false},
        {"opened, unchanged", true, false, false, false},
        {"opened, changed", true, false, true, true},
        {"opened, every feature deleted", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveCommandEnabled(c.hasFeatures, c.untitled, c.modified), c.enabled);
    }
}

namespace {
// Stands in for a menu item and notes what the update handler answers. The optional stays empty if
// the handler never calls Enable, which a plain bool could not tell from "disabled".
class CEnableRecorder : public CCmdUI {
public:
    explicit CEnableRecorder(unsigned id) { m_nID = id; }
    void Enable(BOOL on) override { m_enabled = on != FALSE; }
    std::optional<bool> m_enabled;
};

// Asks the update handler about one menu item, as the menu would before it is shown. If the
// handler gives no answer the test fails, and false is returned so that the caller can go on.
bool SaveItemEnabled(ProgramFiles& files, unsigned id)
{
    CEnableRecorder ui(id);
    files.OnUpdateFileSave(&ui);
    EXPECT_TRUE(ui.m_enabled.has_value()) << "the update handler did not answer";
    return ui.m_enabled.value_or(false);
}
} // namespace

// Follows the Save item through a new program, a save, an open, a change and a second save. It has
// to follow the mark for changes, not just the presence of features.
TEST_F(ProgramFilesTest, SaveIsEnabledAfterAChangeToAnOpenedProgram)
{
    ProgramFiles& files = *m_frame->m_files;
    EXPECT_FALSE(SaveItemEnabled(files, cmd::kFileSave));
    StoreSampleFeatures();
    EXPECT_TRUE(SaveItemEnabled(files, cmd::kFileSave));

    m_operator.m_files = {Part("saved.PDX")};
    files.OnFileSaveAs();
    ASSERT_FALSE(files.m_untitled);
    EXPECT_FALSE(SaveItemEnabled(files, cmd::kFileSave)) << "nothing changed since the save";
    // The same handler answers for Save As and Print, which stay enabled when there is nothing new
    // to save.
    EXPECT_TRUE(SaveItemEnabled(files, cmd::kFileSaveAs));
    EXPECT_TRUE(SaveItemEnabled(files, cmd::kFilePrint));

    ASSERT_TRUE(files.LoadProgram(Part("saved.PDX"), true));
    EXPECT_FALSE(SaveItemEnabled(files, cmd::kFileSave)) << "just opened";
    auto* point = new ent_tp;
    point->m_kind = Kind::Point;
    point->m_creationCode = 'M';
    // Store marks the program as changed, and that is what enables Save for the opened file.
    Store(point);
    EXPECT_TRUE(SaveItemEnabled(files, cmd::kFileSave));
    files.OnFileSave();
    EXPECT_FALSE(SaveItemEnabled(files, cmd::kFileSave));
}

// The tags are kept in a database that belongs to the program's file name, so a program saved
// under a new name starts without them unless they are copied. The question is asked only when the
// old name has tags.
TEST_F(ProgramFilesTest, SaveAsUnderANewNameOffersTheVarnoqTagsToTheNewName)
{
    struct Case { const char* name; bool tagged; int answer; bool copied; };
    const Case cases[] = {
        {"tags copied", true, IDYES, true},
        {"tags left behind", true, IDNO, false},
        {"no tags: nothing asked", false, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a database folder of its own, so the tags of one case cannot turn up in
        // the next.
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", m_dir + "/vnq" + std::to_string(n) + "/"));
        // Together with the empty path this makes the program one that was never saved, so the
        // first Save As has no old name to take tags from.
        m_frame->m_files->m_untitled = true;
        m_frame->m_files->m_programPath.clear();
        StoreSampleFeatures();
        const std::string first = Part("first" + std::to_string(n) + ".PDX");
        const std::string second = Part("second" + std::to_string(n) + ".PDX");
        ++n;
        m_operator.m_files = {first};
        m_frame->m_files->OnFileSaveAs();
        // The sample stores the circle and then the plane, so the circle's number is one below the
        // last: 1 when the last is 2.
        const ent_tp* bore = m_frame->m_store.Program()->FindByNumber(m_frame->m_store.LastFeatureNumber() - 1);
        ASSERT_NE(bore, nullptr);
        if (c.tagged) {
            CVarnoqDb db;
            auto* header = new CVarnoqObject;
            header->m_name = "Bore A D";
            header->m_featureId = static_cast<std::int32_t>(bore->GetId());
            header->m_characteristic = '2';
            // One measurement gives the old name a history, so the check for an empty one below
            // means something.
            header->AddMeasurement(0.75, "", 0, COleDateTime(), "", "", "", "", "", 1);
            db.AddHeader(header);
            // The database is written here directly, and its folder does not exist yet for this
            // case.
            fs::create_directories(fs::path(StatisticsDatabasePath(first)).parent_path());
            ASSERT_TRUE(db.Save(StatisticsDatabasePath(first)).ok());
        }
        // Drops the dialog of the first save, so that the messages counted below belong to the
        // second.
        m_operator.Forget();
        m_operator.m_files = {second};
        // In the case without tags no answer is scripted, so a question would be reported as
        // unexpected.
        if (c.answer != 0)
            m_operator.m_answers = {c.answer};
        m_frame->m_files->OnFileSaveAs();
        EXPECT_EQ(m_operator.m_messages.size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            const std::string& question = m_operator.m_messages[0];
            for (const std::string& part : {std::string("1 Varnoq tag"), fs::path(first).filename().string(), fs::path(second).filename().string()})
                EXPECT_NE(question.find(part), std::string::npos) << part << " in " << question;
        }
        CVarnoqDb copied;
        // Loading must succeed even when nothing was copied, so it is the lookup of the header
        // that tells the cases apart.
        ASSERT_TRUE(copied.Load(StatisticsDatabasePath(second)).ok());
        const CVarnoqObject* header = copied.FindHeader("Bore A D");
        EXPECT_EQ(header != nullptr, c.copied);
        if (header) {
            EXPECT_EQ(header->m_featureId, static_cast<std::int32_t>(bore->GetId()));
            EXPECT_EQ(header->m_characteristic, '2');
            EXPECT_EQ(header->GetCount(), 0) << "the history stays with the old name";
        }
        // The save left nothing changed, so New asks nothing and the next case begins with an
        // empty program.
        m_frame->m_files->OnFileNew();
    }
}

TEST_F(ProgramFilesTest, SaveAsAfterARunOffersTheTagsOfTheProgramRun)
{
    // A run replaces the program by its results: they have no file of their own, the title
    // (and the statistics collection) keeps the program run. Save As then asked nothing and
    // the new name's runs went to an empty database.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", m_dir + "/vnq-run/"));
    StoreSampleFeatures();
    const std::string first = Part("run-first.PDX");
    const std::string second = Part("run-second.PDX");
    m_operator.m_files = {first};
    m_frame->m_files->OnFileSaveAs();
    const ent_tp* bore = m_frame->m_store.Program()->FindByNumber(m_frame->m_store.LastFeatureNumber() - 1);
    ASSERT_NE(bore, nullptr);
    CVarnoqDb db;
    auto* header = new CVarnoqObject;
    header->m_name = "Bore A D";
    header->m_featureId = static_cast<std::int32_t>(bore->GetId());
    header->m_characteristic = '2';
    db.AddHeader(header);
    fs::create_directories(fs::path(StatisticsDatabasePath(first)).parent_path());
    ASSERT_TRUE(db.Save(StatisticsDatabasePath(first)).ok());
    // What a run leaves: the results in place of the program, under the program's title.
    m_frame->m_files->m_programPath.clear();
    m_frame->m_files->m_untitled = false;

    m_operator.Forget();
    m_operator.m_files = {second};
    // Answers the question about the tags, which must be asked here just as for a program that
    // still has its path.
    m_operator.m_answers = {IDYES};
    m_frame->m_files->OnFileSaveAs();
    ASSERT_EQ(m_operator.m_messages.size(), 1u);
    EXPECT_NE(m_operator.m_messages[0].find("1 Varnoq tag"), std::string::npos) << m_operator.m_messages[0];
    CVarnoqDb copied;
    ASSERT_TRUE(copied.Load(StatisticsDatabasePath(second)).ok());
    EXPECT_NE(copied.FindHeader("Bore A D"), nullptr);
}

// Reference counts stored in a file are not relied on: opening works them out again from the
// records that refer to one another.
TEST_F(ProgramFilesTest, OpeningCountsTheReferencesOfTheFileAgain)
{
    // As an older version saved it after undoing a construction: the operands kept the
    // references the construction had taken, the recalled circle's reference is missing.
    auto make = [this](std::int16_t kind, char creation) {
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_creationCode = creation;
        return Store(f);
    };
    ent_tp* a = make(Kind::Point, 'M');
    ent_tp* b = make(Kind::Point, 'M');
    ent_tp* circle = make(Kind::Circle, 'M');
    // Nothing in the program refers to the two points, so these counts are wrong on purpose and
    // must become 0.
    a->m_referenceCount = 1;
    b->m_referenceCount = 1;
    // Refers to the circle by its id while the circle's own count stays 0, so opening must raise
    // that count to 1.
    make(Kind::Circle, 'R')->m_referenceNumber = static_cast<std::int32_t>(circle->GetId());
    m_frame->m_files->m_programPath = Part("counts.PDX");
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    ASSERT_TRUE(m_frame->m_files->LoadProgram(Part("counts.PDX"), true));
    std::vector<int> counts;
    const CObList* list = m_frame->m_store.Program()->m_featureList;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        counts.push_back(static_cast<const ent_tp*>(list->GetNext(pos))->m_referenceCount);
    ASSERT_GE(counts.size(), 4u);
    // The last four records are the two points, the circle and the one that refers to it: 0, 0, 1,
    // 0.
    EXPECT_EQ(std::vector<int>(counts.end() - 4, counts.end()), (std::vector<int>{0, 0, 1, 0}))
        << "the program's own header records come first";
    EXPECT_FALSE(m_frame->m_store.Program()->m_modified) << "the file is as it was opened";
}

// Opening a program clears away temporary files that an interrupted save left beside it. It may
// take only those in the writer's own form of name that are old enough not to be in use.
TEST_F(ProgramFilesTest, OpeningAProgramTakesOnlyWhatACrashLeftBesideIt)
{
    StoreSampleFeatures();
    const std::string path = Part("prog.PDX");
    m_frame->m_files->m_programPath = path;
    ASSERT_TRUE(m_frame->m_files->SaveProgram(false));
    // Leaves the program first, so that the Open below has nothing unsaved to ask about.
    m_frame->m_files->OnFileNew();

    // Saves of the program that a crash cut short, made by the program's own writer: one two
    // hours ago, one a minute ago (another program may still be writing there).
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto writtenAt = [](const std::string& file, std::int64_t when) {
        // The first time is the last access and the second the last change; both are set.
        const timespec times[2] = {{when, 0}, {when, 0}};
        // A failing ASSERT returns without a value, so the lambda must return nothing, and it ends
        // the lambda, not the test.
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // Made by the writer's own class, so the name has exactly the form that the cleaning looks
    // for.
    CTempFileBeside old(path);
    writtenAt(old.GetPath(), now - 7200);
    CTempFileBeside recent(path);
    writtenAt(recent.GetPath(), now - 60);
    // The user's own files beside it, named like another file plus a dot and six letters
    // or digits, untouched for as long.
    const char* const usersOwn[] = {"prog.PDX.backup", "prog.PDX.a1B2c3", "mytabs.txt", "mytabs.txt.before",
                                    "archive.zip", "archive.zip.sha256"};
    for (const char* name : usersOwn) {
        std::ofstream(Part(name)) << "the user's";
        // As old as the file that has to go. Age alone must therefore not be enough to remove a
        // file.
        writtenAt(Part(name), now - 7200);
    }

    m_operator.m_files = {path};
    EXPECT_TRUE(m_frame->m_files->OnFileOpen(57601));
    EXPECT_TRUE(m_operator.m_messages.empty());
    EXPECT_EQ(m_frame->m_files->m_titlePath, path);
    EXPECT_FALSE(fs::exists(old.GetPath())) << "left by a crash";
    EXPECT_TRUE(fs::exists(recent.GetPath())) << "perhaps being written now";
    for (const char* name : usersOwn)
        EXPECT_TRUE(fs::exists(Part(name))) << name;
}

// Three ways for Save As to fail, each with its own reason from the system. The message must name
// the chosen file, and the program must stay unsaved and untitled.
TEST_F(ProgramFilesTest, AFailedSaveAsNamesTheFileAndGivesTheSystemsReason)
{
    StoreSampleFeatures();
    fs::create_directories(m_dir + "/plain");
    std::ofstream(m_dir + "/plain/file") << "x";
    // A folder with the name of the file to be written: the path exists, but no file can take its
    // place.
    fs::create_directories(Part("taken.PDX"));
    // Every case fails for root too: no permission bit is relied on.
    struct Case {
        const char* name;
        std::string path;
        rlim_t sizeLimit; // 0: none
        bool exists;      // the operator is asked first whether to replace it: yes
        std::string reason;
    };
    const Case cases[] = {
        {"a folder that is a file", m_dir + "/plain/file/x.PDX", 0, false,
         "All or part of the path is invalid. (Not a directory)"},
        {"a folder where the file goes", Part("taken.PDX"), 0, true, "The file could not be accessed. (Is a directory)"},
        {"the largest file size reached", Part("big.PDX"), 64, false,
         "The file would exceed the largest file size this system allows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_operator.Forget();
        m_operator.m_files = {c.path};
        m_operator.m_answers = {IDOK};
        // The question about replacing comes before the error, so its answer has to stand first:
        // Yes, then OK.
        if (c.exists)
            m_operator.m_answers.push_front(IDYES);
        m_frame->m_store.Program()->m_modified = 1;
        {
            // Holds a limit only in the case that asks for one. It ends with this block, so the
            // checks that follow run without it.
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.sizeLimit) {
                limit.emplace(c.sizeLimit);
                ASSERT_TRUE(limit->Applied());
            }
            m_frame->m_files->OnFileSaveAs();
        }
        ASSERT_EQ(m_operator.m_messages.size(), c.exists ? 2u : 1u);
        // The error is the last message in all cases, whether or not the question about replacing
        // came before it.
        EXPECT_EQ(m_operator.m_messages.back(),
                  "NOT ABLE TO CREATE FILE.\n" + c.path + "\n" + c.reason + "\nThe file on disk is unchanged.");
        EXPECT_EQ(m_operator.m_types.back() & 0xF0, MB_ICONEXCLAMATION);
        EXPECT_EQ(m_frame->m_store.Program()->m_modified, 1) << "still to be saved";
        EXPECT_TRUE(m_frame->m_files->m_titlePath.empty());
        EXPECT_EQ(GetProfileString("Recent File List", "File1"), "");
    }
    // Yes to replacing must not cost the operator the folder when the save then fails.
    EXPECT_TRUE(fs::is_directory(Part("taken.PDX")));
    // The write stopped at the limit, and no part of the file may be left under the chosen name.
    EXPECT_FALSE(fs::exists(Part("big.PDX")));
    for (const auto& entry : fs::directory_iterator(m_dir + "/parts"))
        EXPECT_FALSE(IsTempFileName(entry.path().filename().string())) << "temporary left behind";
}
