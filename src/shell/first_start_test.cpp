// The first start: the interface question, and what the profile is given when the answer is
// the simulated machine (its pendant open, a part on the table); a profile that already has
// those settings keeps them, and declining the question starts nothing. Every start first
// takes what a crash left half-written in the folders the program writes, and only that:
// never a file of the user's whose name looks like one.
#include "shell/mainframe.h"

#include "devices/controller_table.h"
#include "devices/simulated_machine.h"
#include "library/library_store.h"
#include "devices/simulator_pendant.h"
#include "machine/controller/jostrel.h"
#include "model/globals.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/pdf_dc.h"
#include "platform/ui/scripted_driver.h"
#include "results/report/report_commands.h"
#include "shell/cmm_interface.h"
#include "shell/device_clock.h"
#include "shell/kalvex_app.h"
#include "shell/proghead.h"
#include "support/main_frame_test.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <fcntl.h>

namespace {

// The program started here runs its devices on the simulated clock.
class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDeviceClock::UseSimulatedTime(true);
        ResetProgramGlobals();
    }
    void TearDown() override
    {
        theApp.ExitInstance();
        SetProfileFolder("");
        ResetProgramGlobals();
        CDeviceClock::UseSimulatedTime(false);
    }
};

TEST_F(FirstStartTest, TheSimulatorComesWithItsPendantAndAPartUnlessTheProfileSaysOtherwise)
{
    struct Case {
        const char* name;
        const char* showPendant; // before the start; empty: absent
        const char* partFile;
        const char* expectedShowPendant;
        const char* expectedPartFile;
    };
    const Case cases[] = {
        {"fresh profile", "", "", "1", "example:block_with_bore"},
        {"pendant turned off before", "0", "", "0", ""},
        {"a part chosen before", "", "example:gauge_set", "1", "example:gauge_set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileFolder(testsupport::MakeTempDir("first-start") + "/profile");
        if (*c.showPendant) {
            ASSERT_TRUE(WriteProfileString("Simulator", "Show Pendant", c.showPendant));
        }
        if (*c.partFile) {
            ASSERT_TRUE(WriteProfileString("Simulator", "Part File", c.partFile));
        }
        // Referenced from the start: the new program asks nothing about homing.
        ASSERT_TRUE(WriteProfileInt("Simulator", "Start Homed", 1));
        CScriptedDriver script;
        script.AnswerMessageBox(IDYES);
        script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
            d.Click(CmmInterfaceButton(kSimulatorInterface));
            d.Click(IDOK);
        });
        script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
        ASSERT_TRUE(theApp.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        auto* machine = dynamic_cast<CSimulatedMachine*>(frame->m_jostrel->GetControl());
        ASSERT_NE(machine, nullptr);
        // Until the machine has opened what the profile asks for.
        ASSERT_TRUE(testsupport::RunUntilSettled(*machine));

        EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), kSimulatorInterface);
        EXPECT_EQ(GetProfileString("Simulator", "Show Pendant"), c.expectedShowPendant);
        EXPECT_EQ(GetProfileString("Simulator", "Part File"), c.expectedPartFile);
        const bool pendantShown = machine->GetPendant() && machine->GetPendant()->IsWindowVisible();
        EXPECT_EQ(pendantShown, std::string(c.expectedShowPendant) == "1");
        EXPECT_EQ(machine->GetSettings().partFile, c.expectedPartFile);
        EXPECT_TRUE(script.Errors().empty()) << (script.Errors().empty() ? "" : script.Errors().front());
        theApp.ExitInstance();
        ResetProgramGlobals();
    }
}

TEST_F(FirstStartTest, AProfileSavedAsUtf16IsKeptAsideAndTheOperatorToldBeforeTheStartAsNew)
{
    const std::string folder = testsupport::MakeTempDir("first-start-utf16") + "/profile";
    std::filesystem::create_directories(folder);
    SetProfileFolder(folder);
    // What an editor's "Unicode" save makes of a working profile.
    const std::string text = "[SYSTEM SETTINGS]\r\nInterface=16\r\nDefault Inspection Dir=/srv/parts/\r\n"
                             "[Simulator]\r\nStart Homed=1\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string path = folder + "/Kalvex.ini";
    std::ofstream(path, std::ios::binary) << utf16;

    CScriptedDriver script;
    script.AnswerMessageBox(IDOK);  // the notice
    script.AnswerMessageBox(IDYES); // the interface question of a start as new
    script.OnDialog(CCmmInterface::kTemplate, [](CDialogScript& d) {
        d.Click(CmmInterfaceButton(kSimulatorInterface));
        d.Click(IDOK);
    });
    script.OnDialog(CProghead::IDD, [](CDialogScript& d) { d.PressKey(VK_ESCAPE); });
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_GE(script.MessageBoxes().size(), 2u);
    const std::string& notice = script.MessageBoxes()[0].text;
    EXPECT_NE(notice.find(path), std::string::npos) << notice;
    EXPECT_NE(notice.find("UTF-16"), std::string::npos) << notice;
    EXPECT_NE(notice.find("default settings"), std::string::npos) << notice;

    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".bad")
            aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(notice.find(aside[0]), std::string::npos) << notice;
    std::ifstream keptFile(aside[0], std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(keptFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, utf16) << "the operator's file is kept byte for byte";

    // The profile now written is plain text, with no UTF-16 bytes before what was chosen.
    std::ifstream nowFile(path, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(nowFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now.find('\0'), std::string::npos);
    ResetProfileCache();
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), kSimulatorInterface);
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
}

TEST_F(FirstStartTest, NoToTheInterfaceQuestionStartsNothingAndWritesNothing)
{
    SetProfileFolder(testsupport::MakeTempDir("first-start") + "/profile");
    CScriptedDriver script;
    script.AnswerMessageBox(IDNO);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    EXPECT_EQ(GetProfileInt("SYSTEM SETTINGS", "Interface", 99), 99);
    EXPECT_EQ(GetProfileString("Simulator", "Show Pendant"), "");
    EXPECT_EQ(GetProfileString("Simulator", "Part File"), "");
}

TEST_F(FirstStartTest, AStartTakesTheLeftoversOfACrashFromEveryFolderTheProgramWrites)
{
    const std::string root = testsupport::MakeTempDir("start-clean");
    SetProfileFolder(root + "/profile");
    struct Folder {
        const char* name;
        std::string path;
        bool shared; // another program may be writing there now
    };
    std::vector<Folder> folders = {
        {"profile", "", false},
        {"program data", "", false},
        {"CAD backup", "", false},
        {"library", root + "/library", false},
        {"inspections", root + "/inspections", true},
        {"SPC files and real-time records", root + "/spc", true},
        {"statistics databases", root + "/varnoq", true},
        {"reports", root + "/reports", true},
    };
    const std::pair<const char*, std::string> settings[] = {{"Default Library Dir", root + "/library"},
                                                            {"Default Inspection Dir", root + "/inspections"},
                                                            {"Default SPC Dir", root + "/spc"},
                                                            {"Default Varnoq Dir", root + "/varnoq"},
                                                            {"Report Dir", root + "/reports"}};
    for (const auto& [key, value] : settings)
        ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", key, value.c_str()));
    folders[0].path = GetProfileFolder();
    std::string data = ProgramDataFolder();
    data.pop_back();
    folders[1].path = data;
    folders[2].path = data + "/cad";
    ASSERT_EQ(LibraryFolder(), root + "/library/");

    // In each folder: a file and what a crash left while it was being replaced two hours ago
    // and a minute ago, and while a new file was written; made by the program's own writer,
    // which the crash stopped before its end. Beside them the user's own files whose names
    // only look like a temporary file's: another file's name, a dot and six letters or digits.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    struct Leftover {
        const char* name;
        const char* target;
        std::int64_t writtenAt;
        bool ownFolderTakes;
        bool sharedFolderTakes;
    };
    const Leftover leftovers[] = {
        {"replacing, two hours ago", "PART.DAT", now - 7200, true, true},
        {"replacing, a minute ago", "PART.DAT", now - 60, true, false},
        {"a new file, two hours ago", "NEW.DAT", now - 7200, true, true},
    };
    const char* const usersOwn[] = {"PART.DAT.backup", "PART.DAT.sha256", "PART.DAT.before", "PART.DAT.a1B2c3"};
    std::vector<std::unique_ptr<CTempFileBeside>> crashed;
    for (const Folder& folder : folders) {
        std::filesystem::create_directories(folder.path);
        std::ofstream(folder.path + "/PART.DAT") << "kept";
        for (const Leftover& l : leftovers) {
            crashed.push_back(std::make_unique<CTempFileBeside>(folder.path + "/" + l.target));
            const timespec times[2] = {{l.writtenAt, 0}, {l.writtenAt, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, crashed.back()->GetPath().c_str(), times, 0), 0);
        }
        for (const char* name : usersOwn) {
            const std::string path = folder.path + "/" + name;
            std::ofstream(path) << "the user's";
            const timespec times[2] = {{now - 7200, 0}, {now - 7200, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }

    CScriptedDriver script;
    script.AnswerMessageBox(IDNO); // the cleaning comes before any question
    EXPECT_FALSE(theApp.InitInstance());

    std::size_t next = 0;
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.name);
        EXPECT_TRUE(std::filesystem::exists(folder.path + "/PART.DAT"));
        for (const Leftover& l : leftovers) {
            SCOPED_TRACE(l.name);
            const bool taken = folder.shared ? l.sharedFolderTakes : l.ownFolderTakes;
            EXPECT_EQ(std::filesystem::exists(crashed[next++]->GetPath()), !taken);
        }
        for (const char* name : usersOwn)
            EXPECT_TRUE(std::filesystem::exists(folder.path + "/" + name)) << name;
    }
}

TEST_F(FirstStartTest, AStartTakesWhatAnInterruptedReportPdfLeftInTheReportFolder)
{
    const std::string root = testsupport::MakeTempDir("start-clean-report");
    SetProfileFolder(root + "/profile");
    const std::string reports = root + "/reports";
    std::filesystem::create_directories(reports);
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Report Dir", reports));
    ASSERT_EQ(ReportCommands::ReportFolder(), reports);
    // Two reports cut short while their pages were written, as a crash leaves them: two
    // hours ago and a minute ago; the folder may be shared, so only the old one goes.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    struct Interrupted {
        const char* name;
        std::int64_t writtenAt;
        bool taken;
    };
    const Interrupted interrupted[] = {{"two hours ago", now - 7200, true}, {"a minute ago", now - 60, false}};
    std::vector<std::unique_ptr<CPdfDC>> pdfs;
    std::vector<std::string> leftovers;
    for (const Interrupted& i : interrupted) {
        const std::string target = reports + "/PART-" + std::to_string(i.writtenAt) + ".pdf";
        pdfs.push_back(std::make_unique<CPdfDC>());
        ASSERT_TRUE(pdfs.back()->StartDoc(target)) << pdfs.back()->GetError();
        pdfs.back()->TextOut(100, 100, "Feature 1");
        std::vector<std::string> pending;
        for (const auto& e : std::filesystem::directory_iterator(reports))
            if (e.path().string().rfind(target + ".", 0) == 0)
                pending.push_back(e.path().string());
        ASSERT_EQ(pending.size(), 1u) << "the report is written beside its name first";
        leftovers.push_back(pending.front());
        const timespec times[2] = {{i.writtenAt, 0}, {i.writtenAt, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, leftovers.back().c_str(), times, 0), 0);
    }
    const std::string usersOwn = reports + "/PART.pdf.a1B2c3";
    std::ofstream(usersOwn) << "the user's";
    const timespec old[2] = {{now - 7200, 0}, {now - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, usersOwn.c_str(), old, 0), 0);

    CScriptedDriver script;
    script.AnswerMessageBox(IDNO);
    EXPECT_FALSE(theApp.InitInstance());
    for (std::size_t n = 0; n < leftovers.size(); ++n) {
        SCOPED_TRACE(interrupted[n].name);
        EXPECT_EQ(std::filesystem::exists(leftovers[n]), !interrupted[n].taken);
    }
    EXPECT_TRUE(std::filesystem::exists(usersOwn));
}

} // namespace
