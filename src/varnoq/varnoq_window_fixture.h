// The Varnoq main window on a scratch profile, with a scripted operator whose unused or
// wrong answers fail the test. Shared by the window's tests.
#pragma once
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"
#include "varnoq/varnoq_dlg.h"
#include "varnoq/varnoq_profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Goes through std::string's iterator constructor, so the bytes stay as they are, embedded zeros
// and line ends included.
inline std::string Slurp(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class VarnoqWindowFixture : public ::testing::Test {
protected:
    explicit VarnoqWindowFixture(std::string dirName) : m_dirName(std::move(dirName)) {}

    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir(m_dirName);
        // Program and folder are set before the window is built, because a new window reads its
        // starting state, such as the last chart, from the profile.
        UseVarnoqProfile();
        SetProfileFolder(m_dir + "/profile");
        m_window = std::make_unique<CVarnoqDlg>();
        ASSERT_TRUE(m_window->CreateMainWindow());
        m_window->ShowWindow(SW_SHOWNORMAL);
    }
    void TearDown() override
    {
        // The window goes first, so anything its closing asks is still counted among the script's
        // errors read next.
        m_window.reset();
        for (const std::string& e : m_script.Errors())
            ADD_FAILURE() << e;
        SetProfileFolder("");
        SetProfileProgram("Kalvex");
    }

    bool Choose(UINT id) { return CScriptedDriver::ChooseMenuItem(*m_window, id); }

    std::string m_dirName;
    std::string m_dir;
    // Declared before m_window, so it exists before the window does and outlives it.
    CScriptedDriver m_script;
    std::unique_ptr<CVarnoqDlg> m_window;
};
