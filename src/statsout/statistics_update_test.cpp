// The end-of-run append: which codes a feature records, the values, the append rules, the
// database after runs byte for byte, and damaged or full disks keeping the old history.
#include "statsout/statistics_update.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/stored_word.h"
#include "support/byte_writer.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <memory>
#include <sys/resource.h>

namespace {

using testsupport::ByteWriter;
using Bytes = std::vector<std::uint8_t>;

// Builds a bare feature with just the fields the code rules look at. The caller owns it through
// the unique_ptr, while the feature lists below take only its raw pointer, so the pointer must
// outlive its place in a list.
std::unique_ptr<ent_tp> Feature(std::int16_t kind, char plane, std::uint32_t bits = 0, char creation = 'M')
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = plane;
    f->m_creationCode = creation;
    f->m_formatFlags = testsupport::StoredWord<Bitflags>(bits);
    return f;
}

// The formatbit names are bit positions, not masks, so each one is shifted into place before it is
// combined with others in the bits argument of Feature.
constexpr std::uint32_t kUpdatePolar = 1u << formatbit::kPolar;
constexpr std::uint32_t kBilateral = 1u << formatbit::kBilateral;
constexpr std::uint32_t kMmc = 1u << formatbit::kMmc;

// Compares the whole code string of each feature, so a code in the wrong place fails just as a
// missing or extra one does.
TEST(StatisticsCodesTest, FollowKindPlaneSizeAndFormat)
{
    struct Case {
        const char* name;
        std::unique_ptr<ent_tp> feature;
        const char* codes;
    };
    // Cylinder and sphere mark the radius form with different size modes, '4' here and '8' for the
    // sphere below, yet both must end up with the code 4 where the other sized features in the
    // table have 2.
    auto radiusCylinder = Feature(Kind::Cylinder, '2');
    radiusCylinder->m_geometry.cylinder.sizeMode = '4';
    auto radiusSphere = Feature(Kind::Sphere, '5', kUpdatePolar);
    radiusSphere->m_geometry.sphere.sizeMode = '8';
    // A plane has no plane code here and takes its direction from m_axisCode instead: '2' must
    // give the single location code 8, followed by the angle codes ABC.
    auto axisPlane = Feature(Kind::Plane, 0);
    axisPlane->m_axisCode = '2';
    // Program steps are told apart by subId alone: 303, 305 and 326 record the one code T, while
    // 304 lies between two recorded ids and must give nothing, so a range check on the ids would
    // be wrong.
    auto tolStep = Feature(Kind::ProgramStep, 0);
    tolStep->m_geometry.step.subId = 303;
    auto otherStep = Feature(Kind::ProgramStep, 0);
    otherStep->m_geometry.step.subId = 304;
    auto cylindricityStep = Feature(Kind::ProgramStep, 0);
    cylindricityStep->m_geometry.step.subId = 305;
    auto perpendicularityStep = Feature(Kind::ProgramStep, 0);
    perpendicularityStep->m_geometry.step.subId = 326;
    // The rows work in pairs. For a point in plane A, the polar bit turns 69 into RP, and the
    // bilateral bit removes the trailing G: polar with bilateral gives RP, cartesian without
    // bilateral gives 69G. The 3-D circle shows the exception, as it keeps 698 although its polar
    // bit is set.
    Case cases[] = {
        {"point A polar bilateral", Feature(Kind::Point, 'A', kUpdatePolar | kBilateral), "RP"},
        {"point A cartesian MMC", Feature(Kind::Point, 'A', kMmc), "69G"},
        {"point B cartesian", Feature(Kind::Point, 'B'), "98G"},
        {"point on the -Z axis", Feature(Kind::Point, '2', kUpdatePolar), "8"},
        {"point 3-D polar", Feature(Kind::Point, 'D', kUpdatePolar), "RJKLG"},
        {"vector point", Feature(Kind::Point, 'A', kUpdatePolar, 'E'), "698"},
        {"distance in ZX", Feature(Kind::Distance, 'C', kBilateral), "68"},
        {"circle in 3-D stays cartesian", Feature(Kind::Circle, '5', kUpdatePolar), "6982G"},
        {"circle XY polar bilateral", Feature(Kind::Circle, '2', kUpdatePolar | kBilateral), "RP2"},
        {"circle YZ", Feature(Kind::Circle, 'B'), "982G"},
        {"cylinder radius form", std::move(radiusCylinder), "69ABC4G"},
        {"cone in ZX polar", Feature(Kind::Cone, '4', kUpdatePolar), "RPABC2IG"},
        {"sphere polar radius form", std::move(radiusSphere), "RJKL4"},
        {"plane along Z", std::move(axisPlane), "8ABC"},
        {"angle", Feature(Kind::Angle, 'A', kUpdatePolar), "ABC"},
        {"flatness step", std::move(tolStep), "T"},
        {"sphericity is not recorded", std::move(otherStep), ""},
        {"cylindricity step", std::move(cylindricityStep), "T"},
        {"perpendicularity step", std::move(perpendicularityStep), "T"},
        {"thread location", Feature(Kind::ThreadLocation, 'A'), ""},
    };
    // Taken by reference because a row owns its feature through a unique_ptr and cannot be copied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatisticsCodes(*c.feature), c.codes);
    }
}

TEST(StatisticsValueTest, LengthsTakeOffsetsAndUnitsAnglesOnlyOffsets)
{
    // The metric bit makes lengths come out multiplied by 25.4. With location 1.0 and offset 0.25,
    // code 6 gives 1.25 * 25.4 = 31.75, so the offset is added before the scaling.
    auto circle = Feature(Kind::Circle, 'A', 1u << formatbit::kMetric);
    circle->m_location[0] = 1.0;
    circle->m_location[1] = -0.5;
    circle->m_reportOffsets[0] = 0.25;
    circle->m_geometry.circle.radius = 0.5;
    EXPECT_DOUBLE_EQ(StatisticsValue(*circle, '6'), 1.25 * 25.4);
    EXPECT_DOUBLE_EQ(StatisticsValue(*circle, '9'), -0.5 * 25.4);
    // Code 2 is the diameter, so the radius of 0.5 is doubled to 1.0 before it is scaled to 25.4.
    EXPECT_DOUBLE_EQ(StatisticsValue(*circle, '2'), 25.4);

    auto angle = Feature(Kind::Angle, 'A');
    angle->m_location[0] = 30.0;
    // Offsets are indexed from zero, while GetCharacteristicValue is asked for characteristic 4,
    // so slot 3 is the one that belongs to the angle.
    angle->m_reportOffsets[3] = 1.5;
    EXPECT_DOUBLE_EQ(StatisticsValue(*angle, 'A'), angle->GetCharacteristicValue(4, true, true));
    // Guards the check above: if the offset had no effect, both calls would return the same number
    // and the equality would prove nothing about offsets.
    EXPECT_NE(StatisticsValue(*angle, 'A'), angle->GetCharacteristicValue(4, false, true)) << "the offset counts";
}

// Adds a header to the database and hands back a plain pointer to it. The tests never delete it
// and use it only while the database object is alive.
CVarnoqObject* Header(CVarnoqDb& db, const char* name, std::int32_t id, char code)
{
    auto* h = new CVarnoqObject;
    h->m_name = name;
    h->m_featureId = id;
    h->m_characteristic = static_cast<std::uint8_t>(code);
    // A fixed date in place of the clock keeps the stored bytes the same on each run;
    // DatabaseAfterTwoRuns expects exactly this 46000.25, which is 06:00 on that day.
    h->m_created = COleDateTime(46000.25);
    db.AddHeader(h);
    return h;
}

// Only the date and the serial number vary between runs. The second fixture is left empty on
// purpose, so that a blank text between two filled ones is seen to keep its place in the file.
RunStamp Stamp(double date, const char* serial)
{
    return {COleDateTime(date), "ANNA", serial, "F1", "", "F3"};
}

TEST(AddFeatureMeasurementsTest, FirstCapturingHeaderOfEachCodeGetsTheValue)
{
    CVarnoqDb db;
    // A bilateral cartesian circle produces location codes 6 and 9 and size code 2 but no G, which
    // decides which of the headers below can receive a value.
    auto circle = Feature(Kind::Circle, 'A', kBilateral);
    circle->SetId(12);
    circle->m_location[0] = 2.0;
    circle->m_geometry.circle.radius = 0.75;
    // The order in which the headers are added matters: both this one and the next fit feature 12
    // and code 6, and the earlier one must win.
    CVarnoqObject* x = Header(db, "12 X", 12, '6');
    CVarnoqObject* secondX = Header(db, "12 X again", 12, '6');
    CVarnoqObject* held = Header(db, "12 Y", 12, '9');
    held->m_notCaptured = 1;
    CVarnoqObject* gdt = Header(db, "12 GDT", 12, 'G'); // bilateral: no position
    CVarnoqObject* dia = Header(db, "12 D", 12, '2');
    // The gap between 2 and 7 tells two numbering rules apart: going on from the last run gives 8,
    // while counting the three measurements would give 4.
    for (std::int32_t run : {1, 2, 7})
        dia->AddMeasurement(0.0, "", 0, COleDateTime(1.0), "", "", "", "", "", run);
    CVarnoqObject* other = Header(db, "13 X", 13, '6');

    EXPECT_EQ(db.GetSerialNumber(), "1") << "none set yet";
    // Two values are appended, for codes 6 and 2. Code 9 is produced as well, but its only header
    // is marked as not captured.
    EXPECT_EQ(AddFeatureMeasurements(db, *circle, Stamp(46001.5, "SN-9")), 2);
    ASSERT_EQ(x->GetCount(), 1);
    EXPECT_EQ(x->GetMeasurement(0)->m_value, 2.0);
    EXPECT_EQ(x->GetMeasurement(0)->m_runIndex, 1);
    EXPECT_EQ(secondX->GetCount(), 0) << "only the first header of a code";
    EXPECT_EQ(held->GetCount(), 0) << "not captured";
    EXPECT_EQ(held->m_notCaptured, 1);
    EXPECT_EQ(gdt->GetCount(), 0) << "a code the feature does not produce";
    ASSERT_EQ(dia->GetCount(), 4);
    // Twice the radius of 0.75, without the factor 25.4 because the metric bit is not set.
    EXPECT_EQ(dia->GetMeasurement(3)->m_value, 1.5);
    EXPECT_EQ(dia->GetMeasurement(3)->m_runIndex, 8) << "runs 1, 2 and 7 before";
    EXPECT_EQ(other->GetCount(), 0);
    EXPECT_EQ(db.GetSerialNumber(), "SN-9");

    auto untracked = Feature(Kind::Circle, 'A');
    // No header has the id 99, so nothing can be appended, yet the call must still replace the
    // database's serial number.
    untracked->SetId(99);
    EXPECT_EQ(AddFeatureMeasurements(db, *untracked, Stamp(46001.5, "SN-10")), 0);
    EXPECT_EQ(db.GetSerialNumber(), "SN-10") << "the serial number follows every feature";
}

// The fields of one measurement appended by a run, schema 1.
ByteWriter& RunMeasurement(ByteWriter& w, double value, double date, const char* serial, std::int32_t run)
{
    // The first line is the not-included mark, the value and the empty comment; the second is the
    // time stamp as status and date. The order must match CVarnoqData::Serialize, and the run
    // index comes last because only schema 1 has it.
    w.I32(0).F64(value).Text("");
    w.I32(0).F64(date);
    w.Text("ANNA").Text(serial).Text("F1").Text("").Text("F3");
    return w.I32(run);
}

// The header "12 X" as a new header stores it (defaults of every field), with its list.
Bytes DatabaseAfterTwoRuns()
{
    // Spells the file out by hand instead of saving a database, so that a change in the stored
    // format cannot change the expected bytes along with it. The first 16-bit word is the number
    // of headers.
    ByteWriter w;
    w.U16(1).NewClass(6, "CVarnoqObject");
    w.F64(0).F64(0).F64(0).F64(5).F64(0).F64(4).F64(1).F64(3).F64(2);
    w.I32(1).I32(1).U8('6').I32(12).Text("").Text("").Text("12 X");
    w.I32(0).F64(46000.25).I32(0);               // created, not-captured mark
    w.NewClass(0, "CObList").U16(2);
    w.NewClass(1, "CVarnoqData");
    RunMeasurement(w, 2.0, 46001.5, "SN-1", 1);
    // The archive numbers classes and objects in one sequence from 1: CVarnoqObject is 1 and its
    // object 2, CObList 3 and its object 4, so CVarnoqData gets 5. The second measurement refers
    // back to that number instead of naming the class again.
    w.ClassRef(5);                               // CVarnoqData is class 5 of the file
    RunMeasurement(w, 2.125, 46002.75, "SN-2", 2);
    w.Null();                                    // no links
    w.I32(0).F64(0).I32(0).F64(0).I32(0).F64(0); // dates 1 to 3
    w.U32(0);
    return w.Bytes();
}

TEST(UpdateStatisticsDatabaseTest, DatabaseAfterTwoRunsIsTheGoldenBytes)
{
    const std::string path = testsupport::MakeTempDir("stats_update") + "/PART.VNQ";
    {
        // The block destroys this database before the updates start, so they work from the file
        // alone.
        CVarnoqDb db;
        Header(db, "12 X", 12, '6');
        ASSERT_TRUE(db.Save(path).ok());
    }
    CObList features;
    auto circle = Feature(Kind::Circle, 'A', kBilateral);
    circle->SetId(12);
    features.AddTail(circle.get());
    // Has the same id and codes as the live circle, so only the deleted bit keeps it out. Its
    // location of 99.0 would show up at once in the stored bytes.
    auto deleted = Feature(Kind::Circle, 'A', kBilateral | (1u << formatbit::kDeleted));
    deleted->SetId(12);
    deleted->m_location[0] = 99.0;
    features.AddTail(deleted.get());

    circle->m_location[0] = 2.0;
    StatisticsUpdateResult first = UpdateStatisticsDatabase(path, &features, Stamp(46001.5, "SN-1"));
    EXPECT_TRUE(first.stored) << first.error;
    EXPECT_EQ(first.appended, 1) << "the deleted feature records nothing";
    // Like 2.0, 2.125 has an exact binary form, so the comparison of bytes does not depend on
    // rounding.
    circle->m_location[0] = 2.125;
    StatisticsUpdateResult second = UpdateStatisticsDatabase(path, &features, Stamp(46002.75, "SN-2"));
    EXPECT_TRUE(second.stored) << second.error;
    // Empties the list without deleting the features, which the unique_ptrs still own.
    features.RemoveAll();

    EXPECT_EQ(ReadFileBytes(path), DatabaseAfterTwoRuns());
}

// A value that is not a number is never written (the file would no longer open); the
// others of the run are, and the one left out is named with its feature and characteristic.
TEST(UpdateStatisticsDatabaseTest, ValueThatIsNotANumberIsLeftOutAndNamed)
{
    // The appended count covers both headers of the test: 2 when x is finite, 1 when only the Y
    // value can be stored.
    struct Case {
        const char* name;
        double x;
        int appended;
        const char* leftOut; ///< empty: nothing left out
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"NaN", nan, 1, "feature 7, characteristic X (header \"7 X\")"},
        {"infinite", inf, 1, "feature 7, characteristic X (header \"7 X\")"},
        {"a number", 2.0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::MakeTempDir("stats_update") + "/PART.VNQ";
        {
            CVarnoqDb db;
            // The headers are found by feature id 12, but the message names the feature by its
            // number 7. The two differ so that a mix-up of id and number would fail.
            Header(db, "7 X", 12, '6');
            Header(db, "7 Y", 12, '9');
            ASSERT_TRUE(db.Save(path).ok());
        }
        CObList features;
        auto circle = Feature(Kind::Circle, 'A', kBilateral);
        circle->SetId(12);
        circle->m_featureNumber = 7;
        circle->m_location[0] = c.x;
        // Y stays finite in each row, which shows that one bad value does not cost the run its
        // other values.
        circle->m_location[1] = 1.5;
        features.AddTail(circle.get());
        const StatisticsUpdateResult r = UpdateStatisticsDatabase(path, &features, Stamp(46001.5, "SN-1"));
        features.RemoveAll();
        EXPECT_TRUE(r.stored) << r.error;
        EXPECT_EQ(r.appended, c.appended);
        const std::string message = StatisticsUpdateMessage(path, r);
        // Tests the first character, so an empty text means that nothing was left out and the
        // message must then be empty too.
        if (*c.leftOut) {
            ASSERT_EQ(r.leftOut.size(), 1u);
            EXPECT_EQ(r.leftOut[0], c.leftOut);
            EXPECT_NE(message.find(c.leftOut), std::string::npos) << message;
        } else {
            EXPECT_TRUE(r.leftOut.empty());
            EXPECT_EQ(message, "");
        }
        // Loads the file into a fresh database, so the checks see what was stored and not what the
        // update held in memory.
        CVarnoqDb after;
        const VarnoqResult loaded = after.Load(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_TRUE(loaded.notes.empty()) << "nothing that is not a number was written";
        EXPECT_EQ(after.FindHeader("7 X")->GetCount(), *c.leftOut ? 0 : 1);
        ASSERT_EQ(after.FindHeader("7 Y")->GetCount(), 1);
        EXPECT_EQ(after.FindHeader("7 Y")->GetMeasurement(0)->m_value, 1.5);
    }
}

// A file that already holds a header with a nominal that is not a number still takes the
// run's values; the update names that header.
TEST(UpdateStatisticsDatabaseTest, HeaderThatIsNotANumberDoesNotStopTheRun)
{
    const std::string path = testsupport::MakeTempDir("stats_update") + "/PART.VNQ";
    {
        CVarnoqDb db;
        // The save below must still succeed with this nominal, since the test needs a file on disk
        // that already carries the bad header.
        Header(db, "12 X", 12, '6')->m_nominal = std::numeric_limits<double>::quiet_NaN();
        Header(db, "12 Y", 12, '9');
        ASSERT_TRUE(db.Save(path).ok());
    }
    CObList features;
    auto circle = Feature(Kind::Circle, 'A', kBilateral);
    circle->SetId(12);
    circle->m_location[0] = 2.0;
    circle->m_location[1] = 3.0;
    features.AddTail(circle.get());
    const StatisticsUpdateResult r = UpdateStatisticsDatabase(path, &features, Stamp(46001.5, "SN-1"));
    features.RemoveAll();
    ASSERT_TRUE(r.stored) << r.error;
    // Both headers take their value, including "12 X" itself: a bad nominal is reported but does
    // not keep measurements out.
    EXPECT_EQ(r.appended, 2);
    // Exactly one note is expected, as the healthy header "12 Y" must not be mentioned.
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "\"12 X\": its nominal");
    EXPECT_NE(StatisticsUpdateMessage(path, r).find("\"12 X\": its nominal"), std::string::npos);
    CVarnoqDb after;
    ASSERT_TRUE(after.Load(path).ok());
    EXPECT_EQ(after.FindHeader("12 Y")->GetMeasurement(0)->m_value, 3.0);
}

// With no file and no features, the update still stores a database. It consists of the 16-bit
// header count alone, hence two zero bytes.
TEST(UpdateStatisticsDatabaseTest, MissingDatabaseIsCreatedEmpty)
{
    const std::string path = testsupport::MakeTempDir("stats_update") + "/NEW.VNQ";
    CObList features;
    const StatisticsUpdateResult r = UpdateStatisticsDatabase(path, &features, Stamp(46001.5, "1"));
    EXPECT_TRUE(r.stored) << r.error;
    EXPECT_EQ(ReadFileBytes(path), (Bytes{0, 0}));
}

TEST(UpdateStatisticsDatabaseTest, DamagedDatabaseIsLeftAsItWas)
{
    const std::string path = testsupport::MakeTempDir("stats_update") + "/PART.VNQ";
    Bytes damaged = DatabaseAfterTwoRuns();
    // The tail after the measurements is a null link, three 12-byte dates and a 4-byte word.
    // Cutting 30 bytes removes the word and 26 of the 36 date bytes, so both measurements are
    // whole but the header breaks off, and even then nothing may be saved.
    damaged.resize(damaged.size() - 30);
    WriteFileAtomically(path, damaged);
    CObList features;
    auto circle = Feature(Kind::Circle, 'A');
    circle->SetId(12);
    features.AddTail(circle.get());
    const StatisticsUpdateResult r = UpdateStatisticsDatabase(path, &features, Stamp(46003.0, "SN-3"));
    features.RemoveAll();
    EXPECT_FALSE(r.stored);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("damaged"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("left as it was"), std::string::npos) << r.error;
    // Compares with the shortened bytes, so neither a repaired nor an emptied file would pass.
    EXPECT_EQ(ReadFileBytes(path), damaged) << "never stored over a file that did not load";
}

TEST(UpdateStatisticsDatabaseTest, FullDiskKeepsTheOldHistory)
{
    const std::string dir = testsupport::MakeTempDir("stats_update");
    const std::string path = dir + "/PART.VNQ";
    const Bytes before = DatabaseAfterTwoRuns();
    WriteFileAtomically(path, before);
    CObList features;
    auto circle = Feature(Kind::Circle, 'A');
    circle->SetId(12);
    features.AddTail(circle.get());

    // Must come before the limit is lowered, because the default action of SIGXFSZ ends the whole
    // test process. The old handler returns only after the limit is back.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays as it was, since an ordinary process
    // could not raise it again afterwards.
    rlimit full = old;
    full.rlim_cur = before.size(); // the history fits, one more measurement does not
    ::setrlimit(RLIMIT_FSIZE, &full);
    // The limit holds for the whole process, so nothing but the update runs under it; the list is
    // emptied and the results are checked after it is lifted.
    const StatisticsUpdateResult r = UpdateStatisticsDatabase(path, &features, Stamp(46003.0, "SN-3"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    features.RemoveAll();

    EXPECT_FALSE(r.stored);
    // The count is of values added in memory, so it is 1 even though the save failed. Callers must
    // look at stored to know whether the values reached the disk.
    EXPECT_EQ(r.appended, 1);
    EXPECT_NE(r.error.find("unchanged"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("not added"), std::string::npos) << r.error;
    EXPECT_EQ(ReadFileBytes(path), before);
    // Counts the entries of the folder; the one that remains is PART.VNQ itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
}

} // namespace

namespace {

// The values each header of the database at path holds, in order, as "name: value#run ...".
std::vector<std::string> HeldValues(const std::string& path)
{
    std::vector<std::string> lines;
    CVarnoqDb db;
    db.SetLockWait([](int) { return false; }); // read while the folder is held, too
    // A failed load becomes a line of its own, so the comparison in the test fails with a readable
    // text instead of following a null list.
    if (!db.Load(path).ok() || !db.GetHeaders())
        return {"(does not load)"};
    // GetNext returns the header at pos and moves pos on; it becomes null after the last header,
    // which ends the loop.
    for (POSITION pos = db.GetHeaders()->GetHeadPosition(); pos;) {
        const auto* header = static_cast<const CVarnoqObject*>(db.GetHeaders()->GetNext(pos));
        std::string line = header->GetName() + ":";
        for (int i = 0; i < header->GetCount(); ++i)
            line += Format(" %g#%d", header->GetMeasurement(i)->m_value, header->GetMeasurement(i)->m_runIndex);
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// A program that hangs holding the database's folder locked: the update waits only as
// long as its wait says, keeps the run's values in the side file and says so; the next
// update that finds the database free takes them in, in order, and the side file goes.
TEST(UpdateStatisticsDatabaseTest, HeldDatabaseKeepsTheRunAsideUntilItIsFree)
{
    const std::string dir = testsupport::MakeTempDir("stats_update");
    const std::string path = dir + "/PART.VNQ";
    {
        CVarnoqDb db;
        Header(db, "12 X", 12, '6');
        ASSERT_TRUE(db.Save(path).ok());
    }
    // Taken before the lock is held, to prove later that the first update did not touch the file.
    const Bytes before = ReadFileBytes(path);
    CObList features;
    auto circle = Feature(Kind::Circle, 'A', kBilateral);
    circle->SetId(12);
    features.AddTail(circle.get());
    int tries = 0;
    // Returns true to try again and false to give up: attempts 1 and 2 go on, attempt 3 stops. The
    // counter is captured by reference, so the test can reset it between updates.
    const FolderLockWait threeTries = [&tries](int n) {
        ++tries;
        return n < 3;
    };

    // Plays the other program. It is held through a pointer so that the lock can be released in
    // the middle of the test by reset.
    auto other = std::make_unique<VarnoqFolderLock>(path, true);
    ASSERT_TRUE(other->Held());
    circle->m_location[0] = 2.0;
    const StatisticsUpdateResult first = UpdateStatisticsDatabase(path, &features, Stamp(46001.5, "SN-1"), threeTries);
    EXPECT_FALSE(first.stored);
    // The value counts as appended although the database is untouched, because it went into the
    // side file; keptAside tells where it is.
    EXPECT_EQ(first.appended, 1);
    EXPECT_EQ(first.keptAside, 1);
    EXPECT_EQ(tries, 6) << "the read and the write each gave up after three tries";
    EXPECT_NE(first.error.find(path + " is held by another program"), std::string::npos) << first.error;
    EXPECT_NE(first.error.find(HeldRunsPath(path)), std::string::npos) << first.error;
    EXPECT_EQ(ReadFileBytes(path), before);

    circle->m_location[0] = 3.0;
    const StatisticsUpdateResult second =
        UpdateStatisticsDatabase(path, &features, Stamp(46002.5, "SN-2"), BoundedFolderLockWait({}));
    EXPECT_FALSE(second.stored);
    // Counts what the side file now holds in all, the value of the first run and that of the
    // second, not just what this call added.
    EXPECT_EQ(second.keptAside, 2) << second.error;
    // The side file numbers its runs on by itself, so the second value gets run 2 although the
    // database has seen neither.
    EXPECT_EQ(HeldValues(HeldRunsPath(path)), std::vector<std::string>{"12 X: 2#1 3#2"});
    other.reset();

    circle->m_location[0] = 4.0;
    // Reset so that the zero checked below shows that a free lock never calls the wait function.
    tries = 0;
    const StatisticsUpdateResult third = UpdateStatisticsDatabase(path, &features, Stamp(46003.5, "SN-3"), threeTries);
    features.RemoveAll();
    EXPECT_TRUE(third.stored) << third.error;
    EXPECT_EQ(tries, 0);
    EXPECT_EQ(third.fromAside, 2);
    EXPECT_EQ(third.keptAside, 0);
    // The values kept aside go in before the new one, which therefore becomes run 3; the history
    // reads as if the database had never been held.
    EXPECT_EQ(HeldValues(path), std::vector<std::string>{"12 X: 2#1 3#2 4#3"});
    EXPECT_FALSE(std::filesystem::exists(HeldRunsPath(path)));
    EXPECT_NE(StatisticsUpdateMessage(path, third).find("2 values of earlier runs"), std::string::npos);
}

// What a side file holds when the database is free again.
TEST(UpdateStatisticsDatabaseTest, SideFileIsTakenInOnceAndKeepsWhatHasNoHeader)
{
    // The side file holds one value, 2.0 of run 1, in each row; the update then adds 5.0. The rows
    // differ in whether the database already has that value and whether it has a header for it.
    struct Case {
        const char* name;
        bool databaseHasIt;      ///< the side file's value is already in the database
        const char* sideHeader;  ///< the header the side file's value belongs to
        std::int32_t sideId;
        std::vector<std::string> database;
        std::vector<std::string> side; ///< empty: the side file is gone
        int fromAside;
    };
    // In the first row 2#1 moves over and 5.0 becomes run 2. In the second it is already there and
    // must not appear twice, yet it counts as taken in, so the side file goes. In the third no
    // header fits, so 2#1 stays aside and 5.0 is run 1.
    const Case cases[] = {
        {"a held run", false, "12 X", 12, {"12 X: 2#1 5#2"}, {}, 1},
        {"taken in before the side file went", true, "12 X", 12, {"12 X: 2#1 5#2"}, {}, 1},
        {"a header the database no longer has", false, "9 X", 9, {"12 X: 5#1"}, {"9 X: 2#1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::MakeTempDir("stats_update") + "/PART.VNQ";
        {
            CVarnoqDb db;
            CVarnoqObject* x = Header(db, "12 X", 12, '6');
            // Matches the side file's measurement in value, date, texts and run index, as if an
            // earlier update had stored the database but not yet removed the side file.
            if (c.databaseHasIt)
                x->AddMeasurement(2.0, "", 0, COleDateTime(46001.5), "ANNA", "SN-1", "F1", "", "F3", 1);
            ASSERT_TRUE(db.Save(path).ok());
            CVarnoqDb side;
            Header(side, c.sideHeader, c.sideId, '6')
                ->AddMeasurement(2.0, "", 0, COleDateTime(46001.5), "ANNA", "SN-1", "F1", "", "F3", 1);
            ASSERT_TRUE(side.Save(HeldRunsPath(path)).ok());
        }
        CObList features;
        auto circle = Feature(Kind::Circle, 'A', kBilateral);
        circle->SetId(12);
        circle->m_location[0] = 5.0;
        features.AddTail(circle.get());
        const StatisticsUpdateResult r = UpdateStatisticsDatabase(path, &features, Stamp(46002.5, "SN-2"));
        features.RemoveAll();
        EXPECT_TRUE(r.stored) << r.error;
        EXPECT_EQ(r.fromAside, c.fromAside);
        EXPECT_EQ(HeldValues(path), c.database);
        // An empty list means the side file must no longer exist, which is stricter than a side
        // file without values.
        if (c.side.empty()) {
            EXPECT_FALSE(std::filesystem::exists(HeldRunsPath(path)));
        } else {
            EXPECT_EQ(HeldValues(HeldRunsPath(path)), c.side);
            EXPECT_NE(StatisticsUpdateMessage(path, r).find("no longer has"), std::string::npos);
        }
    }
}
