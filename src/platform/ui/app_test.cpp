// The application object: a second one made for a while (a test's own) leaves the first
// as the application, with its main window, when it goes.
#include "platform/ui/app.h"

#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

TEST(CWinAppTest, AnApplicationObjectThatGoesLeavesTheOneItReplaced)
{
    CWinApp* const before = AfxGetApp();
    {
        CWinApp program;
        CWnd main;
        program.m_pMainWnd = &main;
        {
            CWinApp own;
            EXPECT_EQ(AfxGetApp(), &own);
            EXPECT_EQ(AfxGetMainWnd(), nullptr);
        }
        EXPECT_EQ(AfxGetApp(), &program);
        EXPECT_EQ(AfxGetMainWnd(), &main) << "the program's main window is found again";
        program.m_pMainWnd = nullptr;
    }
    EXPECT_EQ(AfxGetApp(), before) << "the test leaves the application it found";
}
