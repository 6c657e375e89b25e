// The folder check on a temporary tree: one folder present, created, refused, not
// creatable or not writable, and several folders at once asked about in one question.
#include "controls/folder_check.h"

#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary tree with HOME pointing inside it, so drive paths and relative
// texts resolve there and not in the real home folder. The scripted driver answers the message
// boxes and keeps every one shown during the test.
class FolderCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("folder-check");
        const char* home = std::getenv("HOME");
        m_home = home ? home : "";
        // HOME has to change before any check runs, because the expected folders of drive and
        // relative texts are built on this path: "c:\Data\" is expected at home/Data/ inside the
        // temporary tree.
        setenv("HOME", (m_dir + "/home").c_str(), 1);
        fs::create_directories(m_dir + "/home");
    }
    void TearDown() override
    {
        // Any error the driver collected fails the test here, with the first one as the failure
        // text.
        EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors().front());
        setenv("HOME", m_home.c_str(), 1);
    }
    // Counts over the whole test, and by text, so a report about unusable folders is not taken for
    // a question.
    size_t Questions() const
    {
        const auto& boxes = m_script.MessageBoxes();
        return static_cast<size_t>(std::count_if(boxes.begin(), boxes.end(), [](const auto& box) {
            return box.text.find("Failed to find") != std::string::npos;
        }));
    }

    std::string m_dir;
    std::string m_home;
    CScriptedDriver m_script;
};

TEST_F(FolderCheckTest, OneFolderOnATemporaryTree)
{
    const std::string root = m_dir + "/tree";
    fs::create_directories(root + "/data/present");
    // A regular file in the place of a parent folder: nothing can be created below it, even after
    // a Yes.
    std::ofstream(root + "/afile") << "x";
    const std::string home = m_dir + "/home";
    struct Case {
        const char* name;
        std::string text;
        int answer;              // to "Failed to find", 0: no question expected
        std::string folder;
        bool usable;
        std::string message;     // part of the last message, empty: none
        std::string exists;      // a folder there afterwards, empty: none to check
    };
    // In the refused case neither "refused" nor "deeper" exists, so the result falls back two
    // levels to data/. /proc/self exists but takes no new files, which gives a message without a
    // question. In the last case "." drops out, "//" counts as one separator and "y/.." cancels
    // itself, leaving data/x/z/.
    const Case cases[] = {
        {"present", root + "/data/present", 0, root + "/data/present/", true, "", ""},
        {"missing and created", root + "/data/made", IDYES, root + "/data/made/", true,
         "Failed to find the folder " + root + "/data/made/", root + "/data/made"},
        {"missing and refused", root + "/data/refused/deeper", IDNO, root + "/data/", false,
         "Failed to find the folder " + root + "/data/refused/deeper/", ""},
        {"cannot be created", root + "/afile/sub", IDYES, root + "/", false,
         "Failed to created directory " + root + "/afile/sub/", ""},
        {"not writable", "/proc/self", 0, "/proc/self/", false, "/proc/self/ cannot be written", ""},
        {"a drive path goes under the home folder", "c:\\Data\\", IDYES, home + "/Data/", true, "", home + "/Data"},
        {"a relative path starts at the home folder", "Rel\\SPC", IDYES, home + "/Rel/SPC/", true, "",
         home + "/Rel/SPC"},
        {"dots and doubled separators", root + "/data/./x//y/../z/", IDYES, root + "/data/x/z/", true, "",
         root + "/data/x/z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver's list of boxes grows from case to case, so each case compares against its
        // own starting count.
        const size_t before = m_script.MessageBoxes().size();
        if (c.answer)
            m_script.AnswerMessageBox(c.answer);
        const FolderCheck check = CheckFolder(c.text);
        EXPECT_EQ(check.folder, c.folder);
        EXPECT_EQ(check.usable, c.usable);
        if (!c.message.empty()) {
            // Without a new box, LastMessage would still hold the text of an earlier case and
            // could match by accident.
            ASSERT_GT(m_script.MessageBoxes().size(), before);
            EXPECT_NE(m_script.LastMessage().find(c.message), std::string::npos) << m_script.LastMessage();
        }
        // Applies to the folder that is already present and writable: it must raise no box at all.
        if (!c.answer && c.message.empty()) {
            EXPECT_EQ(m_script.MessageBoxes().size(), before);
        }
        if (!c.exists.empty()) {
            EXPECT_TRUE(fs::is_directory(c.exists));
        }
        // An answer still queued means that the expected question was never asked.
        EXPECT_EQ(m_script.Remaining(), 0u);
    }
    // A refusal must not leave even the first missing level behind.
    EXPECT_FALSE(fs::exists(root + "/data/refused"));
}

TEST_F(FolderCheckTest, MissingFoldersAreAskedAboutInOneQuestionNamingEachWholePath)
{
    const std::string home = m_dir + "/home";
    fs::create_directories(home + "/present");
    // Four of the five texts name missing folders, but the last repeats the third, so only three
    // distinct paths belong in the question.
    const std::vector<std::string> texts = {
        "c:\\Program Files\\Maker\\Prog\\", "c:\\My Documents\\Prog\\Part Inspections\\",
        "c:\\My Documents\\Prog\\SPC Data\\", home + "/present",
        "c:\\My Documents\\Prog\\SPC Data\\", // a second row naming the same folder
    };
    const std::vector<std::string> missing = {home + "/Program Files/Maker/Prog/",
                                              home + "/My Documents/Prog/Part Inspections/",
                                              home + "/My Documents/Prog/SPC Data/"};
    struct Case {
        const char* name;
        int answer;
        bool made;
    };
    // The refusal has to come first: it leaves the tree untouched, so the second pass still finds
    // the same three folders missing.
    for (const Case& c : {Case{"refused", IDNO, false}, Case{"accepted", IDYES, true}}) {
        SCOPED_TRACE(c.name);
        const size_t before = m_script.MessageBoxes().size();
        m_script.AnswerMessageBox(c.answer);
        const std::vector<FolderCheck> checks = CheckFolders(texts);
        ASSERT_EQ(m_script.MessageBoxes().size(), before + 1) << "one question, nothing else";
        const std::string& question = m_script.MessageBoxes().back().text;
        for (const std::string& folder : missing) {
            const size_t at = question.find(folder);
            EXPECT_NE(at, std::string::npos) << folder << " in " << question;
            // The search resumes one character after the first hit, so a path listed twice because
            // of the repeated row would be found again.
            EXPECT_EQ(question.find(folder, at + 1), std::string::npos) << "named once: " << question;
            EXPECT_EQ(fs::is_directory(folder), c.made) << folder;
        }
        EXPECT_EQ(question.find(home + "/present"), std::string::npos) << "a present folder is not asked about";
        ASSERT_EQ(checks.size(), texts.size());
        EXPECT_EQ(checks[3].folder, home + "/present/");
        EXPECT_TRUE(checks[3].usable);
        // Index 3 is the present folder, checked above. Index 4 repeats index 2, and min(4, 2)
        // picks the same expected path for it. After a refusal all four fall back to the home
        // folder, as neither "Program Files" nor "My Documents" exists below it.
        for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{4}}) {
            EXPECT_EQ(checks[i].usable, c.made) << i;
            EXPECT_EQ(checks[i].folder, c.made ? missing[std::min<size_t>(i, 2)] : home + "/") << i;
        }
    }
    // Everything there now: nothing to ask.
    const size_t before = m_script.MessageBoxes().size();
    EXPECT_TRUE(CheckFolders(texts)[0].usable);
    EXPECT_EQ(m_script.MessageBoxes().size(), before);
    // One question for each pass of the loop; the last call added none.
    EXPECT_EQ(Questions(), 2u);
}

TEST_F(FolderCheckTest, FoldersThatCannotBeUsedAreReportedInOneMessage)
{
    const std::string root = m_dir + "/tree";
    fs::create_directories(root);
    std::ofstream(root + "/afile") << "x";
    m_script.AnswerMessageBox(IDYES);
    // The single Yes covers the three missing folders. Two of them are blocked by the file, "fine"
    // can be made, and /proc/self is present but not writable, so it turns up only in the report.
    const std::vector<FolderCheck> checks =
        CheckFolders({root + "/afile/one", root + "/afile/two", "/proc/self", root + "/fine"});
    ASSERT_EQ(m_script.MessageBoxes().size(), 2u) << "the question and one report";
    const std::string& report = m_script.LastMessage();
    for (const std::string& named : {root + "/afile/one/", root + "/afile/two/", std::string("/proc/self/")})
        EXPECT_NE(report.find(named), std::string::npos) << named << " in " << report;
    EXPECT_FALSE(checks[0].usable);
    EXPECT_FALSE(checks[1].usable);
    EXPECT_FALSE(checks[2].usable);
    EXPECT_TRUE(checks[3].usable);
    // The failures listed before it must not keep the last folder from being created.
    EXPECT_TRUE(fs::is_directory(root + "/fine"));
}

} // namespace
