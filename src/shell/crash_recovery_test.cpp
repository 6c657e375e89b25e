// Crash recovery at start: the running mark, and the operator's answer to the offer of the
// recovery copy (recover it, or keep it aside as "RECOVER.BAK"), with the copy held until then.
#include "shell/crash_recovery.h"

#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads in binary so the comparison sees the exact bytes. A file that cannot be opened gives an
// empty string rather than an error.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CrashRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("crash-recovery");
        // A profile folder of its own for the test, so a running mark left by another test is not
        // seen.
        SetProfileFolder(m_dir + "/profile");
        fs::create_directories(m_dir + "/parts");
        m_copy = m_dir + "/parts/RECOVER.TMP";
        m_aside = m_dir + "/parts/RECOVER.BAK";
        // The hold flag and the set-aside path are globals that outlive a test, so both are reset
        // here and again in TearDown.
        HoldRecoveryCopy(false);
        ForgetSetAsideRecoveryCopy();
    }
    void TearDown() override
    {
        HoldRecoveryCopy(false);
        ForgetSetAsideRecoveryCopy();
        SetProfileFolder("");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // size of the copy is checked.
    void WriteCopy(const std::string& text) { std::ofstream(m_copy, std::ios::binary) << text; }

    std::string m_dir;
    std::string m_copy;
    std::string m_aside;
};

TEST_F(CrashRecoveryTest, TheRunningMarkTellsAnUncleanEnd)
{
    EXPECT_FALSE(MarkRunningAndCheckUncleanEnd()) << "the first start";
    // The mark set by the call above is still there, as no MarkCleanExit came between.
    EXPECT_TRUE(MarkRunningAndCheckUncleanEnd()) << "started again without a clean exit";
    MarkCleanExit();
    EXPECT_FALSE(MarkRunningAndCheckUncleanEnd());
}

TEST_F(CrashRecoveryTest, NothingIsAskedWithoutACrashOrAProgram)
{
    struct Case {
        const char* name;
        bool unclean;
        bool copyExists;
        const char* copy;
    };
    // Each row fails just one condition of the offer: the unclean end, the file being there, or
    // its size being above 0.
    const Case cases[] = {
        {"clean end", false, true, "program"},
        {"no copy", true, false, ""},
        {"empty copy", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder. Without this, the "no copy" row would find the "program" file
        // of the row before and be asked about it.
        fs::remove(m_copy);
        if (c.copyExists)
            WriteCopy(c.copy);
        CScriptedDriver script;
        EXPECT_EQ(OfferRecovery(c.unclean, m_copy), ERecoveryChoice::None);
        EXPECT_TRUE(script.MessageBoxes().empty());
        EXPECT_FALSE(IsRecoveryCopyHeld());
        EXPECT_FALSE(fs::exists(m_aside));
    }
}

TEST_F(CrashRecoveryTest, YesHoldsTheCopyUntilItIsRead)
{
    WriteCopy("program");
    CScriptedDriver script;
    script.AnswerMessageBox(IDYES);
    EXPECT_EQ(OfferRecovery(true, m_copy), ERecoveryChoice::Recover);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.MessageBoxes()[0].text.find("RECOVER.TMP"), std::string::npos);
    EXPECT_TRUE(IsRecoveryCopyHeld());
    // Yes only takes the hold; the file keeps its name and content for the later read.
    EXPECT_EQ(FileText(m_copy), "program");
    EXPECT_FALSE(fs::exists(m_aside));
}

TEST_F(CrashRecoveryTest, NoKeepsTheCopyAsideReplacingAnOlderOne)
{
    WriteCopy("program");
    // An older file already has the target name, which shows that the rename replaces it instead
    // of failing.
    std::ofstream(m_aside) << "older copy";
    CScriptedDriver script;
    script.AnswerMessageBox(IDNO);
    EXPECT_EQ(OfferRecovery(true, m_copy), ERecoveryChoice::SetAside);
    EXPECT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_FALSE(IsRecoveryCopyHeld()) << "a new recovery copy may be written";
    EXPECT_FALSE(fs::exists(m_copy));
    EXPECT_EQ(FileText(m_aside), "program");
    EXPECT_EQ(SetAsideRecoveryCopy(), m_aside) << "Recover > Part reads it";
}

TEST_F(CrashRecoveryTest, ACopyThatCannotBeSetAsideStaysHeldAndIsReported)
{
    WriteCopy("program");
    // A folder with something in it where the copy would go: the rename fails.
    fs::create_directories(m_aside);
    std::ofstream(m_aside + "/keep") << "x";
    CScriptedDriver script;
    script.AnswerMessageBox(IDNO);
    EXPECT_EQ(OfferRecovery(true, m_copy), ERecoveryChoice::SetAside);
    // The first box is the question, the second the report of the failed rename.
    ASSERT_EQ(script.MessageBoxes().size(), 2u);
    EXPECT_NE(script.MessageBoxes()[1].text.find("could not be renamed"), std::string::npos);
    // The hold is released before the rename is tried, so this checks that the failure path takes
    // it again.
    EXPECT_TRUE(IsRecoveryCopyHeld()) << "nothing overwrites the copy this session";
    EXPECT_EQ(FileText(m_copy), "program");
    EXPECT_TRUE(SetAsideRecoveryCopy().empty()) << "Recover > Part reads the copy where it is";
}

} // namespace
