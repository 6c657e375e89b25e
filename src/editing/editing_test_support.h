// Small programs for the editing tests: records of a kind with a number, an id and a label,
// and a scripted host that remembers what the results list and the 3-D view showed when the
// main window last refreshed them.
#pragma once
#include "editing/editing_host.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "support/fake_services.h"

#include <cstring>
#include <string>
#include <vector>

namespace editingtest {

/// One line of a list as the operator sees it: number, label, deleted mark.
struct Line {
    std::int32_t number;
    std::string label;
    bool deleted;
    bool operator==(const Line&) const = default;
};

inline std::vector<Line> LinesOf(const MainObject* program)
{
    std::vector<Line> lines;
    if (!program || !program->m_featureList)
        return lines;
    for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
        if (f)
            lines.push_back({f->m_featureNumber, f->m_label, f->m_formatFlags.IsBitSet(formatbit::kDeleted)});
    }
    return lines;
}

/// Appends a numbered record of the kind to the store's program, counted as features are.
inline ent_tp* Append(FeatureStore& store, std::int16_t kind, const std::string& label, char creation = 'M',
                      int subId = 0)
{
    if (!store.Program())
        store.ReplaceProgram(new MainObject);
    auto* f = new ent_tp;
    f->m_kind = kind;
    f->m_label = label;
    f->m_creationCode = creation;
    const bool companion = kind == Kind::Line && creation == 'P';
    if (!companion) {
        f->m_featureNumber = store.TakeNextFeatureNumber();
    }
    store.AssignFeatureId(*f);
    if (kind == Kind::ProgramStep)
        f->m_geometry.step.subId = static_cast<std::int16_t>(subId);
    store.Program()->m_featureList->AddTail(f);
    return f;
}

class ScriptedEditingHost : public IEditingHost {
public:
    /// Watches the main window's refreshes of the results list and the 3-D view.
    ScriptedEditingHost(FeatureStore& store, testsupport::FakeMainWindowService& window) : m_store(store)
    {
        window.m_onRebuild = [this] { m_results = LinesOf(m_store.Program()); };
        window.m_onRefreshGraphics = [this] { m_drawn = LinesOf(m_store.Program()); };
    }

    void AbandonMeasurement() override { ++m_measurementsEnded; }
    void ShowInsertionMode() override { m_insertionShown = true; }
    void EndInsertionMode() override { m_insertionShown = false; }
    void RecordUndoAsLastCommand() override { ++m_undoRecorded; }
    std::int32_t GetSelectedResultFeature() override { return m_selected; }
    bool HasMotorisedHead() override { return m_motorisedHead; }

    FeatureStore& m_store;
    int m_measurementsEnded = 0;
    int m_undoRecorded = 0;
    bool m_insertionShown = false;
    bool m_motorisedHead = false;
    std::int32_t m_selected = 0;
    std::vector<Line> m_results; ///< the list as the results list showed it last
    std::vector<Line> m_drawn;   ///< the list as the 3-D view drew it last
};

} // namespace editingtest
