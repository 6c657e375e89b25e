#include "literal_rules.h"

#include <gtest/gtest.h>

namespace literals {
namespace {

std::vector<Kind> KindsOf(std::string_view text)
{
    std::vector<Kind> kinds;
    for (const Literal& l : ScanLiterals(text))
        kinds.push_back(l.kind);
    return kinds;
}

TEST(LiteralRulesTest, RefusesBareNumbersWhereANameBelongs)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<Kind> kinds;
    };
    const Case cases[] = {
        {"option bit read", "if (g_optionFlags.IsBitSet(17))", {Kind::BitRead}},
        {"bit written", "g_formatFlags.SetBit(4); g_formatFlags.ClearBit( 0x8 ); f.SetBit(12, !on);",
         {Kind::BitRead, Kind::BitRead, Kind::BitRead}},
        {"filter bit", "return FilterBit(13);", {Kind::BitRead}},
        {"message map id", "ON_COMMAND(10041, OnOrient)", {Kind::MessageMap}},
        {"message map range", "ON_COMMAND_RANGE(cmd::kFirst, 40190, OnPick)", {Kind::MessageMap}},
        {"posted message", "ON_MESSAGE(0x401, OnDone)", {Kind::MessageMap}},
        {"command compared", "if (command == 149 || command == 111)", {Kind::CommandComparison, Kind::CommandComparison}},
        {"session command", "if (m_session.Command() != 36)", {Kind::CommandComparison}},
        {"number first", "if (149 == m_command)", {Kind::CommandComparison}},
        {"step case", "switch (entry.m_geometry.step.subId) {\ncase 12:\n    break;\n}", {Kind::SwitchCase}},
        {"characteristic case", "switch (characteristic) { case 4: case 5: return true; }",
         {Kind::SwitchCase, Kind::SwitchCase}},
        {"command case", "switch (command) {\ncase cmd::kLine:\ncase 149:\n    break;\n}", {Kind::SwitchCase}},
        {"subtype compared", "if (f.m_subtype == 211 || last->m_subtype != 1455 || 1121 == subtype)",
         {Kind::SubtypeComparison, Kind::SubtypeComparison, Kind::SubtypeComparison}},
        {"subtype case", "switch (f.m_subtype) { case subtype::kTipChange: case 14: break; }", {Kind::SwitchCase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindsOf(c.text), c.kinds);
    }
}

TEST(LiteralRulesTest, PassesNamesAndNumbersOutsideTheRules)
{
    const char* const texts[] = {
        "if (g_optionFlags.IsBitSet(optionbit::kAutoDirection))",
        "ON_COMMAND(cmd::kOrient, OnOrient)\nON_WM_TIMER()\nON_MESSAGE(WM_USER + 1, OnDone)",
        "if (command == cmd::kDigitizedSurfacePoints || command == 0 || m_command != -1)",
        "if (f.m_subtype == subtype::kTipChange || m_subtype != 0) f.m_subtype = 1455;",
        "if (count == 3 || id == 40)",
        "switch (index) { case 4: break; }",
        "switch (kind) { case 2: break; }",
        "// IsBitSet(17) and command == 149 in a comment\n/* ON_COMMAND(5, f) */",
        "const char* text = \"IsBitSet(17) command == 149\"; auto raw = R\"x(case 12: ON_COMMAND(1, f))x\";",
        "int million = 1'000'000; char c = ')';",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ScanLiterals(text).empty());
    }
}

TEST(LiteralRulesTest, CaseBelongsToTheInnermostSwitch)
{
    const char* text = "switch (subId) {\n"
                       "case StepId::kLine:\n"
                       "    switch (axis) {\n"
                       "    case 2:\n"
                       "        break;\n"
                       "    }\n"
                       "    break;\n"
                       "case 7:\n"
                       "    break;\n"
                       "}\n"
                       "switch (mode) {\n"
                       "case 1:\n"
                       "    switch (command) { case 36: break; }\n"
                       "}\n";
    const std::vector<Literal> found = ScanLiterals(text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 8);
    EXPECT_EQ(found[1].line, 13);
}

TEST(LiteralRulesTest, BlankingKeepsLinesAndCode)
{
    const std::string blanked = BlankCommentsAndStrings("a // x\n\"s\\\"t\" b /* c\nd */ e");
    EXPECT_EQ(blanked, "a     \n       b     \n     e");
}

TEST(LiteralRulesTest, AllowanceHoldsKnownNumbersAndOnlyShrinks)
{
    const std::map<std::string, std::string> files = {
        {"machine/a.cpp", "if (g_optionFlags.IsBitSet(17)) {}\nif (command == 149) {}\n"},
        {"shell/b.cpp", "ON_COMMAND(10041, OnOrient)\nON_COMMAND(10042, OnAlign)\n"},
    };
    const Allowance allowance = ParseAllowance("# known\n"
                                               "machine/a.cpp bit 1\n"
                                               "machine/a.cpp command 2\n"
                                               "shell/b.cpp message-map 1\n");
    ASSERT_TRUE(allowance.errors.empty());
    const LiteralResult r = CheckLiterals(files, allowance);
    ASSERT_EQ(r.violations.size(), 2u) << "the whole file's entries of the kind beyond its allowance";
    EXPECT_NE(r.violations[0].find("shell/b.cpp:1:"), std::string::npos);
    EXPECT_NE(r.violations[1].find("shell/b.cpp:2:"), std::string::npos);
    EXPECT_EQ(r.lowerable, std::vector<std::string>{"machine/a.cpp command 2 -> 1"});
    EXPECT_EQ(r.found.at(Kind::BitRead), 1);
    EXPECT_EQ(r.found.at(Kind::MessageMap), 2);
    EXPECT_TRUE(CheckLiterals(files, ParseAllowance("")).violations.size() == 4u);
}

TEST(LiteralRulesTest, RejectsMalformedAllowanceLines)
{
    const Allowance a = ParseAllowance("a.cpp bit\nb.cpp digit 2\nc.cpp case 0\nd.cpp case 2 extra\ne.cpp case 3\n");
    EXPECT_EQ(a.errors.size(), 4u);
    EXPECT_EQ(a.counts.size(), 1u);
}

} // namespace
} // namespace literals
