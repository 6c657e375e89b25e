// Description texts of feature records, written out from the string-table words.
#include "model/ent_tp.h"

#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Gives each test a fresh program of twenty numbered features, so that references can be resolved
// to feature numbers.
class EntTpDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Descriptions read global state such as the option flags, the stylus records and the PCS
        // table, so it is reset to keep one test from affecting the next.
        ResetProgramGlobals();
        g_globalData.Reset();
        // The program the described records belong to: unique id 100 + n is feature n.
        for (int n = 1; n <= 20; ++n) {
            auto f = std::make_unique<ent_tp>();
            f->m_uniqueId = static_cast<std::uint32_t>(100 + n);
            f->m_featureNumber = n;
            // The list takes the raw pointer, which has to be read before the next line moves f
            // away.
            m_program.AddTail(f.get());
            m_numbered.push_back(std::move(f));
        }
    }

    // Switches every optional extra off and sets no length limit, so what remains is the base
    // text, label or deleted mark.
    [[nodiscard]] std::string Plain(const ent_tp& f) const { return f.GetDescription(&m_program, false, false, -1, false, false); }

    // Owns the features. It is declared before m_program, so it is destroyed after the list that
    // points into it.
    std::vector<std::unique_ptr<ent_tp>> m_numbered;
    // Holds plain pointers to the features in m_numbered. The records under test are not in it.
    CObList m_program;
};

// The default creation code 'M' adds no note or caption in these tests; cases that need one pass
// 'C', 'I', 'O', 'P' or 'R'.
std::unique_ptr<ent_tp> MakeDescribedFeature(std::int16_t kind, char planeCode = 0, char creation = 'M')
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = planeCode;
    f->m_creationCode = creation;
    return f;
}

std::unique_ptr<ent_tp> MakeStep(int subId)
{
    auto f = MakeDescribedFeature(Kind::ProgramStep);
    // The field is 16 bits wide; the largest sub-id used here, 9999, fits.
    f->m_geometry.step.subId = static_cast<std::int16_t>(subId);
    return f;
}

// Writes the raw positions that ToleranceReferenceText and the datum step read back with
// BlockValue. The parameter types fix the number of bytes copied, so they must stay the same as
// the types read there.
void SetToleranceReference(ent_tp& f, std::int16_t type, std::int32_t axis, std::uint32_t datum)
{
    std::memcpy(f.m_geometry.bytes + 216, &type, sizeof type);
    std::memcpy(f.m_geometry.bytes + 220, &axis, sizeof axis);
    std::memcpy(f.m_geometry.bytes + 264, &datum, sizeof datum);
}

TEST_F(EntTpDescriptionTest, BaseTextsByKind)
{
    struct Case { const char* name; std::unique_ptr<ent_tp> f; std::string text; };
    auto point = MakeDescribedFeature(Kind::Point, '2');
    auto origin = MakeDescribedFeature(Kind::Point, '2', 'P');
    // Printed as the PCS number itself, so it needs no matching feature in the program.
    origin->m_referenceNumber = 2;
    auto circle = MakeDescribedFeature(Kind::Circle, '2');
    circle->m_geometry.circle.sizeMode = '2';
    // Plane code '5' has no plane word: the circle then says 3D, while the cylinder and sphere
    // with the same code say nothing about it.
    auto spatialCircle = MakeDescribedFeature(Kind::Circle, '5');
    spatialCircle->m_geometry.circle.sizeMode = '2';
    // A line without a projection plane keeps two spaces after "3D", and the expected text below
    // has both.
    auto line = MakeDescribedFeature(Kind::Line, '5');
    line->m_axisCode = '6';
    auto xyLine = MakeDescribedFeature(Kind::Line, '2');
    auto apex = MakeDescribedFeature(Kind::Cone, '2');
    apex->m_geometry.cone.formCode = 3;
    auto cylinder = MakeDescribedFeature(Kind::Cylinder, '5');
    cylinder->m_geometry.cylinder.sizeMode = '6';
    auto xyCylinder = MakeDescribedFeature(Kind::Cylinder, '2');
    xyCylinder->m_geometry.cylinder.sizeMode = '8';
    auto sphere = MakeDescribedFeature(Kind::Sphere, '5');
    sphere->m_geometry.sphere.sizeMode = '6';
    auto version = MakeDescribedFeature(Kind::Version);
    std::strcpy(version->m_geometry.version.marker, "583027");
    // Creation code 'I' brings in the two approach axes set here; the oval slot row uses the same
    // kind with 'O' and leaves them unset.
    auto intersect = MakeDescribedFeature(Kind::Intersect4, '2', 'I');
    intersect->m_geometry.slot.approach1 = '6';
    intersect->m_geometry.slot.approach2 = '9';
    auto upper = MakeDescribedFeature(Kind::Plane, 'A');
    // The subtype alone turns "Plane" into "Upper Boundary Plane"; the plane code still supplies
    // the "XY" in front.
    upper->m_subtype = 515;
    auto stylusReset = MakeDescribedFeature(Kind::StylusChange);
    stylusReset->m_subtype = 1410;

    // The features move into the table, so the named pointers above are empty from here on, and
    // their setup has to be finished before this point.
    Case cases[] = {
        {"-Z point", std::move(point), "-Z Point "},
        {"PCS origin point", std::move(origin), "-Z Point ( PCS 2 Origin )"},
        {"XY circle", std::move(circle), "ID XY Circle"},
        {"3-D circle", std::move(spatialCircle), "ID 3D Circle"},
        {"3-D line along +X", std::move(line), "3D  Line [+X]"},
        {"XY line", std::move(xyLine), "2D XY Line"},
        {"cone apex", std::move(apex), "Cone Apex"},
        {"3-D cylinder", std::move(cylinder), "OD Cylinder"},
        {"XY cylinder", std::move(xyCylinder), "OR XY Cylinder"},
        {"sphere", std::move(sphere), "OD Sphere"},
        {"version", std::move(version), "Version: 583027"},
        {"four-point intersection", std::move(intersect), "4 Point Intersect [+X] / [+Y]"},
        {"upper boundary plane", std::move(upper), "XY Upper Boundary Plane"},
        {"styli reset", std::move(stylusReset), "All Styli have been reset to previous values."},
        {"angle", MakeDescribedFeature(Kind::Angle), "Angle "},
        {"oval slot", MakeDescribedFeature(Kind::Intersect4, '2', 'O'), "Oval slot (2 radii)"},
        {"unknown kind", MakeDescribedFeature(3), ""},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Plain(*c.f), c.text);
    }
}

TEST_F(EntTpDescriptionTest, LabelAndDeletedMark)
{
    auto f = MakeDescribedFeature(Kind::Point, '2');
    // The mark replaces the whole kind text, so no trace of "-Z Point " remains.
    f->m_formatFlags.SetFormat(formatbit::kDeleted);
    EXPECT_EQ(Plain(*f), "Deleted");
    // The deleted mark is still set here, which shows that the label comes first.
    f->m_label = "Bore A";
    EXPECT_EQ(Plain(*f), "Bore A");
    f->m_featureNumber = 7;
    // A limit of 0 also means no limit, and the number 7 is padded to four places.
    EXPECT_EQ(f->GetDescription(&m_program, false, false, 0, false, true), "   7 Bore A");
}

TEST_F(EntTpDescriptionTest, ProgramSteps)
{
    // The last three values go into the raw tolerance positions; a datum of 103 is the unique id
    // of feature 3 in the fixture's program.
    struct Case { const char* name; int subId; std::int16_t type; std::int32_t axis; std::uint32_t datum; std::string text; };
    // Axis code 64 belongs to neither an axis nor a plane, so that row expects the bare name
    // without a dash. The angularity rows vary the type, because for that step the type decides
    // how the code is read.
    const Case cases[] = {{"perpendicular to feature 3", 326, 8, 0, 103, "Perpendicularity - Feature 3"},
                          {"perpendicular to X", 326, 8, 1, 0, "Perpendicularity - X Axis"},
                          {"parallel to PCS XY", 325, 8, 8, 0, "Parallelism - PCS XY Plane"},
                          {"parallel without reference", 325, 8, 64, 0, "Parallelism"},
                          {"angularity to Z axis", 324, 2, 4, 0, "Angularity - reference: Z Axis"},
                          {"angularity to a plane", 324, 16, 16, 0, "Angularity - reference: PCS YZ Plane"},
                          {"concentric to origin", 323, 0, 0, 0, "Concentricity - PCS Origin"},
                          {"concentric to feature 4", 323, 0, 0, 104, "Concentricity - to Feature 4"},
                          {"flatness", 303, 0, 0, 0, "Flatness"},
                          {"switched to MM", 730, 0, 0, 0, "Switched To MM"},
                          {"sphericity", 304, 0, 0, 0, "Sphericity"},
                          {"switched to polar", 720, 0, 0, 0, "Switched To Polar"},
                          {"tagged print", 921, 0, 0, 0, "Print out only tagged features."},
                          {"concise print", 928, 0, 0, 0, "Print out Concise Report."},
                          {"styli reset keeps no description", 751, 0, 0, 0, ""},
                          {"unknown step", 9999, 0, 0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeStep(c.subId);
        // Written for all rows, including steps such as flatness whose text does not use these
        // values.
        SetToleranceReference(*f, c.type, c.axis, c.datum);
        EXPECT_EQ(Plain(*f), c.text);
    }
    // The origin and coordinate-system steps read as the text they were stored with; their
    // neighbours do not.
    for (const int subId : {100, 110, 120, 131, 134, 137, 138, 139, 140, 143, 452, 711, 770, 773, 130, 144, 453, 774}) {
        SCOPED_TRACE(subId);
        auto step = MakeStep(subId);
        // The text is stored for the neighbours too, so their empty result shows that it is
        // ignored, not that it is absent.
        std::strcpy(step->m_geometry.step.text, "Z Origin Set");
        // The last four sub-ids of the list are the neighbours; a new one has to be added here as
        // well.
        const bool keepsText = subId != 130 && subId != 144 && subId != 453 && subId != 774;
        EXPECT_EQ(Plain(*step), keepsText ? "Z Origin Set" : "");
    }
    auto prompt = MakeStep(755);
    std::strcpy(prompt->m_geometry.step.text, "Load part");
    EXPECT_EQ(Plain(*prompt), "User Prompt : Load part");
    auto cad = MakeStep(950);
    // Both the folder and the extension have to disappear, leaving "bracket".
    std::strcpy(cad->m_geometry.step.text, "C:\\Models\\bracket.igs");
    EXPECT_EQ(Plain(*cad), "Imported CAD Model <File Name: bracket>");
    // A label wins over the step's own text.
    auto header = MakeStep(1062);
    // The spaces around the name belong to the expected text: the header step loads its word
    // padded.
    EXPECT_EQ(Plain(*header), " Part Name ");
    header->m_label = "Bracket";
    EXPECT_EQ(Plain(*header), "Bracket");
}

TEST_F(EntTpDescriptionTest, ExtrasInOrder)
{
    // Creation code 'R' marks the circle as recalled, which the recall note depends on.
    auto f = MakeDescribedFeature(Kind::Circle, '2', 'R');
    f->m_geometry.circle.sizeMode = '6';
    // A unique id, not a feature number: the fixture gives 105 to feature 5, hence "(RCL 5)". With
    // no CAD feature number stored, this is the reference used.
    f->m_referenceNumber = 105;
    f->m_featureNumber = 12;
    f->m_hitList = new CObList;
    for (int i = 0; i < 3; ++i)
        f->m_hitList->AddTail(new hit_tp);
    // Fixes the order of the extras: number in front, then the recall note, then the hit count.
    EXPECT_EQ(f->GetDescription(&m_program, true, false, -1, true, true), "  12 OD XY Circle (RCL 5) [3 pts]");
    // Truncation keeps the first characters; 1 or less keeps the whole text.
    EXPECT_EQ(f->GetDescription(&m_program, true, false, 5, true, true), "  12 ");
    // The prefix and the count are switched off here, while the recall note stays.
    EXPECT_EQ(f->GetDescription(&m_program, true, false, 1, false, false), "OD XY Circle (RCL 5)");
    // One hit gives no count.
    delete f->m_hitList->RemoveTail();
    // RemoveTail only unlinks a hit and returns it, so the test deletes it. One of the three hits
    // is left.
    delete f->m_hitList->RemoveTail();
    EXPECT_EQ(f->GetDescription(&m_program, false, false, -1, true, false), "OD XY Circle");
}

TEST_F(EntTpDescriptionTest, ConstructedPlaneWithoutReferencesIsAFit)
{
    // Code 'C' makes the plane constructed, and the feature has no attribute array yet, so this
    // also covers the lookup on missing attributes.
    auto f = MakeDescribedFeature(Kind::Plane, 'A', 'C');
    EXPECT_EQ(f->GetDescription(&m_program, false, true, -1, false, false), "XY Plane - Fit");
    // The "Fit" word is part of the reference list step, so it goes away when the caller does not
    // ask for the list.
    EXPECT_EQ(Plain(*f), "XY Plane");
    // With referenced features the list follows the caption.
    f->m_attributes = new CDataArray;
    // Attribute 1268 holds one referenced feature per entry, by unique id. Ids 103 and 104 come
    // out as the feature numbers 3 and 4, in the order they were added.
    f->m_attributes->AddScalar(1268, 103);
    f->m_attributes->AddScalar(1268, 104);
    // The caption and its spacing come from the string table, so the odd blanks are part of the
    // expected text.
    EXPECT_EQ(f->GetDescription(&m_program, false, true, -1, false, false), "XY Plane(  - Construct 3,4 )");
}

TEST_F(EntTpDescriptionTest, PlaneDirectionTexts)
{
    struct Case { char code; const char* text; };
    // The last three codes have no direction of their own and share the "3D" text; 0 is the value
    // of a feature whose plane was never set.
    const Case cases[] = {{'1', "-Y"}, {'3', "IR"}, {'7', "OR"}, {'C', "ZX"}, {'5', "3D"}, {'D', "3D"}, {0, "3D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MakeDescribedFeature(Kind::Point, c.code)->GetPlaneDirectionText(), c.text);
    }
}

} // namespace
