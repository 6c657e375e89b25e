/*
 * Writes real PDF files into temporary folders and checks what is left on disk: the bytes, the
 * number of files and the reason given for a failure. ReadAll and WriteReport serve the cases
 * about failed writes, links and two documents at once. Other cases compare page sizes with the
 * paper, drawn text with its measured height, and the file information with what was set. The last
 * one runs the pdfinfo program, which must be installed.
 */
#include "platform/ui/pdf_dc.h"

#include "platform/ui/dc_mapping.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "support/test_paths.h"
#include "support/write_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

// The PDF is read only after the context's block has closed, so nothing is still open on it.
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
        // 11 inches at 300 units make 3300; two units either way leave room for rounding in the
        // writer's page size.
        EXPECT_NEAR(page.Height(), 11 * CPdfDC::kUnitsPerInch, 2);
        dc.Rectangle(100, 100, 800, 600);
        dc.TextOut(120, 120, "Page one");
        ASSERT_TRUE(dc.NewPage());
        dc.TextOut(120, 120, "Page two");
        ASSERT_TRUE(dc.EndDoc());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A backward search that starts at position 0 can match only there, so this asks whether the
    // file begins with the PDF signature.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    // Counting the folder's entries catches a leftover temporary file whatever its name, which the
    // check for ".tmp" alone would not.
    EXPECT_EQ(entries, 1);
}

// The temporary file is made beside the target, so a missing folder already fails StartDoc. EndDoc
// then has no document and must return false as well.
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
    // The folder is looked at after the inner block, when the context's destructor has run without
    // EndDoc.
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
        // All the cases write the same path, so each one after the first also replaces a finished
        // document.
        ASSERT_TRUE(dc.StartDoc(dir + "/page.pdf", c.landscape, c.paper));
        const CRect page = dc.PageRect();
        EXPECT_NEAR(page.Width(), c.widthInches * CPdfDC::kUnitsPerInch, 2);
        EXPECT_NEAR(page.Height(), c.heightInches * CPdfDC::kUnitsPerInch, 2);
        // The upright size in hundredths agrees with the page drawn on, to the hundredth.
        const CSize upright = PaperHundredths(c.paper);
        // PaperHundredths knows nothing of turning, so the case's sides are sorted first: A4
        // turned is 11.69 by 8.27 inches but is compared as 8.27 by 11.69.
        const double shortSide = std::min(c.widthInches, c.heightInches), longSide = std::max(c.widthInches, c.heightInches);
        // Half a hundredth allows just the rounding: A4 is 826.77 hundredths wide against 827, and
        // 1169.29 high against 1169.
        EXPECT_NEAR(upright.cx, shortSide * 100, 0.5);
        EXPECT_NEAR(upright.cy, longSide * 100, 0.5);
        ASSERT_TRUE(dc.EndDoc());
    }
}

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A report of some pages, well over the size limit of the failing cases.
bool WriteReport(CPdfDC& dc, const std::string& path, int pages = 3)
{
    // Gives false at the first step that fails and leaves the reason in the context, where the
    // caller reads it with GetError.
    if (!dc.StartDoc(path))
        return false;
    for (int page = 0; page < pages; ++page) {
        // StartDoc has already begun the first page; asking for a new one there would leave a
        // blank page in front.
        if (page > 0 && !dc.NewPage())
            return false;
        for (int line = 0; line < 60; ++line)
            dc.TextOut(100, 100 + 40 * line, "Feature " + std::to_string(page * 60 + line) + " within tolerance");
    }
    return dc.EndDoc();
}

} // namespace

// A limit on the file size stands in for the full disk. Whether the failing write comes at the end
// or among the pages, the old report must survive, the error must name the file and the reason,
// and no temporary file may stay.
TEST(CPdfDCTest, FullDiskKeepsThePreviousReportAndSaysWhy)
{
    struct Case {
        const char* name;
        rlim_t limit;
        int pages;
        bool oneWrite; // the whole report fits in the writer's first write
    };
    // The writer collects its bytes and writes them 64 KiB at a time: a small report fails
    // only when the document ends, a large one while its pages are still being written.
    const Case cases[] = {{"the last write fails", 2048, 3, true},
                           {"a write in the middle fails", 80 * 1024, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Unlimited, the report is this large: within one write, or past the limit by
            // more than one.
            CPdfDC whole;
            const std::string scratch = testsupport::MakeTempDir("pdf_whole") + "/whole.pdf";
            ASSERT_TRUE(WriteReport(whole, scratch, c.pages)) << whole.GetError();
            // Makes sure each case fails where its name says. The small report must fit in one
            // buffer, so that EndDoc's flush is its first write; the large one must exceed 80 KiB
            // + 64 KiB = 147456 bytes, so that the limit is hit well before the final flush.
            if (c.oneWrite)
                EXPECT_LE(fs::file_size(scratch), 64u * 1024);
            else
                EXPECT_GT(fs::file_size(scratch), c.limit + 64 * 1024);
        }
        const std::string dir = testsupport::MakeTempDir("pdf_full");
        const std::string path = dir + "/report.pdf";
        {
            std::ofstream(path, std::ios::binary) << "the previous report";
        }
        CPdfDC dc;
        bool written = true;
        {
            // The limit object lives only in this block, so the files are read and counted after
            // it is gone.
            const testsupport::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.Applied());
            written = WriteReport(dc, path, c.pages);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(path), "the previous report");
        EXPECT_NE(dc.GetError().find(path), std::string::npos) << dc.GetError();
        // EFBIG is the system's error for a file that outgrows its limit; finding its text shows
        // that the device's first error came through the commit path to the caller.
        EXPECT_NE(dc.GetError().find(std::strerror(EFBIG)), std::string::npos) << dc.GetError();
        int entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
            ++entries;
        EXPECT_EQ(entries, 1) << "the temporary file is removed";
    }
}

// Links with likely temporary names wait beside the target. A temporary file opened under one of
// those names would write through the link into the victim, so its unchanged text shows that none
// was followed.
TEST(CPdfDCTest, PlantedLinksBesideTheTargetAreNeverFollowed)
{
    const std::string dir = testsupport::MakeTempDir("pdf_link");
    const std::string victim = dir + "/victim.txt";
    {
        std::ofstream(victim, std::ios::binary) << "not to be touched";
    }
    const std::string path = dir + "/report.pdf";
    for (const char* suffix : {".tmp", ".kxtmp", ".XXXXXX"})
        fs::create_symlink(victim, path + suffix);
    CPdfDC dc;
    ASSERT_TRUE(WriteReport(dc, path)) << dc.GetError();
    EXPECT_EQ(ReadAll(victim), "not to be touched");
    EXPECT_EQ(ReadAll(path).rfind("%PDF-", 0), 0u);
    // The rename must put a regular file at the target, not one of the planted links.
    EXPECT_FALSE(fs::is_symlink(path));
}

TEST(CPdfDCTest, TwoDocumentsForOneTargetWriteSeparateTemporaryFilesBesideIt)
{
    const std::string dir = testsupport::MakeTempDir("pdf_two");
    const std::string path = dir + "/report.pdf";
    CPdfDC first, second;
    ASSERT_TRUE(first.StartDoc(path)) << first.GetError();
    ASSERT_TRUE(second.StartDoc(path)) << second.GetError();
    std::vector<std::string> pending;
    // Both documents are open and neither has ended, so the folder holds only their temporary
    // files; the target does not exist yet.
    for (const auto& e : fs::directory_iterator(dir))
        pending.push_back(e.path().string());
    ASSERT_EQ(pending.size(), 2u) << "one temporary file each, in the target's folder";
    // The names must begin with the target's full path and a dot, which places the files in the
    // same folder, where a rename can replace the target in one step.
    for (const std::string& p : pending)
        EXPECT_EQ(p.rfind(path + ".", 0), 0u) << p;
    first.TextOut(100, 100, "first");
    second.TextOut(100, 100, "second, a longer text than the first one");
    // The first document takes the target's name while the second is still open; the second later
    // replaces it. Its bytes are read in between, because afterwards they are gone.
    ASSERT_TRUE(first.EndDoc()) << first.GetError();
    const std::string firstBytes = ReadAll(path);
    ASSERT_TRUE(second.EndDoc()) << second.GetError();
    const std::string secondBytes = ReadAll(path);
    EXPECT_EQ(firstBytes.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(secondBytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(firstBytes, secondBytes) << "the second document is whole, not written over the first";
    // The end marker stands in the last part of a PDF, so finding it shows the second file was not
    // cut short.
    EXPECT_NE(secondBytes.find("%%EOF"), std::string::npos);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// Code that lays out a report moves down by the height it measured, so drawing must return the
// same number as DT_CALCRECT for each format, in both y directions.
TEST(CPdfDCTest, DrawnTextReportsTheHeightItsMeasureGives)
{
    struct Case {
        const char* name;
        const char* text;
        UINT format;
        int bkMode;
    };
    const Case cases[] = {
        {"one line", "Circle 12 X 1.2345", DT_NOCLIP | DT_NOPREFIX, TRANSPARENT},
        {"one line, clipped", "Circle 12 X 1.2345", DT_NOPREFIX, TRANSPARENT},
        {"right aligned", "-0.0012", DT_RIGHT | DT_NOCLIP | DT_NOPREFIX, TRANSPARENT},
        {"two lines", "Plane 3\nFlatness 0.0004", DT_NOCLIP | DT_NOPREFIX, TRANSPARENT},
        {"word break", "a note long enough to be broken over several lines of its box", DT_WORDBREAK | DT_NOPREFIX,
         TRANSPARENT},
        {"centred single line", "Histogram", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, TRANSPARENT},
        {"opaque", "Circle 12 X 1.2345", DT_NOCLIP | DT_NOPREFIX, OPAQUE},
        {"prefix", "&File", 0, TRANSPARENT},
    };
    const std::string dir = testsupport::MakeTempDir("pdf_text_height");
    CPdfDC dc;
    ASSERT_TRUE(dc.StartDoc(dir + "/page.pdf"));
    CFont font;
    // The size is in tenths of a point, so 100 asks for 10 points.
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    // As the report draws: hundredths of an inch, y upwards.
    for (const int mapMode : {MM_TEXT, MM_LOENGLISH}) {
        dc.SetMapMode(mapMode);
        dc.SelectObject(&font);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mapMode == MM_TEXT ? " in pixels" : " in hundredths"));
            dc.SetBkMode(c.bkMode);
            // In MM_LOENGLISH y grows upwards, so going down the page means negative values: the
            // box runs from -100 to -400 instead of from 100 to 400.
            const int down = mapMode == MM_TEXT ? 1 : -1;
            // Starts with no height, as the measuring call is to find it, but with the same width
            // of 300 as the drawn box, since the width decides where the word-break case wraps.
            CRect measured(100, 100 * down, 400, 100 * down);
            const int measuredHeight = dc.DrawText(c.text, &measured, c.format | DT_CALCRECT);
            CRect box(100, 100 * down, 400, 400 * down);
            EXPECT_EQ(dc.DrawText(c.text, &box, c.format), measuredHeight);
            // Equal heights alone would also pass if both calls returned 0.
            EXPECT_GT(measuredHeight, 0);
        }
    }
    ASSERT_TRUE(dc.EndDoc());
}

TEST(CPdfDCTest, FileInformationNamesTheDocumentAndTheProgram)
{
    const std::string dir = testsupport::MakeTempDir("pdf_dc_info");
    const std::string path = dir + "/info.pdf";
    // The program's name is shared by the whole process, so it is kept here and put back for the
    // tests that follow.
    const std::string before = AfxGetAppName();
    AfxSetAppName("Varnoq");
    {
        CPdfDC dc;
        dc.SetTitle("Inspection Report : BLOCK \xA9.PDX"); // Windows-1252 copyright sign
        ASSERT_TRUE(dc.StartDoc(path));
        dc.TextOut(120, 120, "Page one");
        ASSERT_TRUE(dc.EndDoc());
    }
    // Put back before pdfinfo runs, so a failure there cannot leave the changed name behind.
    AfxSetAppName(before);
    // Prints the information as UTF-8 into a file beside the PDF; a missing program or an
    // unreadable PDF gives a non-zero status and stops the test.
    ASSERT_EQ(std::system(("pdfinfo -enc UTF-8 '" + path + "' > '" + path + ".info'").c_str()), 0);
    std::ifstream in(path + ".info");
    std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds a name only at the start of a line and returns the rest of that line without leading
    // blanks, or an empty string when it is absent. The 2 added to the length skips the newline
    // and the colon: for "Title" the value is sought 7 characters on.
    const auto field = [&](const std::string& name) {
        const size_t at = info.find("\n" + name + ":");
        if (at == std::string::npos)
            return std::string();
        const size_t from = info.find_first_not_of(' ', at + name.size() + 2);
        return info.substr(from, info.find('\n', from) - from);
    };
    // Gives the first line a newline in front too, so the search finds it like the others; the
    // lambda holds info by reference and sees the change.
    info.insert(0, "\n");
    // The single byte A9 set as Windows-1252 must come back as the two UTF-8 bytes C2 A9, which
    // shows the title was converted and not copied byte for byte.
    EXPECT_EQ(field("Title"), "Inspection Report : BLOCK \xC2\xA9.PDX") << info;
    EXPECT_EQ(field("Creator"), "Varnoq") << info;
}
