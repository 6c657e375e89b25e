// The report header and System Administration over a scripted host: what an accepted or a
// cancelled header leaves behind, and the locks the administration dialog starts with.
#include "shell/session_commands.h"

#include "platform/typed_profile.h"
#include "support/fake_services.h"
#include "support/main_frame_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Replaces the dialogs with entries in a shared list, which lets a test check the order of calls
// across the host and both services.
struct ScriptedSessionHost : ISessionCommandsHost {
    bool accept = true;
    // Must be set before either dialog method runs, since both write through it unchecked.
    std::vector<std::string>* calls = nullptr;
    bool RunReportHeaderDialog() override
    {
        calls->push_back("dialog");
        return accept;
    }
    void RunSystemAdministrationDialog(bool editToolsLock, bool passwordLock) override
    {
        // The locks become text, so edit tools locked without a password lock gives "admin KDM -".
        calls->push_back(std::string("admin ") + (editToolsLock ? "KDM" : "-") + (passwordLock ? " APC" : " -"));
    }
};

class SessionCommandsTest : public testsupport::MainFrameTest {
protected:
    SessionCommandsTest() : MainFrameTest("session") {}

    // Points the host and both fakes at m_calls, so their entries interleave in the order they
    // happen. The host is filled in before it is moved, as the pointer is null afterwards.
    // SessionCommands can be neither copied nor moved, so it has to be built directly in the
    // return statement.
    SessionCommands Make(bool accept)
    {
        auto host = std::make_unique<ScriptedSessionHost>();
        host->accept = accept;
        host->calls = &m_calls;
        m_window.m_onRebuild = [this] { m_calls.push_back("rebuild"); };
        m_document.m_onStoreReportHeader = [this] { m_calls.push_back("store"); };
        return SessionCommands(std::move(host), m_document, m_window);
    }

    // The list and the fakes belong to the fixture and so outlive the session made in a test,
    // which refers to them.
    std::vector<std::string> m_calls;
    testsupport::FakeProgramDocument m_document;
    testsupport::FakeMainWindowService m_window;
};

TEST_F(SessionCommandsTest, AcceptedHeaderIsStoredBeforeTheListIsRebuilt)
{
    SessionCommands session = Make(true);
    EXPECT_TRUE(session.OnReportHeader(10012));
    // Comparing the whole list checks the order and also that nothing was called twice.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"dialog", "store", "rebuild"}));
}

TEST_F(SessionCommandsTest, CancelledHeaderChangesNothing)
{
    SessionCommands session = Make(false);
    EXPECT_FALSE(session.OnReportHeader(0));
    // Neither "store" nor "rebuild" may follow a cancelled dialog.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"dialog"}));
}

TEST_F(SessionCommandsTest, AdministrationStartsWithTheLocksOfTheProfile)
{
    struct Case { const char* name; bool editTools; bool password; const char* expected; };
    const Case cases[] = {
        {"no lock", false, false, "admin - -"},
        {"edit tools locked", true, false, "admin KDM -"},
        {"both locked", true, true, "admin KDM APC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the call, because the locks are read only when the command runs.
        ASSERT_TRUE(WriteProfileBool("SYSTEM SETTINGS", "KDM", c.editTools));
        ASSERT_TRUE(WriteProfileBool("SYSTEM SETTINGS", "APC", c.password));
        // The list is shared by all rows, so entries of the row before would spoil the comparison.
        m_calls.clear();
        SessionCommands session = Make(true);
        session.OnSystemAdministration();
        EXPECT_EQ(m_calls, std::vector<std::string>{c.expected});
    }
}

} // namespace
