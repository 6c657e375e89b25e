/*
 * Exercises MainObject through its public calls on small feature lists built by hand: lookups,
 * library blocks, range deletion, header entries, bounding boxes and the values kept with the
 * first record. A shared fixture holds one program, appends entities to its list and turns the
 * list back into plain vectors for comparison. Many expectations depend on list order, because
 * header entries go in right behind the first record, so the order of the Add calls is part of
 * each test. The header tests also read and write the profile and the global format word and
 * header texts, which is why both are reset around every test.
 */
#include "model/main_object.h"

#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/view_attrib.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "support/stored_word.h"
#include "support/fake_services.h"
#include "support/header_texts.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class MainObjectOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests change the format word and header texts in g_globalData; without a reset
        // on both sides, a result such as "IN/Cart" would depend on which test ran before.
        ResetProgramGlobals();
        // Drawing number and operator are read from the profile, so it is pointed at a temporary
        // folder where WriteProfileString cannot touch real settings.
        SetProfileFolder(testsupport::MakeTempDir("main-object"));
    }
    void TearDown() override
    {
        SetProfileFolder("");
        ResetProgramGlobals();
    }

    // Appends at the tail, so call order is list order. The returned pointer stays usable while
    // the entity is in the list, and tests fill in geometry, label or hits through it after
    // insertion.
    ent_tp* Add(std::int16_t kind, std::int32_t number, char code = 'M')
    {
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_featureNumber = number;
        f->m_creationCode = code;
        m_program.m_featureList->AddTail(f);
        return f;
    }
    // Program steps default to number 0 and creation code 0, which keeps them apart from numbered
    // features; the library tests pass a number because block ranges are reported in numbers.
    ent_tp* AddStep(int subId, const std::string& label, std::int32_t number = 0)
    {
        ent_tp* f = Add(Kind::ProgramStep, number, 0);
        f->m_geometry.step.subId = static_cast<std::int16_t>(subId);
        f->m_label = label;
        return f;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (POSITION pos = m_program.m_featureList->GetHeadPosition(); pos;)
            numbers.push_back(static_cast<ent_tp*>(m_program.m_featureList->GetNext(pos))->m_featureNumber);
        return numbers;
    }
    // Shows the order of a mixed list in one vector: steps give their sub id, anything else its
    // negated kind. Old-style steps have negative sub ids themselves, so a negative value may be
    // either, as with the -5 in the test of old header entries.
    std::vector<int> SubIds() const
    {
        std::vector<int> ids;
        for (POSITION pos = m_program.m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<ent_tp*>(m_program.m_featureList->GetNext(pos));
            ids.push_back(f->m_kind == Kind::ProgramStep ? f->m_geometry.step.subId : -f->m_kind);
        }
        return ids;
    }
    // Holds minimum and maximum per axis, in the order x, x, y, y, z, z. A single point at (2, 3,
    // 0) gives {2, 2, 3, 3, 0, 0}.
    struct Box {
        double v[6];
    };
    Box BoundingBox() const
    {
        Box b{};
        m_program.GetBoundingBox(b.v[0], b.v[1], b.v[2], b.v[3], b.v[4], b.v[5]);
        return b;
    }
    // The expected vector must hold at least six values, since the index is not checked.
    static void ExpectBox(const Box& box, const std::vector<double>& expected)
    {
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(box.v[i], expected[static_cast<size_t>(i)], 1e-12) << "value " << i;
    }
    // The hit is allocated on the heap and belongs in a hit list; nothing in the tests deletes it
    // afterwards.
    static hit_tp* NewHit(double x, double y, double z)
    {
        auto* hit = new hit_tp;
        hit->m_position[0] = x;
        hit->m_position[1] = y;
        hit->m_position[2] = z;
        return hit;
    }

    MainObject m_program;
};

} // namespace

TEST_F(MainObjectOpsTest, LookupsByNumberAndId)
{
    Add(Kind::Version, 0);
    ent_tp* a = Add(Kind::Circle, 1);
    a->m_uniqueId = 10;
    ent_tp* b = Add(Kind::Plane, 2);
    b->m_uniqueId = 0;
    EXPECT_EQ(m_program.FindByNumber(2), b);
    EXPECT_EQ(m_program.FindByNumber(3), nullptr);
    // FindPositionByNumber yields a list position, not an entity, so it has to go through GetAt; a
    // missing number gives a null position.
    EXPECT_EQ(m_program.m_featureList->GetAt(m_program.FindPositionByNumber(1)), a);
    EXPECT_EQ(m_program.FindPositionByNumber(5), nullptr);
    EXPECT_EQ(m_program.FindById(10), a);
    EXPECT_EQ(m_program.GetNumberById(10), 1);
    EXPECT_EQ(m_program.GetNumberById(0), -1);  // even though a feature carries id 0
    EXPECT_EQ(m_program.GetNumberById(11), -1);
    EXPECT_EQ(m_program.GetIdByNumber(1), 10);
    EXPECT_EQ(m_program.GetIdByNumber(4), -1);

    MainObject empty;
    delete empty.m_featureList;
    // Nulling the pointer after the delete makes the lookups below meet a program with no list at
    // all, instead of freed memory. They must then answer as for a missing feature: null or -1.
    empty.m_featureList = nullptr;
    EXPECT_EQ(empty.FindByNumber(1), nullptr);
    EXPECT_EQ(empty.GetNumberById(10), -1);
    EXPECT_EQ(empty.GetIdByNumber(1), -1);
}

TEST_F(MainObjectOpsTest, FindByLabelIgnoresCaseAndUnnumberedEntries)
{
    // This step comes first and its label contains "hole" too, so a search that took the first
    // matching label would return it instead of the circle.
    AddStep(1061, "hole drawing");
    ent_tp* hole = Add(Kind::Circle, 3);
    hole->m_label = "Top HOLE 2";
    EXPECT_EQ(m_program.FindByLabel("hole"), hole);
    // The text may match anywhere in the label: "hole" is found in the middle of "Top HOLE 2",
    // "top h" at its start.
    EXPECT_EQ(m_program.FindByLabel("top h"), hole);
    EXPECT_EQ(m_program.FindByLabel(""), nullptr);
    EXPECT_EQ(m_program.FindByLabel("slot"), nullptr);
    // The label is in a single-byte code page, where E9 and C9 are the lower and upper case of the
    // same letter. Case folding limited to ASCII would miss this match.
    hole->m_label = "\xE9paulement";  // é
    EXPECT_EQ(m_program.FindByLabel("\xC9PAUL"), hole);
}

TEST_F(MainObjectOpsTest, LibraryBlocks)
{
    Add(Kind::Version, 0);
    Add(Kind::Circle, 1);
    AddStep(502, "Bracket", 2);
    Add(Kind::Plane, 3);
    AddStep(503, "", 4);
    AddStep(502, "Flange", 5);
    EXPECT_EQ(m_program.GetLibraryLink(1)->m_label, "Flange");
    EXPECT_EQ(m_program.GetLibraryLink(2), nullptr);
    // The value -9 marks outputs that were not written, which the incomplete block below relies
    // on.
    int before = -9, first = -9, last = -9;
    // Step 502 opens a block under its label and 503 closes it. Bracket opens at 2 and closes at
    // 4, so the range is 2 to 4 and the number before it is 1.
    EXPECT_TRUE(m_program.FindLibraryRange("Bracket", before, first, last));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    // A block without its end: the start is reported, the answer is no.
    before = first = last = -9;
    EXPECT_FALSE(m_program.FindLibraryRange("Flange", before, first, last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, -9);
    // Block names are compared with case, unlike the labels in FindByLabel.
    EXPECT_FALSE(m_program.FindLibraryRange("bracket", before, first, last));
}

TEST_F(MainObjectOpsTest, DeleteFeatureRangeKeepsTheRest)
{
    Add(Kind::Version, 0);
    for (int n = 1; n <= 10; ++n) {
        Add(Kind::Point, n);
        // The note sits between 6 and 7 but carries number 0. Deletion goes by number, not by
        // position, so it survives the range 5 to 7.
        if (n == 6)
            AddStep(1075, "note");
    }
    m_program.DeleteFeatureRange(5, 7);
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4, 0, 8, 9, 10}));

    // The first record always stays.
    m_program.DeleteFeatureRange(-5, 100);
    EXPECT_EQ(Numbers(), (std::vector<int>{0}));
}

TEST_F(MainObjectOpsTest, CountsAndTags)
{
    Add(Kind::Point, 1);
    ent_tp* cloud = Add(Kind::Line, 2);
    cloud->m_subtype = 521;
    cloud->m_hitList = new CObList;
    for (int i = 0; i < 4; ++i)
        cloud->m_hitList->AddTail(NewHit(i, 0, 0));
    Add(Kind::Line, 3);
    ent_tp* cone = Add(Kind::Cone, 4);
    cone->m_geometry.cone.formCode = 2;
    Add(Kind::Cone, 5);
    Add(Kind::PointCloud, 6);  // no hits
    Add(Kind::Angle, 7);
    Add(Kind::Intersect4, 8);
    EXPECT_EQ(m_program.CountExportItems(), 1 + 4 + 1 + 2 + 1 + 0 + 0 + 1);
    EXPECT_FALSE(m_program.HasSpcTags());
    cone->m_spcFlags = testsupport::StoredWord<SPCflags>(4u);
    EXPECT_TRUE(m_program.HasSpcTags());
}

TEST_F(MainObjectOpsTest, CreatesTheHeaderEntriesBehindTheFirstRecord)
{
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Drawing Number", "D-17"));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Operator", "Ann"));
    // A zero format word means inch and Cartesian, hence "IN/Cart" further down.
    g_globalData.Format().Take(0);
    testsupport::SetHeaderText(ReportHeaderTexts::kInspectionDate, "01/02/2024, 10:11:12");
    testsupport::SetHeaderText(ReportHeaderTexts::kNote, "old note");
    testsupport::SetHeaderText(ReportHeaderTexts::kText8, "old text");
    Add(Kind::Version, 0);
    Add(Kind::Circle, 1);

    testsupport::FakeProgramDocument document;
    document.StartNewHeader(); // as File > New does before the entries are made
    // Sub id 0 with the update flag off asks for the whole set of entries rather than one. The
    // path supplies the label of entry 1648: folder and extension are dropped, leaving "Bracket".
    ASSERT_TRUE(m_program.CreateHeaderEntries(0, "", false, "c:\\parts\\Bracket.PDX"));
    EXPECT_EQ(SubIds(), (std::vector<int>{-Kind::Version, 1061, 1062, 1063, 1072, 1073, 1074, 1075, 2301, 2302, 2303,
                                          1648, -Kind::Circle}));
    EXPECT_EQ(m_program.FindProgramEntry(1061)->m_label, "D-17");
    EXPECT_EQ(m_program.FindProgramEntry(1062)->m_label, "");
    EXPECT_EQ(m_program.FindProgramEntry(1063)->m_label, "IN/Cart");
    EXPECT_EQ(m_program.FindProgramEntry(1073)->m_label, "Ann");
    EXPECT_EQ(m_program.FindProgramEntry(1074)->m_label, "01/02/2024, 10:11:12");
    EXPECT_EQ(m_program.FindProgramEntry(1648)->m_label, "Bracket");
    // The drawing number from the profile must reach both the entry and the global header, while
    // the old note and text 8 must be gone.
    EXPECT_EQ(g_globalData.Header().DrawingNumber(), "D-17");
    EXPECT_EQ(g_globalData.Header().Note(), "");
    EXPECT_EQ(g_globalData.Header().FixtureText(8), "");
    const ent_tp* entry = m_program.FindProgramEntry(1072);
    EXPECT_EQ(entry->m_featureNumber, 0);
    EXPECT_EQ(entry->m_hitList, nullptr);

    // Metric and polar.
    MainObject other;
    // A default entity is enough as first record; the entries only need something to stand behind.
    other.m_featureList->AddTail(new ent_tp);
    g_globalData.Format().Take(Bitflags::kMetric | Bitflags::kPolar);
    ASSERT_TRUE(other.CreateHeaderEntries(0, "", false, "/home/me/parts/shaft.v2.PDX"));
    EXPECT_EQ(other.FindProgramEntry(1063)->m_label, "MM/Polar");
    // Only the last extension is removed, so "shaft.v2.PDX" keeps its inner dot, and forward
    // slashes separate folders as well as backslashes do.
    EXPECT_EQ(other.FindProgramEntry(1648)->m_label, "shaft.v2");
    EXPECT_EQ(other.FindProgramEntry(1063)->m_formatFlags.GetWord(), Bitflags::kMetric | Bitflags::kPolar);

    // Nothing goes into an empty program.
    MainObject empty;
    // Having no first record to insert behind is not a failure: the call returns true and the list
    // stays empty.
    EXPECT_TRUE(empty.CreateHeaderEntries(0, "", false));
    EXPECT_TRUE(empty.m_featureList->IsEmpty());
}

TEST_F(MainObjectOpsTest, UpdatingAHeaderEntry)
{
    Add(Kind::Version, 0);
    m_program.CreateHeaderEntries(0, "", false);
    // Passed as the last argument, this limits which entries may change: 1061 is refused and keeps
    // its label, while 1072 is accepted and marked as not printed. Without it, 1061 can be updated
    // too.
    const bool running = true;
    EXPECT_FALSE(m_program.CreateHeaderEntries(1061, "D-1", true, {}, running));
    EXPECT_EQ(m_program.FindProgramEntry(1061)->m_label, "");
    EXPECT_TRUE(m_program.CreateHeaderEntries(1072, "SN 5", true, {}, running));
    const ent_tp* serial = m_program.FindProgramEntry(1072);
    EXPECT_EQ(serial->m_label, "SN 5");
    EXPECT_TRUE(serial->m_formatFlags.GetWord() & Bitflags::kNotPrinted);
    EXPECT_TRUE(m_program.CreateHeaderEntries(1061, "D-1", true));
    EXPECT_EQ(m_program.FindProgramEntry(1061)->m_label, "D-1");
    // An update for a sub id that is not a header entry reports false.
    EXPECT_FALSE(m_program.CreateHeaderEntries(555, "x", true));
}

TEST_F(MainObjectOpsTest, TheUnitsEntryFollowsTheFormatWord)
{
    g_globalData.Format().Take(0);
    EXPECT_FALSE(m_program.RefreshUnitsEntry()) << "an empty program has no entry";
    Add(Kind::Version, 0);
    ASSERT_TRUE(m_program.CreateHeaderEntries(0, "", false));
    // The cases share one program and build on each other: each starts from the label the previous
    // one left, so the last row checks the way back from metric.
    const struct { const char* name; std::uint32_t word; const char* text; } cases[] = {
        {"metric", Bitflags::kMetric, "MM/Cart"},
        {"metric polar", Bitflags::kMetric | Bitflags::kPolar, "MM/Polar"},
        {"back to inch", Bitflags::kPolar, "IN/Polar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_globalData.Format().Take(c.word);
        EXPECT_TRUE(m_program.RefreshUnitsEntry());
        EXPECT_EQ(m_program.FindProgramEntry(1063)->m_label, c.text);
    }
    // Twelve is the first record plus the eleven header entries; a refresh that inserted a new
    // entry would raise it.
    EXPECT_EQ(m_program.m_featureList->GetCount(), 12) << "the entry changes in place";
}

TEST_F(MainObjectOpsTest, OldHeaderEntriesMoveToTheCurrentScheme)
{
    Add(Kind::Version, 0);
    Add(Kind::Circle, 1);
    ent_tp* drawing = AddStep(-1, "");
    // The oldest form keeps its text in the step's character buffer and leaves the label empty;
    // the conversion has to carry "DRW-9" over into the label.
    std::strcpy(drawing->m_geometry.step.text, "DRW-9");
    AddStep(-2, "Shaft");
    Add(Kind::Plane, 2);
    AddStep(-8, "S1");
    AddStep(-5, "stays");

    // Updating one entry converts the old ones as well: -1 becomes 1061, -2 becomes 1062 and -8
    // becomes 1072. Since each goes directly behind the first record, they end up in reverse
    // order. Sub id -5 is not converted and keeps its place.
    EXPECT_TRUE(m_program.CreateHeaderEntries(1072, "S2", true));
    // Each old entry in turn went right behind the first record.
    EXPECT_EQ(SubIds(), (std::vector<int>{-Kind::Version, 1072, 1062, 1061, -Kind::Circle, -Kind::Plane, -5}));
    EXPECT_EQ(m_program.FindProgramEntry(1061)->m_label, "DRW-9");
    EXPECT_EQ(m_program.FindProgramEntry(1062)->m_label, "Shaft");
    EXPECT_EQ(m_program.FindProgramEntry(1072)->m_label, "S2");
}

TEST_F(MainObjectOpsTest, HeaderTextsFromTheEntries)
{
    Add(Kind::Version, 0);
    AddStep(-1, "old drawing");
    AddStep(1061, "new drawing");
    AddStep(1063, "IN/Cart");
    AddStep(1074, "date");
    AddStep(2303, "fixture 3");
    ReportHeaderTexts header;
    ReportHeaderTexts::Texts texts;
    // No entry in the list supplies a part name, so this text shows that loading leaves unmatched
    // fields alone.
    texts[ReportHeaderTexts::kPartName] = "untouched";
    header.TakeTexts(texts);
    m_program.LoadHeaderTexts(header);
    EXPECT_EQ(header.DrawingNumber(), "new drawing");  // the later entry wins
    EXPECT_EQ(header.InspectionDate(), "date");
    EXPECT_EQ(header.FixtureText(9), "fixture 3");
    EXPECT_EQ(header.PartName(), "untouched");
    EXPECT_TRUE(g_globalData.Header().DrawingNumber().empty()) << "only the given texts change";
}

TEST_F(MainObjectOpsTest, ProgramEntryDuringARun)
{
    Add(Kind::Version, 0);
    Add(Kind::Circle, 1);
    testsupport::SetHeaderText(ReportHeaderTexts::kInspectionDate, "today");
    // The date entry takes its label from the header text "today" and disregards the argument,
    // while 1073 uses the argument and 1648 the file name from the path.
    m_program.AddProgramEntry(1074, "ignored");
    m_program.AddProgramEntry(1073, "Bob");
    m_program.AddProgramEntry(1648, "", "/parts/Block.PDX");
    // Each call inserts right behind the first record, so the last one added comes first.
    EXPECT_EQ(SubIds(), (std::vector<int>{-Kind::Version, 1648, 1073, 1074, -Kind::Circle}));
    EXPECT_EQ(m_program.FindProgramEntry(1074)->m_label, "today");
    EXPECT_EQ(m_program.FindProgramEntry(1073)->m_label, "Bob");
    EXPECT_EQ(m_program.FindProgramEntry(1648)->m_label, "Block");
    EXPECT_TRUE(m_program.FindProgramEntry(1073)->m_formatFlags.GetWord() & Bitflags::kNotPrinted);
}

TEST_F(MainObjectOpsTest, BoundingBoxWithoutContributions)
{
    // With nothing to enclose, the result is a box from -1 to 1 on each axis rather than an empty
    // or inverted one.
    ExpectBox(BoundingBox(), {-1, 1, -1, 1, -1, 1});
    ent_tp* reference = Add(Kind::Point, 1, 'R');
    // An x of 50 would show in the box at once if a point with creation code 'R' were counted.
    reference->m_geometry.point.position[0] = 50.0;
    ent_tp* cloud = Add(Kind::Line, 2, 'M');
    cloud->m_subtype = 521;
    cloud->m_hitList = new CObList;
    cloud->m_hitList->AddTail(NewHit(20, 20, 20));  // one hit: nothing
    Add(Kind::Line, 3, 'C');
    Add(Kind::Angle, 4);
    ExpectBox(BoundingBox(), {-1, 1, -1, 1, -1, 1});
}

TEST_F(MainObjectOpsTest, BoundingBoxByKind)
{
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; a row whose
        // lambda captured a variable would not compile. Fields a row leaves alone are expected to
        // be zero.
        void (*fill)(ent_tp&);
        std::int16_t kind;
        std::vector<double> box;
    };
    // Cylinders and cones are widened by their radius on all three axes at both axis points: a
    // cylinder from z 0 to 10 with radius 1 spans z -1 to 11. The cone uses radius 1 although its
    // second radius is 3. A plane contributes a unit square around its point.
    const Case cases[] = {
        {"point", [](ent_tp& f) { f.m_geometry.point.position[0] = 2; f.m_geometry.point.position[1] = 3; },
         Kind::Point, {2, 2, 3, 3, 0, 0}},
        {"line", [](ent_tp& f) { f.m_geometry.line.start[0] = -1; f.m_geometry.line.end[2] = 4; },
         Kind::Line, {-1, 0, 0, 0, 0, 4}},
        {"circle in XY", [](ent_tp& f) { f.m_planeCode = '8'; f.m_geometry.circle.centre[2] = 1; f.m_geometry.circle.radius = 2; },
         Kind::Circle, {-2, 2, -2, 2, 1, 1}},
        {"circle with plane code 4 is widened like XY", [](ent_tp& f) { f.m_planeCode = '4'; f.m_geometry.circle.radius = 2; },
         Kind::Circle, {-2, 2, -2, 2, 0, 0}},
        {"circle in YZ", [](ent_tp& f) { f.m_planeCode = 'B'; f.m_geometry.circle.radius = 2; },
         Kind::Circle, {0, 0, -2, 2, -2, 2}},
        {"circle in ZX", [](ent_tp& f) { f.m_planeCode = 'C'; f.m_geometry.circle.radius = 2; },
         Kind::Circle, {-2, 2, 0, 0, -2, 2}},
        {"plane square", [](ent_tp& f) { f.m_geometry.plane.point[2] = 5; f.m_geometry.plane.normal[2] = 1; },
         Kind::Plane, {-0.5, 0.5, -0.5, 0.5, 5, 5}},
        {"cylinder", [](ent_tp& f) { f.m_geometry.cylinder.axisPoint2[2] = 10; f.m_geometry.cylinder.radius = 1; },
         Kind::Cylinder, {-1, 1, -1, 1, -1, 11}},
        {"cone by its first radius", [](ent_tp& f) { f.m_geometry.cone.axisPoint2[0] = 4; f.m_geometry.cone.radius1 = 1; f.m_geometry.cone.radius2 = 3; },
         Kind::Cone, {-1, 5, -1, 1, -1, 1}},
        {"sphere", [](ent_tp& f) { f.m_geometry.sphere.centre[1] = 1; f.m_geometry.sphere.radius = 0.5; },
         Kind::Sphere, {-0.5, 0.5, 0.5, 1.5, -0.5, 0.5}},
        {"point cloud corners", [](ent_tp& f) { f.m_attributes = new CDataArray; f.m_attributes->SetTripleById(5644, 3, 4, 5); },
         Kind::PointCloud, {0, 3, 0, 4, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh program per row is needed because the box covers the whole list, so earlier rows
        // would otherwise widen later ones.
        MainObject program;
        auto* f = new ent_tp;
        f->m_kind = c.kind;
        f->m_creationCode = 'M';
        c.fill(*f);
        program.m_featureList->AddTail(f);
        // Left uninitialised, so GetBoundingBox has to write all six values itself.
        double b[6];
        program.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        ExpectBox(Box{{b[0], b[1], b[2], b[3], b[4], b[5]}}, c.box);
    }
}

TEST_F(MainObjectOpsTest, BoundingBoxOfAMeasuredPlaneUsesItsHits)
{
    ent_tp* plane = Add(Kind::Plane, 1);
    plane->m_geometry.plane.normal[2] = 1;
    plane->m_hitList = new CObList;
    plane->m_hitList->AddTail(NewHit(10, 20, 1));
    plane->m_hitList->AddTail(NewHit(12, 22, 3));
    // The mean (11, 21, 2) projected onto z = 0.
    ExpectBox(BoundingBox(), {10.5, 11.5, 20.5, 21.5, 0, 0});

    // The slot's two stored points stretch the box to x -3 to 30 and pull the lower y to 0; the
    // upper y of 21.5 still comes from the plane. Creation code 'O' counts here.
    ent_tp* slot = Add(Kind::Intersect4, 2, 'O');
    slot->m_attributes = new CDataArray;
    slot->m_attributes->SetTripleById(925, -3, 0, 0);
    slot->m_attributes->SetTripleById(926, 30, 0, 0);
    ExpectBox(BoundingBox(), {-3, 30, 0, 21.5, 0, 0});

    ent_tp* flat = Add(Kind::Plane, 3);  // zero normal: no square
    // A z of 99 would appear in the box if the plane were counted by its point alone.
    flat->m_geometry.plane.point[2] = 99;
    ExpectBox(BoundingBox(), {-3, 30, 0, 21.5, 0, 0});
}

TEST_F(MainObjectOpsTest, ValuesInTheFirstRecordsBag)
{
    EXPECT_EQ(m_program.AccessHeaderValue(1025, 0), 0);  // empty list
    EXPECT_EQ(m_program.AddViewAttrib(new CViewAttrib), 0);
    ent_tp* first = Add(Kind::Version, 0);
    EXPECT_EQ(m_program.GetCadFileName(), "");
    EXPECT_EQ(m_program.AccessHeaderValue(1028, 4), -1);  // no bag yet
    // 1024 stores a value that 1025 reads back, and 1026 and 1027 form a second such pair. Storing
    // returns 0, not the value.
    EXPECT_EQ(m_program.AccessHeaderValue(1024, 3), 0);
    EXPECT_EQ(m_program.AccessHeaderValue(1025, 0), 3);
    EXPECT_EQ(m_program.AccessHeaderValue(1026, 2), 0);
    EXPECT_EQ(m_program.AccessHeaderValue(1027, 0), 2);
    EXPECT_EQ(m_program.AccessHeaderValue(999, 0), 0);
    // Relies on the calls above having created the first record's bag; before them this pointer
    // could not be used.
    first->m_attributes->SetText(1648, "part.igs");
    EXPECT_EQ(m_program.GetCadFileName(), "part.igs");

    auto* view = new CViewAttrib;
    view->m_key = 4;
    EXPECT_GE(m_program.AddViewAttrib(view), 0);
    EXPECT_EQ(m_program.GetViewAttrib(4), view);
    EXPECT_EQ(m_program.RenameViewAttrib(4, "Top"), 1);
    EXPECT_EQ(view->m_name, "Top");
    // 1028 removes the view with the given key and returns 1, or -1 if there is none. The local
    // pointer is not used after this point.
    EXPECT_EQ(m_program.AccessHeaderValue(1028, 4), 1);
    EXPECT_EQ(m_program.GetViewAttrib(4), nullptr);
    EXPECT_EQ(m_program.AccessHeaderValue(1028, 4), -1);
}
