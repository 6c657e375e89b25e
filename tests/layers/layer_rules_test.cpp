/*
 * Checks the layer checker on short texts written in the tests themselves. The tests of
 * CheckLayers go through Check(), which parses a rules text, a link listing and an exceptions text
 * and passes them on with a list of files; its defaults describe a build in order, so a test
 * supplies just the part it breaks. The include scanner, the include resolver and the reader of
 * symbol listings are tested on their own, and CheckSymbols runs on hand-made symbol sets with the
 * same rules and links. Messages are mostly matched by a part of their text, after the number of
 * violations has been asserted where it matters.
 */
#include "layer_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace layers {
namespace {

// Geometry and machine share level 3, but machine may link geometry and not the reverse. The
// same-level cases rest on this: geometry including machine is refused for the missing link, not
// for the level. App names its targets, so its programs are kalvex and varnoq and there is no
// kx_app.
constexpr const char* kRules = R"(
# area level target : may link
platform 0 :
model    1 : platform
geometry 3 : platform model
machine  3 : platform model geometry
shell    5 : platform model geometry machine
app      6 target=kalvex,varnoq : shell model
)";

// The build as it should be: each area links what its rule allows.
constexpr const char* kLinks = "kx_platform||$<LINK_ONLY:Qt6::Widgets>\n"
                               "kx_model|kx_platform|kx_platform\n"
                               "kx_geometry|kx_model|kx_model\n"
                               "kx_machine|kx_geometry;kx_model|kx_geometry;kx_model\n"
                               "machine_tests|kx_machine;kx_testsupport;GTest::gtest|\n"
                               "kx_shell|kx_machine|kx_machine\n"
                               "kalvex|kx_shell|\n"
                               "varnoq|kx_model|\n";

// The same six names as the areas of kRules. A test that passes shorter rules therefore gets a
// "not an area" violation for a folder left out, beside the one it looks for.
const std::vector<std::string> kFolders = {"platform", "model", "geometry", "machine", "shell", "app"};

// Faults in the rules or exceptions text come back among the violations of the result, as the
// tests of faulty rules and malformed exceptions expect, so a test has one list to look at.
// Changing a default text changes what the tests below take for granted.
CheckResult Check(const std::vector<SourceFile>& files, const std::string& links = kLinks,
                  const std::string& exceptions = "", const std::string& rules = kRules)
{
    return CheckLayers(ParseLayerRules(rules), ParseTargetLinks(links), kFolders, files, ParseExceptions(exceptions));
}

// For tests where other violations may stand beside the expected one. An empty list gives false,
// so a fault that goes unreported fails the test.
bool Mentions(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

TEST(LayerRulesTest, ScansQuotedAndAngledIncludesWithTheirLines)
{
    const auto includes = ScanIncludes("// x\n#include \"model/a.h\"\n  #  include \"b.h\" // c\n"
                                       "#include <vector>\nint x; // #include \"no.h\"\n#include KX_HEADER\n"
                                       "#include<shell/s.h>\n#include \"../up.h\"\n");
    const std::vector<Include> expected = {
        {2, "model/a.h", false}, {3, "b.h", false}, {4, "vector", true}, {7, "shell/s.h", true}, {8, "../up.h", false}};
    EXPECT_EQ(includes, expected);
}

TEST(LayerRulesTest, ResolvesIncludesAsTheCompilerFindsThem)
{
    // The header shell/x.h exists under machine/probing/ but not under shell/, so the case "beside
    // before src/" can tell the two search places apart: a lookup that began at src/ would take
    // the path for one of the shell area.
    const std::set<std::string> known = {"machine/probing/hits.h", "machine/probing/shell/x.h", "shell/mainframe.h",
                                         "model/a.h", "machine/m.h"};
    const std::set<std::string> areas = {"machine", "model", "shell", "platform"};
    struct Case {
        const char* name;
        const char* from;
        Include include;
        const char* expected;
    };
    // A path that names an area is resolved even when no such file is known, as with
    // ../shell/gone.h, so a layer break shows up whether or not the header exists. An empty result
    // is kept for angled paths that lead to no area. Dots are folded on the way: from model/,
    // ./../machine/./probing/../m.h becomes machine/m.h.
    const Case cases[] = {
        {"beside the file", "machine/probing/a.cpp", {1, "hits.h"}, "machine/probing/hits.h"},
        {"from src/", "machine/probing/a.cpp", {1, "model/a.h"}, "model/a.h"},
        {"beside before src/", "machine/probing/a.cpp", {1, "shell/x.h"}, "machine/probing/shell/x.h"},
        {"climbing up", "machine/probing/a.cpp", {1, "../../shell/mainframe.h"}, "shell/mainframe.h"},
        {"climbing up and down", "model/a.cpp", {1, "./../machine/./probing/../m.h"}, "machine/m.h"},
        {"climbing up, not there", "machine/a.cpp", {1, "../shell/gone.h"}, "shell/gone.h"},
        {"out of src/", "machine/a.cpp", {1, "../../tests/support/x.h"}, "../tests/support/x.h"},
        {"angled, of an area", "machine/a.cpp", {1, "shell/mainframe.h", true}, "shell/mainframe.h"},
        {"angled, of an area, not there", "machine/a.cpp", {1, "platform/gone.h", true}, "platform/gone.h"},
        {"angled, never beside", "machine/probing/a.cpp", {1, "hits.h", true}, ""},
        {"angled, of the library", "machine/a.cpp", {1, "gtest/gtest.h", true}, ""},
        {"angled, of the system", "machine/a.cpp", {1, "vector", true}, ""},
        {"quoted, of no area", "machine/a.cpp", {1, "support/x.h"}, "support/x.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveInclude(c.from, c.include, known, areas), c.expected);
    }
}

TEST(LayerRulesTest, AcceptsIncludesOfOwnLevelAndBelowThroughTheLinks)
{
    // Machine links no platform directly: platform/archive.h is reached because kx_machine links
    // kx_model, which passes kx_platform on. In the same way app/main.cpp reaches model/globals.h
    // from kalvex through shell and machine. The path support/x.h belongs to no area and is let
    // through.
    const CheckResult r = Check({{"machine/probing/hits.cpp", {{1, "machine/probing/hits.h"}, {2, "geometry/fit.h"},
                                                               {3, "platform/archive.h"}, {4, "support/x.h"}}},
                                 {"app/main.cpp", {{1, "shell/mainframe.h"}, {2, "model/globals.h"}}},
                                 {"app/varnoq_main.cpp", {{1, "model/globals.h"}}}});
    // The part behind << runs only when the assertion fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(r.violations.empty()) << r.violations.front();
}

TEST(LayerRulesTest, RejectsBrokenIncludes)
{
    struct Case {
        const char* name;
        SourceFile file;
        const char* expected;
    };
    // Some of these break two rules at once: machine including the shell goes up a level and also
    // uses an area it does not link. The single violation asserted below means that one include is
    // reported once. For relative and angled includes the message gives the path as written and
    // then, in brackets, the path it resolves to.
    const Case cases[] = {
        {"include of a higher level", {"machine/a.cpp", {{7, "shell/mainframe.h"}}},
         "src/machine/a.cpp:7: includes shell/mainframe.h: shell is level 5, above machine (level 3)"},
        {"model including a feature area", {"model/global_data.h", {{5, "geometry/kind_mask.h"}}},
         "geometry is level 3, above model"},
        {"same level without a link", {"geometry/b.cpp", {{2, "machine/m.h"}}}, "kx_geometry does not link machine"},
        {"test file checked against its test program", {"geometry/b_test.cpp", {{3, "shell/s.h"}}}, "above geometry"},
        {"private header of another area", {"machine/c.cpp", {{1, "model/model_internal.h"}}},
         "a header private to model"},
        {"higher level through a relative path", {"machine/probing/d.cpp", {{4, "../../shell/mainframe.h"}}},
         "src/machine/probing/d.cpp:4: includes ../../shell/mainframe.h (shell/mainframe.h): shell is level 5"},
        {"higher level through an angled include", {"model/e.cpp", {{2, "machine/m.h", true}}},
         "src/model/e.cpp:2: includes <machine/m.h> (machine/m.h): machine is level 3, above model"},
        {"same level without a link, relative", {"geometry/f.cpp", {{6, "../machine/m.h"}}},
         "kx_geometry does not link machine"},
        {"a file outside src/", {"machine/g.cpp", {{3, "../../tests/support/x.h"}}},
         "src/machine/g.cpp:3: includes ../../tests/support/x.h: a file outside src/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckResult r = Check({c.file});
        // ASSERT and not EXPECT: the next line reads violations[0], so the test has to stop here
        // when the list is empty.
        ASSERT_EQ(r.violations.size(), 1u);
        EXPECT_NE(r.violations[0].find(c.expected), std::string::npos) << r.violations[0];
    }
}

TEST(LayerRulesTest, TestFilesSeeWhatTheirTestProgramLinks)
{
    const std::string links = std::string(kLinks) + "geometry_tests|kx_geometry;kx_machine|\n";
    // The default links have no geometry_tests line, so the added one is what lets the test file
    // see machine. The single violation is about the link of the program, which shows that the
    // include itself was accepted.
    const CheckResult r = Check({{"geometry/b_test.cpp", {{1, "machine/m.h"}}}}, links);
    // The include is reachable, but the test program links an area its rule does not allow.
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("geometry_tests links kx_machine"), std::string::npos) << r.violations[0];
}

TEST(LayerRulesTest, PrivateLinksAreNotPassedOn)
{
    // kx_model links the platform privately: geometry does not see it through the model.
    const std::string links = "kx_platform||\nkx_model|kx_platform|$<LINK_ONLY:kx_platform>\n"
                              "kx_geometry|kx_model|kx_model\n";
    // By level and by kRules geometry may use the platform, so the missing link is the one thing
    // that can be refused here. Were a LINK_ONLY entry counted as passed on, the list would be
    // empty.
    const CheckResult r = Check({{"geometry/g.cpp", {{4, "platform/p.h"}}}}, links);
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("kx_geometry does not link platform"), std::string::npos);
}

TEST(LayerRulesTest, RejectsLinksOutsideTheRules)
{
    const std::string links = std::string(kLinks) + "kx_geometry|kx_model|kx_model;kx_shell\n";
    // The added line names the shell among the usage links but not among the direct ones, so the
    // violation shows that what a target passes on is held to the rules as well.
    const CheckResult r = Check({}, links);
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("kx_geometry links kx_shell, but src/layers.txt does not let geometry link shell"),
              std::string::npos)
        << r.violations[0];
}

TEST(LayerRulesTest, RejectsFaultyRules)
{
    struct Case {
        const char* name;
        const char* rules;
        const char* expected;
    };
    // The rules are cut down to what each fault needs, yet most keep all six areas so that the
    // folder check stays quiet. In the cycle case the two areas sit on one level, where the level
    // rule alone allows either link, and it takes the cycle check to refuse the pair.
    const Case cases[] = {
        {"edge upwards", "platform 0 :\nmodel 1 : platform\ngeometry 3 : model\nmachine 3 : model shell\n"
                         "shell 4 :\napp 6 target=kalvex :\n",
         "machine (level 3) may link shell of the higher level 4"},
        {"cycle on one level", "platform 0 :\nmodel 1 : platform\ngeometry 3 : model machine\n"
                               "machine 3 : model geometry\nshell 5 :\napp 6 target=kalvex :\n",
         "cycle: geometry -> machine -> geometry"},
        {"unknown area", "platform 0 :\nmodel 1 : platform\ngeometry 3 : model\nmachine 3 : model\n"
                         "shell 5 : graphics\napp 6 target=kalvex :\n",
         "graphics, which is no area"},
        {"folder without a rule", "platform 0 :\nmodel 1 : platform\ngeometry 3 :\nmachine 3 :\nshell 5 :\n",
         "src/app: not an area"},
        {"level not a number", "platform 0 :\nmodel x : platform\n", "line 2: level \"x\""},
        {"line without colon", "platform 0 :\nmodel 1 platform\n", "line 2: expected"},
        {"area twice", "platform 0 :\nplatform 1 :\n", "line 2: area platform listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With an empty link listing, and in some cases rules that leave out folders, further
        // violations may appear, so the expected text is looked for in the whole list instead of
        // in its first entry.
        const CheckResult r = Check({}, "", "", c.rules);
        EXPECT_TRUE(Mentions(r.violations, c.expected)) << (r.violations.empty() ? "none" : r.violations.front());
    }
}

TEST(LayerRulesTest, TemporaryExceptionsSilenceExactlyTheirEntries)
{
    const std::vector<SourceFile> files = {
        {"machine/a.cpp", {{7, "shell/mainframe.h"}}},
        {"machine/b.cpp", {{9, "shell/mainframe.h"}}},
    };
    // The added line makes machine pass the shell on, which the "link machine shell" exception has
    // to silence. That exception does not cover includes: machine/b.cpp still needs an entry of
    // its own and is the one violation left. The entry for machine/gone.cpp matches no file and is
    // returned as unused.
    const std::string links = std::string(kLinks) + "kx_machine|kx_geometry;kx_model|kx_shell\n";
    const CheckResult r = Check(files, links,
                                "# shrinks to nothing\n"
                                "include machine/a.cpp shell/mainframe.h\n"
                                "include machine/gone.cpp shell/mainframe.h\n"
                                "link machine shell\n");
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("src/machine/b.cpp:9"), std::string::npos);
    EXPECT_EQ(r.unusedExceptions, std::vector<std::string>{"include machine/gone.cpp shell/mainframe.h"});
}

TEST(LayerRulesTest, RejectsMalformedExceptionLines)
{
    const CheckResult r = Check({}, kLinks, "include only-one-word\n");
    // The bad line is reported as a violation and not skipped, so a mistyped exception cannot go
    // unnoticed.
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("line 1: expected"), std::string::npos);
}

// A listing as `nm -P -g` prints it for an archive of two objects.
constexpr const char* kMachineListing = "libkx_machine.a[hits.cpp.o]:\n"
                                        "_ZN11MachineLink6AddHitEv T 0000000000000000 0000000000000020\n"
                                        "_ZN7FitLine3FitEv U\n"
                                        "_ZN6Inline4CallEv W 0000000000000000 0000000000000008\n"
                                        "_ZN4Hits5CountEv U\n"
                                        "libkx_machine.a[count.cpp.o]:\n"
                                        "_ZN4Hits5CountEv T 0000000000000000 0000000000000010\n"
                                        "_ZN6Inline4CallEv U\n"
                                        "g_hitCount B 0000000000000000 0000000000000004\n";

TEST(LayerRulesTest, ReadsWhatALibraryDefinesAndNeeds)
{
    // Hits::Count is undefined in hits.cpp.o but defined in count.cpp.o, so the library does not
    // need it from outside. Inline::Call is weak (W) in one object and undefined in the other, and
    // lands in neither set.
    const LibrarySymbols symbols = ParseSymbols(kMachineListing);
    EXPECT_EQ(symbols.defined,
              (std::set<std::string>{"_ZN11MachineLink6AddHitEv", "_ZN4Hits5CountEv", "g_hitCount"}));
    // Defined in another object of the library, or an inline copy: not taken from outside.
    EXPECT_EQ(symbols.needed, std::set<std::string>{"_ZN7FitLine3FitEv"});
}

TEST(LayerRulesTest, LibrariesUseOnlyWhatTheyLinkAndNeverEachOther)
{
    const auto library = [](std::set<std::string> defined, std::set<std::string> needed) {
        return LibrarySymbols{std::move(defined), std::move(needed)};
    };
    // Each library defines its own symbol; machine calls geometry, which it links.
    const std::map<std::string, LibrarySymbols> clean = {
        {"kx_model", library({"_ZN5Model3GetEv"}, {})},
        {"kx_geometry", library({"_ZN7FitLine3FitEv"}, {"_ZN5Model3GetEv"})},
        {"kx_machine", library({"_ZN11MachineLink6AddHitEv"}, {"_ZN7FitLine3FitEv", "_ZN5Model3GetEv"})},
        {"kx_shell", library({"_ZN10CMainFrame4ShowEv"}, {"_ZN11MachineLink6AddHitEv"})},
    };
    // A case adds one needed symbol to one library of the set in order; an empty user leaves the
    // set as it is. Cases differ in their links only where they give their own listing.
    struct Case {
        const char* name;
        std::string user;
        std::string symbol;
        std::vector<std::string> expected;
        std::string links = kLinks;
    };
    // A call up or sideways gives two violations, the missing link and the cycle, since the
    // library called already uses the caller: shell uses machine, and machine uses geometry. The
    // "not linked" case keeps the symbols and drops the link from machine to geometry, which
    // leaves no cycle. A symbol that none of the libraries defines is passed over.
    const Case cases[] = {
        {"as built", "", "", {}},
        {"a call up into the shell", "kx_machine", "_ZN10CMainFrame4ShowEv",
         {"kx_machine uses 1 symbol of kx_shell (CMainFrame::Show()) but does not link it",
          "the libraries use each other's symbols in a cycle: kx_machine uses 1 symbol of kx_shell "
          "(CMainFrame::Show()); kx_shell uses 1 symbol of kx_machine (MachineLink::AddHit())"}},
        {"a call sideways on one level", "kx_geometry", "_ZN11MachineLink6AddHitEv",
         {"kx_geometry uses 1 symbol of kx_machine (MachineLink::AddHit()) but does not link it",
          "the libraries use each other's symbols in a cycle: kx_geometry uses 1 symbol of kx_machine "
          "(MachineLink::AddHit()); kx_machine uses 1 symbol of kx_geometry (FitLine::Fit())"}},
        {"a library used but not linked", "", "",
         {"kx_machine uses 1 symbol of kx_geometry (FitLine::Fit()) but does not link it"},
         "kx_platform||\nkx_model|kx_platform|kx_platform\nkx_geometry|kx_model|kx_model\n"
         "kx_machine|kx_model|kx_model\nkx_shell|kx_machine|kx_machine\n"},
        {"a symbol of no library", "kx_model", "_ZN3Qt5PaintEv", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, so the symbol added by one does not reach the next.
        std::map<std::string, LibrarySymbols> libraries = clean;
        if (!c.user.empty())
            libraries[c.user].needed.insert(c.symbol);
        EXPECT_EQ(CheckSymbols(ParseLayerRules(kRules), ParseTargetLinks(c.links), libraries).violations, c.expected);
    }
}

TEST(LayerRulesTest, SymbolsAreCheckedOnlyForLibrariesOfAreas)
{
    // Both libraries have empty symbol sets, so the name kx_stray alone causes the violation.
    const std::map<std::string, LibrarySymbols> libraries = {{"kx_model", {}}, {"kx_stray", {}}};
    EXPECT_EQ(CheckSymbols(ParseLayerRules(kRules), ParseTargetLinks(kLinks), libraries).violations,
              std::vector<std::string>{"kx_stray: not a target of an area of src/layers.txt"});
}

} // namespace
} // namespace layers
