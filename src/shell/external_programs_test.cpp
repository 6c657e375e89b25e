// The external programs: what each command starts, arguments reaching the started program
// unchanged whatever the paths hold, failures reported; the settings library by file name
// from the library folder, with and without its entry.
#include "shell/external_program_commands.h"
#include "shell/external_programs.h"
#include "statsout/varnoq_db.h"

#include "model/globals.h"
#include "platform/process.h"
#include "platform/setup_library_entry.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"
#include "platform/ui/scripted_driver.h"
#include "model/command_ids.h"
#include "platform/ui/app.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "shell/mainframe.h"
#include "shell/options/file_loc_page.h"
#include "shell/program_files.h"
#include "support/main_frame_test.h"
#include "support/build_paths.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing record fails a comparison with
// the expected text instead of stopping the test.
std::string FileContents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExternalProgramsTest : public testsupport::MainFrameTest {
protected:
    ExternalProgramsTest() : MainFrameTest("external") {}
    void TearDown() override
    {
        // Both folders are set outside the fixture's own members, so they are reset here to keep
        // one test's folders from reaching the next.
        SetLibraryFolder("");
        SetProgramFolder("");
        MainFrameTest::TearDown();
    }
};

TEST_F(ExternalProgramsTest, EachCommandStartsItsOwnProgram)
{
    const std::string programFolder = GetProgramFolder();
    WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", "/data/spc/");
    struct Case {
        const char* name;
        unsigned command;
        std::string programPath;
        std::string progDir;      // "Default Varnoq Prog Dir"; empty: absent
        std::string calculator;   // "Calculator Program"; empty: absent
        std::string executable;
        std::vector<std::string> arguments;
    };
    // Each row gives the settings, the command and the expected start. "/opt/varnoq" gains a slash
    // and the program name; if neither that file nor the installed one exists, the first
    // candidate, the configured path, is still the answer. The speedcrunch rows hold where it is
    // installed and also where none of the calculators is, because it heads the list. Command
    // 40039 falls to the default branch and gives an empty result.
    const Case cases[] = {
        {"statistics, untitled program", 1186, "", "", "", programFolder + "/varnoq", {}},
        {"statistics with the database", 1186, "/parts/Bracket 7.PDX", "/opt/varnoq", "", "/opt/varnoq/varnoq",
         {StatisticsDatabasePath("/parts/Bracket 7.PDX")}},
        {"a relative program folder is not used", 1186, "", "bin", "", programFolder + "/varnoq", {}},
        {"Gage R&R program", 841, "/parts/a.PDX", "", "", programFolder + "/quarrin", {}},
        {"system calculator", 842, "", "", "", "/usr/bin/speedcrunch", {}},
        {"configured calculator", 842, "", "", "/usr/local/bin/calc", "/usr/local/bin/calc", {}},
        {"a relative calculator is not used", 842, "", "", "calc", "/usr/bin/speedcrunch", {}},
        {"no program", 40039, "", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written for every row, even when empty, so no row sees the values of
        // the one before.
        WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir", c.progDir);
        WriteProfileString("SYSTEM SETTINGS", "Calculator Program", c.calculator);
        const SExternalProgram program = ExternalProgramFor(c.command, c.programPath);
        EXPECT_EQ(program.executable, c.executable);
        EXPECT_EQ(program.arguments, c.arguments);
    }
}

// Starts a real program through the command and compares the arguments it received with the path
// that was meant.
TEST_F(ExternalProgramsTest, StatisticsDatabaseReachesTheProgramUnchanged)
{
    // The program and the data live in folders whose names hold quotes, spaces and signs
    // a shell would act on.
    const std::string programFolder = m_dir + "/Program \"Files\" it's $(x)";
    const std::string dataFolder = m_dir + "/SPC \"data\"; 'x' & y";
    fs::create_directories(programFolder);
    fs::create_directories(dataFolder);
    // The argument recorder is copied under the name varnoq, so the normal lookup in the
    // configured folder finds it and runs it.
    fs::copy_file(testsupport::ArgvRecorderPath(), programFolder + "/varnoq");
    WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir", programFolder);
    WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Dir", dataFolder);
    // The title path is what the frame gives as the open program's path; its quotes and spaces
    // must survive into the database name.
    m_frame->m_files->m_titlePath = m_dir + "/parts/Bracket \"B\" rev 2.PDX";
    const std::string record = m_dir + "/record";
    testsupport::RecordArgvTo(record);

    EXPECT_TRUE(m_frame->m_externalPrograms.OnRunExternalProgram(ExternalCommand::kStatistics));
    const std::vector<std::string> argv = testsupport::WaitForArgvRecord(record);
    // Comparing the whole list shows that the path arrived as one argument and was not split at
    // its spaces.
    EXPECT_EQ(argv, std::vector<std::string>{StatisticsDatabasePath(m_frame->m_files->m_titlePath)});
    ASSERT_EQ(argv.size(), 1u);
    // A search that may match only at position 0 tests for a prefix: the data folder, one slash,
    // the program's name without ".PDX", then a dash. What follows the dash is left open here.
    EXPECT_EQ(argv[0].rfind(dataFolder + "/Bracket \"B\" rev 2-", 0), 0u) << argv[0];
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}

constexpr UINT kVarnoqProgramFolder = 2039; // File Locations' "Varnoq Program" edit

// F12 in the started program, Varnoq installed beside Kalvex (an installation folder of the
// test's own, the argument recorder standing in for Varnoq).
class VarnoqStartTest : public ExternalProgramsTest {
protected:
    // The program folder is set before StartProgram, so the program starts with this test's
    // installation already in place. The recorder stands there as varnoq, and its record path is
    // set before the first key press.
    void SetUp() override
    {
        m_install = m_dir + "/install";
        fs::create_directories(m_install);
        fs::copy_file(testsupport::ArgvRecorderPath(), m_install + "/varnoq");
        SetProgramFolder(m_install);
        ASSERT_NE(StartProgram(), nullptr);
        m_record = m_dir + "/record";
        testsupport::RecordArgvTo(m_record);
    }
    // F12 as the operator presses it; the program started is the one installed when it
    // wrote its record.
    void PressF12()
    {
        // An old record is deleted first, so one found afterwards comes from this key press.
        fs::remove(m_record);
        CScriptedDriver::PressKeyIn(*m_frame, VK_F12);
        AfxPumpMessages();
    }
    std::string m_install;
    std::string m_record;
};

// Follows an operator who accepts the File Locations page without changing it: the folder shown
// must be the installation's, it must be what gets stored, and F12 must then start the program
// there.
TEST_F(VarnoqStartTest, AFreshProfileWhoseFileLocationsWereAcceptedStartsTheInstalledVarnoq)
{
    ASSERT_EQ(GetProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir"), "");
    // System Options, File Locations shown, Yes to making the missing folders, OK.
    std::string shown;
    // The dialog script and the message box answer are both set up before the menu item is chosen,
    // because the command brings up the dialog and the question while it runs.
    m_script.OnDialog([&shown](CDialogScript& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d.Window());
        // The page is found by its template id, so the test does not depend on the order of the
        // sheet's pages.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->m_nIDTemplate == FileLocPage::IDD)
                d.SelectPage(i);
        shown = d.Text(kVarnoqProgramFolder);
        d.Click(IDOK);
    });
    m_script.AnswerMessageBox(IDYES);
    ASSERT_TRUE(CScriptedDriver::ChooseMenuItem(*m_frame, cmd::kSystemOptions));
    AfxPumpMessages();
    EXPECT_EQ(shown, m_install + "/") << "the folder Varnoq is installed in";
    // The stored folder ends in a slash; WithSlash leaves such a folder alone, so the program name
    // is appended without a second one.
    EXPECT_EQ(GetProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir"), m_install + "/");

    PressF12();
    // No part program is open, so there is no database to pass and the argument list must be
    // empty.
    EXPECT_EQ(testsupport::WaitForArgvRecord(m_record), std::vector<std::string>{});
    // Zero remaining shows that the scripted steps were used up, so the dialog and the folder
    // question did appear.
    EXPECT_EQ(m_script.Remaining(), 0u);
    EXPECT_EQ(m_script.MessageBoxes().size(), 1u) << "only the folder question: " << m_script.LastMessage();
}

// Goes through the three outcomes of the lookup in turn: only the installed folder holds the
// program, then the configured folder holds it as well, then neither does. The later steps build
// on the files and settings left by the earlier ones.
TEST_F(VarnoqStartTest, AStoredFolderWithoutVarnoqFallsBackToTheInstalledOneOrSaysWhatToMend)
{
    // The maker's folder an earlier version stored, made but empty.
    const std::string stored = m_dir + "/home/Program Files/Ostrane Engineering/Varnoq/";
    // The folder exists but holds no varnoq, so the check must be on the program file; a test for
    // the folder alone would choose the wrong place.
    fs::create_directories(stored);
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir", stored));
    EXPECT_EQ(ExternalProgramFor(ExternalCommand::kStatistics, "").executable, m_install + "/varnoq");
    PressF12();
    EXPECT_EQ(testsupport::WaitForArgvRecord(m_record), std::vector<std::string>{});
    EXPECT_TRUE(m_script.MessageBoxes().empty()) << m_script.LastMessage();

    // A stored folder that holds Varnoq is the one used.
    const std::string other = m_dir + "/other varnoq";
    fs::create_directories(other);
    // Now both folders hold a copy, so the result shows that the configured one comes first. This
    // folder is stored without a final slash, which the lookup adds.
    fs::copy_file(testsupport::ArgvRecorderPath(), other + "/varnoq");
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir", other));
    EXPECT_EQ(ExternalProgramFor(ExternalCommand::kStatistics, "").executable, other + "/varnoq");

    // Neither holds it: the message names the program, why, and the setting to mend.
    ASSERT_TRUE(WriteProfileString("SYSTEM SETTINGS", "Default Varnoq Prog Dir", stored));
    // With the installed copy gone no candidate is executable, and FirstExecutable returns the
    // first one, stored + "varnoq". That is the path the message below must name.
    fs::remove(m_install + "/varnoq");
    // The answer is queued before the key press because the failed start opens its message box
    // during the command.
    m_script.AnswerMessageBox(IDOK);
    PressF12();
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_script.LastMessage(),
              "The program " + stored + "varnoq could not be started:\nNo such file or directory\n\n"
              "Varnoq is looked for in the \"Varnoq Program\" folder of System Options > File Locations, then beside "
              "Kalvex in " + m_install + "/. Set that folder to the one that holds the program \"varnoq\".");
    // PressF12 deleted the earlier record, so its absence now shows that no recorder was run.
    EXPECT_FALSE(fs::exists(m_record));
}

// An absolute calculator path is used unchecked, so a file that does not exist gets as far as the
// start and fails there.
TEST_F(ExternalProgramsTest, FailedStartIsReported)
{
    WriteProfileString("SYSTEM SETTINGS", "Calculator Program", m_dir + "/no calculator");
    // The result is true although the start fails: it says that the command was recognised and
    // dealt with, not that a program is running.
    EXPECT_TRUE(m_frame->m_externalPrograms.OnRunExternalProgram(ExternalCommand::kCalculator));
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    EXPECT_NE(m_script.LastMessage().find(m_dir + "/no calculator"), std::string::npos);
    EXPECT_TRUE(m_script.MessageBoxes()[0].type & MB_ICONEXCLAMATION);
}

TEST_F(ExternalProgramsTest, TheCalculatorIsTheFirstInstalledCandidate)
{
    // Only the name is made; nothing is created at this path, so stat fails on it.
    const std::string missing = m_dir + "/missing";
    const std::string plain = m_dir + "/plain";
    const std::string folder = m_dir + "/folder";
    const std::string runnable = m_dir + "/runnable";
    const std::string alsoRunnable = m_dir + "/also runnable";
    for (const std::string& file : {plain, runnable, alsoRunnable})
        std::ofstream(file) << "#!/bin/sh\n";
    // Without an execute bit this regular file passes the file type test and fails the access
    // test.
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    for (const std::string& file : {runnable, alsoRunnable})
        fs::permissions(file, fs::perms::owner_all);
    // The folder is the opposite case: it can pass the access test, and only the file type test
    // rules it out.
    fs::create_directories(folder);
    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        std::string found;
    };
    // In the first row three unsuitable entries are passed over and the search stops at runnable,
    // although alsoRunnable would do too. In the second the missing file is returned because it
    // stands first, not because it was found.
    const Case cases[] = {
        {"past a missing file, one not executable and a folder", {missing, plain, folder, runnable, alsoRunnable},
         runnable},
        {"none installed: the first, for the message", {missing, plain, folder}, missing},
        {"no candidates", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstExecutable(c.candidates), c.found);
    }
}

class SetupLibraryTest : public ExternalProgramsTest {
protected:
    // Puts a stand-in under the library's fixed name into a library folder of its own.
    std::string Install(const std::string& stub)
    {
        // Each call gets a folder of its own, so the library's full path belongs to one test and
        // StillLoaded can ask about that library alone.
        const std::string folder = testsupport::MakeTempDir("lib");
        fs::copy_file(stub, folder + "/" + kSetupLibraryFile);
        SetLibraryFolder(folder);
        m_record = folder + "/record";
        // Set before the command runs, because the stub writes to the record as soon as it is
        // loaded.
        setenv("KALVEX_LIBRARY_RECORD", m_record.c_str(), 1);
        return folder + "/" + kSetupLibraryFile;
    }
    // RTLD_NOLOAD gives a handle only when the library is already in the process and does not load
    // it. A successful call adds a reference, which dlclose gives back so that the question does
    // not change the answer.
    static bool StillLoaded(const std::string& path)
    {
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    }
    std::string m_record;
};

// Covers a library that loads but exports neither entry: it must be unloaded and the message must
// give its full path.
TEST_F(SetupLibraryTest, ForeignLibraryIsRefusedNamingItAndWhy)
{
    const std::string path = Install(testsupport::SetupLibraryStubWithoutEntry());
    m_frame->m_externalPrograms.OnAutoQualificationSetup();
    // The single line shows that the library was loaded and that no entry call was recorded after
    // it.
    EXPECT_EQ(FileContents(m_record), "loaded\n");
    EXPECT_FALSE(StillLoaded(path)) << "freed at once";
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const std::string& text = m_script.LastMessage();
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(kSetupLibraryEntryV1), std::string::npos) << "the entry it lacks: " << text;
}

// Covers the second lookup: the record shows DLLFunc1 called with 0 and 0, which happens when the
// versioned entry is not found.
TEST_F(SetupLibraryTest, LibraryWithEntryIsCalledAndKept)
{
    const std::string path = Install(testsupport::SetupLibraryStubWithEntry());
    m_frame->m_externalPrograms.OnAutoQualificationSetup();
    EXPECT_EQ(FileContents(m_record), "loaded\nDLLFunc1 0 0\n");
    // The library must outlast the command, since RunSetupLibrary moves its handle into the kept
    // list after the call.
    EXPECT_TRUE(StillLoaded(path));
}

// Runs the real settings library through the command, fills in its dialog and reads back the
// profile values it stored.
TEST_F(SetupLibraryTest, SettingsLibraryDialogStoresWhatTheQualificationReads)
{
    const std::string path = Install(testsupport::BrevoltLibraryPath());
    // Starts as true and is cleared only by the dialog handler, so the check after the command
    // also fails when no dialog was shown at all.
    bool shownByLoad = true;
    m_script.OnDialog([&](CDialogScript& d) {
        shownByLoad = false;
        d.Type(1001, "5");
        d.Click(1002); // millimetres
        d.Type(1000, "5.08");
        d.Click(IDOK);
    });
    m_frame->m_externalPrograms.OnAutoQualificationSetup();
    EXPECT_FALSE(shownByLoad);
    EXPECT_TRUE(m_script.Errors().empty());
    EXPECT_TRUE(m_script.MessageBoxes().empty());
    // The default of 4 differs from the typed 5, so an entry that was never written cannot pass.
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "Hits per Ring", 4), 5);
    // The standoff was typed in millimetres and is stored in inches: 5.08 / 25.4 = 0.2. The
    // default of 0.25 would show up a missing entry.
    EXPECT_DOUBLE_EQ(GetProfileDouble("PROBE SYSTEM", "Standoff", 0.25), 0.2);
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "mm tag", 0), 1);
    EXPECT_TRUE(StillLoaded(path));
}

// The library folder is empty while the working folder holds a loadable library of the same name,
// so a search outside the library folder would be noticed.
TEST_F(SetupLibraryTest, MissingLibraryIsReportedAndNothingElseIsTried)
{
    const std::string folder = testsupport::MakeTempDir("nolib");
    SetLibraryFolder(folder);
    // A library of that name in the working folder must not be taken.
    const fs::path previous = fs::current_path();
    const std::string work = testsupport::MakeTempDir("work");
    fs::copy_file(testsupport::SetupLibraryStubWithoutEntry(), work + "/" + kSetupLibraryFile);
    m_record = work + "/record";
    // If the copy in the working folder were loaded, it would write this record; the check below
    // relies on that.
    setenv("KALVEX_LIBRARY_RECORD", m_record.c_str(), 1);
    fs::current_path(work);
    m_frame->m_externalPrograms.OnAutoQualificationSetup();
    // The working folder belongs to the whole process. It is put back before the checks, since a
    // failing ASSERT leaves the test at once and would skip the restore.
    fs::current_path(previous);
    EXPECT_FALSE(fs::exists(m_record));
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    // The message must name the library file, so the operator knows which one could not be loaded.
    EXPECT_NE(m_script.LastMessage().find(kSetupLibraryFile), std::string::npos);
}

} // namespace
