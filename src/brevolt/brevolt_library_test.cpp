// The built settings library as Kalvex uses it: loaded by absolute path, nothing shown
// by the load itself, its versioned entry running the dialog on the loader's profile.
#include "platform/profile.h"
#include "platform/setup_library_entry.h"
#include "platform/shared_library.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/wnd.h"
#include "support/build_paths.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(BrevoltLibraryTest, LoadShowsNothingAndTheEntryStoresWhereKalvexReads)
{
    SetProfileFolder(testsupport::MakeTempDir("brevolt-load"));
    const std::filesystem::path built(testsupport::BrevoltLibraryPath());
    CScriptedDriver script;
    CSharedLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(built.parent_path().string(), built.filename().string(), error)) << error;
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(script.MessageBoxes().empty());
    EXPECT_EQ(library.Resolve("DLLFunc1"), nullptr);
    auto entry = reinterpret_cast<SetupLibraryEntryV1>(library.Resolve(kSetupLibraryEntryV1));
    ASSERT_NE(entry, nullptr);

    std::string title;
    script.OnDialog([&](CDialogScript& d) {
        title = d.Window().GetWindowText();
        d.Type(1001, "6");
        d.Type(1000, "0.3");
        d.Click(IDOK);
    });
    EXPECT_EQ(entry(), 1);
    EXPECT_EQ(title, "Auto-Qualification Parameter Setup");
    EXPECT_EQ(GetProfileInt("PROBE SYSTEM", "Hits per Ring", 0), 6);
    EXPECT_EQ(GetProfileString("PROBE SYSTEM", "Standoff"), "0.3000");
    EXPECT_TRUE(script.Errors().empty());
    // The dialog's template lives in the library: it stays loaded, as Kalvex keeps it.
    SetProfileFolder("");
}

} // namespace
