/*
 * Runs the literal scanner over short source snippets held as strings and compares what it reports
 * with hand-written expectations. Tables of snippets that must be reported alternate with tables
 * that must pass, so a rule made too loose or too greedy fails on a named row. Most tests call
 * ScanLiterals directly; the allowance tests build a small path-to-text map and go through
 * ParseAllowance and CheckLiterals. No file is read, and no state is shared between the tests.
 */
#include "literal_rules.h"

#include <gtest/gtest.h>

namespace literals {
namespace {

// Drops line and text and keeps the kinds in the order the scanner returned them. It passes no
// command ids, so a file's own command constants are outside what this helper can show.
std::vector<Kind> KindsOf(std::string_view text)
{
    std::vector<Kind> kinds;
    for (const Literal& l : ScanLiterals(text))
        kinds.push_back(l.kind);
    return kinds;
}

// Comparing whole vectors checks number and order as well as kind: a literal missed, reported
// twice or put under another kind fails the row. For example, "command == 149 || command == 111"
// must give two CommandComparison entries, not one for the whole condition.
TEST(LiteralRulesTest, RefusesBareNumbersWhereANameBelongs)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<Kind> kinds;
    };
    // Rows differ in spelling on purpose: hex and padded arguments, the number on the left, a line
    // break before the operator, a local that holds the step. The form decides the kind. "case
    // 301:" under switch (ToInt(row.id)) is a SwitchCase, while "case StepId{301}:" is a
    // StepComparison, because there the number is already wrapped as a step. In a mixed list such
    // as "case cmd::kLine: case 149:" the named label adds nothing, so one entry is expected.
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
        {"sub-id compared", "if (subId == 301 || step.subId != 326 || 323 == m_nSubId)",
         {Kind::StepComparison, Kind::StepComparison, Kind::StepComparison}},
        {"step of a call compared", "if (LibraryStepId(*copy) != 100)", {Kind::StepComparison}},
        {"sub-id compared over a line break", "if (record.m_geometry.step.subId\n        == 710)",
         {Kind::StepComparison}},
        {"a row's step number compared", "if (ToInt(row.id) == 301 || 326 != ToInt(step->id))",
         {Kind::StepComparison, Kind::StepComparison}},
        {"step made from a number", "if (row.id == StepId{710} || StepId(711) != id || static_cast<StepId>(712) == s)",
         {Kind::StepComparison, Kind::StepComparison, Kind::StepComparison}},
        {"step made from a number as a case", "switch (row.id) { case StepId{301}: break; }", {Kind::StepComparison}},
        {"case of a row's step number", "switch (ToInt(row.id)) {\ncase 301:\n    break;\n}", {Kind::SwitchCase}},
        {"local holding a step", "{ const int step = LibraryStepId(record);\n    if (step == 199) return; }",
         {Kind::StepComparison}},
        {"local holding a sub-id, number first", "const int s = f.m_geometry.step.subId;\nif (326 != s) {}",
         {Kind::StepComparison}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since every row fails at the same source line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindsOf(c.text), c.kinds);
    }
}

// The other side of the table above: names, the "none" values 0 and -1, and numbers in places the
// rules do not cover must give an empty result.
TEST(LiteralRulesTest, PassesNamesAndNumbersOutsideTheRules)
{
    // Several rows sit right beside a reported form. "m_subtype = 1455" assigns and does not
    // compare; "id == 40" passes although an ordering such as "754 <= id" is reported, as a plain
    // id counts for orderings but not for equality. The last rows guard the blanking: a raw string
    // ends at its own delimiter, and the quotes in 1'000'000 are digit separators that must not
    // open a character literal and swallow the code after them.
    const char* const texts[] = {
        "if (g_optionFlags.IsBitSet(optionbit::kAutoDirection))",
        "ON_COMMAND(cmd::kOrient, OnOrient)\nON_WM_TIMER()\nON_MESSAGE(WM_USER + 1, OnDone)",
        "if (command == cmd::kDigitizedSurfacePoints || command == 0 || m_command != -1)",
        "if (f.m_subtype == subtype::kTipChange || m_subtype != 0) f.m_subtype = 1455;",
        "if (count == 3 || id == 40)",
        "if (subId == ToInt(StepId::kFlatness) || step.subId != 0 || LibraryStepId(r) == -1)",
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

// Checks the reported text as well as the kind, because that text is what a reader of a violation
// sees. Each bound of a range is its own entry: "subId >= 301 && subId <= 305" gives two.
TEST(LiteralRulesTest, RefusesStepAndCommandRanges)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> found;
    };
    // The expected text starts at the last name of a member chain, so "f->m_geometry.step.subId <
    // 1000" is reported as "subId < 1000". A local counts once it is initialised from a sub-id or
    // step id, whatever its name, as "a" shows.
    const Case cases[] = {
        {"sub-id range", "return (subId >= 301 && subId <= 305);", {"subId >= 301", "subId <= 305"}},
        {"member sub-id", "if (f->m_geometry.step.subId < 1000)", {"subId < 1000"}},
        {"stored sub-id", "if (m_nSubId > 59000 || e.SubId() >= 100)", {"m_nSubId > 59000", "SubId() >= 100"}},
        {"command range", "return command == cmd::kCapture || (command >= 10015 && command <= 10026);",
         {"command >= 10015", "command <= 10026"}},
        {"session command", "if (m_session.GetCommand() > 0x2700)", {"GetCommand() > 0x2700"}},
        {"number first", "return 754 <= id && nID < 0xF000;", {"754 <= id", "nID < 0xF000"}},
        {"step id call", "if (LibraryStepId(record) >= 100)", {"LibraryStepId(record) >= 100"}},
        {"local holding a sub-id", "const int a = f.m_geometry.step.subId;\nreturn a >= 60 && a <= 71;",
         {"a >= 60", "a <= 71"}},
        {"local holding a step id", "{ const int step = LibraryStepId(record);\n    return step > 199; }",
         {"step > 199"}},
        {"a row's step number", "return ToInt(row.id) >= 301 && 305 >= ToInt(row.id);",
         {"ToInt(row.id) >= 301", "305 >= ToInt(row.id)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const Literal& l : ScanLiterals(c.text)) {
            EXPECT_EQ(l.kind, Kind::IdRange);
            found.push_back(l.text);
        }
        EXPECT_EQ(found, c.found);
    }
    const std::vector<Literal> lines = ScanLiterals("int f(int subId)\n{\n    return subId\n        > 7;\n}\n");
    // ASSERT stops the test here if the size is wrong; EXPECT would go on and index an empty
    // vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, 3);
}

// Covers numbers handed straight to a call as its command or step. A wanted number is found in the
// first argument, or, for PostMessage, after WM_COMMAND.
TEST(LiteralRulesTest, RefusesBareCommandsAndStepsGivenToCalls)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> found;
    };
    // The reported text is normalised: padding inside the brackets is dropped, so "StartMeasure(
    // 10017 )" becomes "StartMeasure(10017)", and further arguments shrink to "...". A posted
    // message is reported as the pair "WM_COMMAND, 10014" without the call's name.
    const Case cases[] = {
        {"set command", "m_measured.SetCommand(1213);", {"SetCommand(1213)"}},
        {"start measure", "m_ctx.session.StartMeasure( 10017 );", {"StartMeasure(10017)"}},
        {"posted command", "m_window.PostCommand(513); frame->PostMessage(WM_COMMAND, 10014);",
         {"PostCommand(513)", "WM_COMMAND, 10014"}},
        {"scan feature", "Measure().CreateScanFeature(521, true, zLimit);", {"CreateScanFeature(521, ...)"}},
        {"recorded step", "Record(188, 0.0, text);", {"Record(188, ...)"}},
        {"added step", "m_document.AddProgramStep(1597, fcsNumber, std::string());", {"AddProgramStep(1597, ...)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const Literal& l : ScanLiterals(c.text)) {
            EXPECT_EQ(l.kind, Kind::IdArgument);
            found.push_back(l.text);
        }
        EXPECT_EQ(found, c.found);
    }
}

// A constant is reported when its value is a known command id and the text also uses it as a
// command or subtype. The finding is the declaration, with the header's name for the value added.
TEST(LiteralRulesTest, RefusesAFilesOwnNameForACommand)
{
    // Ids are keyed by value, not spelling: 0x271D is stored as 10013, which is how "kRun = 10013"
    // below is matched to kRunProgram. The trailing "///< 1" must not be read as part of a value.
    const CommandIds ids = ParseCommandIds("#pragma once\nnamespace cmd {\n"
                                           "inline constexpr unsigned kNoCommand = 0;\n"
                                           "inline constexpr unsigned kLineScanning = 521; ///< 1\n"
                                           "inline constexpr unsigned kSp600ScanComplete = 825;\n"
                                           "inline constexpr unsigned kRunProgram = 0x271D;\n"
                                           "} // namespace cmd\n");
    EXPECT_EQ(ids, (CommandIds{{0, "kNoCommand"}, {521, "kLineScanning"}, {825, "kSp600ScanComplete"},
                               {0x271D, "kRunProgram"}}));
    // The namespace is what marks a text as a source of ids. Without that condition, any file's
    // constexpr limit would become a command name.
    EXPECT_TRUE(ParseCommandIds("inline constexpr unsigned kLimit = 521;").empty()) << "no command-id header";
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> found;
    };
    // Declarations vary in type, qualifier, suffix and braces. "521u" matches id 521 but keeps its
    // suffix in the report, and "kTake{825}" is reported in the "kTake = 825" form. Uses vary too:
    // a comparison, a cast, a case label, a posted message and a subtype assignment.
    const Case cases[] = {
        {"compared with the command", "constexpr int kScan = 825;\nif (command == kScan) {}",
         {"kScan = 825 (cmd::kSp600ScanComplete)"}},
        {"given to a call", "namespace {\nconstexpr unsigned kRun = 10013;\n}\nPostMessage(WM_COMMAND, kRun);",
         {"kRun = 10013 (cmd::kRunProgram)"}},
        {"a subtype", "static constexpr std::int32_t kPolyLine = 521u;\nrecord->m_subtype = kPolyLine;",
         {"kPolyLine = 521u (cmd::kLineScanning)"}},
        {"a cast one compared", "const unsigned kTake{825};\nif (m_session.Command() == static_cast<int>(kTake))",
         {"kTake = 825 (cmd::kSp600ScanComplete)"}},
        {"a case", "constexpr int kScan = 825;\nswitch (command) {\ncase kScan:\n    break;\n}",
         {"kScan = 825 (cmd::kSp600ScanComplete)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const Literal& l : ScanLiterals(c.text, ids)) {
            EXPECT_EQ(l.kind, Kind::CommandConstant);
            found.push_back(l.text);
        }
        EXPECT_EQ(found, c.found);
    }
}

// Guards against false reports from text that looks like a step or command rule.
TEST(LiteralRulesTest, PassesNumbersThatAreNoStepOrCommand)
{
    // These ids are chosen to collide with values in the rows below, so that the constants there
    // pass because of how they are used and not because their value is unknown.
    const CommandIds ids = {{521, "kLineScanning"}, {1000, "kGraphicLayers"}, {10013, "kRunProgram"}};
    // Three groups matter most. For-loop headers may order an id against a number. A local stops
    // holding a step when its block closes, so "step > 199" after the brace passes, and "n =
    // Count(command)" holds a count, not a command. Angle brackets of templates and the shifts "1
    // << id" and "id >> 1" are not orderings.
    const char* const texts[] = {
        "for (int i = 0; i < 10; ++i) {}",
        "if (x.size() > 3 || count >= 2 || names.size() < 521)",
        "for (unsigned id = 803; id <= 806; ++id) {}",
        "for (int step = 0; step < 8; ++step) {}",
        "if (step >= 1 && step <= 1000) m_step = step;",
        "if (id >= 1.0 && id <= 4294967295.0) {}",
        "if (subId < 0 || id > 0 || command >= 0 || m_subId > -1) {}",
        "if (subId < StepId::kFirst || command >= cmd::kRunProgram) {}",
        "std::array<int, 3> id; std::bitset<64> subId; auto mask = 1 << id; auto half = id >> 1;",
        "if (a->command > b) {} if (subIds.size() > 2 || subId[2] > 4) {}",
        "{ const int step = LibraryStepId(record); }\nif (step > 199) {}",
        "{ const int step = LibraryStepId(record); }\nif (step == 199) {}",
        "if (row.id == StepId::kFlatness || ToInt(row.id) == ToInt(StepId::kLoop) || StepId{0} == id) {}",
        "const int count = f.Count();\nif (count == 3 || n.subIds == 2) {}",
        "R(StepId{1925}, \"Mirror\", A::kCad).Recorded(1925, W::kName, 1925),",
        "const int n = Count(command);\nreturn n > 3;",
        "m_session.SetCommand(0); m_session.SetCommand(-1); SetCommand(cmd::kNoCommand);",
        "ff.Record(3); ToleranceRecord size = ff.Record(Slot::R); Record(stepId, 0.0, text);",
        "m_window.PostCommand(cmd::kOrient); PostMessage(WM_USER, 7);",
        "constexpr int kLimit = 1000;\nfor (int i = 0; i < kLimit; ++i) {}",
        "constexpr UINT kFirstLimit = 10013;\nconst int id = static_cast<int>(kFirstLimit) + i;\nif ((id - kFirstLimit) % 2) {}",
        "constexpr int kPrompt = 521;\nm_status.SetStatusTextId(kPrompt);",
        "constexpr int kRow = 521;\nswitch (row) { case kRow: break; }\nON_BN_CLICKED(kRow, OnRow)",
        "constexpr int kNothing = 0;\nif (command == kNothing) {}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ScanLiterals(text, ids).empty());
    }
}

// Shows the path from header to finding: CheckLiterals takes the ids from the file that opens
// namespace cmd, and that file's own declarations are not counted as bare numbers.
TEST(LiteralRulesTest, CommandIdHeaderMayNameItsCommands)
{
    const std::map<std::string, std::string> files = {
        {"model/command_ids.h", "namespace cmd {\ninline constexpr unsigned kRunProgram = 10013;\n}\n"},
        {"shell/proghead.cpp", "constexpr UINT kRunCommand = 10013;\nPostMessage(WM_COMMAND, kRunCommand);\n"},
        {"shell/other.cpp", "constexpr UINT kRun = 10013;\nif (command == kRun) {}\n"},
    };
    // Both .cpp files name 10013. The allowance covers the one in proghead.cpp, which leaves
    // other.cpp as the single violation.
    const LiteralResult r = CheckLiterals(files, ParseAllowance("shell/proghead.cpp constant 1\n"));
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("shell/other.cpp:1: bare number in a constant"), std::string::npos);
    // Counts both .cpp constants, since found includes literals the allowance covers. A count of 3
    // would mean the header was reported against itself.
    EXPECT_EQ(r.found.at(Kind::CommandConstant), 2);
}

// A case label is judged by the subject of its nearest enclosing switch, and that subject must
// come back into force when an inner switch closes.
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

// Every blanked character becomes one space and newlines stay, so positions in the blanked text
// still match the original's lines and columns.
TEST(LiteralRulesTest, BlankingKeepsLinesAndCode)
{
    // The escaped quote inside the string must not end it, and the block comment runs over a
    // newline that has to survive.
    const std::string blanked = BlankCommentsAndStrings("a // x\n\"s\\\"t\" b /* c\nd */ e");
    EXPECT_EQ(blanked, "a     \n       b     \n     e");
}

// Each file and kind is weighed on its own: equal to the allowance is silent, below it is
// lowerable, above it is a violation.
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
    // One message-map entry is allowed and two are found, so both are reported. The scanner cannot
    // tell which of them is the known one.
    ASSERT_EQ(r.violations.size(), 2u) << "the whole file's entries of the kind beyond its allowance";
    EXPECT_NE(r.violations[0].find("shell/b.cpp:1:"), std::string::npos);
    EXPECT_NE(r.violations[1].find("shell/b.cpp:2:"), std::string::npos);
    // Two command comparisons are allowed and one is found, so the line is offered for lowering to
    // 1. This is not a violation.
    EXPECT_EQ(r.lowerable, std::vector<std::string>{"machine/a.cpp command 2 -> 1"});
    EXPECT_EQ(r.found.at(Kind::BitRead), 1);
    EXPECT_EQ(r.found.at(Kind::MessageMap), 2);
    // With an empty allowance nothing is excused: one bit, one command and two message-map entries
    // make four.
    EXPECT_TRUE(CheckLiterals(files, ParseAllowance("")).violations.size() == 4u);
}

// A bad line is recorded as an error and adds no count, and parsing goes on to the lines after it.
TEST(LiteralRulesTest, RejectsMalformedAllowanceLines)
{
    // The first four lines each break one rule: no count, an unknown kind word, a count of zero,
    // and an extra word after the count. The last four are well formed and fill the four counts.
    const Allowance a = ParseAllowance("a.cpp bit\nb.cpp digit 2\nc.cpp case 0\nd.cpp case 2 extra\ne.cpp case 3\n"
                                       "f.cpp range 2\ng.cpp argument 1\nh.cpp constant 4\n");
    EXPECT_EQ(a.errors.size(), 4u);
    EXPECT_EQ(a.counts.size(), 4u);
}

} // namespace
} // namespace literals
