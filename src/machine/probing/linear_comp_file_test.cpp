/*
 * Checks how compensation points travel to and from Lerror.DAT, on a real file and on a
 * CIniDocument held in memory. The file tests share a fixture that points the profile folder at a
 * temporary directory, so the wrappers work there while the tests write or compare the raw text
 * beside them. The document tests need no folder and settle key spelling, duplicates, count limits
 * and error texts.
 */
#include "machine/probing/linear_comp_file.h"

#include "platform/ini_document.h"
#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

namespace {

class LinearCompFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("lerror");
        SetProfileFolder(m_dir);
    }
    // The profile folder is set outside the fixture object, so it is reset here or the next test
    // would inherit this one.
    void TearDown() override { SetProfileFolder(""); }

    std::string Path() const { return m_dir + "/Lerror.DAT"; }
    // Binary mode keeps "\n" as given on every platform, and the temporary stream closes the file
    // at the end of the statement, before anything reads it.
    void WriteText(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    std::string ReadText() const
    {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_dir;
};

} // namespace

TEST_F(LinearCompFileTest, WritesCountAndValuesWithEightDecimals)
{
    // The last value needs all eight decimals: with seven, -2.49999999 would round to -2.5 and
    // equal its nominal.
    const SCompPoint points[] = {{0.0, 0.0}, {10.0, 10.01}, {-2.5, -2.49999999}};
    ASSERT_TRUE(WriteCompAxis(1, points));
    // The whole text is compared, so the order of the sections (count, nominal, actual) is fixed
    // as well as the number format.
    EXPECT_EQ(ReadText(),
              "[Number of Entries]\nNumber of Entries 1=3\n\n"
              "[Nominal Data 1]\nvalue 0=0.00000000\nvalue 1=10.00000000\nvalue 2=-2.50000000\n\n"
              "[Actual Data 1]\nvalue 0=0.00000000\nvalue 1=10.01000000\nvalue 2=-2.49999999\n");
}

TEST_F(LinearCompFileTest, RewritesOnlyTheAxisItIsGiven)
{
    // Axis 1 has no count here, so it must still read as empty after axis 2 is replaced.
    WriteText("[Number of Entries]\nNumber of Entries 0=1\nNumber of Entries 2=1\n"
              "[Nominal Data 0]\nvalue 0=4\n[Actual Data 0]\nvalue 0=4.004\n"
              "[Nominal Data 2]\nvalue 0=1\n[Actual Data 2]\nvalue 0=0.999\n");
    const SCompPoint points[] = {{3.0, 3.003}};
    ASSERT_TRUE(WriteCompAxis(2, points));
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{4.0, 4.004}}));
    EXPECT_EQ(ReadCompAxis(2), (std::vector<SCompPoint>{{3.0, 3.003}}));
    EXPECT_TRUE(ReadCompAxis(1).empty());
}

TEST_F(LinearCompFileTest, ShorterTableLeavesOldKeysUnread)
{
    const SCompPoint three[] = {{1, 1.1}, {2, 2.2}, {3, 3.3}};
    const SCompPoint one[] = {{5, 5.5}};
    ASSERT_TRUE(WriteCompAxis(0, three));
    ASSERT_TRUE(WriteCompAxis(0, one));
    // The second write sets the count to 1 and replaces only "value 0". "value 2" stays in the
    // file, but its index is not below the count, so the reader passes over it.
    EXPECT_NE(ReadText().find("value 2=3.00000000"), std::string::npos);
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{5, 5.5}}));
}

TEST_F(LinearCompFileTest, ReadsDamagedEntriesAsZero)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<SCompPoint> expected;
    };
    // A null text means that no file is written. With a count of 2 and only "value 1=7", the table
    // is sized first and filled by index, which gives {0, 0} and {7, 0}. "1.5mm" reads as its
    // leading number, 1.5.
    const Case cases[] = {
        {"missing file", nullptr, {}},
        {"missing axis", "[Number of Entries]\nNumber of Entries 1=2\n", {}},
        {"missing values", "[Number of Entries]\nNumber of Entries 0=2\n[Nominal Data 0]\nvalue 1=7\n",
         {{0, 0}, {7, 0}}},
        {"text that is no number", "[Number of Entries]\nNumber of Entries 0=1\n[Nominal Data 0]\nvalue 0=abc\n"
                                   "[Actual Data 0]\nvalue 0=1.5mm\n",
         {{0, 1.5}}},
        {"negative count", "[Number of Entries]\nNumber of Entries 0=-4\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a file writes nothing over the previous text, so the old file must go
        // first, wherever that case stands in the list.
        std::filesystem::remove(Path());
        if (c.file)
            WriteText(c.file);
        EXPECT_EQ(ReadCompAxis(0), c.expected);
    }
}

TEST_F(LinearCompFileTest, CapsAHugeCount)
{
    WriteText("[Number of Entries]\nNumber of Entries 0=999999999\n");
    // The count is cut to the limit before the table is sized, so the file's claim never decides
    // how much memory is taken.
    EXPECT_EQ(ReadCompAxis(0).size(), 10000u);
}

TEST_F(LinearCompFileTest, RefusesAnAxisOutsideTheTable)
{
    const SCompPoint points[] = {{1, 1}};
    EXPECT_FALSE(WriteCompAxis(3, points));
    EXPECT_FALSE(WriteCompAxis(-1, points));
    // A refused axis must not even create an empty file.
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(ReadCompAxis(3).empty());
}

TEST_F(LinearCompFileTest, FailedWriteReportsFalse)
{
    // A folder below a plain file cannot be created, whoever runs the test.
    WriteText("x");
    SetProfileFolder(Path() + "/sub");
    const SCompPoint points[] = {{1, 1}};
    EXPECT_FALSE(WriteCompAxis(0, points));
    SetProfileFolder(m_dir);
    // Path() is built from m_dir, not from the profile folder, so this reads the plain file and
    // shows that the failed write left it alone.
    EXPECT_EQ(ReadText(), "x");
}

TEST_F(LinearCompFileTest, HugeValuesRoundTripWhole)
{
    // 1e256 with 8 decimals is 266 characters: all of them are read.
    const SCompPoint points[] = {{1e256, -1e256}, {-0.5, 1.7976931348623157e308}};
    ASSERT_TRUE(WriteCompAxis(0, points));
    ResetProfileCache();
    // The last value is the largest finite double: the slightest overflow on reading would make it
    // infinite and refuse the whole axis.
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{1e256, -1e256}, {-0.5, 1.7976931348623157e308}}));
}

TEST_F(LinearCompFileTest, RefusesToWriteValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const SCompPoint good[] = {{1, 1.001}};
    ASSERT_TRUE(WriteCompAxis(0, good));
    const std::string before = ReadText();
    for (const SCompPoint& bad : {SCompPoint{inf, 1}, SCompPoint{1, -inf}, SCompPoint{std::nan(""), 1}}) {
        // The good point comes first, so the refusal happens with one point already formatted;
        // nothing of it may reach the file.
        const SCompPoint points[] = {{2, 2.002}, bad};
        EXPECT_FALSE(WriteCompAxis(0, points));
        EXPECT_EQ(ReadText(), before);
    }
}

TEST_F(LinearCompFileTest, RefusesAnAxisHoldingAValueThatIsNotFinite)
{
    struct Case {
        const char* name;
        const char* value;
    };
    // The first three are caught by their spelling, after any sign is skipped, because the number
    // rules read them as 0. "1e400" is caught by its value, which overflows.
    const Case cases[] = {{"inf", "inf"}, {"signed infinity", "-INF"}, {"nan", "NaN"}, {"beyond the range", "1e400"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad value is the last of axis 0 in reading order, so three good values have been
        // stored by then and must be dropped with it.
        WriteText(std::string("[Number of Entries]\nNumber of Entries 0=2\nNumber of Entries 1=1\n"
                              "[Nominal Data 0]\nvalue 0=1\nvalue 1=2\n[Actual Data 0]\nvalue 0=1\nvalue 1=") +
                  c.value + "\n[Nominal Data 1]\nvalue 0=3\n[Actual Data 1]\nvalue 0=3.003\n");
        std::string error;
        EXPECT_TRUE(ReadCompAxis(0, &error).empty());
        EXPECT_EQ(error, std::string("Lerror.DAT [Actual Data 0] value 1: \"") + c.value + "\" is not a finite number");
        EXPECT_EQ(ReadCompAxis(1, &error), (std::vector<SCompPoint>{{3, 3.003}})) << "other axes are read";
        // The string still held the message from axis 0; a successful read must clear it.
        EXPECT_EQ(error, "");
    }
}

TEST(LinearCompDocumentTest, ReadsAndWritesTheDocumentInMemory)
{
    CIniDocument file = CIniDocument::Parse("[Number of Entries]\nnumber of entries 0=2\n"
                                            "[NOMINAL DATA 0]\nVALUE 1=2\nvalue 0=1\nvalue 0=9\n"
                                            "[Actual Data 0]\nvalue 0=1.5\n");
    // Names ignore case, the first of duplicate keys wins, missing keys read as 0.
    EXPECT_EQ(ReadCompAxis(file, 0).points, (std::vector<SCompPoint>{{1, 1.5}, {2, 0}}));
    const SCompPoint points[] = {{4, 4.004}};
    ASSERT_TRUE(WriteCompAxis(file, 0, points));
    EXPECT_EQ(ReadCompAxis(file, 0).points, (std::vector<SCompPoint>{{4, 4.004}}));
    // The text is still "2" and not "2.00000000", so the entry was left untouched, not rewritten.
    EXPECT_EQ(file.Get("Nominal Data 0", "value 1"), "2") << "keys past the count stay";
    EXPECT_FALSE(WriteCompAxis(file, 3, points));
}

TEST(LinearCompDocumentTest, OnlyKeysSpelledAsTheWriterWritesThemAreValues)
{
    struct Case {
        const char* name;
        const char* nominal; // the lines of [Nominal Data 0]; the count is 3
        std::vector<SCompPoint> expected;
        const char* error;
    };
    // Keys are filtered before their values are looked at, which is why "value 3=inf" causes no
    // error with a count of 3. "value 99999" passes the five-digit limit and fails only against
    // the count. In the last case sorting by index puts 1 ahead of 2, whatever their order in the
    // text.
    const Case cases[] = {
        {"any case, blanks around", "VaLuE 0=1\n  value 2 =3\n", {{1, 0}, {0, 0}, {3, 0}}, ""},
        {"a leading zero, a sign or two blanks name no index", "value 01=1\nvalue +1=2\nvalue  1=3\nvalue 1x=4\n",
         {{0, 0}, {0, 0}, {0, 0}}, ""},
        {"an index at or past the count is left alone", "value 3=inf\nvalue 99999=1\nvalue 2=5\n",
         {{0, 0}, {0, 0}, {5, 0}}, ""},
        {"the first of duplicates wins, a later bad one is never read", "value 1=7\nvalue 1=nan\n",
         {{0, 0}, {7, 0}, {0, 0}}, ""},
        {"the first bad value by index is named", "value 2=inf\nvalue 1=1e999\n", {},
         "Lerror.DAT [Nominal Data 0] value 1: \"1e999\" is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CIniDocument file =
            CIniDocument::Parse(std::string("[Number of Entries]\nNumber of Entries 0=3\n[Nominal Data 0]\n") + c.nominal);
        const SCompAxisRead read = ReadCompAxis(file, 0);
        // Points and error are both checked in each case, since a refused axis must return no
        // points along with its message.
        EXPECT_EQ(read.points, c.expected);
        EXPECT_EQ(read.error, c.error);
    }
    // Nominal before actual at the same index.
    const CIniDocument both = CIniDocument::Parse("[Number of Entries]\nNumber of Entries 0=2\n"
                                                  "[Actual Data 0]\nvalue 0=inf\n[Nominal Data 0]\nvalue 1=1\nvalue 0=nan\n");
    EXPECT_EQ(ReadCompAxis(both, 0).error, "Lerror.DAT [Nominal Data 0] value 0: \"nan\" is not a finite number");
}

TEST(LinearCompDocumentTest, ASmallerLimitCapsTheCountAsTheFullOneDoes)
{
    const CIniDocument file = CIniDocument::Parse("[Number of Entries]\nNumber of Entries 0=999999\nNumber of Entries 1=2\n"
                                                  "[Nominal Data 0]\nvalue 3=4\nvalue 5=6\n");
    // With a limit of 4 the highest index is 3, so "value 3" fills the last point and "value 5" is
    // ignored.
    EXPECT_EQ(ReadCompAxis(file, 0, 4).points, (std::vector<SCompPoint>{{0, 0}, {0, 0}, {0, 0}, {4, 0}}));
    EXPECT_EQ(ReadCompAxis(file, 1, 4).points.size(), 2u);
    EXPECT_EQ(ReadCompAxis(file, 0).points.size(), static_cast<std::size_t>(kMaxCompPoints));
    // A caller can lower the limit but not raise it above kMaxCompPoints.
    EXPECT_EQ(ReadCompAxis(file, 0, kMaxCompPoints + 1).points.size(), static_cast<std::size_t>(kMaxCompPoints));
}
