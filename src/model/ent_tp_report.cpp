// What the results list and the printed report ask of a feature: tolerance rows with
// process-control markers, line counts, precision, and the evaluation of scanned points
// against the loaded CAD model.
#include "model/ent_tp.h"
#include "model/creation_code.h"
#include "model/feature_kinds.h"

#include "kernel/brep.h"
#include "kernel/topology_solver.h"
#include "model/attribute_ids.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/hit_tp.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"
#include "platform/text.h"

#include <cfloat>
#include <cmath>

namespace {

// GetReportLineCount counts the full printed layout for this command; other command values get the
// concise count.
constexpr int kPrintCommand = cmd::kFilePrint;

// The point solve the profile evaluations make for every hit.
std::vector<IwSolution> SolveAgainstModel(const IwBrep& model, const double* point)
{
    // A failed solve is reported but not thrown, so callers loop over whatever the solver left
    // here; an empty vector simply adds nothing for that hit.
    std::vector<IwSolution> solutions;
    const IwStatus status = IwTopologySolver::BrepPointSolve(model, IwVector3d(point), IW_SO_MINIMIZE, IW_SR_ALL, 1e-6,
                                                             1e20, nullptr, solutions);
    if (status != IW_SUCCESS)
        iwos_ErrorMessage(status, "BrepPointSolve");
    return solutions;
}

bool IsOutside(double value, double nominal, const double zone[3])
{
    return value < nominal + zone[2] || value > nominal + zone[1];
}

} // namespace

// Fills row with nominal, plus and minus and returns the marker. Zone A opens the process-control
// path: without it B and C are not looked at and the limits come from the tolerance slot. Despite
// being const, a call that finds zone A also counts a control level, so an extra call for the same
// row would distort the counts.
std::string ent_tp::GetReportTolerance(double value, int zoneSubId, int slot, double row[3]) const
{
    const char* marker = "";
    row[0] = row[1] = row[2] = 0.0;
    row[0] = GetTolNominal(slot);
    const CDataArray& bag = CDataArray::OrEmpty(m_attributes);
    double zoneA[3];
    if (bag.GetTriple(attr::kZoneA, zoneSubId, zoneA)) {
        int level = -1;
        row[1] = zoneA[1];
        row[2] = zoneA[2];
        if (IsOutside(value, row[0], zoneA))
            level = 1;
        double zone[3];
        // B and C are tested independently and the last one violated wins. With nominal 1.0, zones
        // A and C only and C at 0.03, the value 1.05 gets two stars although no B exists.
        if (bag.GetTriple(attr::kZoneB, zoneSubId, zone) && IsOutside(value, row[0], zone)) {
            level = 2;
            marker = "*";
            row[1] = zone[1];
            row[2] = zone[2];
        }
        if (bag.GetTriple(attr::kZoneC, zoneSubId, zone) && IsOutside(value, row[0], zone)) {
            level = 3;
            marker = "**";
            row[1] = zone[1];
            row[2] = zone[2];
        }
        // Runs once per zoned row, also with -1 for a value inside all its zones.
        CountControlLevel(level);
        return std::string(marker);
    }
    const bool vectorPoint = m_kind == Kind::Point && CreationOf(*this) == CreationCode::kVectorPoint;
    // Slot 9 borrows the limits of slot 8 except on vector points, while row[0] keeps the nominal
    // of the slot asked for.
    const int limitSlot = (!vectorPoint && slot == 9) ? 8 : slot;
    row[2] = GetTolMinus(limitSlot);
    row[1] = GetTolPlus(limitSlot);
    return std::string(marker);
}

int ent_tp::GetReportLineCount(int command) const
{
    const FeatureKindInfo* kind = FindFeatureKind(m_kind);
    if (!kind)
        return 0;
    // The print test comes before the hidden and deleted test, so such features still take lines
    // in the printed report.
    if (command == kPrintCommand)
        return kind->reportLines(*this, true);
    // A hidden or deleted feature has no place in the concise report.
    if (m_formatFlags.IsBitSet(formatbit::kNotPrinted) || m_formatFlags.IsBitSet(formatbit::kDeleted))
        return 0;
    return kind->reportLines(*this, false);
}

int ent_tp::GetPrecision() const
{
    const int column = g_globalData.Display().PresetColumn();
    // The preset is handed to the attribute bag as the fallback for a feature without its own
    // precision. If the outcome is still not positive, 4 is used.
    const int preset = m_formatFlags.IsBitSet(formatbit::kMetric) ? g_metricPrecision[column] : g_inchPrecision[column];
    const int p = CDataArray::OrEmpty(m_attributes).GetPrecision(preset);
    return p > 0 ? p : 4;
}

std::string ent_tp::FormatFeatureNumber() const
{
    return m_featureNumber < 1 ? std::string() : Format("%d", m_featureNumber);
}

bool ent_tp::IsReRunCandidate(bool check) const
{
    if (!check || !IsMeasured())
        return false;
    if (m_kind != Kind::Circle && m_kind != Kind::Cylinder && m_kind != Kind::Sphere)
        return false;
    // The path pointer is tested before it is used, so a feature without a motion path is simply
    // no candidate.
    return HasTolerance(3) && m_motionPath && m_motionPath->UsesSingleProbe();
}

// Returns the number of deviations evaluated, or -1 without a model or profile band. The counters
// hold: below lower, below t times lower, above t times upper, above upper, clipped. The two
// points are written only when something was evaluated, and a hit with several solutions counts
// once for each.
int ent_tp::ComputeCadDeviationHistogram(double minPoint[3], double maxPoint[3], int nBins, int* bins, int counters[5],
                                         double* edges) const
{
    const IwBrep* model = GetCadModel();
    if (!model)
        return -1;
    for (int i = 0; i < nBins; ++i)
        bins[i] = 0;
    for (int i = 0; i < 5; ++i)
        counters[i] = 0;
    const CDataArray& bag = CDataArray::OrEmpty(m_attributes);
    double band[3];
    if (!bag.GetTriple(attr::kProfileZone, attr::kProfileZone, band))
        return -1;
    const double upper = band[0], lower = band[1];
    const double w = (upper - lower) / 8.0;
    // Bin 0 is open downwards, so its edge repeats the -6 w of bin 1. A band of 0.008 to -0.008
    // gives w = 0.002 and a first edge of -0.012.
    if (nBins > 0)
        edges[0] = -6.0 * w;
    for (int i = 1; i < nBins; ++i)
        edges[i] = (i - 7) * w;
    const double t = bag.GetScalar(attr::kToleranceBand);
    const double r = g_stylusDb.GetTipRadius(m_probeNumber);
    const double c = bag.HasId(attr::kUseClipping) ? bag.GetScalar(attr::kClipping) : 0.0;
    double least = DBL_MAX, greatest = -1e7;
    int evaluated = 0;
    for (POSITION pos = m_hitList ? m_hitList->GetHeadPosition() : nullptr; pos;) {
        const auto* hit = dynamic_cast<const hit_tp*>(m_hitList->GetNext(pos));
        if (!hit)
            continue;
        const IwVector3d h(hit->m_position);
        for (const IwSolution& solution : SolveAgainstModel(*model, hit->m_position)) {
            const IwVector3d s = GetSolutionPoint(solution, 0);
            // The distance is unsigned; taking off the tip radius makes d negative for a hit
            // closer to the surface than that radius.
            const double d = (h - s).Length() - r;
            // A clipped deviation skips the extremes, bins and limit counters. With upper 0.01 and
            // factor 2, 0.03 exceeds 0.02 and is clipped; a factor of 0 turns clipping off.
            if (c > 0.0 && ((d >= 0.0 && d > c * upper) || (d < 0.0 && d < c * lower))) {
                ++counters[4];
                continue;
            }
            ++evaluated;
            if (d <= least) {
                least = d;
                h.CopyTo(minPoint);
            }
            if (d >= greatest) {
                greatest = d;
                h.CopyTo(maxPoint);
            }
            int bin = 0;
            // A zero band width puts every deviation at an end bin.
            const double k = w > 0.0 ? d / w : (d >= 0.0 ? 1e9 : -1e9);
            if (d >= 0.0) {
                // Rounding towards zero on both sides keeps zero as the border between bins 6 and
                // 7. With w = 0.002, 0.0125 gives 6.25, floor 6, bin 13; below zero, -0.0025 gives
                // -1.25, ceiling -1, bin 5.
                const double kf = std::floor(k);
                bin = kf < 7.0 ? static_cast<int>(kf) + 7 : nBins - 1;
                if (d > t * upper)
                    ++counters[2];
                if (d > upper)
                    ++counters[3];
            } else {
                const double kc = std::ceil(k);
                bin = kc < -5.0 ? 0 : static_cast<int>(kc) + 6;
                if (d < t * lower)
                    ++counters[1];
                if (d < lower)
                    ++counters[0];
            }
            // The bin numbers assume 14 bins; in a shorter array a deviation can miss the bins yet
            // stay in the returned count.
            if (bin < 0 || bin >= nBins) {
                DebugTrace("Outside Array limit");
                continue;
            }
            ++bins[bin];
        }
    }
    return evaluated;
}

bool ent_tp::ComputeCloudCadDeviations(CadDeviationRecord* records, int count, double& upperBand,
                                       double& lowerBand) const
{
    const IwBrep* model = GetCadModel();
    const bool reported = m_attributes && m_attributes->HasId(attr::kReportVectorPoints);
    // Passing this test also proves m_attributes is not null, which the band lookup below relies
    // on.
    if (m_kind != Kind::Line || m_subtype != subtype::kScannedPolyline || !reported || !model)
        return false;
    // Records beyond the last solution stay in this cleared state, since the number written is not
    // returned.
    for (int i = 0; i < count; ++i)
        records[i] = CadDeviationRecord{};
    const double r = g_stylusDb.GetTipRadius(m_probeNumber);
    if (!m_hitList)
        return false;
    double band[3];
    m_attributes->GetTriple(attr::kProfileZone, attr::kProfileZone, band);
    upperBand = band[0];
    lowerBand = band[1];
    int written = 0;
    for (POSITION pos = m_hitList->GetHeadPosition(); pos && written < count;) {
        const auto* hit = dynamic_cast<const hit_tp*>(m_hitList->GetNext(pos));
        if (!hit)
            continue;
        const IwVector3d h(hit->m_position);
        for (const IwSolution& solution : SolveAgainstModel(*model, hit->m_position)) {
            // The caller sized the records by the hits; further solutions are dropped.
            if (written >= count)
                break;
            const IwVector3d s = GetSolutionPoint(solution, 0);
            const IwVector3d towardHit = h - s;
            const double length = towardHit.Length();
            // A hit lying exactly on the surface has no direction, and the test avoids dividing by
            // zero.
            const IwVector3d u = length > 0.0 ? towardHit * (1.0 / length) : IwVector3d();
            // The corrected point moves from the CAD point towards the hit by d, ending one tip
            // radius short of it: a distance of 0.5 and radius 0.02 give 0.48.
            const double d = length - r;
            CadDeviationRecord& rec = records[written++];
            s.CopyTo(rec.cadPoint);
            u.CopyTo(rec.direction);
            (s + u * d).CopyTo(rec.corrected);
            rec.deviation = d;
        }
    }
    return true;
}

void ent_tp::RemoveHitsBelow(double zLimit)
{
    if (!m_hitList)
        return;
    for (POSITION pos = m_hitList->GetHeadPosition(); pos;) {
        // GetNext moves pos on before the removal, so the walk survives losing the current node. A
        // hit exactly at zLimit stays.
        const POSITION current = pos;
        auto* hit = dynamic_cast<hit_tp*>(m_hitList->GetNext(pos));
        if (hit && hit->m_position[2] < zLimit) {
            m_hitList->RemoveAt(current);
            delete hit;
        }
    }
}
