/*
 * Runs the CEvalTol dialog against a toleranced circle and checks what it shows and what it
 * stores. Bore makes the feature, a CScriptedDriver handler plays the user while DoModal runs, and
 * the texts it captures are mostly compared after the dialog has closed. The handler has to be
 * registered before DoModal and ends the dialog with OK or Cancel. Stored values are read back
 * through the feature's m_attributes, so the feature has to outlive the dialog.
 */
#include "tolerance/eval_tol.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/flag_words.h"
#include "platform/number_text.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/list_box.h"
#include "platform/ui/scripted_driver.h"
#include "tolerance/tolerance_items.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A bore of 1.000 +0.010/-0.010 shown with 3 decimals.
std::unique_ptr<ent_tp> Bore(bool metric)
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = Kind::Circle;
    f->m_creationCode = 'M';
    f->m_planeCode = '2';
    f->m_geometry.circle.sizeMode = '2';
    if (metric)
        f->m_formatFlags.SetFormat(formatbit::kMetric);
    f->m_attributes = new CDataArray;
    f->m_attributes->SetPrecision(3);
    // Scales the inch sizes to millimetres for a metric bore: 1.000 +/-0.010 becomes 25.4
    // +/-0.254, so both variants describe the same hole.
    const double unit = metric ? 25.4 : 1.0;
    (void)SetTolerance(f.get(), 'R', 1.0 * unit, 0.010 * unit, -0.010 * unit, 1);
    return f;
}

// An item that is not a CListBox gives an empty vector, which equals none of the expected lists
// and so fails the comparison.
std::vector<std::string> ListLines(CDialogScript& d)
{
    std::vector<std::string> lines;
    if (auto* list = dynamic_cast<CListBox*>(d.Item(CEvalTol::kValues)))
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetText(i));
    return lines;
}

} // namespace

TEST(CEvalTolTest, MeasurementLinesAverageOnlyTheListedValues)
{
    // The 0.0 entry is neither listed nor averaged: (10.01 + 10.03) / 2 is 10.02, while counting
    // it would give 6.68.
    EXPECT_EQ(EvalMeasurementLines({10.01, 0.0, 10.03}, 2),
              (std::vector<std::string>{"10.01", "10.03", "Average < 10.02 >"}));
    // A list holding only zeros has to read the same as an empty one, with no average line.
    EXPECT_EQ(EvalMeasurementLines({0.0}, 2), std::vector<std::string>{"< no measured values >"});
    EXPECT_EQ(EvalMeasurementLines({}, 2), std::vector<std::string>{"< no measured values >"});
}

TEST(CEvalTolTest, ShowsToleranceAndRerunLimitsInTheFeatureUnit)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "inch");
        auto f = Bore(metric);
        // The attribute holds inches for both variants. The metric run has to show 0.002 * 25.4,
        // which is 0.051 with 3 decimals.
        f->m_attributes->SetScalar(attr::kEvaluationLimit, 0.002);
        const double u = metric ? 25.4 : 1.0;
        std::string tolerance, rerun, limit;
        CScriptedDriver script;
        script.OnDialog(CEvalTol::IDD, [&](CDialogScript& d) {
            tolerance = d.Text(CEvalTol::kTolLimits);
            rerun = d.Text(CEvalTol::kRerunLimits);
            limit = d.Text(CEvalTol::kLimit);
            d.Click(IDCANCEL);
        });
        CEvalTol dialog;
        dialog.m_feature = f.get();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(tolerance, Format("%.3lf / %.3lf", 0.990 * u, 1.010 * u));
        // The rerun bands lie just outside the tolerance, one limit wide on each side: 0.990 -
        // 0.002 = 0.988 and 1.010 + 0.002 = 1.012.
        EXPECT_EQ(rerun, Format("%.3lf - %.3lf / %.3lf - %.3lf", 0.988 * u, 0.990 * u, 1.010 * u, 1.012 * u));
        EXPECT_EQ(limit, Format("%.3lf", 0.002 * u));
    }
}

TEST(CEvalTolTest, StoresOnlyWhenEveryFieldIsValid)
{
    struct Case {
        const char* name;
        const char* limit;
        const char* tries;
        unsigned message; // 0: accepted
        int storedTries;
    };
    // Tries may run from 2 to 25 inclusive, so 1 and 26 test the values just outside and 25 the
    // upper end. A fraction such as 2.5 is accepted and stored as 2.
    const Case cases[] = {
        {"limit 0", "0", "5", 782, 0},
        {"one try", "0.002", "1", 783, 0},
        {"26 tries", "0.002", "26", 783, 0},
        {"25 tries", "0.002", "25", 0, 25},
        {"2.5 tries store 2", "0.003", "2.5", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Bore(false);
        std::string help;
        bool stayedOpen = false;
        CScriptedDriver script;
        script.OnDialog(CEvalTol::IDD, [&](CDialogScript& d) {
            d.Type(CEvalTol::kLimit, c.limit);
            d.Type(CEvalTol::kTries, c.tries);
            d.Click(IDOK);
            stayedOpen = d.IsOpen();
            help = d.Text(CEvalTol::kHelp);
            // A refused OK leaves the dialog running, so the script has to cancel it before
            // DoModal can return.
            if (stayedOpen)
                d.Click(IDCANCEL);
        });
        CEvalTol dialog;
        dialog.m_feature = f.get();
        const int result = dialog.DoModal();
        EXPECT_TRUE(script.Errors().empty());
        const CDataArray& bag = *f->m_attributes;
        if (c.message != 0) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(result, IDCANCEL);
            // Text 783 is a format string that takes the lower and upper bound of the tries; text
            // 782 is compared as it stands.
            const std::string expected =
                c.message == 782 ? LoadString(782) : Format(LoadString(783).c_str(), 2, 25);
            EXPECT_EQ(help, expected);
            // In the cases with bad tries the limit 0.002 is valid by itself, so storing field by
            // field would show up here.
            EXPECT_FALSE(bag.HasId(attr::kEvaluationLimit)) << "nothing stored before every field passed";
            EXPECT_FALSE(bag.HasId(attr::kRerunCycles));
        } else {
            EXPECT_EQ(result, IDOK);
            // The bore is in inches, so the typed number is compared without conversion.
            EXPECT_DOUBLE_EQ(bag.GetScalar(attr::kEvaluationLimit), TextToDouble(c.limit));
            EXPECT_EQ(bag.GetInt(attr::kRerunCycles), c.storedTries);
            EXPECT_EQ(bag.GetInt(attr::kAutoReverse), 1) << "auto reverse starts checked";
        }
    }
}

TEST(CEvalTolTest, ATextThatIsNoNumberIsRefusedAndNothingIsStored)
{
    struct Case { const char* name; const char* limit; const char* tries; UINT refused; };
    const Case cases[] = {{"a limit with letters after it", "0.5x", "5", CEvalTol::kLimit},
                          {"a limit with a decimal comma", "0,002", "5", CEvalTol::kLimit},
                          {"tries as a word", "0.002", "five", CEvalTol::kTries},
                          {"tries with a decimal comma", "0.002", "3,5", CEvalTol::kTries}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Bore(false);
        CScriptedDriver script;
        script.OnDialog(CEvalTol::IDD, [&](CDialogScript& d) {
            d.Type(CEvalTol::kLimit, c.limit);
            d.Type(CEvalTol::kTries, c.tries);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            // Text that does not parse brings up a message and moves the focus to the refused
            // field, unlike a number out of range, which is explained in the help item.
            EXPECT_EQ(script.LastMessage(), "Please enter a number.");
            EXPECT_EQ(d.FocusId(), c.refused);
            d.Click(IDCANCEL);
        });
        CEvalTol dialog;
        dialog.m_feature = f.get();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Errors().empty());
        const CDataArray* bag = f->m_attributes;
        // A missing bag passes too, since it holds no stored value.
        EXPECT_FALSE(bag && bag->HasId(attr::kEvaluationLimit));
        EXPECT_FALSE(bag && bag->HasId(attr::kRerunCycles));
    }
}

TEST(CEvalTolTest, ClearListIsNotUndoneByCancel)
{
    auto f = Bore(false);
    // Two decimals make the listed texts match the expected strings below.
    f->m_attributes->SetPrecision(2);
    // The three values share one attribute id; the zero in the middle has to stay out of the list
    // and the average.
    for (const double v : {10.01, 0.0, 10.03})
        f->m_attributes->AddScalar(attr::kDiameter, v);
    std::vector<std::string> before, after;
    CScriptedDriver script;
    script.OnDialog(CEvalTol::IDD, [&](CDialogScript& d) {
        before = ListLines(d);
        d.Click(CEvalTol::kClearList);
        after = ListLines(d);
        d.Click(IDCANCEL);
    });
    CEvalTol dialog;
    dialog.m_feature = f.get();
    (void)dialog.DoModal();
    EXPECT_EQ(before, (std::vector<std::string>{"10.01", "10.03", "Average < 10.02 >"}));
    EXPECT_EQ(after, std::vector<std::string>{"< no measured values >"});
    // Clearing works on the feature at once, so Cancel does not bring the diameters back.
    EXPECT_FALSE(f->m_attributes->HasId(attr::kDiameter));
}
