#include "platform/ui/pdf_dc.h"

#include "platform/ui/gdi_objects.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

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
