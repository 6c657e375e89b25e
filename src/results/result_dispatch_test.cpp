// The dispatch by kind under the report filter, the report-header entries and the
// rebuild of the whole list from a program.
#include "results/result_dispatch.h"

#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "results/result_test_support.h"
#include "results/results_view.h"
#include "platform/profile.h"
#include "support/fake_measuring_session.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"
#include "support/stored_word.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <fstream>

using namespace resulttest;

namespace {

class ResultDispatchTest : public ResultsTestBase {};

// Builds a program step as a test needs it: the sub-id selects the table row, and the label is
// what header entries print.
std::unique_ptr<ent_tp> Step(int number, std::int16_t subId, const std::string& label = {})
{
    auto f = MakeFeature(Kind::ProgramStep, number, 0);
    f->m_creationCode = 'C';
    f->m_geometry.step.subId = subId;
    f->m_label = label;
    return f;
}

// Each filter word clears at most one bit: 0xFFFE bit 0 (points), 0xFEFF bit 8 (distances), 0x7FFF
// bit 15 (probes). A record counts as shown when it leaves at least one line in the list.
TEST_F(ResultDispatchTest, FollowsTheReportFilter)
{
    auto point = MakeFeature(Kind::Point, 1, '6', 1.0);
    auto slot = MakeFeature(Kind::Intersect4, 2, '5');
    slot->m_creationCode = 'W';
    auto line = MakeFeature(Kind::Line, 3, '5');
    line->m_geometry.line.end[0] = 1.0;
    auto stylus = MakeFeature(Kind::StylusChange, 4, 0);
    stylus->m_subtype = 1121;
    auto defaultList = MakeFeature(Kind::StylusChange, 0, 0);
    // The subtype Dispatch leaves out. Its case runs with every filter bit on, so the missing
    // lines come from the subtype and not from the filter.
    defaultList->m_subtype = 1455;
    auto distance = MakeFeature(Kind::Distance, 5, '6', 1.0);
    struct Case {
        const char* name;
        std::uint32_t filter;
        ent_tp* feature;
        bool shown;
    };
    // The slot follows the points bit, while a line stays visible with that bit off: the filter
    // goes by the kind's table entry.
    const Case cases[] = {
        {"point with points on", 0xFFFF, point.get(), true},
        {"point with points off", 0xFFFE, point.get(), false},
        {"slot with points off", 0xFFFE, slot.get(), false},
        {"line with points off", 0xFFFE, line.get(), true},
        {"stylus change with probes on", 0xFFFF, stylus.get(), true},
        {"stylus change with probes off", 0x7FFF, stylus.get(), false},
        {"the default-list record", 0xFFFF, defaultList.get(), false},
        {"distance with distances off", 0xFEFF, distance.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_reportFilter = testsupport::StoredWord<ReportFlags>(c.filter);
        EXPECT_EQ(!Show(*c.feature).empty(), c.shown);
    }
}

// A feature measured in machine values (part system 0) gets "(MCS)" in its title once at least one
// part system has been made. Before that there is nothing to confuse it with, and program steps go
// without the label in any case.
TEST_F(ResultDispatchTest, NamesTheMachineSystemOnceAPartSystemExists)
{
    struct Case {
        const char* name;
        std::int16_t pcsSerial;   ///< part systems made so far
        std::int16_t kind;
        std::int32_t featurePcs;
        bool labelled;
    };
    const Case cases[] = {
        {"no part system yet", 0, Kind::Point, 0, false},
        {"point in machine values beside a part system", 1, Kind::Point, 0, true},
        {"circle in machine values beside a part system", 2, Kind::Circle, 0, true},
        {"point in a part system", 1, Kind::Point, 1, false},
        {"program step", 1, Kind::ProgramStep, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the serial, the count of systems made so far, varies; the other numbers are handed
        // back as they are, so the label can't depend on a change of the current system.
        Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = c.pcsSerial});
        auto f = c.kind == Kind::ProgramStep ? Step(7, 950) // a CAD import step
                                             : MakeFeature(c.kind, 7, c.kind == Kind::Circle ? '2' : '6', 1.0);
        f->m_pcsNumber = c.featurePcs;
        const std::vector<ListLine> lines = Show(*f);
        // An assertion rather than an expectation, as lines[0] is read next.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text.find("(MCS)") != std::string::npos, c.labelled) << lines[0].text;
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].text.find("MCS"), std::string::npos) << "the title line alone: " << lines[i].text;
    }
}

// Covers both ways the profile can change under the cached switches, by the program's own write
// and by a file replaced from outside, and then that settings passed in win over the profile.
TEST_F(ResultDispatchTest, ListsTheHitsWhileTheProfileAsksAndSeesItChange)
{
    const std::string folder = testsupport::MakeTempDir("results-showcode");
    SetProfileFolder(folder);
    auto point = MakeFeature(Kind::Point, 1, '6', 1.0);
    point->m_hitList = new CObList;
    point->m_hitList->AddTail(new hit_tp);
    point->m_hitList->AddTail(new hit_tp);
    // The number of lines without any listing; the later counts are measured against it, so the
    // test doesn't depend on how many lines a point takes.
    const std::size_t plain = Show(*point).size();
    EXPECT_FALSE(CurrentResultListSettings().printHits);

    ASSERT_TRUE(WriteProfileInt("Showcode", "Printhits", 1));
    EXPECT_TRUE(CurrentResultListSettings().printHits);
    // The point has two hits, hence plain + 2. No reset is needed between the calls: the write
    // alone has to make the cached switches stale.
    EXPECT_EQ(Show(*point).size(), plain + 2) << "one line a hit";

    // Another program replaces the file: the next record shows what it says.
    std::ofstream(folder + "/Kalvex.ini", std::ios::binary) << "[Showcode]\nPrinthits=0\nPrint Motion=1\n";
    // Back to the plain count because Printhits is 0 again. Print Motion is on by now, yet it adds
    // no line for this point.
    EXPECT_EQ(Show(*point).size(), plain);
    EXPECT_TRUE(CurrentResultListSettings().printMotion);

    // The settings a caller passes are the ones used.
    m_list.RemoveAllLines();
    // ShowFeatureLines doesn't clear the columns itself, so a direct call has to do so first, as
    // the rebuild does before each record.
    Builder().ClearResultColumns();
    // The profile says no hits and motion on, and the argument says the opposite; two extra lines
    // show that the argument was used.
    ShowFeatureLines(Builder(), *point, nullptr, {}, ResultListSettings{true, false});
    EXPECT_EQ(Lines().size(), plain + 2);
    SetProfileFolder("");
}

// 0xDFFF clears bit 13 (the other actions), 0xBFFF bit 14 (coordinate-system and stylus steps) and
// 0x9FFF both. Each group has to react to its own bit only, and a header entry to neither.
TEST_F(ResultDispatchTest, StepsFollowTheirFilter)
{
    struct Case {
        const char* name;
        std::int16_t subId;
        std::uint32_t filter;
        bool shown;
    };
    // Sub-id 601 has no row in the step table, so it takes the text-line fallback and obeys the
    // same bit as a comment step.
    const Case cases[] = {
        {"comment with steps on", 750, 0xFFFF, true},
        {"comment with steps off", 750, 0xDFFF, false},
        {"comment with PCS steps off", 750, 0xBFFF, true},
        {"sphericity text with steps on", 304, 0xFFFF, true},
        {"sphericity text with steps off", 304, 0xDFFF, false},
        {"stylus step with PCS steps off", 200, 0xBFFF, false},
        {"pivot step with PCS steps off", 103, 0xBFFF, false},
        {"header entry with both off", 1061, 0x9FFF, true},
        {"sub-id no step has, steps on", 601, 0xFFFF, true},
        {"sub-id no step has, steps off", 601, 0xDFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_reportFilter = testsupport::StoredWord<ReportFlags>(c.filter);
        // Every step gets a label and a text, whichever its formatter reads, so a row that shows
        // nothing was hidden by the filter and not by a lack of content.
        auto step = Step(1, c.subId, "DWG-1");
        std::strcpy(step->m_geometry.step.text, "Check the fixture");
        EXPECT_EQ(!Show(*step).empty(), c.shown);
    }
}

// Checks the exact lines of the header entries, their item data 0 included. The unlabelled fixture
// expects an empty list, without even the blank line the other entries end with.
TEST_F(ResultDispatchTest, WritesReportHeaderEntries)
{
    struct Case {
        const char* name;
        std::int16_t subId;
        std::string label;
        std::vector<ListLine> expected;
    };
    const Case cases[] = {
        {"drawing number", 1061, "DWG-1", {{Row({{0, "Drawing #"}, {16, "DWG-1"}}), 0}, {" ", 0}}},
        {"fixture with a label", 2302, "Vice", {{Row({{0, "Fixture(s)"}, {16, "Vice"}}), 0}, {" ", 0}}},
        {"fixture without a label", 2303, "", {}},
        {"file name with the column header",
         1648,
         "",
         {{Row({{0, "File Name"}, {16, "PART7"}}), 0},
          {" ", 0},
          {std::string(77, '_'), 0},
          {" No.| Feature  | ACTUALS   | Dev.Tol. | Dev.Nom. | NOMINALS  | +TOL.  | -TOL.  ", 0},
          {std::string(77, '\xAF'), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = Step(0, c.subId, c.label);
        // The path uses forward slashes here and backslashes in the rebuild tests, so both
        // separators are covered; each time only "PART7" may remain.
        EXPECT_EQ(Show(*step, nullptr, "/home/op/parts/PART7.PDX"), c.expected);
    }
}

// A program: the version record, the drawing-number and file-name entries, a point, a
// circle and a file-name entry that came later with the largest id.
class ResultRebuildTest : public ResultsTestBase {
protected:
    // The ids 1, 2, 5, 9 and 12 have gaps on purpose: id, position and feature number all differ,
    // so a mix-up shows. The circle, for example, has id 9, position 3 and number 2.
    void SetUp() override
    {
        ResultsTestBase::SetUp();
        auto version = MakeFeature(Kind::Version, 0, 0);
        // A lock starting with '~' stands for no password. The version record is the program's
        // first, the one a normal rebuild passes over.
        std::strcpy(version->m_geometry.version.lock, "~");
        Add(std::move(version), 1);
        Add(Step(0, 1061, "DWG-1"), 2);
        auto point = MakeFeature(Kind::Point, 1, '6', 1.0);
        Add(std::move(point), 5);
        auto circle = MakeFeature(Kind::Circle, 2, '2', 3.0, 4.0);
        circle->m_geometry.circle.radius = 0.5;
        // With this size mode the radius 0.5 is listed as the diameter, "ID= 1.0000" in m_circle.
        circle->m_geometry.circle.sizeMode = '2';
        circle->m_formatFlags = Bitflags::Of({formatbit::kBilateral});
        // X is measured exactly at its nominal 3.0, so the circle is within tolerance until a test
        // moves it.
        AddTolerance(*circle, 'X', 3.0, 0.001, -0.001);
        Add(std::move(circle), 9);
        Add(Step(0, 1648), 12);
        // Stands in for the main frame's dispatch. It passes no settings, so the switches come
        // from the profile.
        m_hooks.showFeature = [this](ent_tp& f) {
            ShowFeatureLines(Builder(), f, &m_program, "C:\\Parts\\PART7.PDX");
        };
    }

    void Add(std::unique_ptr<ent_tp> f, std::uint32_t id)
    {
        // The id is set while the pointer is still owned here; release() then hands the record to
        // the program's list. The order of the Add calls is the program order.
        f->SetId(id);
        m_program.m_featureList->AddTail(f.release());
    }

    // Rebuilds the fixture's program as SetUp made it. The count is checked against 5, so a test
    // that adds records has to call RebuildResultLines itself.
    bool Rebuild(bool replayCad = false)
    {
        int count = 0;
        const bool done = RebuildResultLines(m_list, &m_program, replayCad, m_hooks, count, m_largestId);
        EXPECT_EQ(count, 5);
        return done;
    }

    MainObject m_program;
    // Only showFeature is filled in by SetUp; the CAD hooks stay empty unless a test sets one.
    ResultRebuildHooks m_hooks;
    std::uint32_t m_largestId = 0;
    // The two entries the program holds, in the order of kReportHeaderSteps; the entries it lacks
    // leave no gap. The file name comes last and brings the column header with it.
    const std::vector<ListLine> m_header = {
        {Row({{0, "Drawing #"}, {16, "DWG-1"}}), 0},
        {" ", 0},
        {Row({{0, "File Name"}, {16, "PART7"}}), 0},
        {" ", 0},
        {std::string(77, '_'), 0},
        {" No.| Feature  | ACTUALS   | Dev.Tol. | Dev.Nom. | NOMINALS  | +TOL.  | -TOL.  ", 0},
        {std::string(77, '\xAF'), 0},
    };
    // The second value is the line's item data: the feature number times 10000, so 10000 for point
    // 1 and 20000 for circle 2. The blank line after a feature carries 0.
    const std::vector<ListLine> m_point = {{Row({{1, "1"}, {6, "+X Point "}}), 10000},
                                           {Row({{13, " X="}, {19, "1.0000\""}}), 10000},
                                           {" ", 0}};
    const std::vector<ListLine> m_circle = {
        {Row({{1, "2"}, {6, "ID XY Circle "}}), 20000},
        {Row({{12, " ID="}, {19, "1.0000\""}}), 20000},
        {Row({{13, " X="}, {19, "3.0000\""}, {28, "+"}, {41, "0.0000"}, {52, "3.0000"}, {61, "0.0010"}, {71, "-0.0010"}}),
         20000},
        {Row({{13, " Y="}, {19, "4.0000\""}}), 20000},
        {" ", 0}};

    static std::vector<ListLine> Join(std::initializer_list<std::vector<ListLine>> parts)
    {
        std::vector<ListLine> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
};

// The stale line must be gone afterwards. The header entries are also records of the program, so
// the exact comparison shows that they aren't listed a second time in their program place.
TEST_F(ResultRebuildTest, ShowsTheHeaderThenEveryFeatureOnce)
{
    m_list.AddLine("stale", 0, 0);
    ASSERT_TRUE(Rebuild());
    EXPECT_EQ(Lines(), Join({m_header, m_point, m_circle}));
    EXPECT_TRUE(m_list.IsRedrawOn());
    // The id of a header entry counts too, so no id is handed out twice.
    EXPECT_EQ(m_largestId, 12u);
}

// The point has no tolerance and the circle meets its own, so nothing is out of tolerance and the
// message follows the header.
TEST_F(ResultRebuildTest, FramesTheMessageWhenNothingIsOutOfTolerance)
{
    g_globalData.Print().SetOutOfTolOnly(true);
    ASSERT_TRUE(Rebuild());
    const std::string stars(50, '*');
    // Two stars, 46 blanks and two stars: 50 characters, as wide as the star line.
    const std::string frame = "**" + std::string(46, ' ') + "**";
    // In this mode the header entries still show; the features show no lines.
    EXPECT_EQ(Lines(), Join({m_header,
                             {{stars, 0},
                              {frame, 0},
                              {"**       There exists no Out-of-Tolerance       **", 0},
                              {"**                   Features                   **", 0},
                              {frame, 0},
                              {stars, 0},
                              {" ", 0}}}));
}

// The circle keeps its title and the X line, which is out of tolerance; its ID and Y lines and the
// whole point go. As something was out, the framed message must not appear.
TEST_F(ResultRebuildTest, ShowsOnlyOutOfToleranceLinesInThatMode)
{
    // Index 3 counts from 0: version, drawing number, point, circle.
    ent_tp* circle = static_cast<ent_tp*>(m_program.m_featureList->GetAt(m_program.m_featureList->FindIndex(3)));
    // A deviation of 0.01 from the nominal 3.0, ten times the upper tolerance of 0.001.
    circle->m_location[0] = 3.01;
    g_globalData.Print().SetOutOfTolOnly(true);
    ASSERT_TRUE(Rebuild());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), m_header.size() + 3);
    EXPECT_EQ(lines[m_header.size()], m_circle[0]);
    // Compared up to the end of the actual value, column 19 plus seven characters; the deviation
    // columns behind it are not part of this check.
    EXPECT_EQ(lines[m_header.size() + 1].text.substr(0, 26), Row({{13, " X="}, {19, "3.0100\""}}));
    // Asks by feature number, which is 2 here, not by the unique id 9.
    EXPECT_TRUE(m_list.IsOotFeature(2));
    EXPECT_TRUE(g_optionFlags.IsBitSet(15));
}

TEST_F(ResultRebuildTest, ShowsOnlyThePickedFeaturesWhilePrintingThem)
{
    // The selection goes by unique id, so 9 picks the circle, whose feature number is 2. The
    // header entries aren't picked and show all the same, because the header loop doesn't ask the
    // selection.
    m_list.SetPrintSelection({9});
    m_list.m_printSelectedMode = true;
    ASSERT_TRUE(Rebuild());
    EXPECT_EQ(Lines(), Join({m_header, m_circle}));
}

// A header entry marked as deleted must come back: the rebuild clears the mark in the record
// itself, and the list then looks the same as with an untouched entry.
TEST_F(ResultRebuildTest, UndeletesHeaderEntries)
{
    ent_tp* drawing = m_program.FindProgramEntry(1061);
    drawing->m_formatFlags.SetFormat(formatbit::kDeleted);
    ASSERT_TRUE(Rebuild());
    EXPECT_FALSE(drawing->m_formatFlags.IsBitSet(12));
    EXPECT_EQ(Lines(), Join({m_header, m_point, m_circle}));
}

// The import step is the last record, so everything before it is already listed when the reader
// fails. Those lines stay, the step itself isn't shown, and redrawing is on again.
TEST_F(ResultRebuildTest, StopsAtAnUnreadableCadModelWithRedrawingOn)
{
    auto import = Step(3, 950);
    std::strcpy(import->m_geometry.step.text, "missing.igs");
    Add(std::move(import), 13);
    m_hooks.readCadModel = [](ent_tp&) { return false; };
    int count = 0;
    // A value that is no id of this program, so both an overwrite with the 12 reached so far and
    // one with the step's 13 would be noticed.
    m_largestId = 3;
    EXPECT_FALSE(RebuildResultLines(m_list, &m_program, true, m_hooks, count, m_largestId));
    EXPECT_EQ(m_largestId, 3u) << "not every id was seen: later ids go on from the last";
    EXPECT_EQ(Lines(), Join({m_header, m_point, m_circle}));
    EXPECT_TRUE(m_list.IsRedrawOn());
}

TEST_F(ResultRebuildTest, NoFeatureShownChangesTheProgramsFormatWord)
{
    // A metric feature whose results are hidden, and a CAD import step after it: what runs
    // between and during the features sees the program's inch word, whatever the features'.
    auto hidden = MakeFeature(Kind::Point, 3, '6', 1.0);
    // Three bits the program's word doesn't have, so a leak of this feature's word into the global
    // one can't go unnoticed.
    hidden->m_formatFlags = Bitflags::Of({formatbit::kMetric, formatbit::kNotPrinted, formatbit::kPolar});
    Add(std::move(hidden), 14);
    auto import = Step(4, 950);
    std::strcpy(import->m_geometry.step.text, "part.igs");
    Add(std::move(import), 15);
    const std::uint32_t programWord = Bitflags::kBilateral;
    // The program's word is set once, before both cases; the second case therefore also relies on
    // the first having left it alone.
    g_globalData.Format().Take(programWord);
    struct Case {
        const char* name;
        bool failingFormatter; // the list's last-resort catch keeps the document
    };
    const Case cases[] = {{"a whole rebuild", false}, {"a rebuild cut short by an exception", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the global word before and after each record is shown and whenever the CAD
        // model is read. The import step comes after the metric point, so a word left behind by
        // the point would turn up there.
        std::vector<std::uint32_t> seen;
        m_hooks.showFeature = [&](ent_tp& f) {
            seen.push_back(g_formatFlags.GetWord());
            // Throws in place of showing feature 3, the hidden metric point, so the import step
            // behind it isn't reached in this case.
            if (c.failingFormatter && f.m_featureNumber == 3)
                throw std::runtime_error("formatter failed");
            ShowFeatureLines(Builder(), f, &m_program, "C:\\Parts\\PART7.PDX");
            seen.push_back(g_formatFlags.GetWord());
        };
        m_hooks.readCadModel = [&](ent_tp&) {
            seen.push_back(g_formatFlags.GetWord());
            return true;
        };
        int count = 0;
        if (c.failingFormatter)
            EXPECT_THROW((void)RebuildResultLines(m_list, &m_program, true, m_hooks, count, m_largestId), std::runtime_error);
        else
            EXPECT_TRUE(RebuildResultLines(m_list, &m_program, true, m_hooks, count, m_largestId));
        ASSERT_FALSE(seen.empty());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], programWord) << "call " << i;
        EXPECT_EQ(g_formatFlags.GetWord(), programWord) << "the next feature measured takes the program's word";
        if (!c.failingFormatter) {
            // The hidden metric point shows its title line alone, without the blank line.
            const auto lines = Lines();
            // Item data 30000 belongs to feature 3. Exactly one line may carry it, the title, as
            // its result lines are hidden.
            const auto title = std::find_if(lines.begin(), lines.end(), [](const ListLine& l) { return l.itemData == 30000; });
            ASSERT_NE(title, lines.end());
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const ListLine& l) { return l.itemData == 30000; }), 1);
        }
        m_list.SetRedraw(true);
    }
}

// More records than 16 bits can count, signed or not: the count the rebuild gives back, and
// the one the results view keeps, is the program's.
TEST_F(ResultRebuildTest, CountsEveryRecordOfAProgramPastSixteenBits)
{
    // Beyond both 32767 and 65535. With the fixture's five records the count is 70005, which 16
    // bits would cut down to 4469.
    constexpr int kAdded = 70000;
    for (int n = 0; n < kAdded; ++n)
        Add(MakeFeature(Kind::Point, 3 + n, '6', 1.0), 100 + static_cast<std::uint32_t>(n));
    int shown = 0;
    // Counts the calls without formatting anything, which keeps a walk over 70005 records quick.
    m_hooks.showFeature = [&shown](ent_tp&) { ++shown; };
    int count = 0;
    EXPECT_TRUE(RebuildResultLines(m_list, &m_program, false, m_hooks, count, m_largestId));
    EXPECT_EQ(count, 5 + kAdded);
    // The two header entries first; then every record but the first and those two.
    EXPECT_EQ(shown, 2 + 2 + kAdded);
    // The added ids run from 100 to 70099, well above the fixture's largest, 12.
    EXPECT_EQ(m_largestId, 100u + kAdded - 1);

    // Runs the same program through the results view, to see that the count and the largest id
    // also reach the feature store in full width.
    FeatureStore store;
    // The store only gets the address of a fixture member, so the program has to be taken back
    // before the store goes out of scope.
    store.ReplaceProgram(&m_program); // the fixture's: released below
    testsupport::FakeProgramDocument document(store);
    testsupport::FakeMainWindowService window;
    document.m_path = "/parts/BIG.PDX";
    testsupport::FakeMeasuringSession session;
    testsupport::FakeMotionService motion;
    testsupport::FakeRunProgress run;
    ResultsView view(store, document, window, session, motion, run, nullptr);
    view.AttachResultList(&m_list);
    view.RebuildResultList(false, false);
    EXPECT_EQ(store.ElementCount(), 5 + kAdded);
    EXPECT_EQ(store.LastFeatureId(), 100u + kAdded - 1) << "the store's next id follows the program's";
    // The list belongs to the fixture and outlives the view, so the view lets go of it first.
    view.AttachResultList(nullptr);
    (void)store.ReleaseProgram();
}

// No program is a valid state and not a failure: the result is true, the old lines go, and the
// largest id keeps the 7 it was given.
TEST_F(ResultRebuildTest, EmptiesTheListWithoutAProgram)
{
    m_list.AddLine("stale", 0, 0);
    int count = 3;
    m_largestId = 7;
    EXPECT_TRUE(RebuildResultLines(m_list, nullptr, false, m_hooks, count, m_largestId));
    EXPECT_EQ(m_largestId, 7u);
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_TRUE(m_list.IsRedrawOn());
}

} // namespace
