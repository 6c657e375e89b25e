/*
 * Turns a recorded step code and its number or text into a plan holding sub-id, text and value for
 * a program step. MakeProgramStepPlan looks the code up in the step table, and the record kind
 * found there decides how the value is checked and worded. The helpers above it test ranges and
 * translate table entries and axis numbers into names. Several texts also depend on shared state
 * at the time of the call: display precision, unit scale and the current PCS. The plan is built in
 * a local copy and handed over only on success.
 */
#include "results/program_step_table.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/text.h"

#include <cmath>
#include <limits>

namespace {

// A range test that keeps the later cast to 16 bits defined; NaN and infinities fail. Fractions
// pass and are dropped by that cast, so 2.7 becomes 2.
bool IsInteger16(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<std::int16_t>::min()
           && value <= std::numeric_limits<std::int16_t>::max();
}

// The PCS number ("PCS %d") of table entry v; false for a value that names no entry.
bool PcsNumberOf(double value, int& number)
{
    // The range is tested on the double, before the cast, because converting NaN or a huge value
    // to int is undefined. The table size itself is already out of range.
    if (!std::isfinite(value) || value < 0.0 || value >= kPcsTableSize)
        return false;
    // The result is the serial stored in the entry, which need not equal its index in the table.
    number = Pcs().Entry(static_cast<int>(value)).m_serial;
    return true;
}

int CurrentPcsNumber()
{
    return Pcs().CurrentSerial();
}

// Compares exactly, so 0, 1 and 2 get their own names and anything else, 1.5 or NaN included, gets
// string 1334.
std::string AxisName(double value)
{
    if (value == 0.0)
        return LoadResString(1039);
    if (value == 1.0)
        return LoadResString(1040);
    if (value == 2.0)
        return LoadResString(1041);
    return LoadResString(1334);
}

std::int16_t Id(StepId id)
{
    return static_cast<std::int16_t>(ToInt(id));
}

std::string Cut(std::string text)
{
    if (text.size() > kProgramStepTextMax)
        text.resize(kProgramStepTextMax);
    return text;
}

} // namespace

// Returns false for an unknown code, a value its record kind does not accept, or a kind recorded
// elsewhere. In those cases plan keeps its previous contents.
bool MakeProgramStepPlan(int code, double value, const std::string& text, int lastFeatureNumber,
                         ProgramStepPlan& plan)
{
    const StepInfo* step = FindStepRecordedBy(code);
    if (!step)
        return false;
    ProgramStepPlan out;
    // The default sub-id; the origin steps below replace it.
    out.subId = Id(step->id);
    int pcs = 0;
    switch (step->record) {
    case StepRecord::kFormValue:
        out.text = LoadResString(step->nameId) + "=" + FormatValue(value * UnitScale(), g_globalData.Display().Precision());
        break;
    case StepRecord::kName:
        out.text = step->recordText ? std::string(step->recordText) : LoadResString(step->nameId);
        break;
    case StepRecord::kTextAndValue:
        if (!IsInteger16(value))
            return false;
        out.value = static_cast<std::int16_t>(value);
        out.text = text;
        break;
    case StepRecord::kText:
        out.text = text;
        break;
    case StepRecord::kElsewhere:
        return false;
    case StepRecord::kPcsEntry:
        if (!PcsNumberOf(value, pcs))
            return false;
        out.text = Format("PCS %d Established", pcs);
        // The completion step keeps the serial it names, as its text does.
        out.establishesPcs = step->id == StepId::kPcsComplete;
        if (out.establishesPcs)
            out.value = static_cast<std::int16_t>(pcs);
        out.pcsNumber = pcs;
        break;
    case StepRecord::kPivotAxis:
        // The format comes from a string resource, so that text must take two integers and then a
        // string, in this order.
        out.text = Format(LoadResString(1651).c_str(), CurrentPcsNumber(), lastFeatureNumber, AxisName(value).c_str());
        break;
    case StepRecord::kOffset:
        out.text = Format("Offset Alignment ( Offset %s from feature %s ).",
                          FormatValue(value * UnitScale(), g_globalData.Display().Precision()).c_str(),
                          Format("%d", lastFeatureNumber).c_str());
        break;
    case StepRecord::kAxisOriented:
    case StepRecord::kAxesAligned: {
        // An exact match is required, which makes the cast below lossless and keeps the string id
        // within three neighbours.
        if (value != 0.0 && value != 1.0 && value != 2.0)
            return false;
        const unsigned choice = static_cast<unsigned>(value);
        // "X / Y Axes Aligned" (1205) is value 2, "Y / Z" (1207) value 0.
        out.text = LoadResString(step->record == StepRecord::kAxisOriented ? step->nameId + choice : step->nameId - choice);
        break;
    }
    case StepRecord::kOriginMask: {
        static const char* const kOrigins[] = {"X Origin Set", "Y Origin Set", "X Y Origin Set", "Z Origin Set",
                                               "X Z Origin Set", "Y Z Origin Set", "X Y Z Origin Set"};
        // The range is written as a negated condition so that NaN is refused as well; the floor
        // test then refuses fractions such as 2.5.
        if (!(value >= 1.0 && value <= 7.0) || value != std::floor(value))
            return false;
        // One bit per axis: X is 1, Y is 2 and Z is 4. Mask 5 gives index 4, "X Z Origin Set", and
        // a sub-id four above the X step.
        const int mask = static_cast<int>(value);
        // The origin steps run in axis-mask order from X (mask 1).
        out.subId = static_cast<std::int16_t>(ToInt(step->id) + mask - 1);
        out.text = kOrigins[mask - 1];
        break;
    }
    case StepRecord::kFixtureRecall:
        if (!IsInteger16(value))
            return false;
        out.text = Format("Recalled FCS %d and established as PCS %d.", static_cast<int>(value), CurrentPcsNumber());
        out.value = static_cast<std::int16_t>(value);
        break;
    case StepRecord::kUsePcs:
        if (!PcsNumberOf(value, pcs))
            return false;
        // Entry 0 is named MCS whatever serial it holds. The text shows the serial, while the
        // stored value remains the table index.
        out.text = value == 0.0 ? std::string("MCS now being used") : Format("PCS %d now being used.", pcs);
        out.value = static_cast<std::int16_t>(value);
        break;
    case StepRecord::kNameAndValue:
        if (!IsInteger16(value))
            return false;
        // Steps of this kind must have a recordText in the table, since a null pointer cannot be
        // assigned to a string.
        out.text = step->recordText;
        out.value = static_cast<std::int16_t>(value);
        break;
    case StepRecord::kValueInText:
        if (!IsInteger16(value))
            return false;
        out.value = static_cast<std::int16_t>(value); // a loop's target, which the run reads back
        out.text = Format(step->recordText, static_cast<int>(out.value));
        break;
    }
    // Cut after the switch, so the length limit holds for every kind of text, including text
    // passed in by the caller.
    out.text = Cut(out.text);
    plan = out;
    return true;
}
