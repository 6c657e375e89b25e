// The progress window's side of a print job: the stages it shows and a Cancel that stops
// the job between pages and leaves nothing printed.
#include "results/report/report_progress_device.h"

#include "results/report/report_test_support.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

struct ScriptedProgress : IPrintProgress {
    std::vector<std::string> stages;
    int cancelAtCheck = 0; ///< the operator has clicked Cancel when the job asks this often
    int checks = 0;
    void SetStage(const std::string& text) override { stages.push_back(text); }
    bool IsCancelled() override { return cancelAtCheck > 0 && ++checks >= cancelAtCheck; }
};

class ReportProgressDeviceTest : public resulttest::ResultsTestBase {
protected:
    void AddCircles(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto f = resulttest::MakeFeature(Kind::Circle, i, '2', 1.0, 2.0, 0.0);
            f->m_geometry.circle.radius = 0.5;
            m_program.Add(std::move(f));
        }
    }
    ReportOutcome Print(ScriptedProgress& progress, RecordingReportDevice& inner, ReportProgressDevice*& out)
    {
        ReportRenderer renderer(&m_program.object, NoGraph(), ReportHeader{}, ReportSelection{});
        m_device = std::make_unique<ReportProgressDevice>(inner, progress);
        out = m_device.get();
        return renderer.Print(*m_device, kFullReport);
    }
    Program m_program;
    std::unique_ptr<ReportProgressDevice> m_device;
};

TEST_F(ReportProgressDeviceTest, ShowsEachStageOfAFinishedJob)
{
    AddCircles(40);
    ScriptedProgress progress;
    RecordingReportDevice inner;
    ReportProgressDevice* device = nullptr;
    const ReportOutcome out = Print(progress, inner, device);
    ASSERT_TRUE(out.printed) << out.error;
    ASSERT_GE(out.pages, 2);
    ASSERT_EQ(progress.stages.size(), static_cast<size_t>(out.pages + 2));
    EXPECT_EQ(progress.stages.front(), "Starting Document...");
    EXPECT_EQ(progress.stages[1], "Starting Page...");
    EXPECT_EQ(progress.stages[2], "2");
    EXPECT_EQ(progress.stages.back(), "Finished Printing...");
    EXPECT_FALSE(device->WasCancelled());
    EXPECT_TRUE(inner.ended);
    EXPECT_FALSE(inner.aborted);
}

TEST_F(ReportProgressDeviceTest, CancelStopsTheJobAndPrintsNothing)
{
    AddCircles(40);
    // The job asks at its start, at every page and before it ends.
    ReportRenderer probe(&m_program.object, NoGraph(), ReportHeader{}, ReportSelection{});
    RecordingReportDevice counting;
    const int pages = probe.Print(counting, kFullReport).pages;
    ASSERT_GE(pages, 2);
    struct Case {
        const char* name;
        int cancelAtCheck;
    };
    const Case cases[] = {{"before the document", 1}, {"on the first page", 2}, {"between pages", 3},
                          {"after the last page", pages + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProgress progress;
        progress.cancelAtCheck = c.cancelAtCheck;
        RecordingReportDevice inner;
        ReportProgressDevice* device = nullptr;
        const ReportOutcome out = Print(progress, inner, device);
        EXPECT_FALSE(out.printed);
        EXPECT_EQ(out.error, ReportProgressDevice::kCancelledText);
        EXPECT_TRUE(device->WasCancelled());
        EXPECT_FALSE(inner.ended); // the printer never gets the document
        EXPECT_EQ(inner.aborted, c.cancelAtCheck > 1); // a started document is dropped
    }
}

} // namespace
