#include "platform/ui/pdf_dc.h"

#include "platform/ui/gdi_objects.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TEST(CPdfDCTest, WritesPagesIntoTheNamedFileOnly)
{
    const std::string dir = testsupport::MakeTempDir("pdf_dc");
    const std::string path = dir + "/page.pdf";
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.StartDoc(path));
        const CRect page = dc.PageRect();
        // Letter paper at the stated resolution.
        EXPECT_NEAR(page.Width(), 8.5 * CPdfDC::kUnitsPerInch, 2);
        EXPECT_NEAR(page.Height(), 11 * CPdfDC::kUnitsPerInch, 2);
        dc.Rectangle(100, 100, 800, 600);
        dc.TextOut(120, 120, "Page one");
        ASSERT_TRUE(dc.NewPage());
        dc.TextOut(120, 120, "Page two");
        ASSERT_TRUE(dc.EndDoc());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(CPdfDCTest, UnwritableFolderFailsAndLeavesNothing)
{
    const std::string dir = testsupport::MakeTempDir("pdf_dc_fail");
    const std::string path = dir + "/missing/page.pdf";
    CPdfDC dc;
    EXPECT_FALSE(dc.StartDoc(path));
    EXPECT_FALSE(dc.EndDoc());
    EXPECT_FALSE(fs::exists(path));
}

TEST(CPdfDCTest, DocumentNeverEndedLeavesNoFile)
{
    const std::string dir = testsupport::MakeTempDir("pdf_dc_abandon");
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.StartDoc(dir + "/page.pdf"));
        dc.TextOut(10, 10, "abandoned");
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(CPdfDCTest, PageIsThePaperUprightOrTurned)
{
    struct Case {
        const char* name;
        PaperSize paper;
        bool landscape;
        double widthInches, heightInches;
    };
    const Case cases[] = {
        {"letter", PaperSize::Letter, false, 8.5, 11},  {"letter turned", PaperSize::Letter, true, 11, 8.5},
        {"legal", PaperSize::Legal, false, 8.5, 14},    {"legal turned", PaperSize::Legal, true, 14, 8.5},
        {"A4", PaperSize::A4, false, 210 / 25.4, 297 / 25.4}, {"A4 turned", PaperSize::A4, true, 297 / 25.4, 210 / 25.4},
    };
    const std::string dir = testsupport::MakeTempDir("pdf_paper");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPdfDC dc;
        ASSERT_TRUE(dc.StartDoc(dir + "/page.pdf", c.landscape, c.paper));
        const CRect page = dc.PageRect();
        EXPECT_NEAR(page.Width(), c.widthInches * CPdfDC::kUnitsPerInch, 2);
        EXPECT_NEAR(page.Height(), c.heightInches * CPdfDC::kUnitsPerInch, 2);
        // The upright size in hundredths agrees with the page drawn on, to the hundredth.
        const CSize upright = PaperHundredths(c.paper);
        const double shortSide = std::min(c.widthInches, c.heightInches), longSide = std::max(c.widthInches, c.heightInches);
        EXPECT_NEAR(upright.cx, shortSide * 100, 0.5);
        EXPECT_NEAR(upright.cy, longSide * 100, 0.5);
        ASSERT_TRUE(dc.EndDoc());
    }
}
