#include "layer_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace layers {
namespace {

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

const std::vector<std::string> kFolders = {"platform", "model", "geometry", "machine", "shell", "app"};

CheckResult Check(const std::vector<SourceFile>& files, const std::string& links = kLinks,
                  const std::string& exceptions = "", const std::string& rules = kRules)
{
    return CheckLayers(ParseLayerRules(rules), ParseTargetLinks(links), kFolders, files, ParseExceptions(exceptions));
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

TEST(LayerRulesTest, ScansQuotedIncludesWithTheirLines)
{
    const auto includes = ScanIncludes("// x\n#include \"model/a.h\"\n  #  include \"b.h\" // c\n"
                                       "#include <vector>\nint x; // #include \"no.h\"\n");
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0], (std::pair<int, std::string>{2, "model/a.h"}));
    EXPECT_EQ(includes[1], (std::pair<int, std::string>{3, "b.h"}));
}

TEST(LayerRulesTest, AcceptsIncludesOfOwnLevelAndBelowThroughTheLinks)
{
    const CheckResult r = Check({{"machine/probing/hits.cpp", {{1, "machine/probing/hits.h"}, {2, "geometry/fit.h"},
                                                               {3, "platform/archive.h"}, {4, "support/x.h"}}},
                                 {"app/main.cpp", {{1, "shell/mainframe.h"}, {2, "model/globals.h"}}},
                                 {"app/varnoq_main.cpp", {{1, "model/globals.h"}}}});
    EXPECT_TRUE(r.violations.empty()) << r.violations.front();
}

TEST(LayerRulesTest, RejectsBrokenIncludes)
{
    struct Case {
        const char* name;
        SourceFile file;
        const char* expected;
    };
    const Case cases[] = {
        {"include of a higher level", {"machine/a.cpp", {{7, "shell/mainframe.h"}}},
         "src/machine/a.cpp:7: includes shell/mainframe.h: shell is level 5, above machine (level 3)"},
        {"model including a feature area", {"model/global_data.h", {{5, "geometry/kind_mask.h"}}},
         "geometry is level 3, above model"},
        {"same level without a link", {"geometry/b.cpp", {{2, "machine/m.h"}}}, "kx_geometry does not link machine"},
        {"test file checked against its test program", {"geometry/b_test.cpp", {{3, "shell/s.h"}}}, "above geometry"},
        {"private header of another area", {"machine/c.cpp", {{1, "model/model_internal.h"}}},
         "a header private to model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckResult r = Check({c.file});
        ASSERT_EQ(r.violations.size(), 1u);
        EXPECT_NE(r.violations[0].find(c.expected), std::string::npos) << r.violations[0];
    }
}

TEST(LayerRulesTest, TestFilesSeeWhatTheirTestProgramLinks)
{
    const std::string links = std::string(kLinks) + "geometry_tests|kx_geometry;kx_machine|\n";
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
    const CheckResult r = Check({{"geometry/g.cpp", {{4, "platform/p.h"}}}}, links);
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("kx_geometry does not link platform"), std::string::npos);
}

TEST(LayerRulesTest, RejectsLinksOutsideTheRules)
{
    const std::string links = std::string(kLinks) + "kx_geometry|kx_model|kx_model;kx_shell\n";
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
    ASSERT_EQ(r.violations.size(), 1u);
    EXPECT_NE(r.violations[0].find("line 1: expected"), std::string::npos);
}

} // namespace
} // namespace layers
