// A main frame with scripted neighbours for the feature computation tests: hits in
// `g_hitList`, an active ball tip, and hooks that record what the computation asked.
#pragma once
#include "geometry/construct/axis_button_labels.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/measure_globals.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "machine/compute/compute_hooks.h"
#include "shell/mainframe.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace computetest {

using Point = std::array<double, 3>;

class ScriptedHooks : public CComputeHooks {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskFormLimitExceeded(double formError) override
    {
        formQuestions.push_back(formError);
        return remeasure;
    }
    int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) override
    {
        pierceLabels.push_back(labels);
        piercePrompt = prompt;
        return pierceAnswer;
    }
    ent_tp* EditFeatureTolerance(ent_tp* record) override
    {
        ++toleranceSheets;
        return record;
    }
    void FeatureStored(ent_tp* record) override { stored.push_back(record); }
    int EvaluateSizeAveraging(double& /*radius*/) override { return -1; }
    void Refresh() override { ++refreshes; }

    std::vector<std::string> messages;
    std::vector<double> formQuestions;
    std::vector<AxisButtonLabels> pierceLabels;
    std::string piercePrompt;
    std::vector<ent_tp*> stored;
    bool remeasure = false;
    int pierceAnswer = '8';
    int toleranceSheets = 0;
    int refreshes = 0;
};

class ComputeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        g_planeCode = '3';
        g_probeDirection = '5';
        g_insideFeature = true;
        g_multipointErrorLimit = 0.001;
        m_hooks = ScriptedHooks();
        m_frame.m_computeHooks = &m_hooks;
    }
    void TearDown() override { ResetProgramGlobals(); }

    /// An active ball tip of the diameter (inches).
    static void UseTip(double diameter)
    {
        auto* tip = new Stylus_tp(1, Stylus_tp::kBall);
        tip->m_diameter = diameter;
        g_stylusDb.ReplaceTip(tip);
        g_stylusDb.SetActiveTip(1, Stylus_tp::kBall);
    }

    static void SetHits(const std::vector<Point>& points)
    {
        g_hitList = new CObList;
        for (const Point& p : points) {
            auto* hit = new hit_tp;
            std::copy(p.begin(), p.end(), hit->m_position);
            g_hitList->AddTail(hit);
        }
    }

    /// The last record of the program, or null.
    ent_tp* LastRecord() const
    {
        if (!m_frame.m_store.m_program || !m_frame.m_store.m_program->m_featureList || m_frame.m_store.m_program->m_featureList->IsEmpty())
            return nullptr;
        return static_cast<ent_tp*>(m_frame.m_store.m_program->m_featureList->GetTail());
    }

    CMainFrame m_frame;
    ScriptedHooks m_hooks;
};

} // namespace computetest
