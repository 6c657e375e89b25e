/*
 * Creates the window without a parent and checks that both lines reach their controls, and that
 * Cancel sets the flag and disables the button while the window stays open.
 */
#include "controls/abort_print_job.h"

#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(CAbortPrintJobTest, ShowsTheDocumentAndStage)
{
    CAbortPrintJob job;
    // Written before any window exists, so the text can reach the control only through Create.
    job.m_line1 = "part.PDX";
    ASSERT_TRUE(job.Create(nullptr));
    job.SetLine2("Starting Page...");
    EXPECT_EQ(job.GetDlgItemText(CAbortPrintJob::kLine1), "part.PDX");
    EXPECT_EQ(job.GetDlgItemText(CAbortPrintJob::kLine2), "Starting Page...");
    EXPECT_FALSE(job.IsCancelled());
    job.DestroyWindow();
}

TEST(CAbortPrintJobTest, CancelAsksTheJobToStop)
{
    CAbortPrintJob job;
    ASSERT_TRUE(job.Create(nullptr));
    CDialogScript script(job);
    script.Click(IDCANCEL);
    EXPECT_TRUE(job.IsCancelled());
    EXPECT_FALSE(script.IsEnabled(IDCANCEL));
    EXPECT_EQ(job.GetDlgItemText(CAbortPrintJob::kLine2), "Cancelling...");
    EXPECT_NE(job.GetSafeHwnd(), nullptr) << "the printer closes the window when the job has ended";
    job.DestroyWindow();
}

} // namespace
