// The Varnoq section of Kalvex's user guide names Varnoq's menu paths as they stand.
#include "varnoq/varnoq_dlg.h"

#include "platform/ui/menu.h"
#include "support/guide_menu_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(UserGuideMenusTest, EveryMenuPathOfTheVarnoqSectionIsInVarnoqsMenus)
{
    std::ifstream file(testsupport::UserGuidePath(), std::ios::binary);
    // Without the file there would be no paths to compare, so the test stops here and prints where
    // it looked.
    ASSERT_TRUE(file) << testsupport::UserGuidePath();
    std::ostringstream guide;
    guide << file.rdbuf();
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(CVarnoqDlg::kMenu));
    std::size_t checked = 0;
    for (const testsupport::GuideMenuPath& path : testsupport::MenuPathsInGuide(guide.str())) {
        if (path.section != "Varnoq")
            continue;
        EXPECT_TRUE(testsupport::MenuHasPath(bar, path.items)) << path.Text();
        ++checked;
    }
    // The loop passes trivially when it finds no path, as after a renamed section or a changed way
    // of writing the paths, so a least number of checked paths is asked for.
    EXPECT_GE(checked, 6u) << "the Varnoq section's menu paths are written in bold, items apart by \" > \"";
}
