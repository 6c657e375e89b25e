/*
 * Changes the tips of the stylus database to suit the part program and checks them before a run.
 * CheckStyliBeforeRun loops over the stylus manager until no tip needs qualifying, then
 * PickUpTipsForProgram readies the tip of the first measured feature. The search and the count
 * behind that loop share NeedsQualifying, so they agree on which tips are open. The active, master
 * and qualify pointers of the database point into its own list, so removing a tip must clear them.
 * AddProgramTips is the one function here that calls SaveStylusDb itself.
 */
#include "probes/stylus_db_ops.h"

#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/ob_list.h"
#include "platform/ui/message_box.h"
#include "probes/probes_context.h"
#include "probes/probes_host.h"
#include "probes/stylus_db_store.h"
#include "probes/stylus_texts.h"
#include "probes/tip_activation.h"

#include <algorithm>

namespace {

constexpr int kProgramStep = 1024;
constexpr int kStylusChange = 2048;
constexpr int kProgramHeader = 16384;
// String table numbers of the messages shown to the operator.
constexpr unsigned kTipsShifted = 791;
constexpr unsigned kUnqualifiedTips = 59210;
constexpr unsigned kPrequalifiedTips = 38;

// Visits the tips in list order and cannot stop early. The tips come out modifiable even from a
// const database.
template <typename F>
void ForEachTip(const StylusDb& db, F f)
{
    for (POSITION pos = db.GetHeadPosition(); pos;)
        f(*static_cast<Stylus_tp*>(db.GetNext(pos)));
}

// Tip 0 is exempt although its type is -1 in a fresh database. For other tips -1, 20 and 29 count,
// 0 and 30 do not.
bool NeedsQualifying(const Stylus_tp& t)
{
    return t.m_tipNumber != 0 && (t.m_probeType == -1 || (t.m_probeType >= 20 && t.m_probeType <= 29));
}

int CountTipsToQualify(const StylusDb& db)
{
    int count = 0;
    ForEachTip(db, [&](const Stylus_tp& t) { count += NeedsQualifying(t) ? 1 : 0; });
    return count;
}

// A stylus-change step counts as measured here; only program steps and headers are passed over.
bool HasMeasuredFeature(const MainObject* program)
{
    if (!program || !program->m_featureList)
        return false;
    for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
        if (f->m_kind != kProgramStep && f->m_kind != kProgramHeader)
            return true;
    }
    return false;
}

} // namespace

void RemoveTip(StylusDb& db, int tipNumber)
{
    // Comes before the test for tip 0, so that removing tip 0 deactivates it while the tip itself
    // stays.
    if (db.m_activeTip && db.m_activeTip->m_tipNumber == tipNumber)
        db.m_activeTip = nullptr;
    if (tipNumber == 0)
        return;
    Stylus_tp* tip = db.FindTip(tipNumber);
    if (!tip)
        return;
    db.RemoveAt(db.Find(tip));
    // No pointer may outlive the tip it names.
    for (Stylus_tp** p : {&db.m_activeTip, &db.m_masterTip, &db.m_qualifyTip})
        if (*p == tip)
            *p = nullptr;
    // RemoveAt only takes the entry off the list, so the tip has to be deleted here, after the
    // pointers were compared with it.
    delete tip;
}

// Gaps are not filled: tips 0, 1 and 3 give 4.
int NextTipNumber(const StylusDb& db)
{
    int largest = 0;
    ForEachTip(db, [&](const Stylus_tp& t) { largest = std::max(largest, t.m_tipNumber); });
    return largest + 1;
}

int FindPrequalifiedType(const StylusDb& db)
{
    // -2 stands for not found because -1 is itself a type that can be returned.
    int found = -2;
    ForEachTip(db, [&](const Stylus_tp& t) {
        if (found == -2 && NeedsQualifying(t))
            found = t.m_probeType;
    });
    return found;
}

void MarkTipsForRequalify(StylusDb& db)
{
    db.m_activeTip = nullptr;
    ForEachTip(db, [&](Stylus_tp& t) {
        if (&t != db.m_masterTip && t.m_probeType == Stylus_tp::kBall)
            t.m_probeType = probe_type::kPrequalifiedBall;
    });
}

void ShiftTipCentres(StylusDb& db, const double delta[3])
{
    ForEachTip(db, [&](Stylus_tp& t) {
        if (&t == db.m_masterTip) {
            db.GetRefSphereCentre(t.m_centre);
        } else if (t.m_probeType == Stylus_tp::kBall) {
            // Keeps the tip's distance from the sphere: if the sphere goes from 10 to 10.2, delta
            // is -0.2 and a tip at 9.5 moves to 9.7, still 0.5 away.
            for (int i = 0; i < 3; ++i)
                t.m_centre[i] -= delta[i];
        }
    });
    AfxMessageBox(kTipsShifted, MB_OK | MB_ICONEXCLAMATION);
}

void AddRackTip(StylusDb& db, IProbesHost& host)
{
    auto* tip = new Stylus_tp(999, probe_type::kEdgeFinder);
    tip->m_diameter = 0.11811;
    db.ReplaceTip(tip);
    SetActiveTip(db, host, 999, probe_type::kEdgeFinder);
}

bool AddProgramTips(StylusDb& db, const MainObject* program)
{
    if (!program || !program->m_featureList)
        return false;
    bool added = false;
    for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
        // HasTip also sees the tips added earlier in this loop, so a number used by several
        // features is added once.
        if (f->m_kind == kProgramStep || f->m_kind == kProgramHeader || db.HasTip(f->m_probeNumber) ||
            f->m_probeNumber < 0)
            continue;
        // Stylus-change steps record the type; other features measured with a ball.
        int type = f->m_kind == kStylusChange ? f->m_constructionCode : Stylus_tp::kBall;
        // A recorded type of 5 becomes 5 + kPrequalified, while 25 stays as it is.
        if (type <= 9)
            type += probe_type::kPrequalified;
        // The database is saved after each tip. A failed save is reported by SaveStylusDb and does
        // not stop the loop.
        db.ReplaceTip(new Stylus_tp(f->m_probeNumber, type));
        (void)SaveStylusDb(db);
        added = true;
    }
    return !added;
}

bool PickUpTipsForProgram(ProbesContext& ctx)
{
    StylusDb& db = ctx.db;
    MainObject* program = ctx.document.GetProgram();
    if (program && program->m_featureList) {
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            const auto* f = static_cast<const ent_tp*>(program->m_featureList->GetNext(pos));
            if (f->m_kind == kProgramStep || f->m_kind == kProgramHeader)
                continue;
            // The step will change the stylus itself, so no tip is activated and the run is not
            // advanced.
            if (f->m_kind == kStylusChange)
                return true;
            // ActivateTip is called only when another tip is current. Whatever the outcome, the
            // search ends at this first feature.
            if (f->m_probeNumber == db.GetCurrentTipNumber() || ActivateTip(ctx, f->m_probeNumber, false)) {
                ctx.run.AdvanceAfterFeature();
                return true;
            }
            return false;
        }
    }
    // Reached when no feature needs a tip. The result is false as for a failed activation;
    // CheckStyliBeforeRun tells the two apart with HasMeasuredFeature.
    ctx.run.AdvanceAfterFeature();
    return false;
}

bool CheckStyliBeforeRun(ProbesContext& ctx, const std::function<bool()>& openManager)
{
    StylusDb& db = ctx.db;
    for (;;) {
        const int type = FindPrequalifiedType(db);
        if (type == -2)
            break;
        // The count must fall at each visit or the check gives up, so the loop ends. Two open tips
        // qualified one at a time go 2, 1, 0, with two messages.
        const int before = CountTipsToQualify(db);
        AfxMessageBox(type == -1 ? kUnqualifiedTips : kPrequalifiedTips, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
        if (!openManager() || CountTipsToQualify(db) >= before)
            return false; // the operator left the tips as they were
    }
    // Program steps alone need no tip: nothing to pick up is no reason to refuse the run.
    const bool pickedUp = PickUpTipsForProgram(ctx);
    return pickedUp || !HasMeasuredFeature(ctx.document.GetProgram());
}
