// Auto update through the header links: a new link takes all measurements once, later
// only newer ones; links that are not existing local ".VNQ" files are not read.
#include "varnoq/auto_update.h"

#include "platform/file_io.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "statsout/varnoq_paths.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Writes a file with the header "DIA" whose measurement i has the value i and the stamp 46000 + i
// days. A second call with a larger count repeats the earlier measurements and adds later ones, as
// if the file had grown. A failed ASSERT_TRUE leaves only this function, and the calling test goes
// on.
void WriteLinked(const std::string& path, int count)
{
    CVarnoqDb db;
    auto* h = new CVarnoqObject;
    h->m_name = "DIA";
    for (int i = 0; i < count; ++i)
        h->AddMeasurement(i, "", 0, COleDateTime(46000.0 + i), "", "", "", "", "", i + 1);
    db.AddHeader(h);
    ASSERT_TRUE(db.Save(path).ok());
}

TEST(AutoUpdateTest, NewLinkTakesEverythingThenOnlyNewerMeasurements)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_auto");
    // The lower-case extension also checks that the case of ".VNQ" does not matter.
    const std::string linked = dir + "/line2.vnq";
    WriteLinked(linked, 3);
    CVarnoqDb open;
    auto* h = new CVarnoqObject;
    h->m_name = "DIA";
    h->AddPathLink(linked, 1);
    open.AddHeader(h);

    EXPECT_EQ(ExecuteAutoUpdate(open, "", false).copied, 3);
    // The three stamps are 46000 to 46002, and the link keeps the newest.
    EXPECT_EQ(h->GetPathLink(1)->m_lastTaken, COleDateTime(46002.0));
    EXPECT_EQ(ExecuteAutoUpdate(open, "", false).copied, 0) << "nothing new";
    // Five measurements add the stamps 46003 and 46004, so the next run copies just these two.
    WriteLinked(linked, 5);
    EXPECT_EQ(ExecuteAutoUpdate(open, "", false).copied, 2);
    EXPECT_EQ(h->GetCount(), 5);
    EXPECT_EQ(ExecuteAutoUpdate(open, "OTHER", false).copied, 0) << "only the named header";
    // With `all`, the five are copied again although the header already has them.
    EXPECT_EQ(ExecuteAutoUpdate(open, "", true).copied, 5) << "all";
}

TEST(AutoUpdateTest, OnlyExistingLocalVnqFilesAreRead)
{
    const std::string dir = testsupport::MakeTempDir("varnoq_auto");
    WriteLinked(dir + "/good.VNQ", 1);
    WriteFileAtomically(dir + "/notes.txt", std::string("1.0"));
    std::filesystem::create_directories(dir + "/folder.VNQ");
    CVarnoqDb open;
    auto* h = new CVarnoqObject;
    h->m_name = "DIA";
    // The paths fail in turn for a wrong extension, a missing file, a relative path, a folder in
    // place of a file, and a web address that does not begin with '/'.
    for (const std::string& path : {dir + "/notes.txt", dir + "/missing.VNQ", std::string("good.VNQ"),
                                    dir + "/folder.VNQ", std::string("http://host/a.VNQ")})
        h->AddPathLink(path, 0);
    open.AddHeader(h);
    const AutoUpdateReport report = ExecuteAutoUpdate(open, "", false);
    EXPECT_EQ(report.copied, 0);
    EXPECT_EQ(report.problems.size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing.VNQ")) << "a missing link is not created";
    EXPECT_TRUE(IsReadableLink(dir + "/good.VNQ"));
}

} // namespace
