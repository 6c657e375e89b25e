// The report offsets a feature takes by kind and display mode, their units, and storing
// only the groups that apply with the offset mark in step.
#include "results/report_controls/report_offset_groups.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "results/result_test_support.h"

#include <gtest/gtest.h>

#include <string>

using resulttest::MakeFeature;

namespace {

/// The applying groups as letters: X Y Z R(ad) P(olar angle) a b c (AX/Y, AY/Z, AZ/X).
std::string Shown(const OffsetGroups& g)
{
    static const char kLetter[] = "XYZRPabc";
    std::string s;
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i].applies)
            s += kLetter[i];
    return s;
}

TEST(ReportOffsetGroupsTest, GroupsFollowTheKindAndTheDisplayMode)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane;
        char direction;
        bool polar;
        const char* shown;
    };
    const Case cases[] = {
        {"point on X", Kind::Point, '6', 0, false, "X"},
        {"cartesian XY point", Kind::Point, 'A', 0, false, "XY"},
        {"polar YZ point", Kind::Point, 'B', 0, true, "RP"},
        {"cartesian 3-D point", Kind::Point, '5', 0, false, "XYZ"},
        {"polar 3-D point", Kind::Point, 'D', 0, true, "Rabc"},
        {"inside point", Kind::Point, '3', 0, false, ""},
        {"line piercing X, projected in XY", Kind::Line, '2', '6', false, "Xa"},
        {"XY circle", Kind::Circle, '2', 0, false, "XY"},
        {"polar ZX circle", Kind::Circle, '4', 0, true, "RP"},
        {"thread location YZ", Kind::ThreadLocation, '6', 0, false, "YZ"},
        {"ZX cylinder", Kind::Cylinder, '4', 0, false, "XZabc"},
        {"polar XY cylinder", Kind::Cylinder, 'A', 0, true, "RPabc"},
        {"plane piercing Y", Kind::Plane, '2', '9', false, "Yabc"},
        {"polar sphere", Kind::Sphere, '5', 0, true, "Rabc"},
        {"cartesian sphere", Kind::Sphere, '5', 0, false, "XYZ"},
        {"angle", Kind::Angle, '5', 0, false, "a"},
        {"YZ distance", Kind::Distance, 'B', 0, false, "YZ"},
        {"3-D distance", Kind::Distance, '5', 0, false, "XYZ"},
        {"XY cone", Kind::Cone, '2', 0, false, "XY"},
        {"cone of another code", Kind::Cone, '5', 0, false, ""},
        {"program step", Kind::ProgramStep, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(c.kind, 1, c.plane);
        f->m_directionCode = c.direction;
        f->m_formatFlags.SetFormat(formatbit::kPolar, c.polar);
        EXPECT_EQ(Shown(GetOffsetGroups(*f)), c.shown);
        // A deleted feature takes none.
        f->m_formatFlags.SetFormat(formatbit::kDeleted);
        EXPECT_EQ(Shown(GetOffsetGroups(*f)), "");
    }
}

TEST(ReportOffsetGroupsTest, PolarAngleGoesToThePlanesOwnOffset)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        char plane;
        int slot;
    };
    const Case cases[] = {{"XY point", Kind::Point, 'A', 6}, {"YZ circle", Kind::Circle, '6', 7},
                          {"ZX cylinder", Kind::Cylinder, '4', 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(c.kind, 1, c.plane);
        f->m_formatFlags.SetFormat(formatbit::kPolar);
        const OffsetGroups g = GetOffsetGroups(*f);
        std::array<double, kOffsetGroupCount> values{};
        values[static_cast<size_t>(OffsetGroup::PolAngle)] = 1.5;
        StoreGroupOffsets(*f, g, values);
        EXPECT_EQ(f->m_reportOffsets[c.slot], 1.5);
        EXPECT_TRUE(f->m_offsetFlags.IsBitSet(9)); // the polar angle's mark
    }
    // A 3-D polar point's angles go into the angle and the polar-angle offsets.
    auto point = MakeFeature(Kind::Point, 1, 'D');
    point->m_formatFlags.SetFormat(formatbit::kPolar);
    const OffsetGroups g = GetOffsetGroups(*point);
    EXPECT_EQ(g[static_cast<size_t>(OffsetGroup::AYZ)].characteristic, 20);
    std::array<double, kOffsetGroupCount> values{};
    values[static_cast<size_t>(OffsetGroup::AYZ)] = 2.0;
    StoreGroupOffsets(*point, g, values);
    EXPECT_EQ(point->m_reportOffsets[4], 2.0);
    EXPECT_EQ(point->m_reportOffsets[7], 2.0);
}

TEST(ReportOffsetGroupsTest, LengthsShowInTheFeaturesUnits)
{
    auto f = MakeFeature(Kind::Point, 1, 'A');
    f->m_formatFlags.SetFormat(formatbit::kMetric);
    f->m_reportOffsets[0] = 1.0;
    const OffsetGroups g = GetOffsetGroups(*f);
    EXPECT_DOUBLE_EQ(GetGroupOffset(*f, g[0]), 25.4);
    std::array<double, kOffsetGroupCount> values{};
    values[0] = 25.4;
    StoreGroupOffsets(*f, g, values);
    EXPECT_DOUBLE_EQ(f->m_reportOffsets[0], 1.0);
}

TEST(ReportOffsetGroupsTest, StoresOnlyTheGroupsThatApplyAndKeepsTheMarksInStep)
{
    // A point shown cartesian in XY whose Z and polar offsets were set while it showed
    // otherwise: storing its X and Y leaves them alone (they used to become 0).
    auto f = MakeFeature(Kind::Point, 1, 'A');
    f->m_reportOffsets[2] = 0.3;
    f->m_reportOffsets[9] = 0.2;
    f->m_offsetFlags.Select(charbit::kZ);
    f->m_offsetFlags.Select(charbit::kY); // Y had an offset that is now taken back
    const OffsetGroups g = GetOffsetGroups(*f);
    std::array<double, kOffsetGroupCount> values{};
    values[0] = 0.5;
    values[2] = 9.0; // typed into a hidden group: ignored
    EXPECT_EQ(StoreGroupOffsets(*f, g, values), 2);
    EXPECT_EQ(f->m_reportOffsets[0], 0.5);
    EXPECT_EQ(f->m_reportOffsets[1], 0.0);
    EXPECT_EQ(f->m_reportOffsets[2], 0.3);
    EXPECT_EQ(f->m_reportOffsets[9], 0.2);
    EXPECT_TRUE(f->m_offsetFlags.IsBitSet(0));
    EXPECT_FALSE(f->m_offsetFlags.IsBitSet(1));
    EXPECT_TRUE(f->m_offsetFlags.IsBitSet(2));
    // Tags and format stay as they were.
    EXPECT_EQ(f->m_printFlags.GetWord(), 0u);
    EXPECT_EQ(f->m_spcFlags.GetWord(), 0u);
}

} // namespace
