// The common end of every scan: the hits collected into one scanned-points feature
// (a PolyLine), and the scan commands that need no set-up dialog.
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/compute/feature_computations.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "model/pmac_array.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/text_format.h"
#include "model/vector_math.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "machine/compute/compute_hooks.h"
#include "machine/measure/manual_scan_setups.h"
#include "model/command_ids.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"


// Builds the record from the session's hits, clips it, numbers it, adds what the scan command
// needs for a repeat, and stores it. Returns the stored record, or null when no hit is left
// outside a run. The store works with the same pointer, so callers must not delete it.
ent_tp* MeasureCommands::CreateScanFeature(int command, bool clip, double zLimit)
{
    const RunContext& run = m_link.Run().Context();
    g_globalData.Format().SetFromHits(true);
    auto* record = new ent_tp;
    record->m_kind = Kind::Line;
    record->m_subtype = subtype::kScannedPolyline;
    record->m_creationCode = 'S';
    record->m_axisCode = m_link.Session().Measuring().Approach();
    record->m_planeCode = m_link.Session().Measuring().Plane();
    record->m_directionCode = m_link.Session().Measuring().Plane();
    record->m_formatFlags = g_formatFlags;
    record->m_linked = g_linkedInsert ? 1 : 0;
    record->m_pcsNumber = Pcs().Current();
    TakeHits(record, &m_link.Session());
    // A scan taught with a clipping plane drops the same hits when a run measures it again.
    if (!clip && run.IsRunning() && run.Feature() && run.Feature()->m_attributes &&
        run.Feature()->m_attributes->HasId(attr::kScanClipZ)) {
        // Setting the flag here also makes the new record carry the limit further down, so it is
        // kept from one run to the next.
        clip = true;
        zLimit = run.Feature()->m_attributes->GetScalar(attr::kScanClipZ);
    }
    if (clip)
        record->RemoveHitsBelow(zLimit);
    // Counted after the clipping, so hits below the limit are not included and a scan clipped down
    // to nothing counts as empty.
    record->m_hitCount = static_cast<std::int16_t>(record->m_hitList ? record->m_hitList->GetCount() : 0);
    record->m_probeNumber = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    // During a run an empty record is kept and goes through all the steps below, so the program
    // still advances.
    if (record->m_hitCount == 0 && !run.IsRunning()) {
        // Nothing was taken (a scan ended before its first point): no feature of no points.
        delete record;
        if (command == cmd::kSp600ScanComplete)
            m_link.EndAnalogueScan("The scan took no points: no feature was added.");
        else
            m_link.Status().SetStatusText("No points were taken: no feature was added.");
        return nullptr;
    }
    // The number is taken only after the empty case has returned, so a scan without points uses up
    // no feature number.
    record->m_featureNumber = m_link.Document().GetStore().TakeNextFeatureNumber();
    if (!run.IsRunning()) {
        // Outside a run the path just taught belongs to this feature, and the command is kept as
        // its construction code. In a run both come from the feature being measured again.
        m_link.Document().GetStore().GiveTaughtPathTo(*record);
        record->m_constructionCode = command;
    } else {
        if (run.Feature() && run.Feature()->m_motionPath) {
            // The path is copied into an array of the record's own, so the new record and the
            // program's feature do not share one.
            record->m_motionPath = new CPmacArray;
            *record->m_motionPath = *run.Feature()->m_motionPath;
        }
        if (run.Feature())
            record->m_constructionCode = run.Feature()->m_constructionCode;
    }

    // The attributes are created at the first use, so a command that adds none, with no clip
    // limit, leaves the record without them.
    auto bag = [record]() -> CDataArray& {
        if (!record->m_attributes)
            record->m_attributes = new CDataArray;
        return *record->m_attributes;
    };
    switch (command) {
    case cmd::kSp600ScanComplete: {
        bag().AddScalar(attr::kAnalogScanParameter, 0.0);
        // A 3-D scan keeps its set-up, so that a run sends it again.
        const AnalogueScanSetup& scan = m_link.AnalogueScan();
        // The 3-D set-up is looked at first and wins if both flags are on; with neither, only the
        // parameter above is stored.
        if (scan.threeD) {
            bag().SetTriple(attr::kAnalogueScanStart, attr::kAnalogueScanStart, scan.start[0], scan.start[1], scan.start[2]);
            bag().SetTriple(attr::kAnalogueScanEnd, attr::kAnalogueScanEnd, scan.end[0], scan.end[1], scan.end[2]);
            bag().SetScalar(attr::kAnalogueScanSpeed, scan.speedCode);
        } else if (scan.twoD) {
            bag().SetTriple(attr::kAnalogueScanStart, attr::kAnalogueScanStart, scan.start[0], scan.start[1], scan.start[2]);
            bag().SetTriple(attr::kAnalogueTwoDSetup, attr::kAnalogueTwoDSetup, scan.approach, scan.diameterMm,
                            scan.speedCode);
            bag().SetTriple(attr::kAnalogueTwoDCodes, attr::kAnalogueTwoDCodes, scan.pitchCode, scan.stepCode,
                            scan.countCode);
        }
        break;
    }
    case cmd::kPerformSurfaceTracing:
        bag().AddScalar(attr::kTracingParameter, m_link.TracingSpacing());
        bag().AddScalar(539, static_cast<double>(m_link.RefPointState()));
        break;
    case cmd::kSelvane: {
        bag().AddScalar(193, m_link.TracingSpacing());
        bag().AddScalar(961, 0.0);
        bag().AddScalar(983, 0.0);
        const double high = GetProfileDouble("TOLERANCE", "Profile Band High", 0.01);
        const double whisker = GetProfileDouble("TOLERANCE", "Whisker", 500.0);
        // The band lies evenly about zero: the default 0.01 is stored as 0.01 and -0.01, followed
        // by the whisker length.
        bag().SetTripleById(461, high, -high, whisker);
        break;
    }
    default:
        break;
    }
    // This is the attribute looked up at the top when a run measures the feature again.
    if (clip)
        bag().SetScalar(attr::kScanClipZ, zLimit);

    // The id is assigned before the record enters the store, and the hooks are called after the
    // run's settings are copied, so they see the finished record.
    m_link.Document().GetStore().AssignFeatureId(*record, run);
    m_link.Document().GetStore().AddFeature(record);
    CopyRunFeatureSettings(run, record);
    if (m_host.GetComputations().Hooks()) {
        m_host.GetComputations().Hooks()->FeatureStored(record);
        m_host.GetComputations().Hooks()->Refresh();
    }
    if (command == cmd::kSp600ScanComplete)
        m_link.EndAnalogueScan(Format("Scanned: %d points.", static_cast<int>(record->m_hitCount)));
    // The probe is switched off while the message waits, so that moving it away adds no hits, and
    // is on again before the program advances.
    if (run.IsRunning()) {
        m_link.SetProbeDisabled(true);
        AfxMessageBox("Press <OK> to proceed with Program", MB_ICONEXCLAMATION);
        m_link.SetProbeDisabled(false);
    }
    // Called outside a run as well, and last, because the record must be stored and the scan ended
    // before the next step may begin.
    m_link.Run().AdvanceAfterFeature();
    return record;
}

// Arms the contour scan to wait for one hit, its start point. The direction sum is cleared so that
// nothing from an earlier scan enters the new one.
void MeasureCommands::OnContourAutoScan()
{
    m_link.Session().SetCommand(cmd::kContourScanStartPoint);
    m_link.Session().SetRequiredHits(1);
    m_link.Session().Measuring().SetApproach('D');
    m_link.Status().SetStatusText(LoadResString(526));
    m_link.SetHitsToGo(1);
    m_link.ResetDirectionSum();
}

void MeasureCommands::OnPerformSurfaceTracing()
{
    m_link.Session().Begin(cmd::kPerformSurfaceTracing);
    // With no required number, the tracing goes on collecting until the operator ends it.
    m_link.Session().SetRequiredHits(0);
    m_link.Session().Measuring().SetApproach('D');
    // The origin is the machine's position at this moment, so the command has to be started where
    // the tracing is to begin.
    m_link.SetTracingOrigin(g_machinePosition);
    // The command id serves as the id of its prompt text too.
    m_link.Status().SetStatusText(LoadResString(cmd::kPerformSurfaceTracing));
    m_link.SetHitsToGo(0);
}

void MeasureCommands::OnSelvane()
{
    // The dialog works on the link itself, so its result is not needed here.
    CSelvane dialog(m_link, m_link.Dialogs().GetMainWindow());
    (void)dialog.DoModal();
}

void MeasureCommands::OnCindral()
{
    CCindral dialog(m_link, m_link.Dialogs().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // The tracing is posted as a command, so it starts from the message loop after this handler
    // has returned. Without a main window there is nothing to post to, and it is started directly.
    if (CWnd* main = m_link.Dialogs().GetMainWindow(); main && main->GetSafeHwnd())
        main->PostMessage(WM_COMMAND, cmd::kPerformSurfaceTracing);
    else
        OnPerformSurfaceTracing();
}
