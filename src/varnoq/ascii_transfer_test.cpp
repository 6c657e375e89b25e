// ASCII export lines written from the field rules, subgroup lines, and import of the
// lines back, with titles, an ending line and a number that does not read.
#include "varnoq/ascii_transfer.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <gtest/gtest.h>

namespace {

// Adds one header "CIR1" whose measurement i, counted from 0, has the value 1.5 + i, the time
// 14:05 plus i seconds and the number i + 1. The seconds come straight from i, so count must stay
// at or below 60 for valid stamps. Only the first measurement has codes, and that text itself
// holds a comma.
void FillDatabase(CVarnoqDb& db, int count, int subgroupSize)
{
    auto* h = new CVarnoqObject;
    h->m_name = "CIR1";
    h->m_subgroupSize = subgroupSize;
    for (int i = 0; i < count; ++i)
        h->AddMeasurement(1.5 + i, i == 0 ? "C1, C2" : "", 0, COleDateTime(2025, 12, 9, 14, 5, i), "Ann", "SN9",
                          "F1", "", "F3", i + 1);
    db.AddHeader(h);
}

TEST(AsciiExportTest, WritesEveryChosenFieldAndAnEmptyLineAfterEachHeader)
{
    CVarnoqDb db;
    FillDatabase(db, 2, 1);
    // The empty second fixture stays as an empty field between its commas, so the later columns
    // keep their places. The second line has no codes but still ends in the separator, and "C1,
    // C2" is written unquoted with its own comma.
    EXPECT_EQ(ExportText(db, "", ExportFields{}, 4),
              "CIR1, 1.5000, 12/09/2025, 14:05:00, SN9, Ann, F1, , F3, C1, C2\r\n"
              "CIR1, 2.5000, 12/09/2025, 14:05:01, SN9, Ann, F1, , F3, \r\n"
              "\r\n");
    // A field that is switched off goes together with its comma, so the lines start at the value
    // and end after the time. The last argument sets the decimals: 3 turns 1.5 into "1.500".
    ExportFields valuesAndDates;
    valuesAndDates.featureId = valuesAndDates.op = valuesAndDates.fixtures = valuesAndDates.codes = false;
    valuesAndDates.serial = false;
    EXPECT_EQ(ExportText(db, "", valuesAndDates, 3), "1.500, 12/09/2025, 14:05:00\r\n2.500, 12/09/2025, 14:05:01\r\n\r\n");
    // A name that matches no header gives an empty text, without even the blank line that follows
    // an exported header.
    EXPECT_EQ(ExportText(db, "OTHER", ExportFields{}, 3), "") << "only the named header";
}

TEST(AsciiExportTest, SubgroupLinesHoldTheHeadersSubgroupSize)
{
    CVarnoqDb db;
    FillDatabase(db, 12, 5);
    ExportFields fields;
    fields.subgroups = true;
    const std::string text = ExportText(db, "", fields, 1);
    // Twelve measurements in subgroups of five give lines of 5, 5 and 2, so the short last
    // subgroup is still written. The other field flags keep their defaults, yet the lines hold
    // values only.
    EXPECT_EQ(text, "1.5, 2.5, 3.5, 4.5, 5.5\r\n6.5, 7.5, 8.5, 9.5, 10.5\r\n11.5, 12.5\r\n\r\n");
}

TEST(AsciiImportTest, ReadsAnExportWithoutFeatureIdBack)
{
    CVarnoqDb db;
    FillDatabase(db, 2, 1);
    ExportFields fields;
    // No header name is passed to the import below, so each line has to begin with its value.
    fields.featureId = false;
    // The text has two titles, two data lines, the export's blank line and then a closing text.
    // The blank line must not end the import by itself; endedByText shows that the closing text
    // did.
    const std::string text = "Title line\r\nSecond title\r\n" + ExportText(db, "", fields, 5) + "End of data\r\n";
    const ImportResult result = ParseImportText(text, false);
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.values.size(), 2u) << "titles skipped, the text after the data ends the import";
    EXPECT_TRUE(result.endedByText);
    // GetMeasurement counts from 0 here, so this is the second measurement, 2.5 at 14:05:01. Five
    // decimals hold 2.5 exactly, which is why the value can be compared with EXPECT_EQ.
    const CVarnoqData& original = *db.FindHeader("CIR1")->GetMeasurement(1);
    const ImportedValue& back = result.values[1];
    EXPECT_EQ(back.value, original.m_value);
    EXPECT_EQ(back.stamp, original.m_timeStamp);
    EXPECT_EQ(back.serial, "SN9");
    EXPECT_EQ(back.op, "Ann");
    EXPECT_EQ(back.fixture1, "F1");
    EXPECT_EQ(back.fixture2, "");
    EXPECT_EQ(back.fixture3, "F3");
}

TEST(AsciiImportTest, EveryExportLayoutImportsBackToTheSameValues)
{
    // Two headers of 125 measurements; values with no more decimals than the export writes.
    CVarnoqDb db;
    // CIR1 runs from 10.0 to 11.55 and CIR2 from -3.0 to -1.45, so a value taken from the wrong
    // header shows at once. The step of 0.0125 needs just the four decimals that are exported
    // below.
    for (const char* name : {"CIR1", "CIR2"}) {
        auto* h = new CVarnoqObject;
        h->m_name = name;
        h->m_subgroupSize = 5;
        for (int i = 0; i < 125; ++i)
            h->AddMeasurement((name[3] == '1' ? 10.0 : -3.0) + i * 0.0125, "C1, C2", 0,
                              COleDateTime(2025, 12, 9, 8, i % 60, 0), "Ann", "SN", "F1", "", "F3", i + 1);
        db.AddHeader(h);
    }
    ExportFields subgroups;
    subgroups.subgroups = true;
    struct Case {
        const char* name;
        ExportFields fields;
        bool subgroupMode;
    };
    const Case cases[] = {
        {"the default export, with feature IDs, of the whole database", ExportFields{}, false},
        {"by subgroups", subgroups, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Subgroup lines carry no feature ID, so nothing in them could tell the headers apart and
        // CIR2 alone is exported. The default layout writes both headers and leaves it to the name
        // given to ParseImportText to pick the 125 lines of CIR2.
        const std::string text = ExportText(db, c.subgroupMode ? "CIR2" : "", c.fields, 4);
        const ImportResult result = ParseImportText(text, c.subgroupMode, "CIR2");
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(result.values.size(), 125u);
        const CVarnoqObject& original = *db.FindHeader("CIR2");
        // Most multiples of 0.0125 have no exact binary form, so the computed value and the one
        // read from decimal text may differ in the last bits. The tolerance allows for that and is
        // far below the fourth decimal.
        for (int i = 0; i < 125; ++i)
            ASSERT_NEAR(result.values[i].value, original.GetMeasurement(i)->m_value, 1e-12) << "value " << i;
        // Subgroup lines hold neither date nor operator, so these two checks apply to the full
        // layout only.
        if (!c.subgroupMode) {
            EXPECT_EQ(result.values[7].stamp, original.GetMeasurement(7)->m_timeStamp);
            EXPECT_EQ(result.values[7].op, "Ann");
        }
    }
    // Asking for a header that the text does not hold must give an error that names it, not an
    // empty import that looks like a success.
    const ImportResult none = ParseImportText(ExportText(db, "CIR1", ExportFields{}, 4), false, "CIR9");
    EXPECT_TRUE(none.values.empty());
    EXPECT_NE(none.error.find("none of \"CIR9\""), std::string::npos) << none.error;
}

// Kalvex names a header by its feature number and the characteristic's label ("2 X"), so
// the name starts with a digit; the default export of such a database imports back into
// each header with its own values, dates and texts.
TEST(AsciiImportTest, KalvexHeaderNamesImportBackToTheSameValues)
{
    // The labels bring blanks, a slash, hyphens and, in "Angle ", a blank at the end into the
    // header name. The import has to match the name as a whole and may not trim it or split it.
    const char* const labels[] = {"D",       "R",     "X",       "Y",     "Z",     "AX/Y",   "AY/Z", "AZ/X",
                                  "GDT",     "Angle ", "Incl Ang", "Pol-Ang", "Pol-R", "Vordel"};
    for (const char* label : labels) {
        const std::string name = std::string("2 ") + label;
        SCOPED_TRACE(name);
        CVarnoqDb db;
        // "12 X" ends in "2 X" and is exported first, so a search for the name anywhere in the
        // line would take the wrong header. Its values start at 7.0 and those of the wanted header
        // at 1.0, which makes a mix-up visible.
        for (const std::string& each : {std::string("12 ") + label, name}) {
            auto* h = new CVarnoqObject;
            h->m_name = each;
            for (int i = 0; i < 3; ++i)
                h->AddMeasurement((each == name ? 1.0 : 7.0) + i * 0.125, "", 0, COleDateTime(2025, 12, 9, 8, i, 0),
                                  "Ann", "SN" + std::to_string(i), "F1", "", "F3", i + 1);
            db.AddHeader(h);
        }
        const ImportResult result = ParseImportText(ExportText(db, "", ExportFields{}, 5), false, name);
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(result.values.size(), 3u) << "its own lines, not those of \"12 " << label << "\"";
        // Steps of 0.125 are exact in binary and fit in the five exported decimals, so the values
        // are compared without a tolerance.
        const CVarnoqObject& original = *db.FindHeader(name);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result.values[i].value, original.GetMeasurement(i)->m_value);
            EXPECT_EQ(result.values[i].stamp, original.GetMeasurement(i)->m_timeStamp);
            EXPECT_EQ(result.values[i].serial, "SN" + std::to_string(i));
            EXPECT_EQ(result.values[i].fixture3, "F3");
        }
    }
}

TEST(AsciiImportTest, LinesThatDoNotReadAsDataAreHandled)
{
    struct Case {
        const char* name;
        const char* text;
        bool subgroups;
        std::size_t values;
        // An empty text means that the import must succeed; otherwise this is a part that the
        // error message must contain.
        const char* error;
    };
    // Each row that expects an error also expects no values, even where good lines come first:
    // "1.0", "2.0" and then "-.x" gives 0 values, not 2. Text is allowed before the data, but
    // between measurements, as with "Part B", it is an error. In "1,5" the comma separates fields,
    // so 5 lands in the date's place. 1e999 is beyond the range of a double.
    const Case cases[] = {
        {"a bad number names its line", "1.0\n2.0\n-.x, 12/09/2025\n", false, 0, "Line 3 (\"-.x, 12/09/2025\")"},
        {"subgroup values with the zero date", "1.2, 1.3, 1.4\n", true, 3, ""},
        {"a sign alone in a subgroup line", "1.2 - 1.3\n", true, 0, "Line 1"},
        {"the end of the file ends without a sort", "1\n2", false, 2, ""},
        {"a date that does not read keeps the zero date", "3.5, 13/45/2025, 10:00\n", false, 1, ""},
        {"a blank line between measurements ends nothing", "1\n2\n\n3\n\r\n4\n", false, 4, ""},
        {"text between measurements names its line", "1\n2\nPart B\n3\n", false, 0, "Line 3 (\"Part B\")"},
        {"a unit after the value", "1.5 mm, 12/09/2025\n", false, 0, "Line 1 (\"1.5 mm, 12/09/2025\"): \"1.5 mm\""},
        {"an exponent is part of the number", "1.5e-05\n2.5E+03\n", false, 2, ""},
        {"infinity is no number", "1e999\n", false, 0, "Line 1"},
        {"subgroup lines with blank lines between", "1, 2, 3\n\n4, 5, 6\n", true, 6, ""},
        {"an empty field in a subgroup line", "1, 2, 3\n4, , 6\n", true, 0, "Line 2 (\"4, , 6\"): a value is missing"},
        {"subgroup titles before the data", "Diameter\nA, B\n1 2\n", true, 2, ""},
        {"text among subgroup values", "1, 2\n3, x4\n", true, 0, "Line 2 (\"3, x4\"): \"x4\" is not a number"},
        {"a subgroup exponent", "2.5E+03, -1.5e-05\n", true, 2, ""},
        {"a decimal comma names its line", "1,5\n", false, 0, "Line 1 (\"1,5\"): \"5\" stands where the date"},
        {"a decimal comma after dated lines", "1.0, 12/09/2025\n2,25, 12/09/2025\n", false, 0,
         "Line 2 (\"2,25, 12/09/2025\")"},
        {"a subgroup file of one mistyped value", "1.2.3\n", true, 0, "Line 1 (\"1.2.3\"): \"1.2.3\" is not a number"},
        {"a mistyped value after a subgroup title", "Diameter\n1..2\n", true, 0, "Line 2 (\"1..2\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult result = ParseImportText(c.text, c.subgroups);
        EXPECT_EQ(result.values.size(), c.values);
        // This looks at the first character, so an empty string leads to the branch that wants no
        // error.
        if (*c.error) {
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        } else {
            EXPECT_EQ(result.error, "");
        }
        for (const ImportedValue& v : result.values) {
            // Subgroup lines have no date, so each of their values must keep the default stamp.
            if (c.subgroups) {
                EXPECT_EQ(v.stamp, COleDateTime());
            }
        }
    }
    // The table checks only how many values were read; here the numbers themselves are checked,
    // with a negative and a signed positive exponent.
    const ImportResult exponents = ParseImportText("1.5e-05\n2.5E+03\n", false);
    ASSERT_EQ(exponents.values.size(), 2u);
    EXPECT_EQ(exponents.values[0].value, 1.5e-05);
    EXPECT_EQ(exponents.values[1].value, 2500.0);
    // Dates are written month first, so 13/45/2025 has neither a valid month nor a valid day. The
    // value is kept all the same.
    const ImportResult dated = ParseImportText("3.5, 13/45/2025, 10:00\n", false);
    ASSERT_EQ(dated.values.size(), 1u);
    EXPECT_EQ(dated.values[0].stamp.GetHour(), 10) << "the time of day still counts";
}

} // namespace
