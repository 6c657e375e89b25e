// The CAD area's part of a run: the import step, the mirror and rotate steps and the CAD
// alignment records, each repeated and then recorded once in the result program.
#include "cad/cad_commands.h"

#include "cad/cad_host.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/step_table.h"
#include "platform/ui/message_box.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned kCadFileUnreadable = 993;

std::string StepTextOf(const ent_tp& entry)
{
    const char* text = entry.m_geometry.step.text;
    return std::string(text, strnlen(text, sizeof entry.m_geometry.step.text));
}

} // namespace

StepReplay CadCommands::ReplayStep(ent_tp& entry)
{
    if (entry.m_kind == Kind::CadTransformStep) {
        ReplayCadAlignment(entry);
        // The record with its datums, so that the result program repeats the alignment too.
        FeatureStore& store = m_document.GetStore();
        auto* copy = new ent_tp(entry);
        copy->m_featureNumber = store.TakeNextFeatureNumber();
        if (store.AddFeature(copy))
            m_window.ShowFeatureResult(copy);
        return StepReplay::kDone;
    }
    if (entry.m_kind != Kind::ProgramStep)
        return StepReplay::kNotBuilt;
    const int subId = entry.m_geometry.step.subId;
    if (subId == ToInt(StepId::kCadImport)) {
        if (!ReplayImportStep(entry)) {
            AfxMessageBox(kCadFileUnreadable, MB_OK | MB_ICONEXCLAMATION);
            return StepReplay::kFailed; // the run offers Skip or Abort
        }
        // The step's text: a replacement the operator agreed to store is already in it.
        if (ent_tp* step = m_document.AddProgramStep(static_cast<int>(cmd::kImportIges), 0.0, StepTextOf(entry)))
            m_window.ShowFeatureResult(step);
        return StepReplay::kDone;
    }
    if (subId < ToInt(StepId::kCadMirrorFirst) || subId > ToInt(StepId::kCadMirrorLast))
        return StepReplay::kNotBuilt;
    (void)OnTransformCadModel(static_cast<unsigned>(subId), false);
    if (ent_tp* step = m_document.AddProgramStep(subId, 0.0, std::string()))
        m_window.ShowFeatureResult(step);
    return StepReplay::kDone;
}
