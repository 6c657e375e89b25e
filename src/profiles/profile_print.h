// The print-profile step record (kind 494) and where its settings live in the record:
// tail lengths in the location, the limits and the Show Order flag in the first three
// report offsets (a step has no report offsets of its own), the views in the first two
// spare integers.
#pragma once

class ent_tp;
struct PrintStepSettings;

/// Fills a new step for the feature: kind, format, PCS, reference id and the settings.
void WritePrintStep(ent_tp& step, const PrintStepSettings& settings, const ent_tp& feature);
/// The settings a stored step carries.
[[nodiscard]] PrintStepSettings ReadPrintStep(const ent_tp& step);
