/*
 * Checks the printer context without needing a real printer: one test prints two pages to a PDF in
 * a temporary folder and reads the bytes back, the others cover a refused name and the printer
 * list, which may be empty.
 */
#include "platform/ui/printer_dc.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadPrinted(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CPrinterDCTest, PrintToFileWritesEveryPageOfTheJob)
{
    const std::string path = testsupport::MakeTempDir("printer_dc") + "/job.pdf";
    CPrinterDC dc;
    ASSERT_TRUE(dc.StartDoc("", "Job", 1, path)) << dc.GetError();
    // The page is the paper, drawn from its corner, at the printer's resolution.
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    EXPECT_GT(dpi, 0);
    // A Letter page is 8.5 inches wide and A4 about 8.27, so more than 8 inches shows that no
    // margins are taken off: at 1200 dpi A4 gives about 9921 against 9600.
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), 8 * dpi);
    dc.TextOut(100, 100, "Page one");
    ASSERT_TRUE(dc.NewPage());
    dc.TextOut(100, 100, "Page two");
    ASSERT_TRUE(dc.EndDoc()) << dc.GetError();
    const std::string bytes = ReadPrinted(path);
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    int pages = 0;
    // The line break in the pattern keeps the page tree's "/Type /Pages" out of the count.
    for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2);
}

TEST(CPrinterDCTest, UnknownPrinterIsRefusedWithItsName)
{
    CPrinterDC dc;
    EXPECT_FALSE(dc.StartDoc("No Such Printer 4711", "Job"));
    // Read before NewPage, which puts its own message into the error.
    EXPECT_NE(dc.GetError().find("\"No Such Printer 4711\""), std::string::npos) << dc.GetError();
    // Nothing was started, so nothing can end or break.
    EXPECT_FALSE(dc.NewPage());
    EXPECT_FALSE(dc.EndDoc());
    dc.AbortDoc();
}

TEST(CPrinterDCTest, PrinterListNamesEachPrinterOnce)
{
    const std::vector<std::string> names = GetPrinterNames();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty());
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(names[i], names[j]);
    }
}
