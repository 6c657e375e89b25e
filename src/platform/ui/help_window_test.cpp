// The help window: a Markdown document shown as a document, sections reached by their
// links and by name, links that lead nowhere or outside refused, and nothing without a window.
#include "platform/ui/help_window.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

namespace {

// Long enough that the last section cannot be in view while the first one is.
std::string Document()
{
    // The link target is the slug of the last heading, so the two must change together. The table
    // and the list are there to check that their markup disappears.
    std::string text = "# Guide\n\n## First steps\n\nSee [the end](#last-words-and-more).\n\n"
                       "| Key | Command |\n| --- | --- |\n| F5 | end the measurement |\n\n"
                       "- one\n- two\n\n";
    // Two hundred paragraphs push the last heading out of the first view, which the checks that a
    // heading is not shown depend on.
    for (int i = 0; i < 200; ++i)
        text += "Filler line " + std::to_string(i) + " of the first section.\n\n";
    // The comma makes the heading differ from its link name by more than case and blanks. The
    // bytes C3 98 are one UTF-8 character, U+00D8.
    text += "## Last words, and more\n\nStylus \xC3\x98 0.125 in.\n";
    return text;
}

TEST(CHelpWindowTest, ShowsTheDocumentNotItsMarkup)
{
    CHelpWindow window;
    ASSERT_TRUE(window.Show("Guide", Document()));
    const std::string shown = window.ShownText();
    EXPECT_NE(shown.find("First steps"), std::string::npos);
    EXPECT_NE(shown.find("end the measurement"), std::string::npos) << "tables are shown";
    EXPECT_NE(shown.find("Stylus \xC3\x98 0.125"), std::string::npos) << "UTF-8 text comes back unchanged";
    // Fragments of a heading, a table rule and a link target; finding one would mean the source
    // was shown as plain text.
    for (const char* markup : {"## ", "| ---", "](#"}) {
        SCOPED_TRACE(markup);
        EXPECT_EQ(shown.find(markup), std::string::npos);
    }
    EXPECT_TRUE(window.ShowsHeading("First steps"));
    EXPECT_FALSE(window.ShowsHeading("Last words, and more"));
}

TEST(CHelpWindowTest, LinksAndSectionsScrollToTheirHeading)
{
    CHelpWindow window;
    ASSERT_TRUE(window.Show("Guide", Document()));
    struct Case {
        const char* name;
        std::string link;
        bool leads;
        const char* inView;
    };
    // The order of the rows matters: the second brings the first heading back into view, and the
    // three refused links after it must leave the view there.
    const Case cases[] = {
        {"link to the last section", "#last-words-and-more", true, "Last words, and more"},
        {"link back to the first", "#first-steps", true, "First steps"},
        {"no such section", "#no-such-section", false, "First steps"},
        {"not a link into the document", "https://example.com/", false, "First steps"},
        {"empty", "", false, "First steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window.FollowLink(c.link), c.leads);
        EXPECT_TRUE(window.ShowsHeading(c.inView));
    }

    // Shown again with a section: the same window, at that section's heading.
    ASSERT_TRUE(window.Show("Guide", Document(), "Last words, and more"));
    EXPECT_TRUE(window.ShowsHeading("Last words, and more"));
    EXPECT_FALSE(window.ShowsHeading("First steps"));
    ASSERT_TRUE(window.Show("Guide", Document()));
    EXPECT_TRUE(window.ShowsHeading("First steps")) << "shown without a section: from the top";
}

// Covers both ways to have no window: before the first Show and after DestroyWindow.
TEST(CHelpWindowTest, WithoutAWindowNothingIsShown)
{
    CHelpWindow window;
    EXPECT_EQ(window.ShownText(), "");
    EXPECT_FALSE(window.ShowsHeading("First steps"));
    EXPECT_FALSE(window.FollowLink("#first-steps"));

    ASSERT_TRUE(window.Show("Guide", Document()));
    window.DestroyWindow();
    EXPECT_EQ(window.ShownText(), "");
}

} // namespace

TEST(CHelpWindowTest, PicturesComeFromTheImagesGiven)
{
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // Points into png's own buffer, so png must stay unchanged and outlive the window; it is
    // declared before the window and therefore destroyed after it.
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.constData());
    // Listed under a name the document uses, so the lookup succeeds and the decoding fails, unlike
    // missing.png, which is not listed. Both must be reported as false.
    const unsigned char notAPicture[] = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    const std::vector<HelpImage> images = {{"images/red.png", bytes, static_cast<std::size_t>(png.size())},
                                           {"images/broken.png", notAPicture, sizeof notAPicture}};
    const std::string document = "# Guide\n\n![The red one](images/red.png)\n\n![Broken](images/broken.png)\n\n"
                                 "![Not given](images/missing.png)\n";
    CHelpWindow window;
    ASSERT_TRUE(window.Show("Guide", document, {}, images));
    const std::vector<std::pair<std::string, bool>> expected = {
        {"images/red.png", true}, {"images/broken.png", false}, {"images/missing.png", false}};
    EXPECT_EQ(window.ShownImages(), expected);
    EXPECT_EQ(window.ShownText().find("]("), std::string::npos) << "no Markdown source for a picture";
}
