/*
 * Builds the text of the DXF, ASCII and fitted cloud exports in memory; no function here opens a
 * file. Each walks the program's feature list, drops what it does not export and appends to one
 * string. DXF and ASCII share the tests of kind, deletion and tick but differ in units: DXF scales
 * the hits by the feature's unit, ASCII writes them as stored. The cloud text takes no selection
 * and covers scanned polylines alone.
 */
#include "cad/point_exports.h"

#include "model/creation_code.h"

#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/flag_words.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <vector>

namespace {

constexpr std::int32_t kScannedPolyline = 521;

// Calls fn for each ent_tp in list order. GetNext moves pos on before fn runs; a missing list
// means no calls, and an element of another type is skipped.
template <typename Fn>
void ForEachFeature(const MainObject& program, Fn fn)
{
    if (!program.m_featureList)
        return;
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos;)
        if (auto* f = dynamic_cast<ent_tp*>(program.m_featureList->GetNext(pos)))
            fn(*f);
}

template <typename Fn>
void ForEachHit(const ent_tp& feature, Fn fn)
{
    if (!feature.m_hitList)
        return;
    for (POSITION pos = feature.m_hitList->GetHeadPosition(); pos;)
        if (auto* h = dynamic_cast<hit_tp*>(feature.m_hitList->GetNext(pos)))
            fn(*h);
}

std::string Fixed(double v, int decimals)
{
    return Format("%.*f", decimals, v);
}

} // namespace

bool IsPointExportFeature(const ent_tp& f)
{
    return KindUses(f.m_kind, kinduse::kPointExport) && !f.m_formatFlags.IsBitSet(formatbit::kDeleted);
}

// An id past the end of the flags counts as not ticked, so an empty selection exports nothing.
bool IsSelectedForExport(const ent_tp& f, const std::vector<int>& selection)
{
    return f.GetId() < selection.size() && selection[f.GetId()] != 0;
}

// Adds one per feature, however many hits it has: a circle with four hits counts as 1.
int CountPointExportFeatures(const MainObject& program)
{
    int count = 0;
    ForEachFeature(program, [&](const ent_tp& f) { count += IsPointExportFeature(f) ? 1 : 0; });
    return count;
}

std::string DxfPointsText(const MainObject& program, const std::vector<int>& selection)
{
    std::string out = " 0\nSECTION\n 2\nENTITIES\n";
    int number = 0;
    ForEachFeature(program, [&](const ent_tp& f) {
        if (!IsPointExportFeature(f) || !IsSelectedForExport(f, selection))
            return;
        const double scale = f.GetUnitScale();
        ForEachHit(f, [&](const hit_tp& h) {
            out += Format(" 0\nPOINT\n 5\n%d\n100\nAcDbEntity\n  8\n0\n100\nAcDbPoint\n 10\n%lf\n 20\n%lf\n 30\n%lf\n",
                          ++number, h.m_position[0] * scale, h.m_position[1] * scale, h.m_position[2] * scale);
        });
    });
    out += "0\nENDSEC\n 0\nEOF\n";
    return out;
}

std::string AsciiPointsText(const MainObject& program, const std::vector<int>& selection, int precision)
{
    std::string out;
    auto line = [&](const double* p) {
        out += Fixed(p[0], precision) + ", " + Fixed(p[1], precision) + ", " + Fixed(p[2], precision) + "\n";
    };
    ForEachFeature(program, [&](const ent_tp& f) {
        if (!IsPointExportFeature(f) || !IsSelectedForExport(f, selection))
            return;
        // Compared with the size after the feature, so that one without hits leaves no separator
        // line.
        const size_t before = out.size();
        // A vector point is written from its own position; its hits are passed over.
        if (f.m_kind == Kind::Point && CreationOf(f) == CreationCode::kVectorPoint)
            line(f.m_geometry.point.position);
        else
            ForEachHit(f, [&](const hit_tp& h) { line(h.m_position); });
        if (out.size() != before)
            out += "  \n";
    });
    return out;
}

std::string FittedCloudsText(const MainObject& program, const std::string& header)
{
    std::string out;
    // Starts true for an empty header, which is then never written.
    bool headerWritten = header.empty();
    ForEachFeature(program, [&](const ent_tp& f) {
        if (f.m_kind != Kind::Line || f.m_subtype != kScannedPolyline)
            return;
        int hits = 0;
        ForEachHit(f, [&](const hit_tp&) { ++hits; });
        if (hits == 0)
            return;
        // One record per hit, which is why the hits are counted first: the evaluation gets a bare
        // pointer and this length.
        std::vector<CadDeviationRecord> rows(static_cast<size_t>(hits), CadDeviationRecord{});
        double upper = 0.0, lower = 0.0;
        if (!f.ComputeCloudCadDeviations(rows.data(), hits, upper, lower))
            return;
        if (!headerWritten) {
            out += header + "\n";
            headerWritten = true;
        }
        for (const CadDeviationRecord& r : rows) {
            // Thirteen columns; upper and lower belong to the whole cloud and repeat on each of
            // its rows.
            out += Format("%d, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf, %.5lf\n",
                          f.m_featureNumber, r.cadPoint[0], r.cadPoint[1], r.cadPoint[2], r.direction[0],
                          r.direction[1], r.direction[2], upper, lower, r.corrected[0], r.corrected[1],
                          r.corrected[2], r.deviation);
        }
        out += "\n";
    });
    return out;
}
