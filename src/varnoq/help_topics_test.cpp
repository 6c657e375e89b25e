// The help index, topic files that must stay inside the help folder, and the text of a
// rich-text topic.
#include "varnoq/help_topics.h"

#include "platform/file_io.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// "Array, 5" makes slots 0 to 4, so topic 2 fills files[2], while topic 7 has no slot and appears
// in topics alone.
TEST(HelpTopicsTest, IndexSizesTheTableAndListsEveryTopic)
{
    const HelpIndex index = ParseHelpIndex("Array, 5\r\nCharts, 2, charts.rtf\r\nLater, 7, later.rtf\r\n");
    ASSERT_EQ(index.files.size(), 5u);
    EXPECT_EQ(index.files[2], "charts.rtf");
    ASSERT_EQ(index.topics.size(), 2u) << "topic 7 is listed";
    EXPECT_EQ(index.topics[1].title, "Later");
    EXPECT_EQ(index.topics[1].number, 7);
}

TEST(HelpTopicsTest, TopicFilesResolveInsideTheHelpFolderOnly)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_help");
    const std::string help = dir + "/help";
    std::filesystem::create_directories(help + "/sub");
    WriteFileAtomically(help + "/sub/a.rtf", std::string("x"));
    // The file outside the folder exists, so an empty result below comes from its place and not
    // from a missing file.
    WriteFileAtomically(dir + "/secret.rtf", std::string("x"));
    // link.rtf looks like a plain name in the folder; only following the link shows where it
    // leads.
    std::filesystem::create_symlink(dir + "/secret.rtf", help + "/link.rtf");
    EXPECT_NE(ResolveHelpTopic(help, "sub/a.rtf"), "");
    for (const char* outside : {"../secret.rtf", "/etc/passwd", "sub/../../secret.rtf", "link.rtf", ""}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(ResolveHelpTopic(help, outside), "");
    }
}

TEST(HelpTopicsTest, RichTextKeepsItsTextAndDropsTheControls)
{
    // The blank after \b belongs to the control word, so "X-Bar \b chart" keeps a single space;
    // \'e9 becomes the byte E9.
    const char* rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\generator x;}\f0\fs20 X-Bar \b chart\b0\par Cp \'e9t\'e9 \{1\}})";
    EXPECT_EQ(RichTextToPlain(rtf), "X-Bar chart\nCp \xE9t\xE9 {1}");
}

} // namespace
