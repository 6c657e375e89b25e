// Numbers under a user locale that writes decimal commas: what the program writes to its
// files and profile and reads back keeps the '.' of the system's formats, while the user's
// locale stays in force for everything else.
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "probes/probes_profile.h"
#include "shell/import/polyline_parser.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class NumberLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        const char* lcAll = std::getenv("LC_ALL");
        m_hadLcAll = lcAll != nullptr;
        if (lcAll)
            m_lcAll = lcAll;
        // The user's locale as the toolkit takes it at start (scripts/setup makes it).
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        UseUserLocaleExceptNumbers();
        SetProfileFolder(testsupport::MakeTempDir("number-locale"));
    }
    void TearDown() override
    {
        SetProfileFolder("");
        if (m_hadLcAll)
            setenv("LC_ALL", m_lcAll.c_str(), 1);
        else
            unsetenv("LC_ALL");
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    std::string m_saved;
    std::string m_lcAll;
    bool m_hadLcAll = false;
};

} // namespace

TEST_F(NumberLocaleTest, TheUsersLocaleIsInForceButNumbersKeepThePoint)
{
    const char* time = std::setlocale(LC_TIME, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(std::string(time), "de_DE.UTF-8") << "the German locale is missing: run scripts/setup";
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST_F(NumberLocaleTest, FilesProfileAndTextsWriteAndReadDecimalPoints)
{
    struct Case {
        const char* name;
        std::string written;
        std::string expected;
    };
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.4f", 2.5);
    const Case cases[] = {
        {"program text", Format("%.5f", 0.9998), "0.99980"},
        {"printf", printed, "2.5000"},
        {"to_string", std::to_string(1.25), "1.250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.written, c.expected);
    }

    // The reference sphere as qualification stores it and reads it back.
    ASSERT_TRUE(WriteProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 0.9998, 5));
    EXPECT_EQ(GetProfileString("PROBE SYSTEM", "Ref Sphere"), "0.99980");
    EXPECT_DOUBLE_EQ(ProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", 1.0), 0.9998);
    ASSERT_TRUE(WriteProfileDouble("PROBE SYSTEM", "Tip", 0.125, 4));
    EXPECT_DOUBLE_EQ(GetProfileDouble("PROBE SYSTEM", "Tip", 0.0), 0.125);
    EXPECT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.5);

    // The ASCII import reads the file's points.
    Vec3 point;
    std::string error;
    ASSERT_TRUE(ParsePointLine("1.5 -2.25 3", point, error)) << error;
    EXPECT_DOUBLE_EQ(point.x, 1.5);
    EXPECT_DOUBLE_EQ(point.y, -2.25);
}
