// Varnoq's start on a profile it cannot read: the operator is told which file and why
// before the window stands, and the file is kept aside.
#include "varnoq/varnoq_app.h"

#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(CVarnoqAppTest, AStartOnAUtf16ProfileSaysSoKeepsItAsideAndGoesOnFromDefaults)
{
    const std::string folder = testsupport::MakeTempDir("varnoq-app-utf16");
    SetProfileFolder(folder);
    const std::string appName = AfxGetAppName();
    // signal returns the handler it replaces, so the current one is read by setting another and is
    // put back at once. InitInstance changes it for the whole process.
    const auto fileSizeSignal = std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGXFSZ, fileSizeSignal);
    // FF FE is the byte order mark of little-endian UTF-16; the loop then follows each ASCII
    // character with a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("[Varnoq]\r\nLast Opened File=/srv/spc/line3.VNQ\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string path = folder + "/Varnoq.ini";
    std::ofstream(path, std::ios::binary) << utf16;

    CScriptedDriver script;
    // Registered before the start, because the notice comes up inside InitInstance, ahead of the
    // window.
    script.AnswerMessageBox(IDOK);
    {
        CVarnoqApp app;
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    std::signal(SIGXFSZ, fileSizeSignal); // as the test process had it
    AfxSetAppName(appName);
    ASSERT_EQ(script.MessageBoxes().size(), 1u);
    const std::string& notice = script.MessageBoxes()[0].text;
    EXPECT_NE(notice.find(path), std::string::npos) << notice;
    EXPECT_NE(notice.find("UTF-16"), std::string::npos) << notice;
    // The name of the kept copy is not assumed, only its .bad extension; exactly one must exist,
    // and the notice must give its path.
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".bad") {
            ++aside;
            std::ifstream in(e.path(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), utf16) << "kept byte for byte";
            EXPECT_NE(notice.find(e.path().string()), std::string::npos) << notice;
        }
    EXPECT_EQ(aside, 1);
    // The file did hold this key, so an empty answer shows that nothing of it was taken over.
    EXPECT_EQ(GetProfileString("Varnoq", "Last Opened File"), "") << "defaults";
    for (const std::string& e : script.Errors())
        ADD_FAILURE() << e;
    // Folder and program name are shared by the whole process, so later tests need them put back.
    SetProfileFolder("");
    SetProfileProgram("Kalvex");
}

} // namespace
