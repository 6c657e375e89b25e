#include "results/program_step_table.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "model/unit_scale.h"
#include "platform/text.h"

#include <cmath>
#include <limits>

namespace {

bool IsInteger16(double value)
{
    return std::isfinite(value) && value >= std::numeric_limits<std::int16_t>::min()
           && value <= std::numeric_limits<std::int16_t>::max();
}

// The PCS number ("PCS %d") of table entry v; false for a value that names no entry.
bool PcsNumberOf(double value, int& number)
{
    if (!std::isfinite(value) || value < 0.0 || value >= kPcsTableSize)
        return false;
    number = Pcs().Entry(static_cast<int>(value)).m_serial;
    return true;
}

int CurrentPcsNumber()
{
    return Pcs().CurrentSerial();
}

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

bool MakeProgramStepPlan(int code, double value, const std::string& text, int lastFeatureNumber,
                         ProgramStepPlan& plan)
{
    ProgramStepPlan out;
    if (const StepInfo* step = FindStepRecordedBy(code)) {
        out.subId = static_cast<std::int16_t>(ToInt(step->id));
        switch (step->record) {
        case StepRecord::kFormValue: {
            const double shown = g_formatFlags.IsBitSet(formatbit::kMetric) ? value * UnitScale(nullptr) : value;
            out.text = LoadResString(step->nameId) + "=" + FormatValue(shown, g_globalData.Display().Precision());
            break;
        }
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
        }
        out.text = Cut(out.text);
        plan = out;
        return true;
    }
    int pcs = 0;
    switch (code) {
    case 1115: case 1360: case 10044: case 295:
        if (!PcsNumberOf(value, pcs))
            return false;
        out.subId = Id(code == 1115    ? StepId::kPcsComplete
                       : code == 1360  ? StepId::kPcsTranslate
                       : code == 10044 ? StepId::kPcsRotate
                                       : StepId::kPcsTranslateByRadius);
        out.text = Format("PCS %d Established", pcs);
        // The completion step keeps the serial it names, as its text does.
        if (code == 1115)
            out.value = static_cast<std::int16_t>(pcs);
        out.establishesPcs = code == 1115;
        out.pcsNumber = pcs;
        break;
    case 10046:
        out.subId = Id(StepId::kPcsPivotAxis);
        out.text = Format(LoadResString(1651).c_str(), CurrentPcsNumber(), lastFeatureNumber, AxisName(value).c_str());
        break;
    case 40212: {
        const double shown = g_formatFlags.IsBitSet(formatbit::kMetric) ? value * UnitScale(nullptr) : value;
        out.subId = Id(StepId::kPcsOffset);
        out.text = Format("Offset Alignment ( Offset %s from feature %s ).",
                          FormatValue(shown, g_globalData.Display().Precision()).c_str(),
                          Format("%d", lastFeatureNumber).c_str());
        break;
    }
    case 1116:
    case 1117: {
        if (value != 0.0 && value != 1.0 && value != 2.0)
            return false;
        const int choice = static_cast<int>(value);
        out.subId = Id(code == 1116 ? StepId::kPcsAxisOriented : StepId::kPcsAligned);
        // "X / Y Axes Aligned" (1205) is value 2, "Y / Z" (1207) value 0.
        out.text = LoadResString(code == 1116 ? 1198 + static_cast<unsigned>(choice) : 1207 - static_cast<unsigned>(choice));
        break;
    }
    case 1118: {
        static const char* const kOrigins[] = {"X Origin Set", "Y Origin Set", "X Y Origin Set", "Z Origin Set",
                                               "X Z Origin Set", "Y Z Origin Set", "X Y Z Origin Set"};
        if (!(value >= 1.0 && value <= 7.0) || value != std::floor(value))
            return false;
        const int mask = static_cast<int>(value);
        // The origin steps run in axis-mask order from X (mask 1).
        out.subId = static_cast<std::int16_t>(ToInt(StepId::kPcsOriginX) + mask - 1);
        out.text = kOrigins[mask - 1];
        break;
    }
    case 1597:
        if (!IsInteger16(value))
            return false;
        out.subId = Id(StepId::kFixtureRecall);
        out.text = Format("Recalled FCS %d and established as PCS %d.", static_cast<int>(value), CurrentPcsNumber());
        out.value = static_cast<std::int16_t>(value);
        break;
    case 1213:
        if (!PcsNumberOf(value, pcs))
            return false;
        out.subId = Id(StepId::kUsePcs);
        out.text = value == 0.0 ? std::string("MCS now being used") : Format("PCS %d now being used.", pcs);
        out.value = static_cast<std::int16_t>(value);
        break;
    case 59157:
        if (!IsInteger16(value))
            return false;
        out.subId = Id(StepId::kWcsEstablished);
        out.text = "WCS Established";
        out.value = static_cast<std::int16_t>(value);
        break;
    case 10120:
        if (!IsInteger16(value))
            return false;
        out.subId = Id(StepId::kLoop);
        out.text = Format("Loop to # %d", static_cast<int>(value));
        out.value = static_cast<std::int16_t>(value); // the target the run reads back
        break;
    default:
        return false;
    }
    out.text = Cut(out.text);
    plan = out;
    return true;
}
