// The formatters of the results list: one per kind of feature or program step, each
// writing the record's block of result lines through the builder (whose list receives
// them). The caller has numbered the builder's first line and copied the record's format
// word into `g_formatFlags`; the formatters apply the report filter where it is theirs.
#pragma once
#include <cstdint>
#include <string>

class ResultLineBuilder;
class ent_tp;

// Measured and constructed features. The point formatter reports axis points in
// bilateral format and keeps that change in the record.
void FormatPointResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatLineResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatCircleResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatPlaneResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatSphereResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatCylinderResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatConeResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatAngleResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatDistanceResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatSlotWebResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatOvalSlotResult(ResultLineBuilder& builder, ent_tp& feature);
void FormatFourPointIntersectResult(ResultLineBuilder& builder, ent_tp& feature);

// One-line records: number and description.
void FormatPointCloudResult(ResultLineBuilder& builder, ent_tp& record);
void FormatProfilePrintStep(ResultLineBuilder& builder, ent_tp& record);
void FormatCircularProfileStep(ResultLineBuilder& builder, ent_tp& record);
void FormatCadTransformResult(ResultLineBuilder& builder, ent_tp& record);
/// The stylus change with the description of its tip; the stylus database is only read.
void FormatStylusChangeResult(ResultLineBuilder& builder, ent_tp& record);
/// The number the dispatch wrote, then "Deleted".
void FormatDeletedFeature(ResultLineBuilder& builder);

// Program steps. The coordinate-system and text steps extend the first line the dispatch
// numbered; the others clear the builder themselves.
void FormatPcsTranslateStep(ResultLineBuilder& builder, ent_tp& step);
void FormatPcsRotateStep(ResultLineBuilder& builder, ent_tp& step);
void FormatProbeStep(ResultLineBuilder& builder, ent_tp& step);
void FormatFormCharacteristicStep(ResultLineBuilder& builder, ent_tp& step);
void FormatConcentricityStep(ResultLineBuilder& builder, ent_tp& step);
void FormatAngularityStep(ResultLineBuilder& builder, ent_tp& step);
void FormatParallelismStep(ResultLineBuilder& builder, ent_tp& step);
void FormatPerpendicularityStep(ResultLineBuilder& builder, ent_tp& step);
void FormatOutputSignalStep(ResultLineBuilder& builder, ent_tp& step);
void FormatWaitInputStep(ResultLineBuilder& builder, ent_tp& step);
/// A text step of the sub-id: its text on the first line, with the print-exception mark.
void FormatStepTextLine(ResultLineBuilder& builder, std::int16_t subId, const std::string& text, bool mark);

/// The step text of a program step (zero-terminated, at most 80 characters).
[[nodiscard]] std::string StepText(const ent_tp& step);
