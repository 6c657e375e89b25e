/*
 * Runs the polyline import against a scripted host, a scripted message-box driver and fake
 * services, then checks what it left behind. Some cases hand text straight to ReadPolylines; those
 * about the file prompt, the file itself or a message box go through OnImportAscii, with the path
 * set in the host first. Results are read from the host's feature store, from the measured
 * command's hits, from the report and from the recorded progress lines. Option bits and the
 * selected PCS are global to the process, so they outlive a test's fixture.
 */
#include "shell/import/ascii_import.h"

#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/record_list.h"
#include "platform/ob_list.h"
#include "platform/ui/scripted_driver.h"
#include "support/test_paths.h"

#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Records the calls of the import instead of showing anything. It also owns the store, the
// measured command and the run progress, so a second host gives a second import its own store and
// hits.
class ScriptedImportHost : public IAsciiImportHost {
public:
    bool PromptImportFile(std::string& path) override
    {
        // The path is written even when the answer is false, so an import that goes on after a
        // cancel would get an empty name.
        path = file;
        return !file.empty();
    }
    // Both progress lines go into the one list in call order, so back() is whichever line was
    // shown last.
    void ShowProgress(const std::string& line1) override { progress.push_back(line1); }
    void SetProgressLine(const std::string& line2) override { progress.push_back(line2); }
    void CloseProgress() override { ++closed; }
    FeatureStore& GetFeatureStore() override { return store; }
    void FeaturesAdded() override { ++added; }

    std::string file;
    std::vector<std::string> progress;
    int closed = 0;
    int added = 0;
    FeatureStore store;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
};

class AsciiImportTest : public ::testing::Test {
protected:

    // Collects the imported features in list order, so features[0] is the first polyline that went
    // in. The cast and the subtype 521 leave out other records of the program.
    std::vector<const ent_tp*> Features() const
    {
        std::vector<const ent_tp*> out;
        // A store may have no program or no list yet; that counts as no features, which the tests
        // for refused imports rely on.
        const MainObject* program = m_host.store.Program();
        if (!program || !program->m_featureList)
            return out;
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;)
            if (auto* f = dynamic_cast<const ent_tp*>(program->m_featureList->GetNext(pos)); f && f->m_subtype == 521)
                out.push_back(f);
        return out;
    }

    CScriptedDriver m_script;
    ScriptedImportHost m_host;
    // Starts with a text of its own, so that an empty status line after an import proves that the
    // import cleared it.
    testsupport::FakeStatusLine m_status = StatusShowing("before");
    // Holds references to the host and the status line, so it must stay declared after them:
    // members are built in order and destroyed in reverse.
    AsciiImport m_import{m_host, m_status, m_host.measured, m_host.run};

    static testsupport::FakeStatusLine StatusShowing(const std::string& text)
    {
        testsupport::FakeStatusLine status;
        status.m_text = text;
        return status;
    }
};

TEST_F(AsciiImportTest, EachPolylineBecomesOneCloudFeatureOfItsHits)
{
    // Selected before the import, because a feature takes the PCS that is current when it is made.
    Pcs().Select(2);
    // The first block has lower-case keywords and commas, the second upper-case keywords and
    // blanks, so one call covers both spellings.
    const int counted = m_import.ReadPolylines("polyline\n1,0,0\n2,0,0\n3,0,0\npolyline_end\n"
                                               "POLYLINE\n1 1 1\n2 2 2\nPOLYLINE_END\n",
                                               "POLYLINE");
    EXPECT_EQ(counted, 2);
    const auto features = Features();
    ASSERT_EQ(features.size(), 2u);
    const ent_tp& first = *features[0];
    EXPECT_EQ(first.m_kind, Kind::Line);
    EXPECT_EQ(first.m_creationCode, 'C');
    EXPECT_EQ(first.m_axisCode, '5');
    EXPECT_EQ(first.m_planeCode, '4');
    EXPECT_EQ(first.m_pcsNumber, 2);
    EXPECT_EQ(first.m_hitCount, 3);
    EXPECT_TRUE(first.m_formatFlags.IsBitSet(formatbit::kFromHits));
    EXPECT_NE(first.GetId(), 0u);
    EXPECT_EQ(features[1]->m_hitCount, 2);
    EXPECT_EQ(features[1]->m_featureNumber, first.m_featureNumber + 1);
    EXPECT_TRUE(g_formatFlags.IsBitSet(formatbit::kFromHits));
    // The hits have moved into the features; any left here would be counted into whatever is
    // measured next.
    EXPECT_TRUE(m_host.measured.Hits().empty());
    EXPECT_TRUE(m_import.GetLastReport().empty());
    EXPECT_EQ(m_host.progress.back(), "Building Entity - POLYLINE (2 of 2)");
}

TEST_F(AsciiImportTest, ABrokenPolylineIsNamedAndItsPointsJoinNoOtherFeature)
{
    m_import.ReadPolylines("POLYLINE\n1,1,1\n1,1\nPOLYLINE_END\nPOLYLINE\n5,5,5\n6,6,6\nPOLYLINE_END\n", "POLYLINE");
    const auto features = Features();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->m_hitCount, 2);
    EXPECT_NE(m_import.GetLastReport().find("line 3"), std::string::npos);
}

TEST_F(AsciiImportTest, BuildsAllSixHundredPolylinesWithoutALimit)
{
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "POLYLINE\n" + std::to_string(i) + ",0,0\nPOLYLINE_END\n";
    EXPECT_EQ(m_import.ReadPolylines(text, "POLYLINE"), 600);
    EXPECT_EQ(Features().size(), 600u);
}

TEST_F(AsciiImportTest, RefusesWhatTheSixteenBitCountsCannotHold)
{
    struct Case {
        const char* name;
        int points;            // of the second polyline
        std::int16_t lastNumber; // the program's last feature number before the import
        int features;          // imported
        const char* said;      // in the report; empty: none
    };
    // 32767 is the largest 16-bit signed value. In the last case the program already stands at
    // 32766, so the first polyline takes number 32767 and none is left for the second.
    const Case cases[] = {
        {"the most a record holds", 32767, 0, 2, ""},
        {"one point more", 32768, 0, 1, "line 4: 32768 points; a polyline holds at most 32767"},
        {"feature numbers run out", 3, 32766, 1, "line 4: the program holds 32767 features"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, since the features and the last number of one case would
        // otherwise count in the next.
        ScriptedImportHost host;
        testsupport::FakeStatusLine status;
        AsciiImport import(host, status, host.measured, host.run);
        host.store.RaiseLastFeatureNumber(c.lastNumber);
        std::string text = "POLYLINE\n1,1,1\nPOLYLINE_END\nPOLYLINE\n";
        for (int i = 0; i < c.points; ++i)
            text += std::to_string(i) + " 0 0\n";
        text += "POLYLINE_END\n";
        // The return value counts keyword lines, so a refused polyline is still included.
        EXPECT_EQ(import.ReadPolylines(text, "POLYLINE"), 2);
        int features = 0;
        for (POSITION pos = host.store.Program() ? host.store.Program()->m_featureList->GetHeadPosition() : nullptr; pos;)
            if (auto* f = dynamic_cast<const ent_tp*>(host.store.Program()->m_featureList->GetNext(pos));
                f && f->m_subtype == 521) {
                ++features;
                // A count of 32768 stored in 16 bits would come out as -32768; this catches a
                // record that was added with a wrapped count.
                EXPECT_GT(f->m_hitCount, 0);
            }
        EXPECT_EQ(features, c.features);
        // Searching for an empty text succeeds in any report, so the cases that expect no message
        // compare the whole report instead.
        if (*c.said)
            EXPECT_NE(import.GetLastReport().find(c.said), std::string::npos) << import.GetLastReport();
        else
            EXPECT_EQ(import.GetLastReport(), "");
    }
}

TEST_F(AsciiImportTest, WithAMeasureCommandActiveThePointsBecomeItsHits)
{
    // An active command turns the import's target from features to hits: 2 points and 1 point join
    // as 3 hits of the same command.
    m_host.measured.command = cmd::kMeasurePoint;
    m_import.ReadPolylines("POLYLINE\n1,1,1\n2,2,2\nPOLYLINE_END\nPOLYLINE\n3,3,3\nPOLYLINE_END\n", "POLYLINE");
    EXPECT_TRUE(Features().empty());
    EXPECT_EQ(m_host.measured.Hits().size(), 3u);
}

// A scan the machine feeds by itself is no measurement a file's points belong to: the import
// is refused with the reason, and the scan keeps only its own points.
TEST_F(AsciiImportTest, APointFileNeverJoinsAScanUnderWay)
{
    m_host.file = testsupport::OutputDir() + "/import_during_scan.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(m_host.file) << "POLYLINE\n1,1,1\n2,2,2\nPOLYLINE_END\n";
    struct Case { const char* name; std::int32_t command; };
    const Case cases[] = {{"analogue probe's scan", 825}, {"surface tracing", 711}, {"Selvane gauge", 193},
                          {"scan driven point by point", 111}, {"radial surface scan", 585}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.measured.command = c.command;
        m_host.measured.ClearHits();
        // The driver keeps its boxes across the loop, so each case compares with the count taken
        // just before its own import.
        const std::size_t shown = m_script.MessageBoxes().size();
        // The answer is queued first because the box opens and must be answered inside
        // OnImportAscii.
        m_script.AnswerMessageBox(IDOK);
        m_import.OnImportAscii();
        EXPECT_TRUE(m_host.measured.Hits().empty());
        EXPECT_TRUE(Features().empty());
        EXPECT_EQ(m_host.measured.command, c.command) << "the scan goes on";
        ASSERT_EQ(m_script.MessageBoxes().size(), shown + 1);
        EXPECT_NE(m_script.LastMessage().find("scan"), std::string::npos) << m_script.LastMessage();
    }
}

TEST_F(AsciiImportTest, LeavesTheFourPointPlaneOptionAsItWas)
{
    g_optionFlags.SetOption(optionbit::kFourPointPlane);
    m_import.ReadPolylines("POLYLINE\n1,1,1\nPOLYLINE_END\n", "POLYLINE");
    EXPECT_TRUE(g_optionFlags.IsBitSet(optionbit::kFourPointPlane));
    // The option word is global; cleared again so that later tests do not run with the bit set.
    g_optionFlags.ClearOption(optionbit::kFourPointPlane);
}

TEST_F(AsciiImportTest, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    // The folder does not exist either, so the open fails whatever earlier runs left in the output
    // folder.
    m_host.file = testsupport::OutputDir() + "/no-such-folder/missing.txt";
    m_script.AnswerMessageBox(IDOK);
    m_import.OnImportAscii();
    EXPECT_EQ(m_script.LastMessage(), "The file could not be read:\n\n" + m_host.file +
                                          "\nThe file could not be located. (No such file or directory)");
    EXPECT_TRUE(Features().empty());
    EXPECT_EQ(m_host.added, 0);
}

TEST_F(AsciiImportTest, TheCommandReportsTheLeftOutPolylinesOnce)
{
    m_host.file = testsupport::OutputDir() + "/import_broken.txt";
    std::ofstream(m_host.file) << "POLYLINE\n1,1,1\nPOLYLINE_END\nPOLYLINE\n1.5 2.5\nPOLYLINE_END\nPOLYLINE\n2,2,2\n";
    m_script.AnswerMessageBox(IDOK);
    m_import.OnImportAscii();
    EXPECT_EQ(Features().size(), 1u);
    ASSERT_EQ(m_script.MessageBoxes().size(), 1u);
    const std::string& text = m_script.LastMessage();
    EXPECT_NE(text.find("2 of 3 polylines were not imported"), std::string::npos) << text;
    EXPECT_NE(text.find("line 5"), std::string::npos) << text;
    EXPECT_NE(text.find("line 7"), std::string::npos) << text;
    // The progress box closes and the host hears of new features once for the whole file, even
    // though two polylines were left out.
    EXPECT_EQ(m_host.closed, 1);
    EXPECT_EQ(m_host.added, 1);
    EXPECT_EQ(m_status.m_text, "");
}

TEST_F(AsciiImportTest, CancellingTheFileDialogDoesNothing)
{
    // The host's file name is still empty, which its prompt answers as a cancel.
    m_import.OnImportAscii();
    EXPECT_TRUE(m_host.progress.empty());
    EXPECT_TRUE(m_script.MessageBoxes().empty());
}

} // namespace
