// The printed report through a recording device: texts, positions, fonts and colours of
// small programs, page breaks, the summary and class letter, selection and failures.
#include "results/report/report_renderer.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/feature_kinds.h"
#include "model/option_bits.h"
#include "platform/text.h"
#include "platform/ui/dc_mapping.h"
#include "results/report/report_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace reporttest;
using resulttest::AddTolerance;
using resulttest::Attributes;
using resulttest::MakeFeature;

namespace {

// Each test adds features to m_program, prints them into m_device and then searches the recorded
// drawing operations by text, position and colour. GoogleTest builds a new fixture object for each
// test, but a test that prints in a loop has to empty the device, and the program where it
// changes, between rounds.
class ReportRendererTest : public resulttest::ResultsTestBase {
protected:
    /// A circle of the given diameter at (1, 2) in the XY plane with a diameter tolerance.
    ent_tp& AddCircle(int number, double diameter, double nominal, double tol)
    {
        auto f = MakeFeature(Kind::Circle, number, '2', 1.0, 2.0, 0.0);
        // The argument is a diameter while the geometry holds a radius, so a circle asked for as
        // 1.003 is stored with 0.5015.
        f->m_geometry.circle.radius = diameter / 2;
        f->m_geometry.circle.centre[0] = 1.0;
        f->m_geometry.circle.centre[1] = 2.0;
        f->m_geometry.circle.sizeMode = '6';
        f->m_formatFlags.SetFormat(formatbit::kBilateral);
        // The limits are symmetric: nominal 1.0 with tol 0.001 accepts 0.999 to 1.001. The tests
        // choose their diameters against these two ends.
        AddTolerance(*f, 'R', nominal, tol, -tol);
        // The program takes the feature over, and the reference returned lets a test go on to set
        // its label, flags or attributes before printing.
        return m_program.Add(std::move(f));
    }

    // The defaults describe the plainest report: deviation graph off, no selection switch, no page
    // limit, inch units. A test passes just the argument it is about.
    ReportOutcome Print(int mode, ReportSettings settings = NoGraph(), ReportSelection selection = {},
                        ReportPageRange range = {}, const std::string& units = "Inch")
    {
        ReportHeader header;
        header.units = units;
        header.companyName = "Acme Gauges";
        header.partName = "Flange";
        // Both file texts come from this path: the document title shows FLANGE.PDX, the header
        // field FLANGE without the extension.
        header.programPath = "/parts/FLANGE.PDX";
        // A new renderer is built for each call, so its counters start from zero. The device is
        // shared, and pages recorded by an earlier call stay there until a test clears them.
        ReportRenderer renderer(&m_program.object, settings, header, std::move(selection));
        return renderer.Print(m_device, mode, range);
    }

    Program m_program;
    RecordingReportDevice m_device;
};


// Page units of the recorded ops are page positions: the 0.5 in margins included.
constexpr int kMargin = 50;
// In hundredths of an inch: 850 less two margins of 50 is 750. The height follows the same way,
// 1100 - 100 = 1000.
constexpr int kWidth = 750;   // 8.5 in less the margins
constexpr int kHeight = 1000; // 11 in less the margins

// The product is cut to whole units before the margin is added, so expected positions need the
// same order: 0.45 gives 337.5, then 337, then 387.
int ColumnX(double fraction)
{
    return kMargin + static_cast<int>(kWidth * fraction);
}

/// Whether two text boxes share more than the one unit by which a measured box may
/// exceed the line height.
bool Overlap(const CRect& a, const CRect& b)
{
    // With y growing upwards a box's top is the larger number. Sorting the two edges makes the
    // test independent of the order in which a rectangle holds them. A box from -100 to -115 and
    // one from -114 to -129 share one unit: -115 + 1 is not less than -114, so they do not count
    // as overlapping.
    const auto lo = [](int p, int q) { return std::min(p, q); };
    const auto hi = [](int p, int q) { return std::max(p, q); };
    return a.left < b.right && b.left < a.right && lo(a.top, a.bottom) + 1 < hi(b.top, b.bottom) &&
           lo(b.top, b.bottom) + 1 < hi(a.top, a.bottom);
}

// The question is put to a single step without a program or a device, as IsPrintedInMode is static
// and looks at nothing but the feature and the mode. Of the sub-ids listed, the concise report
// keeps the two form results, 304 and 323.
TEST(ReportRendererModeTest, StepsPrintedInEachMode)
{
    struct Case { const char* name; std::int16_t subId; bool full, concise; };
    const Case cases[] = {
        {"PCS established", 100, true, false},   {"offset alignment", 104, true, false},
        {"stored PCS", 143, true, false},        {"CAD-pick PCS", 144, false, false},
        {"stylus", 200, true, false},            {"sphericity", 304, true, true},
        {"concentricity", 323, true, true},      {"rotary axis", 451, false, false},
        {"WCS established", 452, true, false},   {"out-of-tolerance flash", 712, false, false},
        {"note", 754, true, false},              {"LMC", 773, true, false},
        {"styli reset", 751, false, false},      {"concise print", 928, true, false},
        {"CAD import", 950, true, false},        {"sub-id no step has", 601, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MakeFeature(Kind::ProgramStep, 1, 0, 0.0, 0.0, 0.0);
        // The kind is the same in every row, so the sub-id alone decides the expected answer.
        f->m_geometry.step.subId = c.subId;
        EXPECT_EQ(ReportRenderer::IsPrintedInMode(*f, kFullReport), c.full);
        EXPECT_EQ(ReportRenderer::IsPrintedInMode(*f, kConciseReport), c.concise);
    }
}

TEST_F(ReportRendererTest, HeaderShowsTheProgramsUnits)
{
    struct Case {
        const char* name;
        bool metric;
        const char* units;
    };
    const Case cases[] = {{"inch program", false, "Inch"}, {"metric program", true, "mm"}};
    AddCircle(1, 1.0, 1.0, 0.001);
    // The metric flag lives in a global object that outlasts the loop, so its earlier state is
    // kept here and put back at the end of the test.
    const bool wasMetric = g_globalData.m_formatFlags.IsBitSet(formatbit::kMetric);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.metric)
            g_globalData.m_formatFlags.SetFormat(formatbit::kMetric);
        else
            g_globalData.m_formatFlags.ClearFormat(formatbit::kMetric);
        // The header texts passed in are empty, so the units can only follow the global metric
        // flag set just before. The result is then handed to Print, which checks the second half
        // of the path, from header to page.
        const ReportHeader fromProgram = ReportHeader::FromProgram(ReportHeaderTexts{}, "/parts/FLANGE.PDX");
        EXPECT_EQ(fromProgram.units, c.units);

        for (int mode : {kFullReport, kConciseReport}) {
            m_device.pages.clear();
            const ReportOutcome out = Print(mode, NoGraph(), {}, {}, fromProgram.units);
            ASSERT_TRUE(out.printed) << out.error;
            ASSERT_FALSE(m_device.pages.empty());
            const DrawOp* label = FindText(m_device.pages[0], "Units");
            const DrawOp* value = FindText(m_device.pages[0], c.units);
            ASSERT_NE(label, nullptr);
            ASSERT_NE(value, nullptr);
            // Equal top edges mean the same row, and the next check puts the value to the right of
            // its label.
            EXPECT_EQ(value->rect.top, label->rect.top) << "on the label's row";
            EXPECT_GT(value->rect.left, label->rect.left);
        }
    }
    if (wasMetric)
        g_globalData.m_formatFlags.SetFormat(formatbit::kMetric);
    else
        g_globalData.m_formatFlags.ClearFormat(formatbit::kMetric);
}

TEST_F(ReportRendererTest, HeaderTakesTheTextsOfTheProgramItIsGiven)
{
    ReportHeaderTexts program;
    // Nine different texts go in by position: drawing, part, serial number, operator, date, note
    // and three fixtures. Because no two are alike, any two fields swapped on the way to the
    // header show up below.
    program.TakeTexts({"DWG-7", "Flange", "SN-42", "Ann", "2026-12-16", "first article", "fix A", "fix B", "fix C"});
    // A precondition of the test: if the global settings already held DWG-7, a header wrongly
    // filled from them would pass the checks below.
    ASSERT_NE(g_globalData.Header().DrawingNumber(), "DWG-7") << "the settings object holds other texts";
    const ReportHeader h = ReportHeader::FromProgram(program, "/parts/FLANGE.PDX");
    EXPECT_EQ(h.drawingNumber, "DWG-7");
    EXPECT_EQ(h.partName, "Flange");
    EXPECT_EQ(h.serialNumber, "SN-42");
    EXPECT_EQ(h.operatorName, "Ann");
    EXPECT_EQ(h.date, "2026-12-16");
    EXPECT_EQ(h.note, "first article");
    EXPECT_EQ(h.fixture[0], "fix A");
    EXPECT_EQ(h.fixture[1], "fix B");
    EXPECT_EQ(h.fixture[2], "fix C");
    EXPECT_EQ(h.programPath, "/parts/FLANGE.PDX");
}

TEST_F(ReportRendererTest, FullReportPrintsHeaderBandTitleAndFooter)
{
    AddCircle(1, 1.0, 1.0, 0.001);
    const ReportOutcome out = Print(kFullReport);
    ASSERT_TRUE(out.printed) << out.error;
    EXPECT_EQ(m_device.m_title, "Kalvex Inspection Report : FLANGE.PDX");
    ASSERT_EQ(m_device.pages.size(), 1u);
    const auto& ops = m_device.pages[0];
    for (const char* label : {"Company Name", "Drawing #", "Part Name", "Date", "File Name", "Operator", "Serial #",
                              "Fixture Usage", "Note"})
        EXPECT_NE(FindText(ops, label), nullptr) << label;
    const DrawOp* company = FindText(ops, "Acme Gauges");
    ASSERT_NE(company, nullptr);
    // The value begins at 15 % of the width: 112.5 is cut to 112, and the margin makes it 162.
    EXPECT_EQ(company->rect.left, ColumnX(0.15));
    EXPECT_NE(FindText(ops, "FLANGE"), nullptr); // the file name without its extension
    const char* headings[] = {"No.  Feature", "Actual", "Dev. Tol.", "Dev. Nom.", "Nominal", "Tol. Plus", "Tol. Minus"};
    // Left edges of the heading texts as fractions of the width, in the order of the headings
    // array; both arrays must keep the same length and order.
    const double at[] = {0.01, 0.20, 0.41, 0.53, 0.65, 0.77, 0.89};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(headings[i]);
        const DrawOp* h = FindText(ops, headings[i]);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->rect.left, ColumnX(at[i]));
        // A point is 1/72 inch, so 6 pt is 8.33 hundredths, cut to 8. The negative sign is the GDI
        // way of giving a character height instead of a cell height.
        EXPECT_EQ(h->fontHeight, -8); // the small print font, 6 pt
        EXPECT_TRUE(h->italic);
    }
    const DrawOp* page = FindText(ops, "Page - 1");
    ASSERT_NE(page, nullptr);
    // The page number is aligned by its right edge, four units inside the printable width: 50 +
    // 750 - 4 = 796.
    EXPECT_EQ(page->rect.right, kMargin + kWidth - 4);
    // The footer starts two units under the body's lower end at -1050. The page break test relies
    // on this gap to tell footer texts from body texts.
    EXPECT_EQ(page->rect.top, -kMargin - kHeight - 2);
    // The title line: number, then the description in the print font at 5 % of the width.
    const DrawOp* number = FindText(ops, "1");
    const DrawOp* description = FindText(ops, "OD XY Circle");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(description, nullptr);
    // The number starts at 50 + 7 = 57 and the description 30 units further, at 87.
    EXPECT_EQ(description->rect.left, ColumnX(0.01) + static_cast<int>(kWidth * 0.04));
    EXPECT_EQ(description->rect.top, number->rect.top);
    // The print font is 9 pt, which is 12.5 hundredths of an inch, cut to 12.
    EXPECT_EQ(description->fontHeight, -12);
    EXPECT_FALSE(description->bold);
    // The block starts one line under the title; "OD" is its label 8 % left of column 0.
    const DrawOp* label = FindText(ops, "OD");
    ASSERT_NE(label, nullptr);
    // Lower on the page means a smaller y, so the block's label must have the smaller top.
    EXPECT_LT(label->rect.top, number->rect.top);
    EXPECT_EQ(label->rect.left, ColumnX(0.32 - 0.08));
}

TEST_F(ReportRendererTest, FirstBodyLineKeepsClearOfTheHeadingBandsRule)
{
    AddCircle(1, 1.0, 1.0, 0.001);
    for (const int mode : {kFullReport, kConciseReport}) {
        SCOPED_TRACE(mode);
        // Each mode records its own pages, and the checks below look at page 0, so the previous
        // mode's output has to go first.
        m_device.Reset();
        ASSERT_TRUE(Print(mode).printed);
        const auto& ops = m_device.pages[0];
        // The heading band is the highest light grey fill; its lower edge is the rule.
        const DrawOp* band = nullptr;
        // The concise report's shading bars have the same grey as the heading band, so colour
        // alone does not identify the band; the fill with the greatest top does.
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::Kind::Fill && op.color == RGB(240, 240, 240) && (!band || op.rect.top > band->rect.top))
                band = &op;
        ASSERT_NE(band, nullptr);
        // The smaller y is the lower edge, whichever way round the rectangle was recorded.
        const int rule = std::min(band->rect.top, band->rect.bottom);
        const DrawOp* number = FindText(ops, "1");
        ASSERT_NE(number, nullptr);
        // The number's upper edge must lie at least two units under the rule. With the rule at
        // -200, a box starting at -202 passes and one starting at -201 fails.
        EXPECT_LE(std::max(number->rect.top, number->rect.bottom), rule - 2);
    }
}

TEST_F(ReportRendererTest, ValuesAlignOnTheirDecimalPoint)
{
    // The two diameters have integer parts of one and two digits, so texts that were merely left
    // aligned would put their decimal points in different places.
    auto& a = AddCircle(1, 1.0, 1.0, 0.001);
    auto& b = AddCircle(2, 12.25, 12.25, 0.001);
    (void)a;
    (void)b;
    Print(kFullReport);
    ASSERT_EQ(m_device.pages.size(), 1u);
    // A separate context with the report's mapping mode and font measures the integer parts in the
    // same units as the recorded positions. MM_LOENGLISH makes one unit 0.01 inch.
    CRecordingDC measure(600);
    measure.SetMapMode(MM_LOENGLISH);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    measure.SelectObject(&font);
    const DrawOp* one = FindText(m_device.pages[0], "1.0000\"");
    const DrawOp* twelve = FindText(m_device.pages[0], "12.2500\"");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(twelve, nullptr);
    // The integer part ends at the column's decimal x; the inch mark follows column 0.
    EXPECT_NEAR(one->rect.left + measure.GetTextExtent("1").cx, ColumnX(0.32), 1);
    // Left edge plus the width of the integer part gives the x of the decimal point. Both values
    // must arrive at the same column position, with one unit allowed for rounding of the measured
    // widths.
    EXPECT_NEAR(twelve->rect.left + measure.GetTextExtent("12").cx, ColumnX(0.32), 1);
}

TEST_F(ReportRendererTest, OutOfToleranceValueIsRedAndTurnsTheSummaryRed)
{
    // The upper limit is 1.001, so 1.003 lies 0.002 outside it. That excess is what Dev. Tol.
    // shows; the distance from the nominal would be 0.003.
    AddCircle(1, 1.003, 1.0, 0.001);
    const ReportOutcome out = Print(kFullReport);
    ASSERT_TRUE(out.printed);
    const auto& ops = m_device.pages[0];
    // The amount outside the tolerance, in Dev. Tol. (column 1).
    const DrawOp* excess = FindText(ops, "0.0020");
    ASSERT_NE(excess, nullptr);
    EXPECT_EQ(excess->color, RGB(192, 0, 0));
    // The column's position is that of the decimal point, so the text has to straddle it: the
    // integer part to the left, the decimals to the right.
    EXPECT_GT(excess->rect.right, ColumnX(0.45));
    EXPECT_LT(excess->rect.left, ColumnX(0.45));
    // Accepted is what remains of the tested characteristics: 1 - 1 = 0. No zone counts appear
    // because the circle has no process-control zones.
    const DrawOp* summary = FindText(ops, "Tol. Summary: Total Tested-1, Accepted-0, OOT-1.");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->color, RGB(192, 0, 0));
    EXPECT_EQ(out.counters.outOfTolerance, 1);
    // The class letter depends on process-control levels having occurred. An out-of-tolerance
    // value alone does not bring it out.
    EXPECT_EQ(FindTextStarting(ops, "Class - "), nullptr); // no process-control levels
}

TEST_F(ReportRendererTest, ValueOnItsLimitIsInTolerance)
{
    // The diameter equals nominal plus tolerance, 1.0 + 0.001. The limits belong to the accepted
    // range, so the row is tested but not counted as out.
    AddCircle(1, 1.001, 1.0, 0.001);
    const ReportOutcome out = Print(kFullReport);
    EXPECT_EQ(out.counters.tested, 1);
    EXPECT_EQ(out.counters.outOfTolerance, 0);
    const DrawOp* summary = FindTextStarting(m_device.pages[0], "Tol. Summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->color, RGB(0, 0, 0));
}

TEST_F(ReportRendererTest, DeviationGraphReplacesAnInToleranceDeviation)
{
    AddCircle(1, 1.0005, 1.0, 0.001);
    // Default settings have the deviation graph switched on; the other tests pass NoGraph() to get
    // numbers in that column.
    ReportSettings withGraph;
    Print(kFullReport, withGraph);
    const auto& ops = m_device.pages[0];
    // Dev. Nom. keeps its number; Dev. Tol. shows the graph instead of one.
    for (const DrawOp& op : ops) {
        // The same text is expected once in Dev. Nom., so finding it proves nothing. Its position
        // decides: anything starting left of 51 % of the width would be a number where the graph
        // belongs.
        if (op.kind == DrawOp::Kind::Text && op.text == "0.0005") {
            EXPECT_GT(op.rect.left, ColumnX(0.51)) << "a deviation printed in Dev. Tol.";
        }
    }
    int bars = 0;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Fill && op.color == RGB(192, 192, 192)) {
            ++bars;
            // From the nominal (middle of the band) three quarters of the way to its right end.
            EXPECT_EQ(std::min(op.rect.left, op.rect.right), ColumnX(0.41) + (ColumnX(0.51) - ColumnX(0.41)) / 2);
            // The band runs from 357 to 432, 75 units for the range of -0.001 to +0.001. The
            // nominal sits at 357 + 37 = 394. A deviation of 0.0005 is half the way to the upper
            // limit, which is 0.75 of the band, so the bar ends at 357 + 56 = 413.
            EXPECT_EQ(std::max(op.rect.left, op.rect.right),
                      ColumnX(0.41) + static_cast<int>((ColumnX(0.51) - ColumnX(0.41)) * 0.75));
        }
    // One row has one tolerance, so exactly one bar is drawn; the count also fails the test when
    // no bar exists and the checks in the loop were skipped.
    EXPECT_EQ(bars, 1);
}

TEST_F(ReportRendererTest, ProcessControlLevelsPrintTheWorstClassLetter)
{
    // The deviation of 0.0015 passes zones A and B and stays inside C. The circle's own tolerance
    // of 0.001 is exceeded as well, and it equals zone B's limit.
    auto& f = AddCircle(1, 1.0015, 1.0, 0.001);
    // Zones around the diameter: A 0.0005, B 0.001, C 0.002 either way; 0.0015 lies in C.
    Attributes(f).SetTriple(attr::kZoneA, 18, 0.0, 0.0005, -0.0005);
    Attributes(f).SetTriple(attr::kZoneB, 18, 0.0, 0.001, -0.001);
    Attributes(f).SetTriple(attr::kZoneC, 18, 0.0, 0.002, -0.002);
    const ReportOutcome out = Print(kFullReport);
    ASSERT_TRUE(out.printed);
    const auto& ops = m_device.pages[0];
    const DrawOp* summary = FindTextStarting(ops, "Tol. Summary");
    ASSERT_NE(summary, nullptr);
    // Outside zone B the row is judged against zone B's limits: out of tolerance.
    EXPECT_EQ(summary->text, "Tol. Summary: Total Tested-1, Accepted-0, Zone B-0, Zone C-1, Zone D-0, OOT-1.");
    // The letter names the worst zone reached by a characteristic of the report. Here there is
    // just one, so its zone C is also the letter.
    const DrawOp* cls = FindText(ops, "Class - C");
    ASSERT_NE(cls, nullptr);
    // 17 / 72 inch is 23.6 hundredths, cut to 23.
    EXPECT_EQ(cls->fontHeight, -23); // 17 pt in hundredths of an inch
    EXPECT_GT(cls->rect.left, summary->rect.right);
}

TEST_F(ReportRendererTest, PageBreaksRepeatTheFrameAndKeepTheBodyAboveTheFooter)
{
    // Forty features are more than one page holds, which is what forces the page break.
    for (int i = 1; i <= 40; ++i)
        AddCircle(i, 1.0, 1.0, 0.001);
    const ReportOutcome out = Print(kFullReport);
    ASSERT_TRUE(out.printed);
    ASSERT_GE(m_device.pages.size(), 2u);
    EXPECT_EQ(out.pages, static_cast<int>(m_device.pages.size()));
    int titles = 0;
    for (size_t p = 0; p < m_device.pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const auto& ops = m_device.pages[p];
        EXPECT_NE(FindText(ops, "Page - " + std::to_string(p + 1)), nullptr);
        EXPECT_NE(FindText(ops, "Dev. Tol."), nullptr);
        EXPECT_NE(FindText(ops, "Company Name"), nullptr);
        for (const DrawOp& op : ops) {
            if (op.kind != DrawOp::Kind::Text)
                continue;
            if (op.text == "OD XY Circle")
                ++titles;
            // Texts starting at or under the body's lower end, -1050, are taken for footer or
            // summary. All others must also end above that line, so this catches a block that
            // starts on the page but runs over its end.
            const bool footerOrSummary = op.rect.top <= -kMargin - kHeight;
            if (!footerOrSummary) {
                EXPECT_GE(op.rect.bottom, -kMargin - kHeight) << op.text;
            }
        }
    }
    // Together with the page checks this shows that the break neither drops a feature nor prints
    // its title a second time on the next page.
    EXPECT_EQ(titles, 40);
    // The summary is looked for on the last page, since its totals cover all features of the
    // print.
    const DrawOp* summary = FindTextStarting(m_device.pages.back(), "Tol. Summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text, "Tol. Summary: Total Tested-40, Accepted-40, OOT-0.");
}

TEST_F(ReportRendererTest, ChosenPageRangeIsHonoured)
{
    for (int i = 1; i <= 40; ++i)
        AddCircle(i, 1.0, 1.0, 0.001);
    // The range is first page and last page, both included, so {2, 2} asks for the second page
    // alone.
    const ReportOutcome out = Print(kFullReport, NoGraph(), {}, {2, 2});
    ASSERT_TRUE(out.printed) << out.error;
    ASSERT_EQ(m_device.pages.size(), 1u);
    EXPECT_EQ(out.pagesEmitted, 1);
    // Pages outside the range are still laid out, so the emitted page keeps its number in the
    // whole report and is not renumbered to 1.
    EXPECT_NE(FindText(m_device.pages[0], "Page - 2"), nullptr);
    EXPECT_EQ(FindText(m_device.pages[0], "Page - 1"), nullptr);
}

TEST_F(ReportRendererTest, FailuresAreReportedAndLeaveNothing)
{
    struct Case {
        const char* name;
        bool failStart, failEnd;
        int failPage;
        ReportPageRange range;
        const char* error;
    };
    // Each row switches on one kind of failure and leaves the others off; a failPage of 0 stands
    // for no failing page. The last row has a working device and a range beyond the end of the
    // report.
    const Case cases[] = {
        {"document cannot start", true, false, 0, {}, ""},
        {"document cannot be written", false, true, 0, {}, "disk full"},
        {"second page cannot start", false, false, 2, {}, "Page 2 of the report could not be started."},
        {"range past the last page", false, false, 0, {5, 6}, "The chosen pages (5 to 6) are not in the report"},
    };
    for (int i = 1; i <= 40; ++i)
        AddCircle(i, 1.0, 1.0, 0.001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.Reset();
        m_device.failStartDoc = c.failStart;
        m_device.failEndDoc = c.failEnd;
        m_device.failAtPage = c.failPage;
        const ReportOutcome out = Print(kFullReport, NoGraph(), {}, c.range);
        EXPECT_FALSE(out.printed);
        // The expected text is compared as a beginning, so a message may go on after it. An empty
        // expectation matches any message: that row checks only that nothing was printed.
        EXPECT_EQ(out.error.rfind(c.error, 0), 0u) << out.error;
        // Aborting is expected where the document was started and printing stopped before its
        // regular end: at the second page, or because no page fell inside the range.
        if (!c.failStart && !c.failEnd) {
            EXPECT_TRUE(m_device.aborted);
        }
    }
}

TEST_F(ReportRendererTest, SelectionSwitchesNarrowTheFeatures)
{
    AddCircle(1, 1.0, 1.0, 0.001);
    // Selecting a characteristic in the print flags is what makes this feature a tagged one.
    AddCircle(2, 1.0, 1.0, 0.001).m_printFlags.Select(charbit::kSize);
    AddCircle(3, 1.0, 1.0, 0.001);
    struct Case {
        const char* name;
        bool oot, tagged;
        std::vector<int> printed;
    };
    const Case cases[] = {{"no switch", false, false, {1, 2, 3}},
                          {"out of tolerance only", true, false, {3}},
                          {"tagged only", false, true, {2}},
                          {"either", true, true, {2, 3}}};
    // The two switches widen each other: with both set a feature is printed if it satisfies
    // either, giving 2 and 3, not the empty set that needing both would give.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.Reset();
        ReportSelection selection;
        selection.outOfTolOnly = c.oot;
        selection.taggedOnly = c.tagged;
        // The selection asks this callback by feature number. All three circles measure exactly
        // their nominal, so feature 3 counts as out of tolerance only because the callback says
        // so.
        selection.isOutOfTolerance = [](int number) { return number == 3; };
        Print(kConciseReport, NoGraph(), selection);
        ASSERT_EQ(m_device.pages.size(), 1u);
        std::vector<int> printed;
        // A feature is taken as printed when its number stands on the page as a text of its own.
        for (int n = 1; n <= 3; ++n)
            if (FindText(m_device.pages[0], std::to_string(n)))
                printed.push_back(n);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(ReportRendererTest, ConciseReportShadesEverySecondBodyLine)
{
    AddCircle(1, 1.0, 1.0, 0.001);
    Print(kConciseReport);
    EXPECT_EQ(m_device.m_title, "Concise Report : FLANGE.PDX");
    const auto& ops = m_device.pages[0];
    std::vector<int> tops;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Fill && op.color == RGB(240, 240, 240))
            tops.push_back(op.rect.top);
    // Apart from showing that the body is shaded throughout, this guards the indexing of tops[1]
    // and tops[2] below.
    ASSERT_GT(tops.size(), 20u); // the band and the bars
    // Sorting the reversed range puts the greatest y first, so tops[0] is the heading band and the
    // bars follow from the top of the page down.
    std::sort(tops.rbegin(), tops.rend());
    // Under the heading band, bars two lines apart starting with the second body line.
    const int step = tops[1] - tops[2];
    EXPECT_GT(step, 20);
    // The loop starts at the first bar because the distance from the band to it is not a bar step.
    // From there on, each pair of neighbours must be exactly one step apart.
    for (size_t i = 1; i + 1 < tops.size(); ++i)
        EXPECT_EQ(tops[i] - tops[i + 1], step);
    for (const char* h : {"Dev. Nom.", "Actual"})
        EXPECT_NE(FindText(ops, h), nullptr);
    EXPECT_EQ(FindText(ops, "Dev. Tol."), nullptr);
    m_device.Reset();
    ReportSettings plain = NoGraph();
    plain.shadedBars = false;
    Print(kConciseReport, plain);
    int fills = 0;
    for (const DrawOp& op : m_device.pages[0])
        fills += op.kind == DrawOp::Kind::Fill && op.color == RGB(240, 240, 240);
    EXPECT_EQ(fills, 1); // the heading band only
}

TEST_F(ReportRendererTest, ConciseTitleLongerThanItsColumnEndsInAnEllipsis)
{
    // "OD XY Cone (RCL 12 ..." was cut inside a letter at the column's edge, with no sign of the cut.
    struct Case { const char* name; const char* label; bool elided; };
    const Case cases[] = {{"short label printed whole", "Bore A", false},
                          {"long label elided", "Outer diameter of the flange boss near datum surface B", true}};
    int number = 0;
    // The number is raised before use, giving features 1 and 2, and the label is set on the
    // feature after it has joined the program.
    for (const Case& c : cases)
        AddCircle(++number, 1.0, 1.0, 0.001).m_label = c.label;
    Print(kConciseReport);
    ASSERT_FALSE(m_device.pages.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string label = c.label;
        // The end of a long label may be cut off, so the title is found by its first six
        // characters, which differ between the two labels.
        const DrawOp* title = FindTextStarting(m_device.pages[0], label.substr(0, 6));
        ASSERT_NE(title, nullptr);
        if (!c.elided) {
            EXPECT_EQ(title->text, label);
            continue;
        }
        ASSERT_LT(title->text.size(), label.size());
        // In the Windows-1252 code page \x85 is the ellipsis as a single character, so removing
        // one character below leaves exactly the part kept from the name.
        EXPECT_EQ(title->text.back(), '\x85') << title->text << ": the cut is marked by an ellipsis";
        const std::string kept = title->text.substr(0, title->text.size() - 1);
        // What is left must be a beginning of the label. For a label "Outer diameter" the text
        // "Outer dia" followed by the ellipsis would pass.
        EXPECT_EQ(label.rfind(kept, 0), 0u) << "whole letters of the name before it";
    }
}

TEST_F(ReportRendererTest, ConciseLineRowsNeverOverlap)
{
    auto f = MakeFeature(Kind::Line, 1, '5');
    f->m_directionCode = '2';
    f->m_geometry.line.end[0] = 1.0;
    m_program.Add(std::move(f));
    Print(kConciseReport);
    const auto& ops = m_device.pages[0];
    // The block's texts: after the title's number, before the summary.
    std::vector<const DrawOp*> values;
    bool inBlock = false;
    for (const DrawOp& op : ops) {
        if (op.kind != DrawOp::Kind::Text)
            continue;
        if (op.text.rfind("Tol. Summary", 0) == 0)
            break;
        if (inBlock)
            values.push_back(&op);
        // The flag is raised after the collecting step, so the title's number itself is left out
        // and collection starts with the text drawn after it.
        inBlock = inBlock || op.text == "1";
    }
    // Without a lower bound the pair check below would also pass on a block that printed nothing.
    ASSERT_GE(values.size(), 8u); // Z and three axis angles with their labels
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            EXPECT_FALSE(Overlap(values[i]->rect, values[j]->rect))
                << values[i]->text << " / " << values[j]->text << " " << values[i]->rect.left << "," << values[i]->rect.top << " " << values[j]->rect.left << "," << values[j]->rect.top;
    const DrawOp* ayz = FindText(ops, "AY/Z");
    const DrawOp* axy = FindText(ops, "Ax/y");
    ASSERT_NE(ayz, nullptr);
    ASSERT_NE(axy, nullptr);
    EXPECT_LT(ayz->rect.top, axy->rect.top); // on the second line
}

TEST_F(ReportRendererTest, ProbeBlockJudgesTheDiameterDeviationByItsSize)
{
    struct Case {
        const char* name;
        double deviation;
        COLORREF color;
    };
    // The zone here is 0.0002 to either side, its limit included. The negative row makes sure the
    // size of the deviation is judged: compared with its sign, -0.0003 would look smaller than the
    // zone.
    const Case cases[] = {{"on the zone", 0.0002, RGB(0, 0, 0)},
                          {"above the zone", 0.0003, RGB(192, 0, 0)},
                          {"below minus the zone", -0.0003, RGB(192, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the step of the previous round has to be removed before
        // the next one is added under the same number.
        m_program.object.DeleteAllFeatures();
        m_device.Reset();
        auto step = MakeFeature(Kind::ProgramStep, 1, 0);
        step->m_geometry.step.subId = 200;
        // The first offset is printed as the stylus diameter, the second is its deviation. The
        // deviation decides the colour in which the diameter is drawn.
        step->m_reportOffsets[0] = 0.1575;
        step->m_reportOffsets[1] = c.deviation;
        m_program.Add(std::move(step));
        Print(kFullReport);
        ASSERT_EQ(m_device.pages.size(), 1u);
        const DrawOp* label = FindText(m_device.pages[0], "D");
        const DrawOp* diameter = FindText(m_device.pages[0], "0.1575\"");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(diameter, nullptr);
        EXPECT_EQ(diameter->color, c.color);
    }
}

TEST_F(ReportRendererTest, ProgramWithoutPrintedFeaturesStartsNoDocument)
{
    ReportOutcome out = Print(kFullReport);
    EXPECT_FALSE(out.printed);
    // Having nothing to print is not a failure: the outcome says not printed, but the error text
    // for the operator stays empty.
    EXPECT_TRUE(out.error.empty());
    auto deleted = MakeFeature(Kind::Circle, 1, '2');
    deleted->m_formatFlags.SetFormat(formatbit::kDeleted);
    m_program.Add(std::move(deleted));
    // The concise report leaves deleted features out, so this program counts as empty in that
    // mode, and the blank device title below shows that no document was begun.
    out = Print(kConciseReport);
    EXPECT_FALSE(out.printed);
    EXPECT_TRUE(m_device.m_title.empty());
    // In the full report a deleted feature prints its title line only.
    out = Print(kFullReport);
    EXPECT_TRUE(out.printed);
    EXPECT_EQ(FindText(m_device.pages[0], "OD"), nullptr);
}

TEST_F(ReportRendererTest, DeletedFeatureIsTitledDeletedEvenWithALabel)
{
    AddCircle(1, 1.0, 1.0, 0.001).m_label = "Bore A";
    // Added like any other feature and marked afterwards, so it still has a label and values that
    // could reach the page by mistake.
    ent_tp& deleted = AddCircle(2, 0.5, 0.5, 0.001);
    deleted.m_label = "Bore B";
    deleted.m_formatFlags.SetFormat(formatbit::kDeleted);
    ASSERT_TRUE(Print(kFullReport).printed);
    const auto& ops = m_device.pages[0];
    EXPECT_NE(FindText(ops, "Bore A"), nullptr);
    EXPECT_EQ(FindText(ops, "Bore B"), nullptr) << "read as a feature whose values are missing";
    const DrawOp* title = FindText(ops, "Deleted");
    ASSERT_NE(title, nullptr);
    const DrawOp* number = FindText(ops, "2");
    ASSERT_NE(number, nullptr);
    // The word Deleted must stand on the row of number 2, which ties it to this feature and not to
    // the labelled one before it.
    EXPECT_EQ(title->rect.top, number->rect.top);
    int values = 0;
    for (const DrawOp& op : ops)
        values += op.text == "0.5000" ? 1 : 0;
    EXPECT_EQ(values, 0) << "no value of the deleted feature";
}

TEST_F(ReportRendererTest, ARecalledFeatureNamesItsSourceOnce)
{
    // The title read "(RCL 1) (RCL 1)": the description and the report's note both named it.
    ent_tp& source = AddCircle(1, 1.0, 1.0, 0.001);
    // The id, 41, is deliberately different from the feature number, 1. The recall refers to the
    // id, while the title has to show the number.
    source.SetId(41);
    ent_tp& recalled = AddCircle(2, 1.0, 1.0, 0.001);
    recalled.m_creationCode = 'R';
    recalled.m_referenceNumber = 41;
    ent_tp& fromCad = AddCircle(3, 1.0, 1.0, 0.001);
    fromCad.m_creationCode = 'R';
    fromCad.m_attributes = new CDataArray;
    // This recall has no source feature in the program; the attribute supplies the CAD feature
    // number that its title names instead.
    fromCad.m_attributes->SetScalar(attr::kCadFeature, 7);
    // Counts the drawn texts that contain the word, not how often it occurs: a text holding it
    // twice adds one.
    const auto countOn = [this](const std::string& word) {
        int count = 0;
        for (const DrawOp& op : m_device.pages.at(0))
            count += op.kind == DrawOp::Kind::Text && op.text.find(word) != std::string::npos ? 1 : 0;
        return count;
    };
    for (const int mode : {kFullReport, kConciseReport}) {
        SCOPED_TRACE(mode);
        m_device.Reset();
        ASSERT_TRUE(Print(mode).printed);
        EXPECT_EQ(countOn("(RCL -1)"), 0) << "a recall from the CAD model has no source feature";
        if (mode == kConciseReport) {
            // The concise title column is too narrow for the recall note: the names end in an
            // ellipsis there, and none names a recall twice.
            EXPECT_EQ(countOn("\x85"), 2);
            for (const DrawOp& op : m_device.pages.at(0)) {
                // Searches again from just behind the first hit, so a title that names its recall
                // twice is found even though it is a single text.
                if (const size_t first = op.text.find("(RCL"); first != std::string::npos) {
                    EXPECT_EQ(op.text.find("(RCL", first + 1), std::string::npos) << op.text;
                }
            }
            continue;
        }
        EXPECT_EQ(countOn("(RCL 1"), 1);
        EXPECT_EQ(countOn("(RCL CAD Feat. #7)"), 1);
    }
}

TEST_F(ReportRendererTest, TitlesNameTheMachineSystemOnceAPartSystemExists)
{
    AddCircle(1, 1.0, 1.0, 0.001);                      // measured before the alignment
    AddCircle(2, 0.5, 0.5, 0.001).m_pcsNumber = 1;      // in the part system
    // Prints the program afresh each time it is called, so the same features can be compared
    // before and after the coordinate system numbers change.
    const auto titlesNamingIt = [this] {
        m_device.pages.clear();
        EXPECT_TRUE(Print(kFullReport).printed);
        int count = 0;
        for (const DrawOp& op : m_device.pages.at(0))
            count += op.text.find("(MCS)") != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(titlesNamingIt(), 0) << "machine values alone need no note";
    // Only the serial number is changed and the other three are passed back as they are. A serial
    // of 1 means that a part system has been established, which is when machine values need to be
    // told apart.
    Pcs().RestoreNumbers({.current = Pcs().Current(), .active = Pcs().Active(), .max = Pcs().Max(), .serial = 1});
    // The first circle has no part system number of its own, so it gets the note; the second
    // carries number 1 and does not.
    EXPECT_EQ(titlesNamingIt(), 1) << "the first circle's title only";
}

TEST_F(ReportRendererTest, PolarAnglesOfDistancesAndIntersectionsPrintInDegrees)
{
    struct Case { const char* name; std::int16_t kind; char plane; char creation; };
    const Case cases[] = {
        {"distance in the XY plane", Kind::Distance, 'A', 'C'},
        {"four-point intersection", Kind::Intersect4, '2', 'I'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_program.object.DeleteAllFeatures();
        m_device.Reset();
        // The two bores of the example block: 1.5 back along X, 1 along Y.
        auto f = MakeFeature(c.kind, 1, c.plane, -1.5, 1.0, 0.0);
        f->m_creationCode = c.creation;
        f->m_geometry.distance.vector[0] = -1.5;
        f->m_geometry.distance.vector[1] = 1.0;
        f->m_formatFlags.SetFormat(formatbit::kPolar);
        m_program.Add(std::move(f));
        ASSERT_TRUE(Print(kFullReport).printed);
        const auto& ops = m_device.pages.at(0);
        const DrawOp* label = FindText(ops, "Pol-A");
        ASSERT_NE(label, nullptr);
        const DrawOp* value = nullptr;
        // The value is found by its row: a text other than the label with the same top. Should the
        // row hold several, the last one drawn is taken.
        for (const DrawOp& op : ops)
            if (&op != label && op.kind == DrawOp::Kind::Text && op.rect.top == label->rect.top)
                value = &op;
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text.find('"'), std::string::npos) << "an angle is no length: " << value->text;
        // In Windows-1252 \xB0 is the degree sign. The check before it excludes the inch mark, so
        // the value must be formatted as an angle, not merely have a sign added.
        EXPECT_NE(value->text.find('\xB0'), std::string::npos) << value->text;
    }
}

TEST_F(ReportRendererTest, FixtureUsagePrintsOnlyTheTextsGiven)
{
    struct Case { const char* name; std::array<std::string, 3> fixtures; const char* printed; };
    // One text is enough to bring out the whole frame, and the missing ones keep their empty
    // places, so a reader can still see that F2 is the second fixture. With none given the frame
    // is left out.
    const Case cases[] = {
        {"none given: the field stays empty", {"", "", ""}, nullptr},
        {"all three", {"F1", "F2", "F3"}, "[ F1 \\ F2 \\ F3 ]"},
        {"one of three", {"", "F2", ""}, "[  \\ F2 \\  ]"},
    };
    AddCircle(1, 1.0, 1.0, 0.001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.pages.clear();
        // The Print helper does not set fixtures, so this test fills its own header and drives the
        // renderer directly.
        ReportHeader header;
        header.programPath = "/parts/FLANGE.PDX";
        for (int i = 0; i < 3; ++i)
            header.fixture[i] = c.fixtures[static_cast<std::size_t>(i)];
        ReportRenderer renderer(&m_program.object, NoGraph(), header, {});
        ASSERT_TRUE(renderer.Print(m_device, kFullReport, {}).printed);
        const auto& ops = m_device.pages[0];
        const DrawOp* label = FindText(ops, "Fixture Usage");
        ASSERT_NE(label, nullptr);
        int bracketed = 0;
        for (const DrawOp& op : ops)
            bracketed += op.text.find('[') != std::string::npos ? 1 : 0;
        if (c.printed) {
            const DrawOp* value = FindText(ops, c.printed);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->rect.top, label->rect.top);
        } else {
            // The label is still printed, so an empty field is recognised by the absence of any
            // text with an opening bracket.
            EXPECT_EQ(bracketed, 0) << "no empty frame";
        }
    }
}
} // namespace

namespace {

// One feature to build for the page fit test: the fields select the kind and its variant, and
// positionTolerance adds the tolerance that brings in the position rows.
struct KindCase {
    const char* name;
    std::int16_t kind;
    char plane;
    int subId;           ///< steps
    char creation;
    bool positionTolerance;
};

// Adds nothing to the base fixture; the separate name puts the page fit test in a suite of its
// own.
class ReportPageFitTest : public ReportRendererTest {};

/// Lines from the title's top to the lowest text of the block, in whole lines.
int LinesUsed(const std::vector<DrawOp>& ops, int lineHeight)
{
    int titleTop = 0, lowest = 0;
    bool inBlock = false;
    for (const DrawOp& op : ops) {
        if (op.kind != DrawOp::Kind::Text)
            continue;
        if (op.text.rfind("Tol. Summary", 0) == 0)
            break;
        if (!inBlock && op.text == "1") {
            inBlock = true;
            titleTop = op.rect.top;
            // A title alone already takes one line, so the lowest point begins one line height
            // under its top and the result cannot fall below 1.
            lowest = op.rect.top - lineHeight;
            continue;
        }
        if (inBlock)
            lowest = std::min(lowest, std::max(op.rect.bottom, op.rect.top - lineHeight));
    }
    // Rounds up to whole lines. With a line height of 15, a depth of 30 gives 44 / 15 = 2 lines
    // and a depth of 31 gives 45 / 15 = 3.
    return (titleTop - lowest + lineHeight - 1) / lineHeight;
}

} // namespace

// GetReportLineCount is what a feature asks for and the printed block is what it uses; a block
// that uses more would run into whatever follows it. Every case is checked in both modes.
TEST_F(ReportPageFitTest, EveryKindPrintsWithinTheLinesItAsksFor)
{
    const KindCase cases[] = {
        {"-X point", Kind::Point, '4', 0, 'M', false},
        {"3-D point with position", Kind::Point, '5', 0, 'M', true},
        {"vector point", Kind::Point, '5', 0, 'E', false},
        {"XY line", Kind::Line, 'A', 0, 'M', false},
        {"3-D line", Kind::Line, '5', 0, 'M', false},
        {"circle with position", Kind::Circle, '2', 0, 'M', true},
        {"plane", Kind::Plane, '8', 0, 'M', false},
        {"cylinder with position", Kind::Cylinder, '2', 0, 'M', true},
        {"cone", Kind::Cone, '2', 0, 'M', true},
        {"sphere", Kind::Sphere, '5', 0, 'M', false},
        {"angle", Kind::Angle, 'A', 0, 'C', false},
        {"3-D distance", Kind::Distance, '5', 0, 'C', false},
        {"4 point intersect", Kind::Intersect4, '2', 0, 'I', false},
        {"oval slot", Kind::Intersect4, 'A', 0, 'O', false},
        {"slot", Kind::Intersect4, '4', 0, 'M', false},
        {"circularity", Kind::ProgramStep, 0, 301, 'C', false},
        {"translation", Kind::ProgramStep, 0, 101, 'C', false},
        {"rotation", Kind::ProgramStep, 0, 102, 'C', false},
        {"probe", Kind::ProgramStep, 0, 200, 'C', false},
    };
    CRecordingDC measure(600);
    measure.SetMapMode(MM_LOENGLISH);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    measure.SelectObject(&font);
    // Line height in page units, measured with the same font and mapping as the report, because
    // LinesUsed divides recorded positions by it.
    const int lh = measure.GetTextExtent("Xg").cy;
    for (const int mode : {kFullReport, kConciseReport}) {
        for (const KindCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == kFullReport ? " (full)" : " (concise)"));
            m_program.object.DeleteAllFeatures();
            m_device.Reset();
            auto f = MakeFeature(c.kind, 1, c.plane, 1.0, 2.0, 3.0);
            f->m_creationCode = c.creation;
            f->m_geometry.step.subId = static_cast<std::int16_t>(c.subId);
            if (c.kind != Kind::ProgramStep) {
                f->m_geometry.circle.radius = 0.5; // circles; other kinds read their own fields
                f->m_geometry.circle.sizeMode = '6';
            }
            if (c.positionTolerance)
                AddTolerance(*f, 'A', 0.0, 0.01, 0.0); // slot 10: position rows
            // The count has to be taken before the next line, since the move leaves f empty.
            const int need = f->GetReportLineCount(mode);
            m_program.Add(std::move(f));
            const ReportOutcome out = Print(mode);
            // Some kinds are absent from a mode. As the feature is the only one in the program, no
            // document may then be printed, and there are no pages to measure.
            if (!ReportRenderer::IsPrintedInMode(*static_cast<ent_tp*>(m_program.object.m_featureList->GetHead()), mode)) {
                EXPECT_FALSE(out.printed);
                continue;
            }
            ASSERT_EQ(m_device.pages.size(), 1u);
            // A feature may ask for no lines and still print its title, so one line is granted in
            // any case.
            EXPECT_LE(LinesUsed(m_device.pages[0], lh), std::max(need, 1));
        }
    }
}

namespace {

// This is the 32-bit FNV-1a hash: exclusive-or with the byte, then multiply. The unsigned product
// wraps by definition, and reading the text as unsigned char keeps bytes such as the degree sign
// from being sign-extended, so the digest is the same on every platform.
std::uint32_t ReportTextDigest(const std::string& text)
{
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Turns each drawing operation into one line of kind, rectangle, colour and text, in drawing
// order, so a moved, recoloured or reordered operation changes the digest. Font height, bold and
// italic are not part of it, nor are the page boundaries.
std::uint32_t ReportPagesDigest(const std::vector<std::vector<DrawOp>>& pages)
{
    std::string text;
    for (const auto& page : pages)
        for (const DrawOp& op : page)
            text += Format("%d %d,%d,%d,%d %u %s\n", static_cast<int>(op.kind), op.rect.left, op.rect.top,
                           op.rect.right, op.rect.bottom, static_cast<unsigned>(op.color), op.text.c_str());
    return ReportTextDigest(text);
}

} // namespace

// Every kind in both modes, shown and hidden, followed by a point, over the cone forms, three step sub-ids and
// the slot family's creation codes. The digests of the recorded pages, one per kind in the
// order of FeatureKinds(), were taken from the switch on the kind before the kind
// descriptors took its place.
TEST_F(ReportRendererTest, EveryKindPrintsTheBlockItPrintedBeforeTheKindDescriptors)
{
    // The row order must follow FeatureKinds(), as the rows are matched by index. Equal digests in
    // several rows mean that those kinds recorded the same pages in all combinations.
    const std::uint32_t golden[] = {
        0x47a39937u, // point
        0x776869cfu, // line
        0x8a80ee35u, // circle
        0xfc48fc33u, // plane
        0x1dba0050u, // cylinder
        0x7abd02f9u, // cone
        0x0dd3140cu, // sphere
        0x70e95528u, // angle
        0x5e818afbu, // distance
        0x2e519c9bu, // point cloud
        0x420d34afu, // thread location
        0xd279012fu, // planar profile step
        0x39aa1713u, // circular profile step
        0x420d34afu, // CAD transform step
        0x318da4e8u, // program step
        0x4e57a56eu, // stylus change
        0xc7dcbd64u, // four-point intersect
        0x420d34afu, // PCS state
        0x420d34afu, // version
    };
    // Stops the test when a kind is added or removed without its row, before the loop could read
    // past the array.
    ASSERT_EQ(std::size(golden), FeatureKinds().size());
    std::string table;
    for (std::size_t k = 0; k < FeatureKinds().size(); ++k) {
        const FeatureKindInfo& kind = FeatureKinds()[k];
        std::string lines;
        for (const int mode : {kFullReport, kConciseReport}) {
            for (const bool hidden : {false, true}) {
                // Two modes, shown or hidden, and three variants make twelve lines per kind, and
                // the golden value covers all twelve together.
                for (const int variant : {0, 1, 2}) {
                    m_program.object.DeleteAllFeatures();
                    m_device.Reset();
                    auto f = MakeFeature(kind.kind, 1, '2', 1.0, 2.0, 3.0);
                    // The second argument switches the flag on or off, so shown and hidden
                    // features are built by the same code.
                    f->m_formatFlags.SetFormat(formatbit::kNotPrinted, hidden);
                    // Indexes the string literal: variant 0 gives 'I', 1 gives 'O' and 2 gives
                    // 'M'.
                    f->m_creationCode = "IOM"[variant];
                    // The same variant number also picks the cone's form code or the step's
                    // sub-id, so those kinds change two things at once from one variant to the
                    // next.
                    if (kind.kind == Kind::Cone)
                        f->m_geometry.cone.formCode = static_cast<std::int16_t>(variant);
                    else if (kind.kind == Kind::ProgramStep)
                        f->m_geometry.step.subId = std::array<std::int16_t, 3>{301, 141, 750}[variant];
                    else
                        f->m_geometry.circle.radius = 0.5; // circles; other kinds read their own fields
                    AddTolerance(*f, 'A', 0.0, 0.01, 0.0);
                    m_program.Add(std::move(f));
                    // A point after it, so that the report is printed whatever the kind.
                    m_program.Add(MakeFeature(Kind::Point, 2, '6', 4.0));
                    const ReportOutcome out = Print(mode);
                    // The text holds each combination's own page digest, so a failure message
                    // shows which mode, visibility and variant differ, not just that the kind as a
                    // whole does.
                    lines += Format("mode %d hidden %d variant %d: printed %d, pages %08x\n", mode, hidden ? 1 : 0,
                                    variant, out.printed ? 1 : 0, ReportPagesDigest(m_device.pages));
                }
            }
        }
        // The digest stored in the table is taken over these twelve lines, not directly over the
        // pages, so changing the wording of the line format changes every golden value.
        table += Format("        0x%08xu, // %s\n", ReportTextDigest(lines), kind.name);
        EXPECT_EQ(ReportTextDigest(lines), golden[k]) << kind.name << ":\n" << lines;
    }
    // The rows are in the form of the golden array above, ready to replace it after an intended
    // change of the layout.
    if (HasFailure())
        std::printf("%s", table.c_str()); // the golden rows as the code prints now
}
