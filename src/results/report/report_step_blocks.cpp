// The blocks of program steps in the full report: the translation and rotation of the
// part coordinate system, and the probe step that records a qualified tip.
#include "model/global_data.h"
#include "results/report/report_internal.h"

#include "model/ent_tp.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/text.h"
#include "platform/ui/dc.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kCircularityAt = 248; // byte of the circularity in a probe step's geometry

// Copies the eight bytes out with memcpy because the geometry is a raw byte buffer: reading
// through a cast double pointer could break alignment and aliasing rules. The result is unscaled,
// so the caller applies the unit factor.
double Circularity(const ent_tp& step)
{
    double value = 0.0;
    std::memcpy(&value, step.m_geometry.bytes + kCircularityAt, sizeof value);
    return value;
}

} // namespace

int ReportRenderer::PrintTranslateStep(const ent_tp& step, double y)
{
    const double unit = UnitScale(&step.m_formatFlags);
    // One decimal more than the report's own precision.
    const int p = m_precision + 1;
    const std::string line = Format("Translated PCS Values      X: %s,  Y: %s,  Z: %s",
                                    Format("%.*lf", p, step.m_location[0] * unit).c_str(),
                                    Format("%.*lf", p, step.m_location[1] * unit).c_str(),
                                    Format("%.*lf", p, step.m_location[2] * unit).c_str());
    DrawAt(line, Fx(0.32 - 0.08), static_cast<int>(y));
    return 1;
}

int ReportRenderer::PrintRotateStep(const ent_tp& step, double y)
{
    char axis = 'Z';
    // Only one axis is printed: the first non-zero angle in the order X, Y, Z. Z is the fallback,
    // so a step with all angles zero prints as a zero rotation about Z.
    double radians = step.m_location[2];
    if (step.m_location[0] != 0.0) {
        axis = 'X';
        radians = step.m_location[0];
    } else if (step.m_location[1] != 0.0) {
        axis = 'Y';
        // The Y angle is printed with its sign reversed: a stored pi/6 comes out as -30 degrees.
        radians = -step.m_location[1];
    }
    const double degrees = radians * 180.0 / M_PI;
    const int col = g_globalData.Display().PresetColumn();
    const std::string angle = step.m_formatFlags.IsBitSet(formatbit::kDms) ? FormatDms(degrees)
                                                                          : FormatValue(degrees, g_anglePrecision[col]);
    DrawAt(Format("Rotate about the %c Axis %s\xB0", axis, angle.c_str()), Fx(0.32 - 0.08), static_cast<int>(y));
    return 1;
}

int ReportRenderer::PrintProbeBlock(const ent_tp& step, double y)
{
    const double unit = UnitScale(&step.m_formatFlags);
    const bool metric = step.m_formatFlags.IsBitSet(formatbit::kMetric);
    // These stay unscaled because the zones are in inches; the unit factor is applied only to the
    // printed values. With a zone of 0.0002, a deviation of -0.0003 turns both diameter rows red.
    const double diameter = step.m_reportOffsets[0], deviation = step.m_reportOffsets[1];
    // A deviation either way counts against the zone.
    const bool diameterRed = std::fabs(deviation) > m_settings.requalDiaZone;
    const double* c = step.m_location;
    // The zone limits the straight-line distance, not each axis: X and Y of 0.0004 each give about
    // 0.00057, over 0.0005, so all three rows turn red together.
    const bool positionRed = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > m_settings.requalPosZone;
    const double lh = m_lineHeight;
    PrintDecimalValue(metric, false, diameter * unit, m_precision, 0, y - lh, diameterRed, "D", nullptr, false, {});
    PrintDecimalValue(metric, false, deviation * unit, m_precision, 2, y - lh, diameterRed, {}, nullptr, false, {});
    const char* labels[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        PrintDecimalValue(metric, false, c[i] * unit, m_precision, 0, y - (i + 2) * lh, positionRed, labels[i], nullptr,
                          false, {});
    // Circularity has no zone here, so it is never red.
    PrintDecimalValue(metric, false, Circularity(step) * unit, m_precision, 0, y - 5 * lh, false, {}, nullptr, false,
                      {});
    DrawToleranceSymbol(ToInt(StepId::kCircularity), y - 5 * lh);
    // Five rows drawn below y, plus the row at y itself, which is left empty here.
    return 6;
}
