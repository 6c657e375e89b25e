// A scripted host for the construction area's tests: a feature store of its own with the
// shared services' fakes over it, queued operator answers, and a record of what the area
// asked for.
#pragma once
#include "geometry/construct/axis_button_labels.h"
#include "geometry/construct/construction_host.h"
#include "model/ent_tp.h"
#include "model/feature_fields.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/hit_source.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/win_constants.h"
#include "support/fake_services.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

// Stands in for the shell by data alone: a test fills the queues and picks first, runs a
// construction, then reads what was recorded. Each operator question takes the front entry of its
// queue through Next, while picks are returned whole and stay in place for repeated calls. Stored
// records, fits and abort questions are merely noted, so nothing here computes a fit or stops a
// run.
class ScriptedConstructionHost : public IConstructionHost {
public:
    std::vector<std::uint32_t> GetPickCodes() override { return picks; }
    void FeatureStored(ent_tp* record) override { shown.push_back(record); }
    void ComputeFit(std::int16_t kind, FitMode mode, bool addReferences) override
    {
        // Kind and mode are appended together, so fits[i] and fitModes[i] describe the same call;
        // fitReferences keeps the flag of the latest call alone.
        fits.push_back(kind);
        fitModes.push_back(mode);
        fitReferences = addReferences;
    }
    void AskAbortRun() override { ++abortQuestions; }
    // Both number pad variants draw from padKeys, so a test queues the keys in the order the
    // questions come, whichever variant asks.
    char AskNumberPadChoice(int) override { return Next(padKeys, '\0'); }
    char AskNumberPadPlane(bool) override { return Next(padKeys, '\0'); }
    int ChooseIntersectionPoint(const std::string texts[5], const bool enabled[5], unsigned picture) override
    {
        intersectPicture = picture;
        for (int i = 0; i < 5; ++i) {
            intersectTexts[static_cast<std::size_t>(i)] = texts[i];
            intersectEnabled[static_cast<std::size_t>(i)] = enabled[i];
        }
        return Next(intersectChoices, -1);
    }
    int AskPierceAxis(const AxisButtonLabels&, const std::string&) override { return Next(pierceAxes, 0); }
    int ChooseBisector(const ent_tp& first, const ent_tp& second) override
    {
        // Kinds go in as pairs: the second question's two features are at indices 2 and 3.
        bisectorKinds.push_back(first.m_kind);
        bisectorKinds.push_back(second.m_kind);
        return Next(bisectorChoices, -2);
    }

    template <typename T, typename D>
    static T Next(std::deque<T>& queue, D fallback)
    {
        if (queue.empty()) {
            // ADD_FAILURE marks the test failed but lets it go on, so a value must still be
            // returned.
            ADD_FAILURE() << "the construction asked more than the test scripted";
            return static_cast<T>(fallback);
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }

    FeatureStore store;
    testsupport::FakeStatusLine status;
    // Built from store, so it must stay declared after it: members are initialised in declaration
    // order.
    testsupport::FakeProgramDocument document{store};
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeRunProgress run;
    std::vector<std::uint32_t> picks;
    std::vector<ent_tp*> shown;
    testsupport::FakeMeasuredCommand measured;
    std::vector<std::int16_t> fits;
    std::vector<FitMode> fitModes;
    bool fitReferences = false;
    int abortQuestions = 0;
    unsigned intersectPicture = 0;
    std::array<std::string, 5> intersectTexts;
    std::array<bool, 5> intersectEnabled{};
    std::vector<std::int16_t> bisectorKinds;
    std::deque<char> padKeys;
    std::deque<int> intersectChoices;
    std::deque<int> pierceAxes;
    std::deque<int> bisectorChoices;
};
