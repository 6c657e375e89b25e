// Crash recovery with a killed program: a child process (this test program again) starts
// Kalvex, measures a plane, and is killed; the next start offers the recovery copy before
// anything writes it, the report header's Accept leaves it alone, and the plane is back.
#include "controls/number_pad.h"
#include "devices/controller_table.h"
#include "machine/controller/jostrel.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/scripted_driver.h"
#include "shell/kalvex_app.h"
#include "shell/mainframe.h"
#include "shell/proghead.h"
#include "shell/program_files.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFolderVariable = "KALVEX_CRASH_CHILD_FOLDER";
// The write end of the pipe on which the child says it has measured.
constexpr const char* kChildReadyVariable = "KALVEX_CRASH_CHILD_READY_FD";
// Only so that a hung child cannot hold the test run: its start and one plane take seconds.
constexpr int kChildReadyLimitMs = 120000;

// The profile both runs share: the simulated machine with the example block, homed from
// the start, no question.
void PrepareProfile(const std::string& folder)
{
    SetProfileFolder(folder + "/profile");
    ASSERT_TRUE(WriteProfileInt("SYSTEM SETTINGS", "Interface", kSimulatorInterface));
    ASSERT_TRUE(WriteProfileInt("Simulator", "Start Homed", 1));
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Inspection Dir", folder + "/parts/"));
    ASSERT_TRUE(WriteProfileString("Simulator", "Part File", "example:block_with_bore"));
}

int CountPlanes(const CMainFrame& frame)
{
    int planes = 0;
    if (!frame.m_store.Program() || !frame.m_store.Program()->m_featureList)
        return 0;
    for (POSITION pos = frame.m_store.Program()->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(frame.m_store.Program()->m_featureList->GetNext(pos));
        if (f->m_kind == Kind::Plane)
            ++planes;
    }
    return planes;
}

} // namespace

// Runs only as the child of the test below: measures a plane, says so, and waits to be killed.
TEST(CrashRecoveryChild, DISABLED_MeasuresAPlaneAndWaitsToBeKilled)
{
    const char* folder = std::getenv(kChildFolderVariable);
    if (!folder)
        GTEST_SKIP() << "started by CrashRecoveryTest only";
    ResetProgramGlobals();
    PrepareProfile(folder);
    CScriptedDriver script;
    script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    ASSERT_TRUE(theApp.InitInstance());
    AfxPumpMessages();
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
    tip->m_diameter = 0.125;
    g_stylusDb.ReplaceTip(tip);
    g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);

    // b, then the Test key: the hits come from the block on the table.
    script.OnDialog(CNumberPad::IDD, [](CDialogScript& d) { d.Click(CNumberPad::kKeyIds[1]); });
    CScriptedDriver::TypeCharIn(*frame, 'b');
    AfxPumpMessages();
    CScriptedDriver::PressKeyIn(*frame, '1', true);
    AfxPumpMessages();
    ASSERT_EQ(CountPlanes(*frame), 1);
    ASSERT_TRUE(fs::exists(frame->m_files->GetRecoveryPath()));
    const char* readyFd = std::getenv(kChildReadyVariable);
    ASSERT_NE(readyFd, nullptr);
    const int ready = std::atoi(readyFd);
    ASSERT_EQ(::write(ready, "m", 1), 1);
    ::close(ready);
    for (;;)
        ::pause(); // until the parent kills it
}

TEST(CrashRecoveryTest, AKilledProgramsChangeIsRecoveredAtTheNextStart)
{
    const std::string folder = testsupport::MakeTempDir("crash");
    fs::create_directories(folder + "/parts");
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string writeEnd = std::to_string(pipeEnds[1]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setenv(kChildFolderVariable, folder.c_str(), 1);
        ::setenv(kChildReadyVariable, writeEnd.c_str(), 1);
        ::execl("/proc/self/exe", "crash-child", "--gtest_also_run_disabled_tests",
                "--gtest_filter=CrashRecoveryChild.DISABLED_MeasuresAPlaneAndWaitsToBeKilled", nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The child's word, or the end of the pipe when the child ends before it (its own
    // failure says why).
    pollfd word{pipeEnds[0], POLLIN, 0};
    int polled = 0;
    while ((polled = ::poll(&word, 1, kChildReadyLimitMs)) < 0 && errno == EINTR) {
    }
    char said = 0;
    const bool ready = polled == 1 && ::read(pipeEnds[0], &said, 1) == 1;
    ::close(pipeEnds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(ready) << "the child never measured its plane";

    // The next start: the recovery question comes first; Accept in the new program's
    // report header must not overwrite the copy, and the plane comes back.
    ResetProgramGlobals();
    PrepareProfile(folder);
    const std::string copy = folder + "/parts/RECOVER.TMP";
    ASSERT_TRUE(fs::exists(copy));
    const auto sizeBefore = fs::file_size(copy);
    CScriptedDriver script;
    script.AnswerMessageBox(IDYES);
    script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.Click(IDOK); });
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_NE(script.MessageBoxes()[0].text.find("did not end properly"), std::string::npos);
    AfxPumpMessages();
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CountPlanes(*frame), 1) << "the measured plane is back";
    EXPECT_EQ(frame->m_store.Program()->m_modified, 1) << "a recovered program is not saved yet";
    EXPECT_GE(fs::file_size(copy), sizeBefore) << "Accept did not write the empty program over it";
    EXPECT_TRUE(script.Errors().empty()) << (script.Errors().empty() ? "" : script.Errors().front());
    theApp.ExitInstance();

    // A clean exit: the next start asks nothing.
    CScriptedDriver quiet;
    quiet.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(theApp.InitInstance());
    AfxPumpMessages();
    EXPECT_TRUE(quiet.MessageBoxes().empty());
    theApp.ExitInstance();
    SetProfileFolder("");
    ResetProgramGlobals();
}
