// The full report of a 20-feature program as a PDF file, read back with poppler's
// pdftotext and pdfinfo: the header texts, every feature, a value, the page count.
#include "results/report/report_pdf_device.h"

#include "model/option_bits.h"
#include "results/report/report_renderer.h"
#include "results/report/report_test_support.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace reporttest;

namespace {

/// Runs a program with its arguments (no shell) and returns what it wrote to stdout.
std::string Capture(const std::vector<std::string>& argv)
{
    // Capture makes the pipe's write end the child's stdout and reads the other end until it
    // closes. The exit status is collected but not examined, so a program that can't be started
    // shows up as empty text, just as a failed pipe does.
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // The pointers borrow argv's strings, which live until execvp replaces the process; execvp
        // needs the closing null pointer.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit ends the child without running the test process's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // The parent's copy of the write end must go first: while it is open, read would never report
    // the end.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after the reading, since a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    return out;
}

class ReportPdfTest : public resulttest::ResultsTestBase {};

TEST_F(ReportPdfTest, TwentyFeatureProgramReadsBackFromThePdf)
{
    Program program;
    for (int i = 1; i <= 20; ++i) {
        auto f = resulttest::MakeFeature(Kind::Circle, i, '2', 1.0 * i, 2.0, 0.0);
        f->m_label = "Bore " + std::to_string(i);
        f->m_geometry.circle.radius = 0.25 + 0.01 * i;
        f->m_geometry.circle.sizeMode = '6';
        f->m_formatFlags.SetFormat(formatbit::kBilateral);
        // The third argument equals twice the radius: for i = 1, 0.5 + 0.02 = 0.52 and 2 * 0.26 =
        // 0.52. The 20 bores are thus well within 0.001, which the Accepted-20, OOT-0 summary
        // below relies on.
        resulttest::AddTolerance(*f, 'R', 0.5 + 0.02 * i, 0.001, -0.001);
        program.Add(std::move(f));
    }
    ReportHeader header;
    header.companyName = "Acme Gauges";
    header.partName = "Flange";
    header.operatorName = "J. Inspector";
    header.programPath = "/parts/FLANGE.PDX";
    const std::string path = testsupport::OutputDir() + "/report_twenty_features.pdf";
    // A file left by an earlier run would satisfy the exists check.
    std::filesystem::remove(path);
    ReportRenderer renderer(&program.object, ReportSettings(), header, {});
    ReportPdfDevice device(path);
    const ReportOutcome out = renderer.Print(device, kFullReport);
    ASSERT_TRUE(out.printed) << out.error;
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const std::string text = Capture({"pdftotext", "-layout", path, "-"});
    for (const char* expected : {"Company Name", "Acme Gauges", "Part Name", "Flange", "Operator", "J. Inspector",
                                 "File Name", "FLANGE", "Feature", "Dev. Tol.", "Tol. Minus", "Page - 1",
                                 "Tol. Summary: Total Tested-20, Accepted-20, OOT-0."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    for (int i = 1; i <= 20; ++i)
        EXPECT_NE(text.find("Bore " + std::to_string(i)), std::string::npos) << i;
    EXPECT_NE(text.find("0.5200"), std::string::npos); // the first bore's diameter
    const std::string info = Capture({"pdfinfo", path});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // "Pages:" has six characters; stoi skips the blanks after it.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), out.pages);
    EXPECT_GE(out.pages, 2);
}

TEST_F(ReportPdfTest, UnwritableFolderIsReportedAndLeavesNoFile)
{
    Program program;
    program.Add(resulttest::MakeFeature(Kind::Point, 1, '4'));
    const std::string path = testsupport::MakeTempDir("report_pdf") + "/missing/report.pdf";
    ReportRenderer renderer(&program.object, ReportSettings(), ReportHeader(), {});
    ReportPdfDevice device(path);
    const ReportOutcome out = renderer.Print(device, kFullReport);
    EXPECT_FALSE(out.printed);
    // The renderer's own fallback texts say "started", "finished" or "written", so this wording
    // shows that the device's reason got through.
    EXPECT_NE(out.error.find("could not be created"), std::string::npos) << out.error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
