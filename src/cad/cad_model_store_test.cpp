/*
 * Drives CadModelStore with small IGES files in temporary folders and checks the model, its
 * bounding box and face count, and the backup on disk. The tests import a part and then replace,
 * merge, turn or revert it, taking the box and the face count from before that step as the
 * reference. Two of them also compare GetCadModel with the store's own pointer; that function
 * gives one model for the whole program, so these two use a single store.
 */
#include "cad/cad_model_store.h"

#include "cad/cad_test_support.h"
#include "model/cad_model.h"
#include "support/iges_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

std::string WriteText(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// EXPECT is used because gtest's ASSERT needs a void function; a null model is caught before the
// call and reported as a failure.
IwVector3d Size(const IwBrep* model)
{
    IwVector3d low, high;
    EXPECT_TRUE(model && model->GetBoundingBox(low, high));
    return high - low;
}

} // namespace

TEST(CadModelStoreTest, ReplayedImportReplacesTheModelAtTheSameSize)
{
    const std::string folder = testsupport::MakeTempDir("cadstore");
    // A metric file: 50.8 x 76.2 mm plane patch and a cylinder of radius 12.7 mm, 50.8 high.
    const std::string path = WriteText(folder, "part.igs",
                                       testsupport::IgesPlaneAndCylinder(2, "MM", 1 / 25.4, 2, 3, 1.5, 0.5, 2));
    CadModelStore store(folder + "/backup");
    ASSERT_EQ(store.Import(path, false), IW_SUCCESS);
    const IwVector3d first = Size(store.GetModel());
    const int faces = store.GetModel()->GetFaceCount();
    // The patch spans x 0..2, the cylinder -0.5..0.5.
    EXPECT_NEAR(first.x, 2.5, 1e-6);
    EXPECT_NEAR(first.z, 2.0, 1e-6);
    EXPECT_EQ(GetCadModel(), store.GetModel());

    // Two rounds, because a scale applied again on each import would show as a shrinking box: 2.5
    // / 25.4 is about 0.098.
    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        ASSERT_EQ(store.Import(path, true), IW_SUCCESS);
        const IwVector3d again = Size(store.GetModel());
        EXPECT_NEAR(again.x, first.x, 1e-9);
        EXPECT_NEAR(again.y, first.y, 1e-9);
        EXPECT_NEAR(again.z, first.z, 1e-9);
        EXPECT_EQ(store.GetModel()->GetFaceCount(), faces);
    }
    // Outside a run a second file is merged; the first model is not scaled again.
    ASSERT_EQ(store.Import(path, false), IW_SUCCESS);
    // The merge does not join duplicate faces, so they are counted twice; as they lie in the same
    // place, the box keeps its size.
    EXPECT_EQ(store.GetModel()->GetFaceCount(), 2 * faces);
    EXPECT_NEAR(Size(store.GetModel()).x, first.x, 1e-9);
}

TEST(CadModelStoreTest, AFailedImportKeepsTheModel)
{
    const std::string folder = testsupport::MakeTempDir("cadstore");
    CadModelStore store(folder);
    const std::string good = WriteBlockIges(folder);
    ASSERT_EQ(store.Import(good, false), IW_SUCCESS);
    // Replace is set in both failing imports, so a store that dropped its model before reading
    // would lose it; the pointer taken here must still be the current one.
    const IwBrep* model = store.GetModel();
    EXPECT_EQ(store.Import(folder + "/missing.igs", true), HW_IGES_FILE_NOT_FOUND);
    EXPECT_NE(store.Import(WriteText(folder, "bad.igs", "nothing here\n"), true), IW_SUCCESS);
    EXPECT_EQ(store.GetModel(), model);
    EXPECT_EQ(GetCadModel(), model);
}

TEST(CadModelStoreTest, BackupIsPrivateUniqueAndRestoresTheImportedModel)
{
    const std::string folder = testsupport::MakeTempDir("cadstore");
    const std::string path = WriteBlockIges(folder);
    CadModelStore one(folder + "/data"), two(folder + "/data");
    ASSERT_EQ(one.Import(path, false), IW_SUCCESS);
    ASSERT_EQ(two.Import(path, false), IW_SUCCESS);
    ASSERT_FALSE(one.GetBackupPath().empty());
    EXPECT_NE(one.GetBackupPath(), two.GetBackupPath());
    EXPECT_EQ(std::filesystem::path(one.GetBackupPath()).parent_path(), std::filesystem::path(folder + "/data"));
    struct stat info {};
    ASSERT_EQ(stat(one.GetBackupPath().c_str(), &info), 0);
    // 0777 masks off the file type bits of st_mode; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    IwVector3d low0, high0, low, high;
    ASSERT_TRUE(one.GetModel()->GetBoundingBox(low0, high0));
    IwAxis2Placement turn;
    ASSERT_EQ(turn.RotateAboutAxis(1.0, {0, 0, 1}), IW_SUCCESS);
    ASSERT_EQ(one.Transform(turn), IW_SUCCESS);
    // Turned twice, so that Revert has to go back to the import and not just undo one step.
    ASSERT_EQ(one.Transform(turn), IW_SUCCESS);
    ASSERT_TRUE(one.GetModel()->GetBoundingBox(low, high));
    // Proves that the turns moved the box; otherwise the comparison after Revert would pass
    // without testing it.
    EXPECT_GT((low - low0).Length(), 0.1);
    ASSERT_EQ(one.Revert(), IW_SUCCESS);
    ASSERT_TRUE(one.GetModel()->GetBoundingBox(low, high));
    EXPECT_NEAR((low - low0).Length(), 0.0, 1e-9);
    EXPECT_NEAR((high - high0).Length(), 0.0, 1e-9);

    const std::string backup = one.GetBackupPath();
    std::string goneBackup;
    {
        // The destructor runs at the end of the block and must remove this store's own file, but
        // leave that of the store still alive in the same folder.
        auto gone = std::make_unique<CadModelStore>(folder + "/data");
        ASSERT_EQ(gone->Import(path, false), IW_SUCCESS);
        goneBackup = gone->GetBackupPath();
        ASSERT_TRUE(std::filesystem::exists(goneBackup));
    }
    EXPECT_FALSE(std::filesystem::exists(goneBackup));
    EXPECT_TRUE(std::filesystem::exists(backup));
}

TEST(CadModelStoreTest, BackupGoesToTheUsersDataFolderNotTheWorkingFolder)
{
    const std::string folder = testsupport::MakeTempDir("cadstore");
    const std::string data = folder + "/xdg-data";
    const std::string work = folder + "/work";
    std::filesystem::create_directories(work);
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied, since setenv may invalidate the pointer getenv returned; oldData is later used just
    // to tell unset from empty.
    const std::string savedData = oldData ? oldData : "";
    const std::filesystem::path oldWork = std::filesystem::current_path();
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::filesystem::current_path(work);
    std::string backup;
    {
        CadModelStore store;
        // EXPECT and not ASSERT: an early return here would leave the changed environment and
        // working folder to the tests that follow.
        EXPECT_EQ(store.Import(WriteBlockIges(folder), false), IW_SUCCESS);
        backup = store.GetBackupPath();
    }
    std::filesystem::current_path(oldWork);
    if (oldData)
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(std::filesystem::path(backup).parent_path(), std::filesystem::path(data + "/Kalvex/cad"));
    EXPECT_TRUE(std::filesystem::is_empty(work));
}

TEST(CadModelStoreTest, WithoutAModelTransformsAndRevertDoNothing)
{
    CadModelStore store(testsupport::MakeTempDir("cadstore"));
    EXPECT_EQ(store.Transform(IwAxis2Placement()), IW_SUCCESS);
    EXPECT_EQ(store.Revert(), IW_SUCCESS);
    EXPECT_FALSE(store.HasModel());
}
