/*
 * Checks the settings copy on two hand-built circles, one rich in settings and one holding only
 * what a measurement gives. The first two tests copy from the rich one to the bare one and look at
 * what arrived and what stayed. The last swaps the roles to see old settings disappear. The
 * builders give the two bores different values wherever a test must tell a copied field from a
 * kept one.
 */
#include "model/run_settings_copy.h"

#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/offset_tp.h"
#include "model/spctag_tp.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "support/stored_word.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Program-wide state is reset both before and after each test, so nothing left by another test
// reaches these and nothing set here leaks out.
class CopyRunSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramGlobals(); }
    void TearDown() override { ResetProgramGlobals(); }
};

// The program's bore as the operator left it: tolerances at MMC, report settings, a label.
std::unique_ptr<ent_tp> TaughtBore()
{
    auto bore = std::make_unique<ent_tp>();
    bore->m_kind = Kind::Circle;
    bore->m_creationCode = 'M';
    bore->m_label = "Main bore";
    // kMmc is already a mask, whereas formatbit::kPolar is a bit number and has to be shifted;
    // IsBitSet in the checks below takes bit numbers.
    bore->m_formatFlags = testsupport::StoredWord<Bitflags>(Bitflags::kMmc | (1u << formatbit::kPolar));
    bore->m_tolList = new CObList;
    for (const char letter : {'R', 'X', 'F'}) {
        auto* tol = new tol_tp;
        tol->m_letter = letter;
        // R gets 1.0 and the X and F items 0.25, so the item-by-item comparison notices a value
        // that landed on the wrong letter.
        tol->m_value = letter == 'R' ? 1.0 : 0.25;
        tol->m_plus = 0.002;
        tol->m_minus = -0.002;
        tol->m_flag = 1;
        bore->m_tolList->AddTail(tol);
    }
    bore->m_reportOffsets[0] = 0.5;
    bore->m_offsetList = new CObList;
    auto* offset = new offset_tp;
    offset->m_text = "datum shift";
    bore->m_offsetList->AddTail(offset);
    // The three flag words differ (5, 8 and 3), so a word copied into the wrong flag field fails
    // its case.
    bore->m_offsetFlags = testsupport::StoredWord<Offflags>(0x5u);
    bore->m_printFlags = testsupport::StoredWord<PEflags>(0x8u);
    bore->m_spcFlags = testsupport::StoredWord<SPCflags>(0x3u);
    bore->m_spcTagList = new CObList;
    auto* tag = new spctag_tp;
    tag->m_code = 3;
    bore->m_spcTagList->AddTail(tag);
    bore->m_toleranceGroup = 2;
    bore->m_runValue = 7;
    bore->m_runVector[2] = 1.0;
    bore->m_attributes = new CDataArray;
    bore->m_attributes->SetScalar(5644, 1.0);
    bore->m_geometry.circle.radius = 0.5;
    bore->m_uniqueId = 4;
    bore->m_featureNumber = 3;
    return bore;
}

// The bore the run has just measured: its own geometry, hits and numbers, no settings.
std::unique_ptr<ent_tp> MeasuredBore()
{
    auto bore = std::make_unique<ent_tp>();
    bore->m_kind = Kind::Circle;
    bore->m_creationCode = 'M';
    // The bilateral bit starts set here and MMC clear, the reverse of the taught bore. Merely
    // OR-ing the source word in would leave both set and fail the material condition case.
    bore->m_formatFlags = testsupport::StoredWord<Bitflags>(Bitflags::kBilateral | (1u << formatbit::kPolar));
    bore->m_geometry.circle.radius = 0.5012;
    bore->m_hitList = new CObList;
    bore->m_hitList->AddTail(new hit_tp);
    // The unique id equals the taught bore's, so it cannot tell the two apart; the feature numbers
    // can, 9 here against 3 there.
    bore->m_uniqueId = 4;
    bore->m_featureNumber = 9;
    return bore;
}

// A missing list counts as zero, so callers can compare counts without testing for null first.
int CountOf(const CObList* list)
{
    return list ? static_cast<int>(list->GetCount()) : 0;
}

} // namespace

TEST_F(CopyRunSettingsTest, TheMeasuredFeatureTakesEverySettingOfTheProgramsFeature)
{
    const auto taught = TaughtBore();
    const auto measured = MeasuredBore();
    CopyRunSettings(*measured, *taught);

    struct Case {
        const char* name;
        std::function<bool(const ent_tp&)> same;
    };
    const Case cases[] = {
        {"tolerance items", [&](const ent_tp& f) {
             // The count comes first, so a null list never reaches the walk below. The pointer
             // comparison rejects a shared list, which would hold equal items but tie both
             // features to one object.
             if (CountOf(f.m_tolList) != 3 || f.m_tolList == taught->m_tolList)
                 return false;
             POSITION a = f.m_tolList->GetHeadPosition(), b = taught->m_tolList->GetHeadPosition();
             // GetNext advances the position handed to it, so each list needs its own. With three
             // items in both, the two positions run out together.
             while (a && b) {
                 const auto* x = static_cast<const tol_tp*>(f.m_tolList->GetNext(a));
                 const auto* y = static_cast<const tol_tp*>(taught->m_tolList->GetNext(b));
                 // Exact comparison of the doubles is right because they are copied, not computed.
                 if (x->m_letter != y->m_letter || x->m_value != y->m_value || x->m_plus != y->m_plus ||
                     x->m_minus != y->m_minus || x->m_flag != y->m_flag)
                     return false;
             }
             return true;
         }},
        {"material condition", [](const ent_tp& f) {
             return f.m_formatFlags.IsBitSet(formatbit::kMmc) && !f.m_formatFlags.IsBitSet(formatbit::kBilateral);
         }},
        {"label", [](const ent_tp& f) { return f.m_label == "Main bore"; }},
        {"report offsets", [](const ent_tp& f) { return f.m_reportOffsets[0] == 0.5; }},
        {"report offset records", [&](const ent_tp& f) {
             // The count check must stay ahead of GetHead, which needs a list with at least one
             // element.
             return CountOf(f.m_offsetList) == 1 && f.m_offsetList != taught->m_offsetList &&
                    static_cast<const offset_tp*>(f.m_offsetList->GetHead())->m_text == "datum shift";
         }},
        {"report offset flags", [](const ent_tp& f) { return f.m_offsetFlags.GetWord() == 0x5u; }},
        {"print flags", [](const ent_tp& f) { return f.m_printFlags.GetWord() == 0x8u; }},
        {"SPC flags", [](const ent_tp& f) { return f.m_spcFlags.GetWord() == 0x3u; }},
        {"SPC tags", [&](const ent_tp& f) {
             return CountOf(f.m_spcTagList) == 1 && f.m_spcTagList != taught->m_spcTagList &&
                    static_cast<const spctag_tp*>(f.m_spcTagList->GetHead())->m_code == 3;
         }},
        {"tolerance group", [](const ent_tp& f) { return f.m_toleranceGroup == 2; }},
        {"run value and vector", [](const ent_tp& f) { return f.m_runValue == 7 && f.m_runVector[2] == 1.0; }},
        {"attribute bag", [&](const ent_tp& f) {
             return f.m_attributes && f.m_attributes != taught->m_attributes && f.m_attributes->HasId(5644);
         }},
    };
    for (const Case& c : cases) {
        // The trace puts the case name into a failure message, and EXPECT lets the remaining cases
        // run, so one pass reports each setting that was missed.
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.same(*measured));
    }
}

TEST_F(CopyRunSettingsTest, TheMeasurementItselfStaysTheFeaturesOwn)
{
    const auto taught = TaughtBore();
    const auto measured = MeasuredBore();
    CopyRunSettings(*measured, *taught);
    // The taught radius is 0.5, so 0.5012 can only be the target's own. Likewise the source has no
    // hit list, and taking it over would bring the count to 0.
    EXPECT_DOUBLE_EQ(measured->m_geometry.circle.radius, 0.5012);
    EXPECT_EQ(CountOf(measured->m_hitList), 1);
    EXPECT_EQ(measured->m_featureNumber, 9);
    EXPECT_TRUE(measured->m_formatFlags.IsBitSet(formatbit::kPolar)) << "only the tolerance format is taken";
}

TEST_F(CopyRunSettingsTest, AProgramFeatureWithoutTolerancesClearsThoseOfTheMeasuredOne)
{
    // The roles are swapped: the bore without settings is now the source, and the one full of them
    // must lose its own.
    auto taught = MeasuredBore();
    auto measured = TaughtBore();
    CopyRunSettings(*measured, *taught);
    // Here null itself is required, not just an empty list: a source without a list must leave the
    // target without one.
    EXPECT_EQ(measured->m_tolList, nullptr);
    EXPECT_EQ(measured->m_spcTagList, nullptr);
    // Going through CountOf accepts either a null or an empty list for the offset records.
    EXPECT_EQ(CountOf(measured->m_offsetList), 0);
    EXPECT_EQ(measured->m_label, "");
}
