/*
 * Turns a probe position into the strings of the two read-outs, keeping no state between calls.
 * Each builder subtracts the zero points and applies the unit scale while the values are still
 * numbers, then hands them to one formatter that bounds their width. The zero that the toggle
 * returns is meant to be stored by the caller and passed back in on later builds.
 */
#include "shell/readout_text.h"

#include "model/angle_math.h"
#include "model/flag_words.h"
#include "model/pcs_transform.h"
#include "model/text_format.h"
#include "platform/string_table.h"

#include <cmath>

std::string FormatReadoutValue(double value, int decimals)
{
    // Precision is given up before magnitude: -12345.67891 with 5 decimals needs 12 characters, so
    // the pass with 4 gives -12345.6789, which just fits in 11. A count of zero or less starts at
    // 4.
    for (int d = decimals > 0 ? decimals : 4; d >= 0; --d) {
        // FormatValue reads 0 decimals as 4, so the whole number is formatted here.
        const std::string text = d > 0 ? FormatValue(value, d) : FormatValue(std::round(value), 1);
        // Rounding came first, so cutting at the point turns 2.7 into 3, not 2.
        const std::string shown = d > 0 ? text : text.substr(0, text.find('.'));
        if (shown.size() <= kReadoutValueWidth)
            return shown;
    }
    return std::string(kReadoutValueWidth, '#');
}

SDroTexts BuildDroTexts(const double machine[3], short currentPcs, bool useMcs, const double zero[3], int decimals,
                        std::uint32_t format, int viewCode, int angleDecimals)
{
    double v[3];
    if (currentPcs == 0 || useMcs) {
        for (int i = 0; i < 3; ++i)
            v[i] = machine[i] - zero[i];
        if (currentPcs == 0)
            MachineToPcs(v, v, 0, true);
    } else {
        MachineToPcs(v, machine, currentPcs, true);
        for (int i = 0; i < 3; ++i)
            v[i] -= zero[i];
    }
    // Scaling follows the subtraction, so the zero points must be in inches even when millimetres
    // are shown.
    const bool metric = (format & Bitflags::kMetric) != 0;
    if (metric)
        for (double& c : v)
            c *= 25.4;
    const std::string unit = LoadString(metric ? 1226 : 1239);

    SDroTexts t;
    if (format & Bitflags::kPolar) {
        double ab[2];
        unsigned planeId = 1042;
        if (viewCode == 2) {
            ab[0] = v[2];
            ab[1] = v[0];
            planeId = 1043;
        } else if (viewCode == 6) {
            ab[0] = v[1];
            ab[1] = v[2];
            planeId = 1044;
        } else {
            ab[0] = v[0];
            ab[1] = v[1];
        }
        t.mode = unit + "/" + LoadString(1227) + "/" + LoadString(planeId);
        double angle = VecAngle2D(ab);
        WrapAngle(-kPi, kPi, angle);
        const double degrees = angle * kDegreesPerRadian;
        t.values[0] = FormatReadoutValue(std::hypot(ab[0], ab[1]), decimals);
        // DMS text bypasses the width limit.
        t.values[1] = (format & Bitflags::kDms) ? FormatDms(degrees) : FormatReadoutValue(degrees, angleDecimals);
        // The third label and value stay empty in polar mode.
        t.labels[0] = LoadString(1280);
        t.labels[1] = LoadString(1281);
        return t;
    }
    t.mode = unit + "/" + LoadString(1228);
    for (int i = 0; i < 3; ++i) {
        t.labels[i] = LoadString(1282 + static_cast<unsigned>(i));
        t.values[i] = FormatReadoutValue(v[i], decimals);
    }
    return t;
}

double ToggleDroZero(double zero, int axis, const double machine[3], short currentPcs)
{
    // A zero already set is cleared, so repeated calls alternate. The range test also guards the
    // index into p.
    if (zero != 0.0 || axis < 0 || axis > 2)
        return 0.0;
    double p[3];
    MachineToPcs(p, machine, currentPcs, true);
    return p[axis];
}

SFullDroTexts BuildFullDroTexts(const double position[3], const double zero[3], double angle, double zeroAngle,
                                bool inDisplayUnits, int decimals, int angleDecimals, std::uint32_t format)
{
    SFullDroTexts t;
    const double scale = !inDisplayUnits && (format & Bitflags::kMetric) ? 25.4 : 1.0;
    for (int i = 0; i < 3; ++i)
        t.values[i] = FormatReadoutValue((position[i] - zero[i]) * scale, decimals);
    // WrapAngle works in radians: 10 degrees with a zero of 350 gives -340, which wraps to 20.
    double radians = (angle - zeroAngle) / kDegreesPerRadian;
    WrapAngle(0.0, kFullTurn, radians);
    t.angle = radians * kDegreesPerRadian;
    t.angleText = (format & Bitflags::kDms) ? FormatDms(t.angle) : FormatReadoutValue(t.angle, angleDecimals);
    return t;
}
