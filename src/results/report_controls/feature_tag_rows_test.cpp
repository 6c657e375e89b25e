// The tag rows of each kind, their real-time codes, the summary bit and Apply Tags.
#include "results/report_controls/feature_tag_rows.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "results/result_test_support.h"

#include "support/stored_word.h"
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using resulttest::MakeFeature;

namespace {

/// The present rows as short names in dialog order.
std::string Present(const TagRowSet& s)
{
    // One letter per TagRow, so an expected string such as "RPSabc" follows the enum and not the
    // order in which the rows were added. Capital G is the GD&T tolerance and small g its angle.
    static const char* const kName[kTagRowCount] = {"X", "Y", "Z", "R", "P", "V", "T", "S", "I", "a", "b", "c", "G", "g"};
    std::string out;
    for (int row = 0; row < kTagRowCount; ++row)
        if (s.present[static_cast<size_t>(row)])
            out += kName[row];
    return out;
}

// Covers one or more layouts for each of eight kinds by varying plane code, direction code and the
// two format bits.
TEST(FeatureTagRowsTest, RowsFollowTheKind)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane;
        char direction;
        bool polar;
        bool bilateral;
        const char* rows;
    };
    // The G and g rows appear only where bilateral is false, and the point in space gets G alone.
    // Code '3' matches no axis, so that point is taggable with an empty row list. The line takes Y
    // from direction '9' and the XY angle from plane '2'.
    const Case cases[] = {
        {"point on X", Kind::Point, '6', 0, false, true, "X"},
        {"XY point, position format", Kind::Point, 'A', 0, false, false, "XYGg"},
        {"polar YZ point", Kind::Point, 'B', 0, true, true, "RP"},
        {"3-D point, position format", Kind::Point, '5', 0, false, false, "XYZG"},
        {"inside point", Kind::Point, '3', 0, false, true, ""},
        {"line piercing Y, projected in XY", Kind::Line, '2', '9', false, true, "Ya"},
        {"XY circle", Kind::Circle, '2', 0, false, true, "XYS"},
        {"polar circle", Kind::Circle, '2', 0, true, true, "RPS"},
        {"plane piercing Z", Kind::Plane, '2', '8', false, true, "Zabc"},
        {"polar ZX cylinder", Kind::Cylinder, '4', 0, true, true, "RPSabc"},
        {"sphere", Kind::Sphere, '5', 0, false, true, "XYZS"},
        {"YZ angle", Kind::Angle, 'B', 0, false, true, "b"},
        {"3-D distance", Kind::Distance, '5', 0, false, true, "XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(c.kind, 1, c.plane);
        f->m_directionCode = c.direction;
        // Both format bits are set explicitly in each case, so the result does not depend on what
        // MakeFeature starts with.
        f->m_formatFlags.SetFormat(formatbit::kPolar, c.polar);
        f->m_formatFlags.SetFormat(formatbit::kBilateral, c.bilateral);
        const TagRowSet s = BuildTagRows(*f, nullptr);
        EXPECT_TRUE(s.taggable);
        EXPECT_EQ(Present(s), c.rows);
    }
}

// Separates features that have no rows at all from those that offer just one, such as a comment
// step or a cone reported by depth.
TEST(FeatureTagRowsTest, StepsAndKindsWithoutRowsAreNotTaggable)
{
    auto form304 = MakeFeature(Kind::ProgramStep, 1, 0);
    form304->m_geometry.step.subId = 304;
    auto cloud = MakeFeature(Kind::PointCloud, 2, 0);
    // Both ways of having no rows, a step without tags and a kind without a row function, must end
    // in the same caption and an empty set.
    for (const ent_tp* f : {form304.get(), cloud.get()}) {
        const TagRowSet s = BuildTagRows(*f, nullptr);
        EXPECT_FALSE(s.taggable);
        EXPECT_EQ(s.caption, " N/A for Recall ");
        EXPECT_EQ(Present(s), "");
    }
    auto comment = MakeFeature(Kind::ProgramStep, 3, 0);
    comment->m_geometry.step.subId = 750;
    EXPECT_EQ(Present(BuildTagRows(*comment, nullptr)), "T");
    auto cone = MakeFeature(Kind::Cone, 4, '2');
    // Form code 2 overrides the plane code: with '2' an ordinary cone would offer X, Y, size and
    // angle rows, but here only the borrowed X row is left, with its changed label.
    cone->m_geometry.cone.formCode = 2;
    const TagRowSet depth = BuildTagRows(*cone, nullptr);
    EXPECT_EQ(Present(depth), "X");
    EXPECT_EQ(depth.label[kTagX], "Eff. Depth");
}

// The same vector and text go into each step, so the differences in the rows come from the sub id
// alone.
TEST(FeatureTagRowsTest, StepsOfferTheRowsOfTheirResult)
{
    struct Case {
        const char* name;
        std::int16_t subId;
        const char* rows; ///< null: not taggable
    };
    const Case cases[] = {
        {"stylus: centre, length and diameter", 200, "XYZVS"},
        {"circularity: its value", 301, "V"},
        {"perpendicularity: its value", 326, "V"},
        {"operator prompt: its text", 755, "T"},
        {"in-line text: its text", 756, "T"},
        {"translation: the components set", 101, "XZ"},
        {"rotation: the components set", 102, "XZ"},
        {"shift by a radius", 105, nullptr},
        {"note", 754, nullptr},
        {"print step", 920, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(Kind::ProgramStep, 1, 0);
        f->m_geometry.step.subId = c.subId;
        std::strcpy(f->m_geometry.step.text, "Step text");
        // X and Z are set and Y is left alone, so the translation and rotation steps must give
        // "XZ". The other steps ignore these components.
        f->m_location[0] = 1.0;
        f->m_location[2] = -2.0;
        const TagRowSet s = BuildTagRows(*f, nullptr);
        EXPECT_EQ(s.taggable, c.rows != nullptr);
        EXPECT_EQ(Present(s), c.rows ? c.rows : "");
        // Only the vector steps replace the caption with their own text.
        if (c.subId == 101 || c.subId == 102) {
            EXPECT_EQ(s.caption, "Step text");
        }
    }
}

// Checks the two corrections made after the code table is applied: the radius code for sizes and
// the polar letters for angles.
TEST(FeatureTagRowsTest, RealTimeCodesFollowSizeFormAndPolarDisplay)
{
    auto ring = MakeFeature(Kind::Circle, 1, '2');
    ring->m_formatFlags.SetFormat(formatbit::kBilateral);
    ring->m_geometry.circle.sizeMode = '6';
    EXPECT_EQ(BuildTagRows(*ring, nullptr).realTimeCode[kTagSize], '2');
    // Changing only the size mode from '6' to '8' turns the row from diameter into radius, and
    // code and label must change together.
    ring->m_geometry.circle.sizeMode = '8';
    const TagRowSet radius = BuildTagRows(*ring, nullptr);
    EXPECT_EQ(radius.realTimeCode[kTagSize], '4');
    EXPECT_EQ(radius.label[kTagSize], "Radius");

    // A polar cylinder keeps 'A' for its XY angle, while the polar point below moves on to 'J',
    // 'K' and 'L'.
    auto cylinder = MakeFeature(Kind::Cylinder, 2, '2');
    cylinder->m_formatFlags.SetFormat(formatbit::kPolar);
    EXPECT_EQ(BuildTagRows(*cylinder, nullptr).realTimeCode[kTagAxy], 'A');
    auto point = MakeFeature(Kind::Point, 3, 'D');
    point->m_formatFlags.SetFormat(formatbit::kPolar);
    const TagRowSet p = BuildTagRows(*point, nullptr);
    EXPECT_EQ(p.realTimeCode[kTagAxy], 'J');
    EXPECT_EQ(p.realTimeCode[kTagAyz], 'K');
    EXPECT_EQ(p.realTimeCode[kTagAzx], 'L');
}

// The summary is bit 10, 0x400. It must be set exactly when some other bit is: 0x1 becomes 0x401,
// and 0x400 on its own becomes 0.
TEST(FeatureTagRowsTest, SummaryBitFollowsTheOtherBits)
{
    struct Case { const char* name; std::uint32_t word; std::uint32_t expected; };
    const Case cases[] = {{"only the summary left: cleared", 0x400u, 0u},
                          {"a tag sets it", 0x1u, 0x401u},
                          {"kept beside a tag", 0x2000u | 0x400u, 0x2400u},
                          {"none", 0u, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building the word from a raw value allows starting states that are out of step, such as
        // a summary bit with no tag beside it.
        PEflags word = testsupport::StoredWord<PEflags>(c.word);
        word.UpdateSummary();
        EXPECT_EQ(word.GetWord(), c.expected);
    }
}

// Checks the resulting print word bit by bit, and also that kinds without defaults keep theirs
// unchanged.
TEST(FeatureTagRowsTest, ApplyTagsSetsThePresentRowsFromTheDefaults)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane;
        std::map<std::string, bool> defaults; ///< keys not named read as 1
        std::uint32_t before;
        std::uint32_t after;
        bool applied;
    };
    // Bits 0x1 and 0x2 are X and Y, 0x8 is size, 0xE0 the three angles and 0x400 the summary. The
    // cylinder starts at 0x408, loses the size bit and gains the others, ending at 0x4E3. The
    // thread location keeps a lone 0x400, because the summary is not refreshed when nothing
    // applies.
    const Case cases[] = {
        {"circle with empty defaults", Kind::Circle, '2', {}, 0, 0x1u | 0x2u | 0x8u | 0x400u, true},
        {"cylinder without size", Kind::Cylinder, '2', {{"Cyl Size", false}}, 0x8u | 0x400u,
         0x1u | 0x2u | 0xE0u | 0x400u, true},
        {"point cleared to nothing", Kind::Point, '6', {{"Point Loc", false}}, 0x1u | 0x400u, 0, true},
        {"thread location untouched", Kind::ThreadLocation, '2', {}, 0x400u, 0x400u, false},
        {"distance untouched", Kind::Distance, '5', {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(c.kind, 1, c.plane);
        // The bilateral bit keeps the GD&T rows out, so they play no part in the expected words.
        f->m_formatFlags.SetFormat(formatbit::kBilateral);
        f->m_printFlags = testsupport::StoredWord<PEflags>(c.before);
        // A nonzero SPC word is needed here, as a change could not be told from an untouched word
        // if only clearing took place.
        f->m_spcFlags = testsupport::StoredWord<SPCflags>(0x3u);
        // A key missing from the map counts as on, so each case lists only the defaults that are
        // switched off.
        const auto defaultOf = [&](const char* key) {
            const auto it = c.defaults.find(key);
            return it == c.defaults.end() || it->second;
        };
        EXPECT_EQ(ApplyTagDefaults(*f, BuildTagRows(*f, nullptr), defaultOf), c.applied);
        EXPECT_EQ(f->m_printFlags.GetWord(), c.after);
        EXPECT_EQ(f->m_spcFlags.GetWord(), 0x3u); // SPC tags are not defaults' business
    }
}

} // namespace
