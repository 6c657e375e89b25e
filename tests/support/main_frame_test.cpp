#include "support/main_frame_test.h"

#include "devices/controller_table.h"
#include "devices/simulated_machine.h"
#include "platform/global_resets.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "shell/cmm_interface.h"
#include "shell/device_clock.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe.h"
#include "support/test_paths.h"

#include <chrono>
#include <filesystem>

namespace testsupport {

namespace {

constexpr UINT kReportHeaderDialog = 229;
// Ten simulated minutes: far longer than any move of a test.
constexpr std::int64_t kSettleLimitMs = 600000;

} // namespace

MainFrameTest::MainFrameTest(const std::string& folderHint, StartProfile profile)
    : m_dir(MakeTempDir(folderHint)), m_profileDir(m_dir + "/profile"), m_frame(nullptr),
      m_ownFrame(std::make_unique<CMainFrame>())
{
    CDeviceClock::UseSimulatedTime(true);
    std::filesystem::create_directories(m_profileDir);
    std::filesystem::create_directories(m_dir + "/parts");
    SetProfileFolder(m_profileDir);
    ResetProgramGlobals();
    if (profile == StartProfile::kInspectionFolder)
        WriteProfileString("SYSTEM SETTINGS", "Default Inspection Dir", m_dir + "/parts/");
    m_frame = m_ownFrame.get();
}

MainFrameTest::~MainFrameTest()
{
    CDeviceClock::UseSimulatedTime(false);
}

void MainFrameTest::TearDown()
{
    if (m_started || theApp.m_pMainWnd)
        theApp.ExitInstance();
    m_frame = m_ownFrame.get();
    for (const std::string& e : m_script.Errors())
        ADD_FAILURE() << e;
    SetProfileFolder("");
    ResetProgramGlobals();
}

void MainFrameTest::ReplaceFrame()
{
    m_ownFrame = std::make_unique<CMainFrame>();
    m_frame = m_ownFrame.get();
}

CMainFrame* MainFrameTest::StartProgramAsScripted()
{
    m_started = true; // a start that fails half-way still has something to close
    if (!theApp.InitInstance())
        return nullptr;
    m_script.OnDialog(kReportHeaderDialog, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    AfxPumpMessages();
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (frame)
        m_frame = frame;
    return frame;
}

CMainFrame* MainFrameTest::StartProgram()
{
    WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface);
    return StartProgramAsScripted();
}

CMainFrame* MainFrameTest::StartProgramChoosingSimulator()
{
    m_script.AnswerMessageBox(IDYES);
    m_script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        d.Click(CmmInterfaceButton(kSimulatorInterface));
        d.Click(IDOK);
    });
    return StartProgramAsScripted();
}

bool MainFrameTest::RunUntilIdle(CSimulatedMachine& machine)
{
    AfxPumpMessages();
    CDeviceClock* clock = CDeviceClock::Simulated();
    if (!clock) {
        // A fixture that keeps real time: the clock's own timer runs the machine.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!machine.IsSettled()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            AfxPumpMessages();
        }
        AfxPumpMessages();
        return true;
    }
    // One tick of the simulated clock, then the program's messages, as the event loop
    // interleaves them.
    const std::int64_t start = clock->SimulatedMs();
    while (!machine.IsSettled()) {
        if (clock->SimulatedMs() - start > kSettleLimitMs || !clock->RunNext())
            return false;
        AfxPumpMessages();
    }
    AfxPumpMessages();
    return true;
}

} // namespace testsupport
