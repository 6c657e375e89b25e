/*
 * Checks the page choice with one table: each entry names the fields that matter and the page list
 * expected, Make turns it into a feature, and a single loop compares the result. The entries cover
 * the order of paired pages as well as their presence, and the inputs that must give an empty
 * list. A new rule needs just a new entry, unless it depends on a feature field that Make does not
 * set yet.
 */
#include "tolerance/tolerance_page_choice.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"

#include "support/stored_word.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TolerancePageKind;

// The entries use designated initializers, which C++ requires in declaration order, so a new field
// must be placed where the existing entries still compile. A field left out keeps its default:
// codes are 0, polar is off and the format is bilateral, so an entry has to state a non-bilateral
// format itself.
struct Case {
    const char* name;
    std::int16_t kind;
    char plane = 0;
    bool polar = false;
    bool bilateral = true;
    char creation = 0;
    char pierce = 0;
    int choice = 0;   // construction command word of angles
    int subId = 0;    // program steps
    int subtype = 0;
    int coneForm = 0;
    std::vector<TolerancePageKind> pages;
};

ent_tp Make(const Case& c)
{
    ent_tp f;
    f.m_kind = c.kind;
    f.m_planeCode = c.plane;
    f.m_directionCode = c.pierce;
    f.m_creationCode = c.creation;
    f.m_constructionChoice = c.choice;
    f.m_subtype = c.subtype;
    // The assignment replaces the whole flag word, so the polar bit has to be set after it. A case
    // that is not bilateral gets kMmc, which leaves the bilateral bit unset and puts the position
    // page first.
    f.m_formatFlags = testsupport::StoredWord<Bitflags>(c.bilateral ? Bitflags::kBilateral : Bitflags::kMmc);
    f.m_formatFlags.SetFormat(formatbit::kPolar, c.polar);
    // Geometry is written for these two kinds alone, as they are the ones whose page choice reads
    // it.
    if (c.kind == Kind::ProgramStep)
        f.m_geometry.step.subId = static_cast<std::int16_t>(c.subId);
    if (c.kind == Kind::Cone)
        f.m_geometry.cone.formCode = c.coneForm;
    return f;
}

} // namespace

TEST(ChooseTolerancePagesTest, PagesByKindCodeAndFormat)
{
    // Several entries differ in one field to pin down one branch. Plane 'B' without polar gives a
    // distance BiLat2D alone, with polar BiLat1D, while a point with plane 'A' gets a pair. Code
    // 'Q' stands for a plane code that no set contains.
    const Case cases[] = {
        {.name = "flatness result", .kind = Kind::ProgramStep, .subId = 303, .pages = {Form}},
        {.name = "perpendicularity result", .kind = Kind::ProgramStep, .subId = 326, .pages = {Form}},
        {.name = "other step", .kind = Kind::ProgramStep, .subId = 710, .pages = {}},
        {.name = "oval slot", .kind = Kind::Intersect4, .creation = 'O', .pages = {PointPolar3D}},
        {.name = "4-point intersect bilateral", .kind = Kind::Intersect4, .creation = 'I',
         .pages = {BiLat2D, PointPosition2D}},
        {.name = "4-point intersect mmc", .kind = Kind::Intersect4, .bilateral = false, .creation = 'I',
         .pages = {PointPosition2D, BiLat2D}},
        {.name = "slot/web", .kind = Kind::Intersect4, .creation = 'W', .pages = {BiLat2D}},
        {.name = "projection angles", .kind = Kind::Angle, .plane = '5', .choice = 684, .pages = {BiLat3D}},
        {.name = "projection angle in a plane", .kind = Kind::Angle, .plane = 'A', .choice = 684, .pages = {BiLat1D}},
        {.name = "angle", .kind = Kind::Angle, .plane = '5', .pages = {BiLat1D}},
        {.name = "polar sphere", .kind = Kind::Sphere, .polar = true, .pages = {SpherePolar}},
        {.name = "sphere", .kind = Kind::Sphere, .pages = {Sphere}},
        {.name = "point on an axis", .kind = Kind::Point, .plane = '6', .pages = {BiLat1D}},
        {.name = "distance on an axis", .kind = Kind::Distance, .plane = '9', .pages = {BiLat1D}},
        {.name = "polar 3-D distance", .kind = Kind::Distance, .plane = '5', .polar = true, .pages = {BiLat1D}},
        {.name = "polar 3-D point", .kind = Kind::Point, .plane = '5', .polar = true, .pages = {PointPolar3D}},
        {.name = "3-D point bilateral", .kind = Kind::Point, .plane = 'D', .pages = {BiLat3D, PointPosition3D}},
        {.name = "3-D point mmc", .kind = Kind::Point, .plane = '3', .bilateral = false,
         .pages = {PointPosition3D, BiLat3D}},
        {.name = "polar planar distance", .kind = Kind::Distance, .plane = 'B', .polar = true, .pages = {BiLat1D}},
        {.name = "planar distance", .kind = Kind::Distance, .plane = 'B', .pages = {BiLat2D}},
        {.name = "point in a plane", .kind = Kind::Point, .plane = 'A', .pages = {BiLat2D, PointPosition2D}},
        {.name = "point in a plane, mmc first", .kind = Kind::Point, .plane = 'C', .bilateral = false,
         .pages = {PointPosition2D, BiLat2D}},
        {.name = "point of unknown code", .kind = Kind::Point, .plane = 'Q', .pages = {}},
        {.name = "scanned polyline", .kind = Kind::Line, .subtype = 521, .pages = {ProfileBand}},
        {.name = "3-D line", .kind = Kind::Line, .plane = '5', .pierce = 'B', .pages = {Line3D}},
        {.name = "2-D line", .kind = Kind::Line, .plane = 'A', .pierce = '9', .pages = {Line2D}},
        {.name = "circle in 3-D", .kind = Kind::Circle, .plane = '5', .pages = {}},
        {.name = "circle bilateral", .kind = Kind::Circle, .plane = '2', .pages = {BiLat3D, SizePosition}},
        {.name = "circle mmc", .kind = Kind::Circle, .plane = '2', .bilateral = false,
         .pages = {SizePosition, BiLat3D}},
        {.name = "thread location", .kind = Kind::ThreadLocation, .plane = '4', .pages = {BiLat3D, SizePosition}},
        {.name = "plane", .kind = Kind::Plane, .pages = {Plane}},
        {.name = "cylinder", .kind = Kind::Cylinder, .bilateral = false, .pages = {SizePosition, Cylinder}},
        {.name = "cone at an offset", .kind = Kind::Cone, .coneForm = 1, .pages = {BiLat1D}},
        {.name = "cone offset at a size", .kind = Kind::Cone, .coneForm = 2, .pages = {BiLat1D}},
        {.name = "cone", .kind = Kind::Cone, .coneForm = 0, .pages = {Cone, SizePosition}},
        {.name = "stylus change", .kind = Kind::StylusChange, .pages = {}},
    };
    for (const Case& c : cases) {
        // The trace adds the entry's name to a failure message; without it, a mismatch in this
        // loop would not tell which entry it came from.
        SCOPED_TRACE(c.name);
        const ent_tp f = Make(c);
        // Vector equality compares length and order, so a pair in the wrong order fails. EXPECT_EQ
        // lets the loop go on, and one run reports every entry that mismatches.
        EXPECT_EQ(ChooseTolerancePages(f), c.pages);
    }
}
