/*
 * Builds button captions and enable states as plain data, so they can be worked out and checked
 * without a dialog. Both public functions start from the bare X, Y and Z captions and append to
 * them. Fixed remarks come from the string table, while numbers pass through one helper that reads
 * the display unit and precision from the program globals, so the same input can give different
 * text after a settings change.
 */
#include "geometry/construct/axis_button_labels.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/string_table.h"

namespace {

constexpr unsigned kNotApplicable = 1257;
constexpr unsigned kParallel = 1307;
constexpr unsigned kExceedsLimit = 1157;

AxisButtonLabels PlainCaptions()
{
    AxisButtonLabels labels;
    labels.captions[0] = "&X";
    labels.captions[1] = "&Y";
    labels.captions[2] = "&Z";
    return labels;
}

std::string ValueText(double inches)
{
    return FormatValue(inches * UnitScale(), g_globalData.Display().Precision());
}

} // namespace

AxisButtonLabels LabelLineAxisButtons(const double piercePoint[3], const double parallelFlags[3], bool showValues,
                                      char planeCode)
{
    AxisButtonLabels labels = PlainCaptions();
    // Stays -1 for a code that names no plane; the loop below then skips no axis.
    int normal = -1;
    switch (planeCode) {
    case '2':
    case 'A': normal = 2; break;
    case '6':
    case 'B': normal = 0; break;
    case '4':
    case 'C': normal = 1; break;
    default: break;
    }
    // Comes before the showValues test, so the normal axis is marked and disabled even when no
    // values are shown.
    if (normal >= 0) {
        labels.captions[normal] += " = " + LoadString(kNotApplicable);
        labels.enabled[normal] = false;
    }
    if (!showValues)
        return labels;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == normal)
            continue;
        labels.captions[axis] += " = ";
        // A parallel axis changes its caption but keeps its button enabled.
        labels.captions[axis] += parallelFlags[axis] != 0.0 ? LoadString(kParallel) : ValueText(piercePoint[axis]);
    }
    return labels;
}

AxisButtonLabels LabelPlaneAxisButtons(const double intercepts[3], const double limitFlags[3], bool showValues)
{
    AxisButtonLabels labels = PlainCaptions();
    for (int axis = 0; axis < 3; ++axis) {
        labels.enabled[axis] = limitFlags[axis] == 0.0;
        if (showValues) {
            labels.captions[axis] += " = ";
            labels.captions[axis] += limitFlags[axis] != 0.0 ? LoadString(kExceedsLimit) : ValueText(intercepts[axis]);
        }
    }
    return labels;
}
