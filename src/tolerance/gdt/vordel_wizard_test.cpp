/*
 * Drives the tolerancing wizard through scripted operator steps and compares the pages it builds
 * and the record it creates with expected ones. A table of cases goes through Run, which opens the
 * wizard modally on the last two features of a host and plays the steps; each case has a host of
 * its own, so a record found afterwards comes from that case. The other tests call the wizard's
 * setters or the compatibility functions directly and open no dialog. Expected values follow from
 * the made-up hits: Grid lifts one point of a flat plane, Zigzag swings about a line.
 */
#include "tolerance/gdt/vordel_wizard.h"

#include "model/global_data.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"
#include "tolerance/gdt/form_evaluation.h"
#include "tolerance/gdt/gdt_record.h"
#include "tolerance/gdt/gdt_results.h"
#include "tolerance/gdt/gdt_test_host.h"
#include "tolerance/gdt/gdt_test_support.h"
#include "tolerance/gdt/vordel_compat.h"
#include "tolerance/gdt/vordel_pages.h"

#include <gtest/gtest.h>

#include <functional>

using gdttest::Feature;
using namespace vordel;

namespace {

// Sixteen points, one unit apart in a 4 by 4 grid at Z 0, of which index 5, at X 1 and Y 1, is
// lifted. The spread along Z is therefore raisedBy itself: Grid(0.002) has to come out as a zone
// of 0.002.
std::vector<Vec3> Grid(double raisedBy)
{
    std::vector<Vec3> out;
    for (int i = 0; i < 16; ++i)
        out.push_back({double(i % 4), double(i / 4), i == 5 ? raisedBy : 0.0});
    return out;
}

// Twenty points half a unit apart along X, at -e for even and +e for odd indexes, so without a
// tilt the band is 2 * e wide: an e of 0.001 gives 0.002.
std::vector<Vec3> Zigzag(double e, double tilt = 0.0)
{
    std::vector<Vec3> out;
    for (int i = 0; i < 20; ++i)
        out.push_back({0.5 * i, (i % 2 ? e : -e) + tilt * i, 0.0});
    return out;
}

// Characteristic codes start at 1 while the control ids start at kFirstCharacteristic, so code 1
// is the first control and code 3 lies two ids further on.
unsigned Characteristic(int code) { return kFirstCharacteristic + static_cast<unsigned>(code - 1); }

// Runs the wizard for the table test, which passes its own host, and holds one host with its
// results for the tests that call the wizard directly.
class VordelWizardTest : public ::testing::Test {
protected:
    /// Runs the wizard on the host's last feature with the previous one, scripted by step.
    void Run(ScriptedGdtHost& host, GdtResults& results, const std::function<void(CDialogScript&)>& step)
    {
        // DoModal returns only after the dialog has closed, so the steps have to be registered
        // before the wizard opens.
        CScriptedDriver script;
        script.OnDialog(step);
        FeatureStore& store = host.store;
        // Index -1 is the last feature, the toleranced one, and -2 the one before it. With a
        // single feature in the host there is no previous one, which the sphere case relies on.
        CVordelWizard wizard(nullptr, results, store.GetNthFeature(-1, true), store.GetNthFeature(-2, true),
                             store.Program());
        (void)wizard.DoModal();
        // Copied out because the script ends with this function and the caller checks the errors
        // later.
        m_errors = script.Errors();
    }

    // m_results is built from members of m_host, so m_host has to be declared first.
    ScriptedGdtHost m_host;
    GdtResults m_results{m_host, m_host.status, m_host.document, m_host.window, m_host.dialogs, m_host.run};
    std::vector<std::string> m_errors;
};

} // namespace

TEST_F(VordelWizardTest, EveryPathEndsInItsRecord)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedGdtHost&)> program;  // the features, the toleranced one last
        std::function<void(CDialogScript&)> operate;    // pages as the operator goes through them
        std::vector<unsigned> pages;                     // templates after the first page
        int subId;                                        // 0: no record
        // Gets the fields read back from the record and the record itself, whose m_location[0]
        // holds the evaluated value.
        std::function<void(const GdtRecordFields&, const ent_tp&)> check;
    };
    const Case cases[] = {
        {"sphere: circularity, Finish on the first page",
         [](ScriptedGdtHost& h) {
             // The hits lie 1, 1.002 and 1 from the centre, so the circularity is 1.002 - 1 =
             // 0.002.
             h.Add(Feature(Kind::Sphere, '5', {0, 0, 0}, {}, {{1, 0, 0}, {0, 1.002, 0}, {0, 0, 1}}));
         },
         [](CDialogScript& d) {
             EXPECT_FALSE(d.IsEnabled(Characteristic(gdt::kFlatness)));
             EXPECT_FALSE(d.IsEnabled(kRefLast)) << "the first feature has no previous one";
             EXPECT_FALSE(d.IsEnabled(ID_WIZNEXT)) << "nothing chosen: no Next";
             EXPECT_FALSE(d.IsVisible(ID_WIZBACK)) << "the first page has no Back";
             d.Pump();
             d.SaveImage(testsupport::OutputDir() + "/vordel_first_page.png");
             d.Click(Characteristic(gdt::kCircularity));
             d.Click(ID_WIZFINISH);
         },
         {}, 301, [](const GdtRecordFields&, const ent_tp& r) { EXPECT_NEAR(r.m_location[0], 0.002, 1e-12); }},
        {"plane against the last feature: perpendicularity without a length",
         [](ScriptedGdtHost& h) {
             h.Add(Feature(Kind::Plane, '6', {0, 0, 0}, {1, 0, 0}, Grid(0.0)));
             h.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(0.002)));
         },
         [](CDialogScript& d) {
             d.Click(kRefLast);
             // Parallelism is on offer although the two planes are given directions at right
             // angles: the choice is not narrowed by how the planes actually lie.
             EXPECT_TRUE(d.IsEnabled(Characteristic(gdt::kParallelism)));
             EXPECT_FALSE(d.IsEnabled(Characteristic(gdt::kAngularity)));
             d.Click(Characteristic(gdt::kPerpendicularity));
             d.Click(ID_WIZFINISH);
         },
         {}, 326,
         [](const GdtRecordFields& f, const ent_tp& r) {
             // 101 is the id of the host's first feature; the record names the datum by id and not
             // by its feature number, which is 1.
             EXPECT_EQ(f.datumId, 101u);
             EXPECT_EQ(f.length, 0.0);
             EXPECT_NEAR(r.m_location[0], 0.002, 1e-12);
         }},
        {"ZX line: angularity against the Z axis in AZ/X",
         [](ScriptedGdtHost& h) { h.Add(Feature(Kind::Line, '4', {0, 0, 0}, {1, 0, 0}, {{0, 0, 0}, {1, 0, 0.001}, {2, 0, 0}})); },
         [](CDialogScript& d) {
             d.Click(Characteristic(gdt::kAngularity));
             // The line lies in the ZX plane, so that plane's own axes X and Z can serve as
             // reference and Y, at right angles to it, cannot.
             EXPECT_TRUE(d.IsEnabled(kFirstReference)) << "X axis";
             EXPECT_FALSE(d.IsEnabled(kFirstReference + 1)) << "Y axis";
             EXPECT_TRUE(d.IsEnabled(kFirstReference + 2)) << "Z axis";
             EXPECT_FALSE(d.IsEnabled(kFirstReference + 3));
             d.Click(kFirstReference + 2);
             EXPECT_TRUE(d.IsVisible(ID_WIZBACK));
             // With the Z axis as reference, the angle can be given in the planes that contain Z,
             // which are AZ/X and AY/Z; AX/Y does not.
             EXPECT_FALSE(d.IsEnabled(kFirstAnglePlane)) << "AX/Y";
             EXPECT_TRUE(d.IsEnabled(kFirstAnglePlane + 1)) << "AZ/X";
             EXPECT_TRUE(d.IsEnabled(kFirstAnglePlane + 2)) << "AY/Z";
             d.Click(kFirstAnglePlane + 1);
             EXPECT_EQ(d.Text(kPlaneNote), "AZ/X");
             d.SaveImage(testsupport::OutputDir() + "/vordel_line_angularity_page.png");
             d.Type(kLength, "-");
             EXPECT_FALSE(d.IsEnabled(ID_WIZFINISH)) << "a lone minus is no number";
             // Typing replaces the field's text: after the lone minus the 1 is read as 1 and not
             // as -1, and the record's length is 1.0.
             d.Type(kLength, "1");
             d.Type(kAngle1, "90");
             d.Click(ID_WIZFINISH);
         },
         {kRefPage, kAngRefPage, kLinePage}, 324,
         [](const GdtRecordFields& f, const ent_tp&) {
             EXPECT_EQ(f.referenceCode, gdt::kRefZAxis);
             EXPECT_EQ(f.anglePlane, gdt::kRefZX);
             EXPECT_EQ(f.firstAngle, 90.0);
             EXPECT_EQ(f.length, 1.0);
         }},
        {"plane against the PCS: perpendicularity ends on the reference page",
         [](ScriptedGdtHost& h) { h.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(0.003))); },
         [](CDialogScript& d) {
             d.Click(Characteristic(gdt::kPerpendicularity));
             // The toleranced plane is parallel to PCS XY, so XY cannot be its perpendicularity
             // reference; the Z axis and the ZX and YZ planes can.
             EXPECT_TRUE(d.IsEnabled(kFirstReference + 2)) << "Z axis";
             EXPECT_TRUE(d.IsEnabled(kFirstReference + 4)) << "PCS ZX";
             EXPECT_FALSE(d.IsEnabled(kFirstReference + 3)) << "PCS XY";
             d.Click(kFirstReference + 5); // PCS YZ: Finish shows, the page stays
             EXPECT_TRUE(d.IsEnabled(kFirstReference + 5));
             d.Click(ID_WIZFINISH);
         },
         {kRefPage}, 326,
         [](const GdtRecordFields& f, const ent_tp& r) {
             // A PCS reference is recorded by its code. No measured feature stands behind it, so
             // the datum id is 0.
             EXPECT_EQ(f.referenceCode, gdt::kRefYZ);
             EXPECT_EQ(f.datumId, 0u);
             EXPECT_NEAR(r.m_location[0], 0.003, 1e-12);
         }},
        {"plane angularity with only the second angle",
         [](ScriptedGdtHost& h) { h.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(0.001))); },
         [](CDialogScript& d) {
             d.Click(Characteristic(gdt::kAngularity));
             d.Click(kFirstReference + 3); // PCS XY
             EXPECT_EQ(d.Text(kAngle2Label), "AZ/X");
             // The 0 typed here counts as an angle while the empty first field does not. The value
             // 0.0 cannot tell the two apart, so angleMask does: it holds ZX alone.
             d.Type(kAngle2, "0");
             d.Click(ID_WIZFINISH);
         },
         {kRefPage, kPlanePage}, 324,
         [](const GdtRecordFields& f, const ent_tp&) {
             EXPECT_EQ(f.angleMask, gdt::kRefZX);
             EXPECT_EQ(f.firstAngle, 0.0);
         }},
        {"metric line against a typed feature number: parallelism over 25.4 mm",
         [](ScriptedGdtHost& h) {
             h.Add(Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0}, Zigzag(0.0)));
             ent_tp* f = h.Add(Feature(Kind::Line, '2', {0, 0, 0}, {10, 0, 0}, Zigzag(0.001)));
             // The metric format makes the length page read millimetres: the 25.4 typed below is
             // stored as 25.4 / 25.4 = 1.0 inch.
             f->m_formatFlags.SetFormat(formatbit::kMetric);
         },
         [](CDialogScript& d) {
             d.Click(kRefNumber);
             d.Type(kNumberEdit, ".");
             EXPECT_FALSE(d.IsEnabled(Characteristic(gdt::kParallelism))) << "no datum yet";
             // 1.5 is taken as feature 1: the record has to name id 101, the first feature.
             d.Type(kNumberEdit, "1.5");
             d.Click(Characteristic(gdt::kParallelism));
             d.Type(kLength, "25.4");
             d.Click(ID_WIZFINISH);
         },
         {kLengthPage}, 325,
         [](const GdtRecordFields& f, const ent_tp& r) {
             EXPECT_DOUBLE_EQ(f.length, 1.0);
             EXPECT_EQ(f.datumId, 101u);
             EXPECT_NEAR(r.m_location[0], 0.002 * 1.0 / 10.0, 1e-12);
         }},
        {"concentricity against the last feature, then the PCS: the origin, id 0",
         [](ScriptedGdtHost& h) {
             h.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {}));
             ent_tp* c = h.Add(Feature(Kind::Circle, '2', {0, 0, 1}, {}));
             c->m_location[0] = 3, c->m_location[1] = 4;
         },
         [](CDialogScript& d) {
             d.Click(kRefLast);
             d.Click(Characteristic(gdt::kConcentricity));
             // The characteristic is not clicked again after the reference changes, so
             // concentricity has to survive the change while the datum goes from feature 101 to
             // the PCS origin.
             d.Click(kRefPcs);
             d.Click(ID_WIZFINISH);
         },
         {}, 323,
         [](const GdtRecordFields& f, const ent_tp& r) {
             EXPECT_EQ(f.datumId, 0u);
             // The centre lies at X 3 and Y 4, which is 5 from the origin; the result is a
             // diameter, 2 * 5 = 10.
             EXPECT_DOUBLE_EQ(r.m_location[0], 10.0);
         }},
        {"Cancel creates nothing",
         [](ScriptedGdtHost& h) { h.Add(Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, Grid(0.001))); },
         [](CDialogScript& d) {
             d.Click(Characteristic(gdt::kFlatness));
             d.Click(IDCANCEL);
         },
         {}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGdtHost host;
        GdtResults results(host, host.status, host.document, host.window, host.dialogs, host.run);
        c.program(host);
        std::vector<unsigned> pages;
        // The page list is taken inside the step, while the wizard still exists; it is a local of
        // Run and gone when Run returns.
        Run(host, results, [&](CDialogScript& d) {
            c.operate(d);
            if (auto* wizard = dynamic_cast<CVordelWizard*>(&d.Window()))
                pages = wizard->PageTemplates();
        });
        EXPECT_TRUE(m_errors.empty()) << (m_errors.empty() ? "" : m_errors.front());
        EXPECT_EQ(pages, c.pages);
        // The features a case adds do not count as steps: after Cancel there has to be no record
        // although the host holds a plane.
        const auto steps = host.Steps();
        ent_tp* record = steps.empty() ? nullptr : steps.back();
        if (c.subId == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_geometry.step.subId, c.subId);
        if (c.check)
            c.check(ReadGdtRecord(*record), *record);
    }
}

// The titles count the pages after the first: angularity of a line takes three of them,
// straightness none.
TEST_F(VordelWizardTest, PagesAreTitledByStep)
{
    ent_tp* line = m_host.Add(Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0}, Zigzag(0.001)));
    CVordelWizard wizard(nullptr, m_results, line, nullptr, m_host.store.Program());
    wizard.SetCharacteristic(gdt::kAngularity);
    EXPECT_EQ(wizard.PageTitles(), (std::vector<std::string>{"Angularity -  Step 1 of 3", "Angularity -  Step 2 of 3",
                                                             "Angularity -  Step 3 of 3"}));
    wizard.SetPcsReference(gdt::kRefXAxis);
    wizard.SetAngleReference(gdt::kRefXY);
    // The XY plane chosen with the X axis contains the Y axis as well, yet it is cleared: an angle
    // plane belongs to the reference it was chosen with.
    wizard.SetPcsReference(gdt::kRefYAxis);
    EXPECT_EQ(wizard.AngleReference(), 0) << "another reference clears the angle plane";
    EXPECT_TRUE(wizard.OwnsDatum());
    // Straightness takes no reference, so the axis the wizard had built is dropped together with
    // the pages.
    wizard.SetCharacteristic(gdt::kStraightness);
    EXPECT_FALSE(wizard.OwnsDatum());
    EXPECT_TRUE(wizard.PageTitles().empty());
}

TEST_F(VordelWizardTest, ATypedNumberNamesAMeasuredFeatureOtherThanItself)
{
    ent_tp* first = m_host.Add(Feature(Kind::Plane, '2', {}, {0, 0, 1}, Grid(0)));
    ent_tp* plane = m_host.Add(Feature(Kind::Plane, '2', {}, {0, 0, 1}, Grid(0)));
    CVordelWizard wizard(nullptr, m_results, plane, first, m_host.store.Program());
    // Number 1 is the first plane and 2 the toleranced one. One wizard runs through the cases in
    // order, so the second case also shows that the datum found for 1 is dropped when the next
    // number names no usable feature.
    wizard.SetReferenceChoice(gdt::kFeatureNumberChoice);
    struct Case { const char* name; int number; const ent_tp* datum; int datumNumber; };
    const Case cases[] = {{"the previous plane", 1, first, 1}, {"itself", 2, nullptr, -1},
                          {"no such feature", 7, nullptr, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard.SetReferenceFeatureNumber(c.number);
        EXPECT_EQ(wizard.Datum(), c.datum);
        EXPECT_EQ(wizard.DatumNumber(), c.datumNumber);
    }
}

TEST(VordelCompatTest, NumberTextsAndCompatibleSets)
{
    struct Text { const char* text; bool number; };
    // A number needs at least one digit, takes a minus only in front and has one point at most; an
    // exponent is refused as well.
    const Text texts[] = {{"12", true},  {"-1.5", true}, {".5", true}, {"-", false},  {".", false},
                          {"-.", false}, {"1-2", false}, {"1.2.3", false}, {"", false}, {"1e3", false}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(IsNumberText(t.text), t.number);
    }
    using namespace gdt;
    auto point3 = Feature(Kind::Point, '3', {}, {});
    EXPECT_EQ(GetCompatibleCharacteristics(kPcsChoice, point3.get(), nullptr), 0u);
    auto sphere = Feature(Kind::Sphere, '5', {}, {});
    EXPECT_EQ(GetCompatibleCharacteristics(kPcsChoice, sphere.get(), nullptr), CharacteristicBit(kCircularity));
    auto plane = Feature(Kind::Plane, '2', {}, {0, 0, 1});
    // The last argument puts this plane in PCS 3; in kind and plane code it equals the first one,
    // so the PCS alone decides the result.
    auto otherPcsPlane = Feature(Kind::Plane, '2', {}, {0, 0, 1}, {}, 3);
    EXPECT_EQ(GetCompatibleCharacteristics(kLastFeatureChoice, plane.get(), nullptr), 0u);
    EXPECT_EQ(GetCompatibleCharacteristics(kLastFeatureChoice, plane.get(), otherPcsPlane.get()), 0u)
        << "orientation across PCSs cannot be evaluated";
    // One plane serves as both feature and datum, so kind and PCS agree. Angularity is not in the
    // set, which is why the wizard offers it for a plane with the PCS as reference.
    EXPECT_EQ(GetCompatibleCharacteristics(kLastFeatureChoice, plane.get(), plane.get()),
              CharacteristicBit(kPerpendicularity) | CharacteristicBit(kParallelism) | kSymmetryBit);
}
