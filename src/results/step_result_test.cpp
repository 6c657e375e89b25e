// Program-step and special-record result lines.
#include "results/result_formatters.h"

#include "model/global_data.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "results/result_test_support.h"

#include <cstring>
#include <functional>

using namespace resulttest;

namespace {

// Each test compares the list lines that Show returns for a record, so routing to the formatter,
// column positions and item data are checked together.
class FormatStepResultTest : public ResultsTestBase {};

std::unique_ptr<ent_tp> MakeStep(int number, std::int16_t subId, const char* text = "")
{
    auto f = MakeFeature(Kind::ProgramStep, number, 0);
    f->m_creationCode = 'C';
    f->m_geometry.step.subId = subId;
    // Copies at most one character less than the array holds, so longer texts are cut. Shorter
    // ones are padded with zeros up to that point.
    std::strncpy(f->m_geometry.step.text, text, sizeof(f->m_geometry.step.text) - 1);
    return f;
}

// Writes a value into the raw geometry bytes, where the formatter reads it back by offset. Callers
// spell out T because its size must match the type read there; a plain literal would otherwise be
// stored as an int.
template <typename T>
void Put(ent_tp& f, int position, T value)
{
    std::memcpy(f.m_geometry.bytes + position, &value, sizeof value);
}

// A case holds a factory instead of a record, so each record is built just before it is shown. An
// empty expected list means the step must leave no line.
struct ResultCase {
    const char* name;
    std::function<std::unique_ptr<ent_tp>()> make;
    std::vector<ListLine> expected;
};

TEST_F(FormatStepResultTest, WritesProgramSteps)
{
    // Row places texts at the given columns, and the number beside it is the line's item data:
    // feature number times 10000, so feature 6 gives 60000. The last entry is the blank line that
    // closes a block and carries 0.
    const ResultCase cases[] = {
        {"translation along Y only",
         [] {
             auto f = MakeStep(6, 101, "PCS 2 Translated");
             // X and Z keep a zero shift, so a single axis line is expected.
             f->m_location[1] = 0.5;
             return f;
         },
         {{Row({{1, "6"}, {6, "PCS 2 Translated"}}), 60000},
          {Row({{2, " Translate Y:="}, {19, "0.5000\""}}), 60000},
          {" ", 0}}},
        {"rotation about Y shows the opposite sign",
         [] {
             auto f = MakeStep(7, 102, "PCS 2 Rotated");
             // 0.5 radians are 28.648 degrees, and the sign turns for the Y axis.
             f->m_location[1] = 0.5;
             return f;
         },
         {{Row({{1, "7"}, {6, "PCS 2 Rotated"}}), 70000},
          {Row({{6, "Rotate about the Y Axis -28.65\xB0"}}), 70000},
          {" ", 0}}},
        {"rotation about Y in degrees-minutes-seconds",
         [] {
             auto f = MakeStep(7, 102, "PCS 2 Rotated");
             f->m_location[1] = 0.5;
             // Replaces the whole flag set. The fraction 0.648 of a degree is 38.87 minutes, and
             // 0.87 of a minute is 52 seconds.
             f->m_formatFlags = Bitflags::Of({formatbit::kBilateral, formatbit::kDms});
             return f;
         },
         {{Row({{1, "7"}, {6, "PCS 2 Rotated"}}), 70000},
          {Row({{6, "Rotate about the Y Axis -28\xB0 38' 52\"\xB0"}}), 70000},
          {" ", 0}}},
        {"wait for input",
         [] {
             auto f = MakeStep(8, 451);
             Put<std::uint16_t>(*f, 264, 0x0205);
             return f;
         },
         {{Row({{1, "8"}, {6, "Digital Input: Wait until input = ( 1 X 1 0 0 0 0 0 )"}}), 80000}, {" ", 0}}},
        {"output signal",
         [] {
             auto f = MakeStep(8, 450);
             // The same word as for the input step, to show that the high byte prints B here
             // instead of X.
             Put<std::uint16_t>(*f, 264, 0x0205);
             return f;
         },
         {{Row({{1, "8"}, {6, "Digital Output ( 1 B 1 0 0 0 0 0 )"}}), 80000}, {" ", 0}}},
        {"angularity of a plane without zone width",
         [] {
             auto f = MakeStep(9, 324);
             // The tolerated kind, which selects the plane branch. The 8 on the next line is a
             // datum code and has nothing to do with this one.
             Put<std::int16_t>(*f, 216, 8);
             Put<std::int32_t>(*f, 220, 8);
             // Datum 8 leaves the angles 16 and 32, and both are enabled in the mask, so both
             // appear.
             Put<std::int32_t>(*f, 228, 16 | 32);
             Put<double>(*f, 232, 10.0);
             Put<double>(*f, 240, 20.0);
             // A length without a width: a plane needs both, so no zone line is expected.
             Put<double>(*f, 248, 1.0);
             f->m_location[0] = 0.0012;
             // 0.0012 has passed the quarters at 0.0005 and 0.0010 but not the one at 0.0015,
             // which makes 1 + 2 = 3 dashes.
             AddTolerance(*f, 'X', 0.002, 0.0, 0.0);
             return f;
         },
         {{Row({{1, "9"}, {6, "Angularity - reference: PCS XY Plane"}}), 90000},
          {Row({{10, " AY/Z="}, {18, "10.00"}}), 90000},
          {Row({{10, " AZ/X="}, {18, "20.00"}}), 90000},
          // Inside the form tolerance: one '-' and one more per quarter of it reached.
          {Row({{9, " Value="}, {19, "0.0012\""}, {28, "---"}, {52, "0.0020"}}), 90000},
          {" ", 0}}},
        {"parallelism over a zone length",
         [] {
             auto f = MakeStep(10, 325);
             // A non-zero length brings up the zone line. It shows no tolerance because the step
             // gets an entry for X only.
             Put<double>(*f, 248, 2.0);
             f->m_location[0] = 0.004;
             // The value 0.0040 exceeds the tolerance 0.0020 by 0.0020, so that excess is printed
             // in place of the dashes.
             AddTolerance(*f, 'X', 0.002, 0.0, 0.0);
             return f;
         },
         {{Row({{1, "10"}, {6, "Parallelism"}}), 100000},
          {Row({{3, " Zone Length="}, {19, "2.0000\""}}), 100000},
          {Row({{9, " Value="}, {19, "0.0040\""}, {30, "0.0020"}, {52, "0.0020"}}), 100000},
          {" ", 0}}},
        {"probe step",
         [] {
             auto f = MakeStep(3, 200);
             f->m_reportOffsets[0] = 0.25;
             f->m_reportOffsets[1] = 0.0001;
             f->m_location[0] = 0.001;
             f->m_location[1] = -0.002;
             // In a probe step these bytes hold the circularity, not a zone length.
             Put<double>(*f, 248, 0.0002);
             // One flag of each sort on different lines shows that the marks are set per line. In
             // the expected text the mark and "Diameter" are separate literals because D is a hex
             // digit and would be read as part of the escape.
             f->m_printFlags.Select(charbit::kSize);
             f->m_spcFlags.Select(charbit::kX);
             return f;
         },
         {{Row({{1, "3"}, {6, "Stylus Re-Qualification ( Stylus -1   )"}}), 30000},
          {Row({{5, "\x95" "Diameter ="}, {19, "0.2500\""}, {41, "0.0001"}}), 30000},
          {Row({{12, "\xA7X ="}, {41, "0.0010"}}), 30000},
          {Row({{13, "Y ="}, {40, "-0.0020"}}), 30000},
          {Row({{13, "Z ="}, {41, "0.0000"}}), 30000},
          {Row({{3, "Circularity ="}, {19, "0.0002\""}}), 30000},
          {" ", 0}}},
        {"user prompt with its print-exception mark",
         [] {
             auto f = MakeStep(4, 755, "Check part");
             f->m_printFlags.Select(printbit::kText);
             return f;
         },
         {{Row({{1, "4"}, {6, "\x95 User Prompt : Check part Create a User Prompt within the part program."}}), 40000},
          {" ", 0}}},
        {"sphericity is a text step", [] { return MakeStep(5, 304, "Sphericity=0.0100"); },
         {{Row({{1, "5"}, {6, "Sphericity=0.0100"}}), 50000}, {" ", 0}}},
        {"library block start leaves no line", [] { return MakeStep(6, 500, "Block"); }, {}},
        {"library block end leaves no line", [] { return MakeStep(6, 501, "Block"); }, {}},
        {"library block begin names its entry", [] { return MakeStep(7, 502, "Bracket"); },
         {{Row({{1, "7"}, {6, "Link to Library entry < Bracket > starting here."}}), 70000}, {" ", 0}}},
        {"library block end", [] { return MakeStep(8, 503, "Bracket"); },
         {{Row({{1, "8"}, {6, "Link to Library stops here."}}), 80000}, {" ", 0}}},
        {"a step no row names shows its text", [] { return MakeStep(9, 4711, "Kept text"); },
         {{Row({{1, "9"}, {6, "Kept text"}}), 90000}, {" ", 0}}},
        {"deleted feature",
         [] {
             auto f = MakeFeature(Kind::Circle, 11, '2');
             // The deleted flag overrides the circle's own layout, leaving just the number and the
             // text.
             f->m_formatFlags = Bitflags::Of({formatbit::kBilateral, formatbit::kDeleted});
             return f;
         },
         {{Row({{1, "11"}, {6, "Deleted"}}), 110000}, {" ", 0}}},
        {"point cloud", [] { return MakeFeature(Kind::PointCloud, 12, '5'); },
         {{Row({{1, "12"}, {6, "Digitized Point Cloud"}}), 120000}, {" ", 0}}},
        {"CAD transform record", [] { return MakeFeature(Kind::CadTransformStep, 13, 0); },
         {{Row({{1, "13"}, {6, "Transform CAD Model"}}), 130000}, {" ", 0}}},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        // Compares the entire list, so an additional or missing blank line fails the case as well.
        EXPECT_EQ(Show(*f), c.expected);
    }
}

TEST_F(FormatStepResultTest, NamesThePivotFeatureAndAxis)
{
    MainObject program;
    // release() keeps the feature from being destroyed at the end of the statement, since the list
    // is given a raw pointer.
    auto* target = MakeFeature(Kind::Line, 12, 'A').release();
    // Id 77 differs from feature number 12 on purpose: the step refers to the id, and the text
    // must show the number.
    target->SetId(77);
    program.m_featureList->AddTail(target);
    Pcs().Select(2);
    Pcs().Build(2).m_serial = 2;
    auto pivot = MakeStep(14, 103);
    pivot->m_geometry.step.value = 77;
    // Axis 1 is Y, counted from 0.
    pivot->m_stepParameter = 1;
    // The program is passed along because the pivot feature is found in its feature list.
    EXPECT_EQ(Show(*pivot, &program),
              (std::vector<ListLine>{{Row({{1, "14"}, {6, "PCS 2 Created ( Pivot to feature 12 around Y axis )."}}), 140000},
                                     {" ", 0}}));
}

TEST_F(FormatStepResultTest, ShowsAStylusChangeWithoutTouchingTheDatabase)
{
    const int activeBefore = g_stylusDb.GetCurrentTipNumber();
    auto record = MakeFeature(Kind::StylusChange, 15, 0);
    record->m_subtype = 1121;
    record->m_probeNumber = 5;
    // Tip 5 must be missing beforehand; otherwise the check at the end could not show that
    // formatting added nothing.
    ASSERT_FALSE(g_stylusDb.HasTip(5));
    const auto lines = Show(*record);
    // Stops the test if the list has another size, so that lines[0] is not read from an empty one.
    ASSERT_EQ(lines.size(), 2u);
    // Checks the number column alone; the description depends on the stylus lookup and is left
    // open.
    EXPECT_EQ(lines[0].text.substr(0, 3), Row({{1, "15"}}));
    EXPECT_EQ(g_stylusDb.GetCurrentTipNumber(), activeBefore);
    EXPECT_FALSE(g_stylusDb.HasTip(5));

    g_globalData.Print().SetOutOfTolOnly(true);
    EXPECT_TRUE(Show(*record).empty());
}

} // namespace

namespace {

std::vector<ListLine> WithoutBlanks(std::vector<ListLine> lines)
{
    // Removes lines that consist of exactly one space, which is what the closing blank line looks
    // like.
    std::erase_if(lines, [](const ListLine& l) { return l.text == " "; });
    return lines;
}

} // namespace

TEST_F(FormatStepResultTest, ProbeAndInputOutputStepsShowInEveryPrintMode)
{
    struct StepCase { const char* name; std::function<std::unique_ptr<ent_tp>()> make; };
    const StepCase steps[] = {
        {"probe step", [] { return MakeStep(3, 200); }},
        {"wait for input", [] {
             auto f = MakeStep(4, 451);
             Put<std::uint16_t>(*f, 264, 0x0205);
             return f;
         }},
        {"output signal", [] {
             auto f = MakeStep(5, 450);
             Put<std::uint16_t>(*f, 264, 0x0001);
             return f;
         }},
    };
    // None of the steps above has a print or SPC flag set, so in these modes their lines remain
    // only because the formatters force them to show.
    struct Mode { const char* name; bool tagged; bool spc; };
    const Mode modes[] = {{"tagged only", true, false}, {"SPC tagged only", false, true}, {"both", true, true}};
    for (const StepCase& s : steps) {
        SCOPED_TRACE(s.name);
        auto step = s.make();
        // The unfiltered list is the reference. The check for an empty one matters because two
        // empty lists would compare equal in every mode.
        const std::vector<ListLine> plain = WithoutBlanks(Show(*step));
        ASSERT_FALSE(plain.empty());
        for (const Mode& m : modes) {
            SCOPED_TRACE(m.name);
            g_globalData.Print().SetTaggedOnly(m.tagged);
            g_globalData.Print().SetSpcTaggedOnly(m.spc);
            EXPECT_EQ(WithoutBlanks(Show(*step)), plain);
            // Both filters go back to off so that the next step's reference list is taken
            // unfiltered. EXPECT_EQ does not leave the loop on a mismatch, so this runs then too.
            g_globalData.Print().SetTaggedOnly(false);
            g_globalData.Print().SetSpcTaggedOnly(false);
        }
    }
}
