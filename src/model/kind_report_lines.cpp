// Report line counts by kind: what the page layout reserves before a feature's block.
#include "model/kind_report_lines.h"

#include "model/attribute_ids.h"
#include "model/creation_code.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/step_table.h"

namespace {

constexpr int kHistogramLines = 18; // title line and histogram block

struct LineFlags {
    bool hidden;
    bool polar;
    bool bilateral;
    bool positionRows; ///< position rows (slot 10) follow the value rows
    char code;
};

// Position rows need a tolerance in slot 10 and a feature that is not bilateral, so the functions
// below need not test both when they add those rows.
LineFlags FlagsOf(const ent_tp& f)
{
    LineFlags flags{};
    flags.hidden = f.m_formatFlags.IsBitSet(formatbit::kNotPrinted);
    flags.polar = f.m_formatFlags.IsBitSet(formatbit::kPolar);
    flags.bilateral = f.m_formatFlags.IsBitSet(formatbit::kBilateral);
    flags.positionRows = !flags.bilateral && f.HasTolerance(10);
    flags.code = f.m_planeCode;
    return flags;
}

// A hidden feature keeps its title line in the full report.
int Either(const LineFlags& flags, int otherwise)
{
    return flags.hidden ? 1 : otherwise;
}

bool CodeIn(char code, const char* set)
{
    // The scan stops at the terminating zero, so a plane code of 0 belongs to no set.
    for (; *set; ++set)
        if (*set == code)
            return code != 0;
    return false;
}

bool IsTwoDimensional(const ent_tp& f)
{
    const char plane = f.GetProjectionPlane();
    return plane == 'A' || plane == 'B' || plane == 'C';
}

bool HasHistogram(const ent_tp& f)
{
    // A feature may carry no attribute list at all, so the pointer is tested before the lookup.
    return f.m_attributes && f.m_attributes->HasId(attr::kBuildVectors);
}

} // namespace

int PointReportLines(const ent_tp& f, bool printed)
{
    const LineFlags l = FlagsOf(f);
    if (printed) {
        // Decided before the plane code and without Either, so a vector point takes 8 lines even
        // when hidden.
        if (CreationOf(f) == CreationCode::kVectorPoint)
            return 8;
        // Polar output drops the position rows: with code '5' and a tolerance in slot 10, a point
        // takes 5 + 2 = 7 lines, but 6 when polar.
        const int position = l.positionRows && !l.polar ? 2 : 0;
        if (CodeIn(l.code, "124689"))
            return Either(l, 3 + position);
        if (CodeIn(l.code, "5D"))
            return Either(l, l.polar ? 6 : 5 + position);
        // A 'T' point with a nonzero mark takes one line more, so with position rows it reaches 5
        // + 2 = 7.
        if (CodeIn(l.code, "ABC"))
            return Either(l, ((f.m_constructionCode == 'T' && f.m_geometry.point.mark != 0) ? 5 : 4) + position);
        // A code outside the three groups gives 0 even for a hidden feature, which then has no
        // title line either.
        return 0;
    }
    if (CreationOf(f) == CreationCode::kVectorPoint)
        return 3;
    if (CodeIn(l.code, "124689ABC"))
        return l.positionRows && !l.polar ? 2 : 1;
    // For these two codes polar output alone brings the second line; for the codes above it
    // suppresses that line.
    if (CodeIn(l.code, "5D"))
        return l.polar || l.positionRows ? 2 : 1;
    return 0;
}

int LineReportLines(const ent_tp& f, bool printed)
{
    // A scanned polyline returns before the hidden flag is consulted, so hiding it does not
    // shorten its block.
    const LineFlags l = FlagsOf(f);
    // A profile line prints its title and the 17 lines of its histogram block in both reports.
    if (f.m_subtype == subtype::kScannedPolyline)
        return HasHistogram(f) ? kHistogramLines : (printed ? 2 : 0);
    // A line with three axis angles puts two of them on a second concise line.
    if (printed)
        return Either(l, IsTwoDimensional(f) ? 5 : 7);
    return IsTwoDimensional(f) ? 1 : 2;
}

int CircleReportLines(const ent_tp& f, bool printed)
{
    const LineFlags l = FlagsOf(f);
    if (printed)
        return Either(l, l.bilateral ? 5 : 7);
    return l.bilateral ? 1 : 2;
}

int PlaneReportLines(const ent_tp& f, bool printed)
{
    return printed ? Either(FlagsOf(f), 6) : 1;
}

int CylinderReportLines(const ent_tp& f, bool printed)
{
    const LineFlags l = FlagsOf(f);
    if (printed)
        return Either(l, l.bilateral ? 8 : 10);
    // A bilateral cylinder gets 2 here, because FlagsOf never sets positionRows together with
    // bilateral.
    return l.positionRows ? 3 : 2;
}

int ConeReportLines(const ent_tp& f, bool printed)
{
    const LineFlags l = FlagsOf(f);
    // The concise count does not depend on the form, so it is settled before the form code is
    // read.
    if (!printed)
        return 3;
    switch (f.m_geometry.cone.formCode) {
    case 1:
    case 2:
        return Either(l, 3);
    case 3:
        return Either(l, l.polar ? 6 : 5);
    // Every form code other than 1, 2 and 3 lands here, 0 included.
    default:
        return Either(l, l.bilateral ? 9 : 11);
    }
}

int SphereReportLines(const ent_tp& f, bool printed)
{
    const LineFlags l = FlagsOf(f);
    return printed ? Either(l, l.polar ? 7 : 6) : 2;
}

int AngleReportLines(const ent_tp& f, bool printed)
{
    return printed ? Either(FlagsOf(f), 3) : 1;
}

int DistanceReportLines(const ent_tp& f, bool printed)
{
    const LineFlags l = FlagsOf(f);
    // Only a polar '5' needs a second concise line; other codes take one, including those for
    // which the full report returns 0.
    if (!printed)
        return l.code == '5' ? (l.polar ? 2 : 1) : 1;
    if (CodeIn(l.code, "124689"))
        return Either(l, 3);
    if (l.code == '5')
        return Either(l, l.polar ? 6 : 5);
    if (CodeIn(l.code, "ABC"))
        return Either(l, 4);
    return 0;
}

int Intersect4ReportLines(const ent_tp& f, bool printed)
{
    if (printed)
        return Either(FlagsOf(f), 6);
    if (CreationOf(f) == CreationCode::kOvalSlot)
        return 2;
    // The second line needs both the creation code and a plane code of 2, 4 or 6.
    return CreationOf(f) == CreationCode::kIntersect4 && CodeIn(f.m_planeCode, "246") ? 2 : 1;
}

int ProgramStepReportLines(const ent_tp& f, bool printed)
{
    // A sub-id the step table does not know takes no lines in either report.
    const StepInfo* step = FindStep(f.m_geometry.step.subId);
    if (!step)
        return 0;
    if (!printed)
        return step->formResult ? 1 : 0;
    // The step table decides whether hiding shortens a step: with reportLines 4, a hidden step
    // takes 1 line if titleWhenHidden is set, otherwise still 4.
    return step->titleWhenHidden ? Either(FlagsOf(f), step->reportLines) : step->reportLines;
}

int TitleRowReportLines(const ent_tp& f, bool printed)
{
    return printed ? Either(FlagsOf(f), 2) : 0;
}

int OneLineReportLines(const ent_tp&, bool printed)
{
    return printed ? 1 : 0;
}

int NoReportLines(const ent_tp&, bool)
{
    return 0;
}
