// Steps the feature computations share: the form test, storing through the tolerance
// sheet, messages, the final refresh, and the codes derived from directions.
#pragma once
#include "model/option_bits.h"
#include "model/fit_mode.h"
#include "model/hit_tp.h"

#include <span>

class IComputeHost;
class IHitSource;
class IProgramDocument;
class IRunProgress;
class ent_tp;
struct FeatureFields;
struct MeasuringContext;
struct RunContext;

namespace computestep {

/// Bits of the global format word the computations read and write.
inline constexpr formatbit::Bit kFormTestOffBit = formatbit::kSkipMultiPointCheck;
inline constexpr formatbit::Bit kCompensatedBit = formatbit::kFromHits;

/// The form test of the common pattern: a form error (inches) above the limit, with the
/// test switched on, asks the operator. True when the computation must end because the
/// operator measures again (a run, manual or DCC, is then asked to re-measure).
[[nodiscard]] bool RemeasureForForm(IComputeHost& host, IRunProgress& run, double formError);

/// A new record through the tolerance sheet into the feature list; null for null.
ent_tp* Store(IComputeHost& host, IProgramDocument& document, ent_tp* record);

/// After storing: construct count of a fitted feature; with addReferences outside a run, the
/// selected source features as references (attribute 1268, each source's reference
/// count raised); then the run settings and the result lines.
void AfterStore(IComputeHost& host, IProgramDocument& document, const RunContext& run,
                const MeasuringContext& measuring, ent_tp* record, FitMode mode, bool addReferences = false);

/// The fields every fitted feature takes: the current PCS, the global format word, the
/// measured hits, the circle size mode, the creation code and the report location.
void SetMeasuredFields(IHitSource& hits, const MeasuringContext& measuring, FeatureFields& fields, FitMode mode,
                       const double location[3]);

/// Message box with the string table text of the id.
void Message(IComputeHost& host, unsigned stringId);

/// Graphics and window through the hooks, then the recovery copy, after a computation.
void Refresh(IComputeHost& host, IProgramDocument& document);

/// Size averaging of a run; -1 (no averaging) without hooks.
[[nodiscard]] int EvaluateSizeAveraging(IComputeHost& host, double& radius);

/// Plane code of the coordinate plane normal to a direction's dominant axis in the PCS:
/// '6' X, '4' Y, '2' Z.
[[nodiscard]] char AxisPlaneCode(const double direction[3], short pcs);

/// Where the axis through point along direction (machine coordinates) pierces the
/// coordinate plane through the PCS origin normal to the axis of the plane code, in PCS
/// coordinates; the point itself (in the PCS) when the axis runs parallel to that plane.
void AxisPiercePoint(const double point[3], const double direction[3], short pcs, char planeCode, double out[3]);

/// Largest minus smallest signed distance of the hits from the line start-end (PCS),
/// taken in the plane of the code ('2'/'A' XY, '4'/'C' ZX, '6'/'B' YZ); other codes
/// measure unsigned distances in space.
[[nodiscard]] double LineStraightness(std::span<const hit_tp> hits, const double start[3], const double end[3],
                                      short pcs, char planeCode);

} // namespace computestep
