// A scripted host for the geometric-tolerance area: a feature store of its own, the
// program steps built as the results list builds them, and a record of what was shown.
#pragma once
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "platform/text.h"
#include "support/fake_services.h"
#include "tolerance/gdt/gdt_host.h"

#include <memory>
#include <string>
#include <vector>

class ScriptedGdtHost : public IGdtHost {
public:
    ScriptedGdtHost()
    {
        document.m_makeStep = [this](int commandId, double value, const std::string&) {
            return MakeStep(commandId, value);
        };
    }

    /// Program steps as the results list builds them, for the evaluations' command ids.
    ent_tp* MakeStep(int commandId, double value)
    {
        struct Step { int command; std::int16_t subId; const char* name; };
        static const Step steps[] = {{10631, 301, "Circularity"}, {10632, 302, "Straightness"},
                                     {10633, 303, "Flatness"}, {10635, 305, "Cylindricity"}};
        for (const Step& s : steps)
            if (s.command == commandId)
                return store.AddFeature(
                    store.CreateSpecialRecord(s.subId, Format("%s=%.4f", s.name, value), 0, 'C', g_formatFlags));
        return nullptr;
    }
    void ClearCurrentCommand() override { ++commandsCleared; }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    int GetSelectedFeatureNumber() override { return selectedNumber; }

    /// Puts a measured feature into the program with the next number and an id.
    ent_tp* Add(std::unique_ptr<ent_tp> feature)
    {
        feature->m_featureNumber = store.TakeNextFeatureNumber();
        feature->SetId(++m_nextId);
        return store.AddFeature(feature.release());
    }
    /// Result steps of the program, in order.
    [[nodiscard]] std::vector<ent_tp*> Steps() const
    {
        std::vector<ent_tp*> out;
        if (store.Program() && store.Program()->m_featureList)
            for (POSITION pos = store.Program()->m_featureList->GetHeadPosition(); pos;) {
                auto* f = dynamic_cast<ent_tp*>(store.Program()->m_featureList->GetNext(pos));
                if (f && f->m_kind == Kind::ProgramStep)
                    out.push_back(f);
            }
        return out;
    }

    FeatureStore store;
    testsupport::FakeStatusLine status;
    testsupport::FakeProgramDocument document{store};
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeRunProgress run;
    std::vector<std::string> notices;
    int commandsCleared = 0;
    int selectedNumber = 0; ///< the results list's one selected feature; 0 for none

private:
    std::uint32_t m_nextId = 100;
};
