/*
 * Checks the record filters and the working copy built from them, without a window. The first test
 * puts one measurement through a table of fixture filters. The others fill an open database, set a
 * filter, call RebuildWorking and compare the working copy with the open one, since a filter has
 * no effect before that call. They also pin down that the working copy borrows its records and
 * that the fixture texts come from all measurements, filtered or not.
 */
#include "varnoq/varnoq_document.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"

#include <gtest/gtest.h>

namespace {
// An empty string stands for a measurement without that fixture, which is what "NONE" matches.
CVarnoqData Fixtures(const char* f1, const char* f2, const char* f3)
{
    CVarnoqData d;
    d.m_fixture1 = f1;
    d.m_fixture2 = f2;
    d.m_fixture3 = f3;
    return d;
}
} // namespace

TEST(RecordFilterTest, FixtureFilters)
{
    struct Case {
        const char* name;
        std::array<std::string, 3> filters;
        bool andComparison;
        bool passes;
    };
    // The measurement sits on fixture "F1" / (none) / "P2".
    const CVarnoqData d = Fixtures("F1", "", "P2");
    // In the last row two filters constrain: "F9" misses and "P2" matches. One match of two is
    // enough in or-mode, while and-mode would need both.
    const Case cases[] = {
        {"all ANY", {"ANY", "ANY", "ANY"}, false, true},
        {"own fixture, or-mode", {"F1", "ANY", "ANY"}, false, true},
        {"other fixture, or-mode: ANY does not let it through", {"F2", "ANY", "ANY"}, false, false},
        {"NONE matches the empty fixture", {"ANY", "NONE", "ANY"}, true, true},
        {"NONE misses a set fixture", {"NONE", "ANY", "ANY"}, true, false},
        {"and-mode, both match", {"F1", "ANY", "P2"}, true, true},
        {"and-mode, one misses", {"F1", "ANY", "P3"}, true, false},
        {"or-mode, one of two", {"F9", "ANY", "P2"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFilter filter;
        filter.fixturesOn = true;
        filter.fixtures = c.filters;
        filter.andComparison = c.andComparison;
        EXPECT_EQ(filter.PassesFixtures(d), c.passes);
        // The same filter is tried again switched off, so the rows that expect a rejection show
        // that the switch overrides the texts.
        filter.fixturesOn = false;
        EXPECT_TRUE(filter.PassesFixtures(d)) << "inactive fixture filters pass everything";
    }
}

TEST(VarnoqDocumentTest, WorkingCopyTakesTheDateRangeToTheEndOfItsLastDay)
{
    VarnoqDocument document;
    auto* header = new CVarnoqObject;
    header->m_name = "BORE 1";
    header->AddPathLink("/spc/cell2.VNQ", 1);
    // Each value equals its day, so the values in the working copy tell which days passed.
    for (int day = 1; day <= 5; ++day)
        header->AddMeasurement(day, "", 0, COleDateTime(2026, 4, day, 17, 30, 0), "", "", "F1", "", "", day);
    document.EnsureOpen().AddHeader(header);

    RecordFilter filter;
    filter.dateOn = true;
    filter.from = COleDateTime(2026, 4, 2, 0, 0, 0);
    // Midnight of the 4th is extended to 23:59:59, so days 2, 3 and 4 pass. Compared with midnight
    // itself, the 4th at 17:30 would drop out and leave two.
    filter.to = COleDateTime(2026, 4, 4, 0, 0, 0);
    document.SetFilter(filter);
    document.RebuildWorking();
    const CVarnoqObject* copy = document.Working()->FindHeader("BORE 1");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCount(), 3) << "the 4th at 17:30 counts";
    EXPECT_EQ(copy->GetMeasurement(0)->m_value, 2);
    EXPECT_EQ(copy->GetMeasurement(2)->m_value, 4);
    EXPECT_EQ(copy->GetPathCount(), 1);
    EXPECT_EQ(header->GetCount(), 5) << "the open database keeps every measurement";

    filter.dateOn = false;
    filter.fixturesOn = true;
    // No measurement has "F2". The header must still be found, with a count of 0: filters remove
    // measurements, not headers.
    filter.fixtures = {"F2", "ANY", "ANY"};
    document.SetFilter(filter);
    document.RebuildWorking();
    // Looked up afresh, because the rebuild replaced the database that the earlier pointer came
    // from.
    EXPECT_EQ(document.Working()->FindHeader("BORE 1")->GetCount(), 0);
}

TEST(VarnoqDocumentTest, FixtureTextsAreThoseOfEveryOpenMeasurementInTheOrderMet)
{
    VarnoqDocument document;
    struct Row {
        const char* header;
        const char* f1;
        const char* f2;
        const char* f3;
    };
    // Repeats in a row, a text met again after another, empty fixtures, a second header.
    const Row rows[] = {{"A", "F1", "", "P"}, {"A", "F1", "", "P"}, {"A", "F2", "X", ""}, {"A", "F1", "", "Q"},
                        {"A", "", "X", "P"},  {"B", "F3", "Y", ""}, {"B", "F2", "X", "Q"}, {"B", "f1", "", ""}};
    for (const Row& row : rows) {
        CVarnoqObject* header = document.EnsureOpen().FindHeader(row.header);
        if (!header) {
            header = new CVarnoqObject;
            header->m_name = row.header;
            document.EnsureOpen().AddHeader(header);
        }
        header->AddMeasurement(1.0, "", 0, COleDateTime(2026, 4, 1, 8, 0, 0), "", "", row.f1, row.f2, row.f3, 1);
    }
    RecordFilter filter;
    filter.fixturesOn = true;
    filter.fixtures = {"F3", "ANY", "ANY"}; // the working copy keeps one measurement
    document.SetFilter(filter);
    document.RebuildWorking();
    ASSERT_EQ(document.Working()->FindHeader("B")->GetCount(), 1);
    using Texts = std::vector<std::string>;
    // Fixture 1 is met as F1, F1, F2, F1, empty, F3, F2, f1. Repeats and the empty one drop out,
    // and "f1" stays apart from "F1" because the comparison is case-sensitive.
    EXPECT_EQ(document.FixtureTexts()[0], (Texts{"F1", "F2", "F3", "f1"})) << "of all measurements, filtered or not";
    EXPECT_EQ(document.FixtureTexts()[1], (Texts{"X", "Y"}));
    EXPECT_EQ(document.FixtureTexts()[2], (Texts{"P", "Q"}));

    // Without filters the working copy shows every record itself, in order; the texts stay.
    filter.fixturesOn = false;
    document.SetFilter(filter);
    document.RebuildWorking();
    for (const char* name : {"A", "B"}) {
        const CVarnoqObject& open = *document.Open()->FindHeader(name);
        const CVarnoqObject& shown = *document.Working()->FindHeader(name);
        ASSERT_EQ(shown.GetCount(), open.GetCount());
        // GetMeasurement gives pointers, so equality here means the very same record and not
        // merely equal contents.
        for (int i = 0; i < open.GetCount(); ++i)
            EXPECT_EQ(shown.GetMeasurement(i), open.GetMeasurement(i)) << name << i;
    }
    EXPECT_EQ(document.FixtureTexts()[0], (Texts{"F1", "F2", "F3", "f1"}));
    // Emptying the working copy must leave the records alive; index 4 is the fifth row of "A",
    // whose second fixture is "X".
    document.Working()->RemoveAllHeaders();
    EXPECT_EQ(document.Open()->FindHeader("A")->GetMeasurement(4)->m_fixture2, "X") << "borrowed, not owned";

    document.ReplaceOpen(std::make_unique<CVarnoqDb>());
    // Tested before any rebuild: ReplaceOpen itself has to clear the lists.
    EXPECT_TRUE(document.FixtureTexts()[0].empty()) << "the replaced database's texts go with it";
    document.RebuildWorking();
    EXPECT_TRUE(document.FixtureTexts()[1].empty());
}
