// Shared ground of the System Options tests: a fresh profile and home folder, the scripted
// host and driver, and moving to a page of the open sheet by its template id.
#pragma once
#include "platform/profile.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/scripted_driver.h"
#include "shell/options/options_test_host.h"
#include "shell/options/system_options.h"
#include "support/fake_motion_service.h"
#include "support/fake_services.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Each test gets its own profile folder and HOME. A test queues its dialog steps and answers in
// m_script, then runs the command, which plays them while the sheet is open.
class SystemOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("system-options");
        SetProfileFolder(m_dir + "/profile");
        const char* home = std::getenv("HOME");
        // Copied into a string before setenv below, because the pointer from getenv may not stay
        // valid once the variable changes.
        m_home = home ? home : "";
        setenv("HOME", (m_dir + "/home").c_str(), 1);
    }
    void TearDown() override
    {
        // Errors the driver collected during the run surface only here, so a test can fail in
        // TearDown although its own checks passed.
        EXPECT_TRUE(m_script.Errors().empty()) << (m_script.Errors().empty() ? "" : m_script.Errors().front());
        SetProfileFolder("");
        setenv("HOME", m_home.c_str(), 1);
    }

    // The cast is to a reference, so it throws std::bad_cast when the open window is not a
    // property sheet.
    static CPropertySheet& Sheet(CDialogScript& d) { return dynamic_cast<CPropertySheet&>(d.Window()); }
    static int PageIndex(CDialogScript& d, UINT templateId)
    {
        CPropertySheet& sheet = Sheet(d);
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->m_nIDTemplate == templateId)
                return i;
        return -1;
    }
    static UINT ActiveTemplate(CDialogScript& d)
    {
        CPropertyPage* page = Sheet(d).GetActivePage();
        return page ? page->m_nIDTemplate : 0;
    }
    /// Clicks the page's tab.
    static void Show(CDialogScript& d, UINT templateId)
    {
        const int index = PageIndex(d, templateId);
        // A fatal assertion leaves only this function; the calling step carries on with whichever
        // page was active.
        ASSERT_GE(index, 0) << "no page " << templateId;
        d.SelectPage(index);
    }
    /// Runs the command with one dialog step.
    void Run(const CScriptedDriver::DialogStep& step)
    {
        // The step has to be queued first, since the command blocks until the sheet closes.
        m_script.OnDialog(step);
        m_options.OnSystemOptions();
    }

    std::string m_dir;
    std::string m_home;
    CScriptedDriver m_script;
    ScriptedOptionsHost m_host;
    // Starts with a visible text, so a test can tell a cleared status line from an untouched one.
    testsupport::FakeStatusLine m_status = StatusShowing("unset");
    testsupport::FakeMainWindowService m_window;
    testsupport::FakeOperatorDialogs m_dialogs;
    testsupport::FakeMotionService m_motion;
    // Declared last because it is built from references to the members above. m_host is passed
    // twice, as the host and as the read-out service.
    SystemOptions m_options{m_host, m_status, m_window, m_dialogs, m_motion, m_host};

private:
    static testsupport::FakeStatusLine StatusShowing(const std::string& text)
    {
        testsupport::FakeStatusLine status;
        status.m_text = text;
        return status;
    }
};
