// The real-time SPC record: the worked line as a golden line, the run header's widths, the
// names each kind, plane and display mode gives its tagged characteristics, the value
// forms, and an append that keeps the history whole when the disk is full.
#include "model/global_data.h"
#include "statsout/realtime_spc_record.h"

#include "model/reported_value.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "support/stored_word.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The formatbit values are bit numbers, so each is shifted into a mask here before it can be
// combined in the format words the tests store.
constexpr std::uint32_t kMetric = 1u << formatbit::kMetric;
constexpr std::uint32_t kPolar = 1u << formatbit::kPolar;
constexpr std::uint32_t kDms = 1u << formatbit::kDms;

// Takes the content as stored bytes, so line ends, and a missing last one, count in the
// comparisons.
std::string ReadText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Builds a tag word from bit numbers: Bits({0, 1, 3}) gives 1 + 2 + 8 = 11. Each number must lie
// from 0 to 31, since a shift past the width of the word is undefined. An empty list gives 0,
// which is an untagged feature.
std::uint32_t Bits(std::initializer_list<int> bits)
{
    std::uint32_t word = 0;
    for (const int b : bits)
        word |= 1u << b;
    return word;
}

// Holds one feature list and the run's texts for a test, and pins the global decimals that the
// expected values depend on. m_features holds plain pointers; m_owned owns the objects behind
// them. Each test gets a new fixture, so it may change m_texts or the list freely, but the global
// precisions outlive it and must be put back.
class RealTimeSpcRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The angle decimals below are set in entry 0 of g_anglePrecision, so column 0 has to be
        // the preset in force for the tests to see them.
        g_globalData.Display().ChooseToleranceColumn(0);
        m_displayPrecision = g_globalData.Display().Precision();
        m_anglePrecision = g_anglePrecision[0];
        // Four decimals give lengths such as 38.1000 and two give angles such as 135.00 in the
        // expected texts.
        g_globalData.Display().SetPrecision(4);
        g_anglePrecision[0] = 2;
    }
    void TearDown() override
    {
        // Empties the list without deleting its objects; m_owned frees them when the fixture is
        // destroyed.
        m_features.RemoveAll();
        g_globalData.Display().SetPrecision(m_displayPrecision);
        g_anglePrecision[0] = m_anglePrecision;
    }
    // Creates a feature, hands it to m_owned and appends it to m_features, so the order of the
    // calls is the order of the features in a record. The returned pointer stays good until the
    // fixture goes: growing m_owned moves the unique_ptrs, not the features.
    ent_tp* Add(std::int16_t kind, char plane, int number, std::uint32_t format, std::uint32_t spcBits)
    {
        auto f = std::make_unique<ent_tp>();
        f->m_kind = kind;
        f->m_planeCode = plane;
        f->m_featureNumber = number;
        f->m_formatFlags = testsupport::StoredWord<Bitflags>(format);
        f->m_spcFlags = testsupport::StoredWord<SPCflags>(spcBits);
        // Taken before the move, after which f is null.
        ent_tp* raw = f.get();
        m_owned.push_back(std::move(f));
        m_features.AddTail(raw);
        return raw;
    }
    // A metric bore in the XY plane, radius form, tagged X, Y and size.
    ent_tp* AddBore(int number)
    {
        ent_tp* bore = Add(Kind::Circle, 'A', number, kMetric, Bits({0, 1, 3}));
        // Locations and radius are held in inches and the metric flag makes the record scale them:
        // 1.5 * 25.4 = 38.1000, 2.0 * 25.4 = 50.8000 and 0.25 * 25.4 = 6.3500.
        bore->m_location[0] = 1.5;
        bore->m_location[1] = 2.0;
        bore->m_geometry.circle.radius = 0.25;
        bore->m_geometry.circle.sizeMode = '4';
        return bore;
    }
    // Keeps the order of the items, so a comparison with the result checks their sequence as well.
    static std::vector<std::string> Names(const ent_tp& f)
    {
        std::vector<std::string> names;
        for (const RealTimeSpcItem& item : RealTimeSpcItems(f))
            names.push_back(item.name);
        return names;
    }

    RealTimeSpcRunTexts m_texts{"12/31/2002, 14:05:00", "PART7.PDX", "SN-42"};
    CObList m_features;
    std::vector<std::unique_ptr<ent_tp>> m_owned;
    int m_displayPrecision = 0;
    int m_anglePrecision = 0;
};

TEST_F(RealTimeSpcRecordTest, WorkedLineOfAMetricBore)
{
    AddBore(12);
    // The program name is right-aligned in 32 columns (23 blanks and the 9 characters of
    // PART7.PDX) and the serial in 12 (7 blanks and SN-42). The header ends in a tab and each item
    // starts with one, hence the empty column between them. The feature number runs straight into
    // the item's name.
    EXPECT_EQ(RealTimeSpcRecord(m_texts, &m_features),
              "12/31/2002, 14:05:00\t\"PROG NAME\"\t\"                       PART7.PDX\"\t\"S/N\"\t       SN-42\t"
              "\t\"12XY_CIRCLE_X\"\t38.1000\t\"12XY_CIRCLE_Y\"\t50.8000\t\"12CIRCLE_RAD\"\t6.3500\n");
}

TEST_F(RealTimeSpcRecordTest, HeaderWidthsAndFeaturesInOrderOnOneLine)
{
    AddBore(3);
    // No format flag is set, so the value stays in inches: -0.125 gives -0.1250 with the four
    // decimals from SetUp.
    ent_tp* point = Add(Kind::Point, '4', 7, 0, Bits({0}));
    point->m_location[0] = -0.125;
    // Tagged and given a value, so that only the deleted flag can keep it out. The feature after
    // it is the opposite case: live, but without a tag.
    Add(Kind::Point, '4', 8, 1u << formatbit::kDeleted, Bits({0}))->m_location[0] = 9.0;
    Add(Kind::Point, '4', 9, 0, 0);
    m_texts.programName = "A_PROGRAM_NAME_LONGER_THAN_THIRTY_TWO.PDX";
    // The tab counts as one character: SERIAL, the blank that replaces the tab and NUMBE make 12.
    // Left in, it would read as a column separator and shift the columns after it.
    m_texts.serial = "SERIAL\tNUMBER-0001";
    const std::string line = RealTimeSpcRecord(m_texts, &m_features);
    EXPECT_NE(line.find("\t\"A_PROGRAM_NAME_LONGER_THAN_THIRT\"\t"), std::string::npos) << "cut to 32: " << line;
    EXPECT_NE(line.find("\t\"S/N\"\tSERIAL NUMBE\t\t"), std::string::npos)
        << "cut to 12, a tab in it made a blank: " << line;
    const std::size_t bore = line.find("\"3XY_CIRCLE_X\"");
    const std::size_t pointItem = line.find("\t\"7POINT_X\"\t-0.1250");
    ASSERT_NE(bore, std::string::npos) << line;
    ASSERT_NE(pointItem, std::string::npos) << line;
    EXPECT_LT(bore, pointItem) << "the first feature's items first";
    EXPECT_EQ(line.find("\"8POINT_X\""), std::string::npos) << "deleted features never appear";
    // Names are quoted and values are not, so a quote followed by 9 could come only from an item
    // of feature 9.
    EXPECT_EQ(line.find("\"9"), std::string::npos) << "untagged features give nothing";
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

// Gives each row's kind, plane and flags to a feature of its own and compares the whole list of
// names, so a missing, extra or reordered name fails the row. The names lack the feature number,
// which the record puts in front: CIRCLE_RAD here is 12CIRCLE_RAD in the worked line.
TEST_F(RealTimeSpcRecordTest, NamesFollowKindPlaneAndDisplayMode)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane;
        std::uint32_t format;
        std::uint32_t spcBits;
        char sizeMode;
        std::vector<std::string> names;
        // Used for cones only. It stands last with a default so that the other rows can leave it
        // out.
        int coneForm = kConeFormReference;
    };
    // Bits 0 to 9 and 11 are set together, so a row that uses this word shows which
    // characteristics the kind, plane and mode let through, not which ones were asked for.
    const std::uint32_t all = Bits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11});
    const Case cases[] = {
        {"point on the X axis", Kind::Point, '6', 0, all, 0, {"POINT_X"}},
        {"point on the Z axis", Kind::Point, '2', 0, all, 0, {"POINT_Z"}},
        {"point in YZ: Y on bit 0, Z on bit 1", Kind::Point, 'B', 0, Bits({0, 1}), 0, {"YZ_POINT_Y", "YZ_POINT_Z"}},
        {"point in YZ, Z only", Kind::Point, 'B', 0, Bits({1}), 0, {"YZ_POINT_Z"}},
        {"polar point in XY", Kind::Point, 'A', kPolar, all, 0, {"XY_POINT_POLRAD", "XY_POINT_POLANG"}},
        {"polar point in 3-D", Kind::Point, 'D', kPolar, all, 0,
         {"3D_POINT_POLRAD", "3D_POINT_AXY", "3D_POINT_AYZ", "3D_POINT_AZX"}},
        {"point in 3-D", Kind::Point, '5', 0, all, 0, {"3D_POINT_X", "3D_POINT_Y", "3D_POINT_Z"}},
        {"line", Kind::Line, '2', 0, all, 0, {"LINE_AXY", "LINE_AYZ", "LINE_AZX", "LINE_X", "LINE_Y", "LINE_Z"}},
        {"circle in ZX, diameter form", Kind::Circle, '4', 0, all, '2', {"ZX_CIRCLE_X", "ZX_CIRCLE_Z", "CIRCLE_DIA"}},
        {"polar circle in YZ", Kind::Circle, 'B', kPolar, all, '8',
         {"YZ_CIRCLE_POLRAD", "YZ_CIRCLE_POLANG", "CIRCLE_RAD"}},
        {"thread location", Kind::ThreadLocation, '2', 0, Bits({0, 1}), 0, {"XY_CIRCLE_X", "XY_CIRCLE_Y"}},
        {"plane", Kind::Plane, '2', 0, all, 0, {"PLANE_AXY", "PLANE_AYZ", "PLANE_AZX", "PLANE_Z"}},
        {"cylinder in YZ, radius form", Kind::Cylinder, '6', 0, all, '4',
         {"YZ_CYL_Y", "YZ_CYL_Z", "XY_CYL_RAD", "CYL_AXY", "CYL_AYZ", "CYL_AZX"}},
        {"cone in XY", Kind::Cone, '2', 0, all, '2',
         {"XY_CONE_X", "XY_CONE_Y", "CONE_DIA", "CONE_INC_ANG", "CONE_AXY", "CONE_AYZ", "CONE_AZX"}},
        // The recall makes a cone reported at its apex with plane code '5'.
        {"cone at its apex", Kind::Cone, '5', 0, all, '2',
         {"3D_CONE_X", "3D_CONE_Y", "3D_CONE_Z", "CONE_DIA", "CONE_INC_ANG", "CONE_AXY", "CONE_AYZ", "CONE_AZX"},
         kConeFormApex},
        {"polar cone at its apex", Kind::Cone, '5', kPolar, all, '2',
         {"3D_CONE_POLRAD", "3D_CONE_AXY", "3D_CONE_AYZ", "3D_CONE_AZX", "CONE_DIA", "CONE_INC_ANG"}, kConeFormApex},
        {"cone in XY reported at its apex", Kind::Cone, '2', 0, Bits({0, 1, 2}), '2',
         {"3D_CONE_X", "3D_CONE_Y", "3D_CONE_Z"}, kConeFormApex},
        {"polar sphere", Kind::Sphere, 'D', kPolar, all, '6',
         {"SPHERE_AXY", "SPHERE_AYZ", "SPHERE_AZX", "ZX_SPHERE_RAD"}},
        {"sphere", Kind::Sphere, 'D', 0, all, '6', {"ZX_SPHERE_X", "ZX_SPHERE_Y", "ZX_SPHERE_Z", "ZX_SPHERE_RAD"}},
        {"polar distance", Kind::Distance, '2', kPolar, all, 0, {"POLARDIST"}},
        {"distance", Kind::Distance, '2', 0, all, 0, {"X_DIST", "Y_DIST", "Z_DIST"}},
        {"angle gives nothing", Kind::Angle, '2', 0, all, 0, {}},
        {"untagged", Kind::Circle, '2', 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since the failing line is the same for all
        // rows.
        SCOPED_TRACE(c.name);
        ent_tp f;
        f.m_kind = c.kind;
        f.m_planeCode = c.plane;
        f.m_formatFlags = testsupport::StoredWord<Bitflags>(c.format);
        f.m_spcFlags = testsupport::StoredWord<SPCflags>(c.spcBits);
        // Circle, cylinder, sphere and cone each have a sizeMode of their own in m_geometry, so
        // the kind's own member is set below as well.
        f.m_geometry.circle.sizeMode = c.sizeMode;
        if (c.kind == Kind::Cylinder)
            f.m_geometry.cylinder.sizeMode = c.sizeMode;
        if (c.kind == Kind::Sphere)
            f.m_geometry.sphere.sizeMode = c.sizeMode;
        if (c.kind == Kind::Cone) {
            f.m_geometry.cone.sizeMode = c.sizeMode;
            f.m_geometry.cone.formCode = c.coneForm;
        }
        // PLANE_Z is the plane's crossing with the Z axis, a division by n.z, so the normal needs
        // a Z component.
        if (c.kind == Kind::Plane)
            f.m_geometry.plane.normal[2] = 1.0;
        EXPECT_EQ(Names(f), c.names);
    }
}

TEST_F(RealTimeSpcRecordTest, FormStepsCarryTheirResultWithSixDecimals)
{
    // Sub-id 304 has a null name: it is the step that must give no item although its tag is set.
    const struct {
        int subId;
        const char* name;
    } steps[] = {{301, "CIRCULARITY"}, {303, "FLATNESS"}, {326, "PERPENDICULARITY"}, {304, nullptr}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.subId);
        ent_tp step;
        step.m_kind = Kind::ProgramStep;
        step.m_geometry.step.subId = static_cast<std::int16_t>(s.subId);
        // The step's result is read from the first location slot. Six decimals turn 0.0005 into
        // 0.000500, whatever the four display decimals chosen in SetUp.
        step.m_location[0] = 0.0005;
        step.m_spcFlags = testsupport::StoredWord<SPCflags>(Bits({11}));
        const std::vector<RealTimeSpcItem> items = RealTimeSpcItems(step);
        if (!s.name) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        // An ASSERT, because items[0] below must not be read from an empty vector.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].name, s.name);
        EXPECT_EQ(items[0].value, "0.000500");
    }
}

TEST_F(RealTimeSpcRecordTest, ValueForms)
{
    // A polar point at 135 degrees in XY: the angle with the preset's decimals, or DMS.
    ent_tp point;
    point.m_kind = Kind::Point;
    point.m_planeCode = 'A';
    // X = -1 and Y = 1 lie in the second quadrant, so 135 rather than -45 shows that the signs of
    // both coordinates count. The two decimals come from g_anglePrecision[0].
    point.m_location[0] = -1.0;
    point.m_location[1] = 1.0;
    point.m_spcFlags = testsupport::StoredWord<SPCflags>(Bits({9}));
    point.m_formatFlags = testsupport::StoredWord<Bitflags>(kPolar);
    ASSERT_EQ(RealTimeSpcItems(point).size(), 1u);
    EXPECT_EQ(RealTimeSpcItems(point)[0].value, "135.00");
    point.m_formatFlags = testsupport::StoredWord<Bitflags>(kPolar | kDms);
    // 0xB0 is the degree sign as a single Latin-1 byte. The blank after it also ends the hex
    // escape, which would otherwise take in a following digit.
    EXPECT_EQ(RealTimeSpcItems(point)[0].value, "+135\xB0 0' 0\"");

    // A line's angles are always DMS; a plane's always six decimals.
    ent_tp line;
    line.m_kind = Kind::Line;
    // Equal X and Y at the end make the angle in XY 45 degrees. No format flag is set, so the DMS
    // form does not come from kDms.
    line.m_geometry.line.end[0] = 1.0;
    line.m_geometry.line.end[1] = 1.0;
    line.m_spcFlags = testsupport::StoredWord<SPCflags>(Bits({5}));
    ASSERT_EQ(RealTimeSpcItems(line).size(), 1u);
    EXPECT_EQ(RealTimeSpcItems(line)[0].value, "+45\xB0 0' 0\"");

    // A tilted plane's crossing with the Z axis in millimetres, and its XY angle.
    ent_tp plane;
    plane.m_kind = Kind::Plane;
    plane.m_directionCode = '8';
    plane.m_formatFlags = testsupport::StoredWord<Bitflags>(kMetric);
    // With n.y left at 0 the XY angle is 0, and the crossing is (0.6 * 0 + 0.8 * 2.0) / 0.8 = 2.0
    // inches, which is 50.8000 mm.
    plane.m_geometry.plane.normal[0] = 0.6;
    plane.m_geometry.plane.normal[2] = 0.8;
    plane.m_location[2] = 2.0;
    plane.m_spcFlags = testsupport::StoredWord<SPCflags>(Bits({2, 5}));
    const std::vector<RealTimeSpcItem> items = RealTimeSpcItems(plane);
    ASSERT_EQ(items.size(), 2u);
    // The angle comes before the crossing although tag bit 2 is lower than bit 5: the items follow
    // the kind's own sequence, not the bit numbers.
    EXPECT_EQ(items[0].name, "PLANE_AXY");
    EXPECT_EQ(items[0].value, "0.000000");
    EXPECT_EQ(items[1].name, "PLANE_Z");
    EXPECT_EQ(items[1].value, "50.8000") << "(n . p) / n.z in millimetres";
}

TEST_F(RealTimeSpcRecordTest, AppendKeepsTheHistoryAndTouchesNothingWithoutTags)
{
    const std::string dir = testsupport::MakeTempDir("realtime_spc");
    const std::string path = dir + "/PART7.RTS";
    Add(Kind::Circle, 'A', 1, 0, 0);
    // With nothing to write, the append reports neither success nor failure: a caller has to read
    // an empty error together with written being false.
    RealTimeSpcWriteResult r = AppendRealTimeSpcRecord(path, m_texts, &m_features);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(std::filesystem::exists(path)) << "no tagged characteristic: no file";

    AddBore(12);
    ASSERT_TRUE(AppendRealTimeSpcRecord(path, m_texts, &m_features).written);
    m_texts.date = "01/01/2003, 08:00:00";
    ASSERT_TRUE(AppendRealTimeSpcRecord(path, m_texts, &m_features).written);
    const std::string text = ReadText(path);
    // The first record is rebuilt from the original literals, since m_texts now holds the later
    // date. The untagged feature 1 is still in the list and adds nothing to either record.
    EXPECT_EQ(text, RealTimeSpcRecord({"12/31/2002, 14:05:00", "PART7.PDX", "SN-42"}, &m_features) +
                        RealTimeSpcRecord(m_texts, &m_features));

    // A file whose last line has no line end (a record cut short) keeps it, ended, and
    // says so; each record stays on its own line.
    WriteFileAtomically(path, std::string("old record"));
    r = AppendRealTimeSpcRecord(path, m_texts, &m_features);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(ReadText(path), "old record\n" + RealTimeSpcRecord(m_texts, &m_features));
    EXPECT_NE(r.note.find(path), std::string::npos) << r.note;
    EXPECT_NE(r.note.find("cut short"), std::string::npos) << r.note;
    EXPECT_TRUE(AppendRealTimeSpcRecord(path, m_texts, &m_features).note.empty()) << "a whole last line: no note";
}

TEST_F(RealTimeSpcRecordTest, AppendAddsToTheFileItselfNotToACopy)
{
    // A second name of the history (a link an SPC tool watches) sees every record.
    const std::string dir = testsupport::MakeTempDir("realtime_spc_link");
    const std::string path = dir + "/PART7.RTS";
    AddBore(12);
    ASSERT_TRUE(AppendRealTimeSpcRecord(path, m_texts, &m_features).written);
    // A hard link names the same file. If the append wrote a new file and renamed it over path,
    // watched.RTS would keep the old content and the link count would fall to 1.
    std::filesystem::create_hard_link(path, dir + "/watched.RTS");
    ASSERT_TRUE(AppendRealTimeSpcRecord(path, m_texts, &m_features).written);
    EXPECT_EQ(ReadText(dir + "/watched.RTS"), ReadText(path));
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
}

TEST_F(RealTimeSpcRecordTest, FullDiskLeavesTheHistoryWhole)
{
    const std::string dir = testsupport::MakeTempDir("realtime_spc_full");
    const std::string path = dir + "/PART7.RTS";
    AddBore(12);
    ASSERT_TRUE(AppendRealTimeSpcRecord(path, m_texts, &m_features).written);
    const std::string before = ReadText(path);
    RealTimeSpcWriteResult r;
    {
        // Leaves room for 10 bytes of a much longer record, so the write can fail part way and
        // whatever got through has to be cut off again. The block ends the limit before the
        // results are checked.
        testsupport::FileSizeLimit full(before.size() + 10);
        // Without the limit in force the append would succeed and the checks below would say
        // nothing about a full disk.
        ASSERT_TRUE(full.Applied());
        r = AppendRealTimeSpcRecord(path, m_texts, &m_features);
    }
    EXPECT_FALSE(r.written);
    // rfind with start 0 matches only at the beginning, so this tests for a prefix.
    EXPECT_EQ(r.error.rfind("Unable to save the real-time SPC record.\n", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_EQ(ReadText(path), before);
    // The one directory entry allowed is the history itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
        << "no temporary file left behind";
}

TEST(RealTimeSpcFileNameTest, NamedAfterTheProgram)
{
    // The extension is added to the program name as given; an empty name falls back to spcdata, so
    // the file still has a usable name.
    EXPECT_EQ(RealTimeSpcFileName("BRACKET"), "BRACKET.RTS");
    EXPECT_EQ(RealTimeSpcFileName(""), "spcdata.RTS");
}

} // namespace
