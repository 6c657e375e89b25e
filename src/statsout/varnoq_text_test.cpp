// The texts of measurement records: one copy for a text that records read in a row
// repeat, and every copy alive exactly as long as some record or text holds it (the
// address sanitizer's run sees a text freed early or never).
#include "statsout/varnoq_text.h"

#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// More records than one batch of counted-ahead references, with a text that runs through
// all of them, texts that run a few records, and texts of one record each.
constexpr int kRecords = 10000;

std::string FixtureOf(int i)
{
    return "F" + std::to_string(i / 3);
}

} // namespace

TEST(VarnoqTextTest, RecordsReadInARowShareRepeatedTextsThatOutliveThem)
{
    const std::string path = testsupport::MakeTempDir("varnoq_text") + "/texts.VNQ";
    {
        CVarnoqDb db;
        auto* h = new CVarnoqObject;
        h->m_name = "BORE";
        for (int i = 0; i < kRecords; ++i)
            h->AddMeasurement(i, i % 2 ? "C1" : "", 0, COleDateTime(46000.0 + i), "Ann", "SN" + std::to_string(i),
                              FixtureOf(i), "", "", i);
        db.AddHeader(h);
        ASSERT_TRUE(db.Save(path).ok());
    }
    VarnoqText operatorKept, fixtureKept, serialKept;
    {
        CVarnoqDb db;
        ASSERT_TRUE(db.Load(path).ok());
        const CVarnoqObject& h = *db.FindHeader("BORE");
        ASSERT_EQ(h.GetCount(), kRecords);
        const CVarnoqData& first = *h.GetMeasurement(0);
        for (int i = 0; i < kRecords; ++i) {
            const CVarnoqData& d = *h.GetMeasurement(i);
            ASSERT_EQ(d.m_value, i);
            ASSERT_EQ(d.m_operator, "Ann");
            ASSERT_EQ(&d.m_operator.str(), &first.m_operator.str()) << "one copy of the operator, record " << i;
            ASSERT_EQ(d.m_fixture1, FixtureOf(i));
            if (i % 3) {
                ASSERT_EQ(&d.m_fixture1.str(), &h.GetMeasurement(i - 1)->m_fixture1.str()) << i;
            }
            ASSERT_EQ(d.m_serialNumber, "SN" + std::to_string(i));
            ASSERT_EQ(d.m_comment, i % 2 ? "C1" : "");
            ASSERT_TRUE(d.m_fixture2.empty());
        }
        operatorKept = h.GetMeasurement(kRecords / 2)->m_operator;
        fixtureKept = h.GetMeasurement(kRecords - 1)->m_fixture1;
        serialKept = h.GetMeasurement(7)->m_serialNumber;

        // A second read on this thread while the first one's records live: its own records,
        // the same texts.
        CVarnoqDb again;
        ASSERT_TRUE(again.Load(path).ok());
        const CVarnoqObject& h2 = *again.FindHeader("BORE");
        ASSERT_EQ(h2.GetCount(), kRecords);
        EXPECT_EQ(h2.GetMeasurement(kRecords - 1)->m_fixture1, FixtureOf(kRecords - 1));
        EXPECT_EQ(h2.GetMeasurement(0)->m_operator, "Ann");
        again.FindHeader("BORE")->RemoveAllMeasurements();
        EXPECT_EQ(h.GetMeasurement(kRecords - 1)->m_fixture1, FixtureOf(kRecords - 1))
            << "the first read's records keep their texts";
    }
    EXPECT_EQ(operatorKept, "Ann") << "a text taken from a record outlives the records";
    EXPECT_EQ(fixtureKept, FixtureOf(kRecords - 1));
    EXPECT_EQ(serialKept, "SN7");
}

TEST(VarnoqTextTest, EqualTextsMadeApartHaveOnePrint)
{
    const std::string texts[] = {"A", "B", "Ann", "Anne", "12345678", "123456789", std::string(300, 'x'),
                                 std::string(1, '\0'), std::string(2, '\0')};
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            const VarnoqText x(a), y(b);
            EXPECT_EQ(x.Print() == y.Print(), a == b) << a.size() << " / " << b.size();
        }
    EXPECT_EQ(VarnoqText().Print(), 0u);
    EXPECT_NE(VarnoqText(std::string(1, '\0')).Print(), 0u);
}
