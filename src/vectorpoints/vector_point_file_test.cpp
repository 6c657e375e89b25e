/*
 * Checks the vector-point reader through its two public functions, with file texts built in
 * memory. Most cases are tables of single lines: InBlock wraps each one in the same header and
 * block, so the expected line number and header values are the same throughout a table. The other
 * tests write whole files to cover what depends on several lines, such as repeated tags, block
 * names and block ends. The last test takes the number parser on its own.
 */
#include "vectorpoints/vector_point_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file of one block around the given lines.
std::string InBlock(const std::string& lines)
{
    return "U:I\nH:0.001\nL:-0.001\nE:0.0002\nSTART\n" + lines + "\nSTOP\n";
}

} // namespace

TEST(ParseVectorPointFileTest, ReadsTheMinimalFile)
{
    const VpParseResult r = ParseVectorPointFile("U:M\nH:0.05\nL:-0.05\nE:0.01\nSTART\nN:FLANGE\nM:CHECK FLANGE FACE\n"
                                                 "12.5 40.0 3.0 0 0 1\nI:12.5 60.0 30.0\n12.5 80.0 3.0 0 0.7071 0.7071\n"
                                                 "STOP\n");
    // The assert stops the test before the optional is dereferenced, and prints the parser's
    // reason.
    ASSERT_TRUE(r.file) << r.error;
    const VectorPointFile& f = *r.file;
    EXPECT_TRUE(*f.header.metric);
    EXPECT_DOUBLE_EQ(f.UnitFactor(), 25.4);
    EXPECT_DOUBLE_EQ(*f.header.upper, 0.05);
    EXPECT_DOUBLE_EQ(*f.header.lower, -0.05);
    EXPECT_DOUBLE_EQ(*f.header.probeDev, 0.01);
    // The text has no S: line, so the value must stay missing instead of becoming zero.
    EXPECT_FALSE(f.header.standOff);
    ASSERT_EQ(f.blocks.size(), 1u);
    const VpBlock& b = f.blocks[0];
    EXPECT_EQ(b.name, "FLANGE");
    EXPECT_EQ(b.PointCount(), 2);
    // Message, point, clearance point and point; the N: line sets the name and adds no entry.
    ASSERT_EQ(b.entries.size(), 4u);
    EXPECT_EQ(b.entries[0].kind, VpEntryKind::kMessage);
    EXPECT_EQ(b.entries[0].text, "CHECK FLANGE FACE");
    EXPECT_EQ(b.entries[1].kind, VpEntryKind::kPoint);
    // Line numbers count from the top of the file, not from START: the N: and M: lines are 6 and
    // 7.
    EXPECT_EQ(b.entries[1].line, 8);
    EXPECT_EQ(b.entries[1].xyz, (Vec3{12.5, 40.0, 3.0}));
    EXPECT_EQ(b.entries[1].ijk, (Vec3{0, 0, 1}));
    EXPECT_EQ(b.entries[2].kind, VpEntryKind::kIntermediate);
    EXPECT_EQ(b.entries[2].xyz, (Vec3{12.5, 60.0, 30.0}));
    // The direction comes back as written, although its length is only about 1.
    EXPECT_EQ(b.entries[3].ijk, (Vec3{0, 0.7071, 0.7071}));
}

TEST(ParseVectorPointFileTest, ReadsGoodLines)
{
    // Fields a kind of entry does not use are expected at their defaults, so a value stored in the
    // wrong field fails as well.
    struct Case {
        const char* name;
        const char* line;
        VpEntryKind kind;
        Vec3 xyz;
        Vec3 ijk;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"spaces", "10.0 20.0 5.0 0 0 1", VpEntryKind::kPoint, {10, 20, 5}, {0, 0, 1}, 0, ""},
        {"commas", "10.0,20.0,5.0,0,0,1", VpEntryKind::kPoint, {10, 20, 5}, {0, 0, 1}, 0, ""},
        {"semicolons and blanks", "10.0;  20.0 ;5.0 0 0 1", VpEntryKind::kPoint, {10, 20, 5}, {0, 0, 1}, 0, ""},
        {"signs and exponent", "-1.5E-3 +2 .5 -1 0 0", VpEntryKind::kPoint, {-0.0015, 2, 0.5}, {-1, 0, 0}, 0, ""},
        {"trailing blanks and CR", "1 2 3 0 1 0  \r", VpEntryKind::kPoint, {1, 2, 3}, {0, 1, 0}, 0, ""},
        {"intermediate", "I:1 2 30", VpEntryKind::kIntermediate, {1, 2, 30}, {}, 0, ""},
        {"upper", "H:0.01", VpEntryKind::kUpper, {}, {}, 0.01, ""},
        {"lower exponent", "L:-1e-2", VpEntryKind::kLower, {}, {}, -0.01, ""},
        {"probe deviation", "E:0.002", VpEntryKind::kProbeDev, {}, {}, 0.002, ""},
        {"stand-off", "S:0.2", VpEntryKind::kStandOff, {}, {}, 0.2, ""},
        {"overtravel", "o:0.1", VpEntryKind::kOvertravel, {}, {}, 0.1, ""},
        {"message keeps its tags inert", "M:check hole E:3 S:-9", VpEntryKind::kMessage, {}, {}, 0,
         "CHECK HOLE E:3 S:-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VpParseResult r = ParseVectorPointFile(InBlock(c.line));
        ASSERT_TRUE(r.file) << r.error;
        ASSERT_EQ(r.file->blocks.size(), 1u);
        // One line must give exactly one entry; this also protects the index below.
        ASSERT_EQ(r.file->blocks[0].entries.size(), 1u);
        const VpEntry& e = r.file->blocks[0].entries[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.line, 6);
        // Coordinates are compared with a small tolerance because values such as -1.5E-3 and
        // -0.0015 go through different conversions.
        EXPECT_NEAR(e.xyz.x, c.xyz.x, 1e-12);
        EXPECT_NEAR(e.xyz.y, c.xyz.y, 1e-12);
        EXPECT_NEAR(e.xyz.z, c.xyz.z, 1e-12);
        EXPECT_EQ(e.ijk, c.ijk);
        EXPECT_DOUBLE_EQ(e.value, c.value);
        EXPECT_EQ(e.text, c.text);
        // A message's tags change nothing: the header keeps its own probe deviation.
        EXPECT_DOUBLE_EQ(*r.file->header.probeDev, 0.0002);
    }
}

// These lines must be accepted and leave no entry behind. The name case does change the block's
// name, which this test does not look at.
TEST(ParseVectorPointFileTest, PassesOverLinesOfNoRule)
{
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"comment", "THIS IS A NOTE H:5 E:9"},
        {"point starting with a blank", " 10 20 5 0 0 1"},
        {"tag after text", "X H:0.5"},
        {"empty", ""},
        {"blank value leaves it missing", "H: 0.01"},
        {"name", "N:SECOND NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VpParseResult r = ParseVectorPointFile(InBlock(c.line));
        ASSERT_TRUE(r.file) << r.error;
        // This is what proves the "H: 0.01" case: the header already holds 0.001 and would keep it
        // anyway, but a value that had been read would add an entry.
        EXPECT_TRUE(r.file->blocks[0].entries.empty());
        EXPECT_DOUBLE_EQ(*r.file->header.upper, 0.001);
        EXPECT_DOUBLE_EQ(*r.file->header.probeDev, 0.0002);
    }
}

TEST(ParseVectorPointFileTest, RefusesMalformedAndOutOfRangeLinesNamingThem)
{
    // The says text is a fragment of the expected message, so the wording around it can change
    // without breaking the case.
    struct Case {
        const char* name;
        const char* line;
        const char* says;
    };
    // The cases reach different checks: 99999 is a number but over the limit, while 1e400 does not
    // fit a double and is therefore "not a number". Negative values are refused for E:, S: and O:
    // but allowed for L:, whose case needs -40000 to fail.
    const Case cases[] = {
        {"exponent cut short", "1.5E 2 3 0 0 1", "\"1.5E\" is not a number"},
        {"number glued to text", "1.5mm 2 3 0 0 1", "not a number"},
        {"two minus signs", "--1 2 3 0 0 1", "not a number"},
        {"two points in a number", "1.2.3 2 3 0 0 1", "not a number"},
        {"five numbers", "1 2 3 0 0", "needs 6 numbers"},
        {"seven numbers", "1 2 3 0 0 1 7", "needs 6 numbers"},
        {"zero ijk", "1 2 3 0 0 0", "IJK is zero"},
        {"coordinate too large", "1 2 99999 0 0 1", "outside -32767 to 32767"},
        {"infinity", "1 2 3 0 0 1e400", "not a number"},
        {"intermediate with two numbers", "I:1 2", "needs 3 numbers"},
        {"intermediate with text", "I:1 2 Z", "not a number"},
        {"upper malformed", "H:0.0.1", "not a number"},
        {"upper with unit", "H:0.01IN", "not a number"},
        {"upper out of range", "H:40000", "outside"},
        {"lower out of range", "L:-40000", "outside"},
        {"negative probe deviation", "E:-0.001", "outside 0 to"},
        {"negative stand-off", "S:-0.2", "outside 0 to"},
        {"negative overtravel", "O:-1", "outside 0 to"},
        {"huge overtravel", "O:1e6", "outside 0 to"},
        {"two values", "S:0.1 0.2", "more than one value"},
        {"unit without letter", "U:1", "names no unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VpParseResult r = ParseVectorPointFile(InBlock(c.line));
        EXPECT_FALSE(r.file);
        EXPECT_EQ(r.errorLine, 6);
        // rfind from position 0 can only match at the start, so this tests the prefix.
        EXPECT_EQ(r.error.rfind("line 6: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(ParseVectorPointFileTest, HeaderTakesTheFirstLineOfEachTag)
{
    // The second H: is a repeat outside the block and the third stands inside it; neither may
    // replace the 0.1 of the first.
    const VpParseResult r = ParseVectorPointFile("u:m\nS:5\nO:2.54\nH:0.1\nH:0.2\nSTART\nH:0.3\n1 2 3 0 0 1\nSTOP\n");
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_TRUE(*r.file->header.metric); // lines are taken in upper case
    EXPECT_DOUBLE_EQ(*r.file->header.upper, 0.1);
    // Header values stay in file units: 5 is still 5 in a metric file, and scaling is left to the
    // caller.
    EXPECT_DOUBLE_EQ(*r.file->header.standOff, 5.0);
    EXPECT_DOUBLE_EQ(*r.file->header.overtravel, 2.54);
    EXPECT_FALSE(r.file->header.lower);
    // The block's own H: changes the points after it.
    ASSERT_EQ(r.file->blocks[0].entries.size(), 2u);
    EXPECT_EQ(r.file->blocks[0].entries[0].kind, VpEntryKind::kUpper);
    EXPECT_DOUBLE_EQ(r.file->blocks[0].entries[0].value, 0.3);
}

TEST(ParseVectorPointFileTest, NamesBlocksAndEndsThemAtStopStartOrTheEnd)
{
    // The first block ends at STOP, the second at the next START and the third at the end of the
    // text. The second also has two N: lines, of which the first must win.
    const VpParseResult r = ParseVectorPointFile("START\n1 2 3 0 0 1\nSTOP\nSTART\nN:BORE\nN:OTHER\n4 5 6 1 0 0\n"
                                                 "5 5 6 1 0 0\nSTART\n7 8 9 0 1 0\n");
    ASSERT_TRUE(r.file) << r.error;
    ASSERT_EQ(r.file->blocks.size(), 3u);
    EXPECT_EQ(r.file->blocks[0].name, "1");
    EXPECT_EQ(r.file->blocks[1].name, "BORE");
    // Unnamed blocks are numbered by position, so the named second block still counts.
    EXPECT_EQ(r.file->blocks[2].name, "3");
    EXPECT_EQ(r.file->blocks[1].PointCount(), 2);
    EXPECT_EQ(r.file->blocks[2].PointCount(), 1);
    EXPECT_EQ(r.file->blocks[2].startLine, 9);
    EXPECT_FALSE(r.file->header.metric);
    // Without a U: line the unit stays undeclared, and the factor falls back to 1.
    EXPECT_DOUBLE_EQ(r.file->UnitFactor(), 1.0);
}

TEST(ParseVectorPointFileTest, PointsOutsideBlocksAreNotMeasured)
{
    // One point stands before START and one after STOP; both are well formed, so the file is
    // accepted and they are dropped.
    const VpParseResult r = ParseVectorPointFile("1 2 3 0 0 1\nSTART\nSTOP\n4 5 6 0 0 1\n");
    ASSERT_TRUE(r.file) << r.error;
    ASSERT_EQ(r.file->blocks.size(), 1u);
    EXPECT_EQ(r.file->blocks[0].PointCount(), 0);
}

TEST(ParseVectorPointFileTest, RefusesBinaryAndOversizedInput)
{
    using namespace std::string_literals;
    // The s suffix keeps the whole literal, including the zero byte; a plain C string would end
    // there and the test would not reach the binary check.
    EXPECT_FALSE(ParseVectorPointFile("START\n1 2 3\0 0 0 1\n"s).file);
    // One byte over the limit. A line of '#' would otherwise be passed over as a comment, so the
    // size alone causes the refusal.
    const std::string big(kMaxVectorPointFileBytes + 1, '#');
    const VpParseResult r = ParseVectorPointFile(big);
    EXPECT_FALSE(r.file);
    EXPECT_NE(r.error.find("larger"), std::string::npos);
}

TEST(ParseVpNumberTest, TakesOnlyWholeTokens)
{
    struct Case {
        const char* token;
        bool ok;
        double value;
    };
    // "1,5" is refused because this function does not split at commas; parsing stops there with
    // text left over. "0x10" stops after its 0 in the same way.
    const Case cases[] = {{"1.5E-3", true, 0.0015}, {"+2", true, 2}, {"-.5", true, -0.5}, {"5.", true, 5},
                          {"1.5E", false, 0},       {"", false, 0},  {"+", false, 0},     {"++1", false, 0},
                          {"inf", false, 0},        {"nan", false, 0}, {"1,5", false, 0}, {"0x10", false, 0},
                          {"+-5", false, 0},        {"+-", false, 0},  {"-+5", false, 0}, {"--5", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // A mark that no case expects as a result: it must still be there after a refused token.
        double v = -99;
        EXPECT_EQ(ParseVpNumber(c.token, v), c.ok);
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value);
        else
            EXPECT_EQ(v, -99);
    }
}
