#include "results/program_step_table.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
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
    number = g_pcsTable[static_cast<int>(value)].m_serial;
    return true;
}

int CurrentPcsNumber()
{
    return g_currentPcs >= 0 && g_currentPcs < kPcsTableSize ? g_pcsTable[g_currentPcs].m_serial : 0;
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

// Form and orientation codes: sub-id and the string id of the characteristic's name.
bool FormStep(int code, std::int16_t& subId, unsigned& nameId)
{
    switch (code) {
    case 10631: subId = 301, nameId = 1349; return true;
    case 10632: subId = 302, nameId = 1104; return true;
    case 10633: subId = 303, nameId = 1105; return true;
    case 10634: subId = 304, nameId = 1106; return true;
    case 10635: subId = 305, nameId = 1107; return true;
    case 10637: subId = 323, nameId = 1109; return true;
    case 10639: subId = 325, nameId = 1111; return true;
    case 10640: subId = 326, nameId = 1112; return true;
    default: return false;
    }
}

// Steps whose text is fixed: sub-id and text.
struct FixedStep {
    int code;
    std::int16_t subId;
    unsigned textId;     ///< string-table text, or 0 for the literal
    const char* literal;
};

constexpr FixedStep kFixedSteps[] = {
    {1294, 138, 0, "Set ICS to PCS"},
    {189, 141, 0, "The Wobble Coordinate System is now active."},
    {190, 142, 0, "The Wobble Coordinate System is now deactivated ."},
    {972, 144, 0, "Establish a Kalvex PCS using 3 Points."},
    {978, 145, 978, nullptr},
    {1426, 602, 0, "Sends a signal out the I/O Channel when a Out-of-Tolerance condition exists."},
    {1194, 710, 1194, nullptr},
    {1193, 711, 1193, nullptr},
    {1425, 712, 0, "Sends a Flash Message to the monitor warning a Out-of-Tolerance exists."},
    {1649, 713, 0, "Prints a special Out-of-Tolerance message to the current printer."},
    {1191, 720, 1191, nullptr},
    {1192, 721, 1192, nullptr},
    {1190, 730, 1190, nullptr},
    {1189, 731, 1189, nullptr},
    {1208, 735, 1208, nullptr},
    {1195, 736, 1195, nullptr},
    {1196, 740, 0, "Switched To Brief"},
    {1197, 741, 0, "Switched To Long"},
    {150, 751, 0, "All Styli have been reset to previous values."},
    {1297, 760, 1297, nullptr},
    {1234, 770, 1234, nullptr},
    {1230, 771, 1230, nullptr},
    {1231, 772, 1231, nullptr},
    {1232, 773, 1232, nullptr},
    {135, 908, 0, "Automatically saves the file at the end of a inspection."},
    {1422, 910, 0, "Prompt to save file."},
    {1644, 911, 0, "Set Auto Cycle Mode to On."},
    {1645, 912, 0, "Set Auto Cycle Mode to Off."},
    {1423, 920, 1423, nullptr},
    {40052, 921, 1505, nullptr},
    {180, 922, 1506, nullptr},
    {40028, 923, 1601, nullptr},
    {199, 924, 1602, nullptr},
    {200, 925, 1603, nullptr},
    {201, 926, 1604, nullptr},
    {203, 927, 1612, nullptr},
    {642, 928, 642, nullptr},
};

// Steps that keep the given text: sub-id, and whether the value is kept.
struct TextStep {
    int code;
    std::int16_t subId;
    bool keepsValue;
};

constexpr TextStep kTextSteps[] = {
    {59205, 143, true}, {1148, 750, false}, {218, 752, false}, {219, 753, false}, {1625, 754, false},
    {10208, 755, false}, {188, 756, false}, {10005, 950, false},
};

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
    std::int16_t formSubId = 0;
    unsigned nameId = 0;
    if (FormStep(code, formSubId, nameId)) {
        out.subId = formSubId;
        const double shown = g_formatFlags.IsBitSet(formatbit::kMetric) ? value * UnitScale(nullptr) : value;
        out.text = LoadResString(nameId) + "=" + FormatValue(shown, g_displayPrecision);
        plan = out;
        plan.text = Cut(plan.text);
        return true;
    }
    int pcs = 0;
    switch (code) {
    case 1115: case 1360: case 10044: case 295:
        if (!PcsNumberOf(value, pcs))
            return false;
        out.subId = code == 1115 ? 100 : code == 1360 ? 101 : code == 10044 ? 102 : 105;
        out.text = Format("PCS %d Established", pcs);
        // The completion step keeps the serial it names, as its text does.
        if (code == 1115)
            out.value = static_cast<std::int16_t>(pcs);
        out.establishesPcs = code == 1115;
        out.pcsNumber = pcs;
        break;
    case 10046:
        out.subId = 103;
        out.text = Format(LoadResString(1651).c_str(), CurrentPcsNumber(), lastFeatureNumber, AxisName(value).c_str());
        break;
    case 40212: {
        const double shown = g_formatFlags.IsBitSet(formatbit::kMetric) ? value * UnitScale(nullptr) : value;
        out.subId = 104;
        out.text = Format("Offset Alignment ( Offset %s from feature %s ).", FormatValue(shown, g_displayPrecision).c_str(),
                          Format("%d", lastFeatureNumber).c_str());
        break;
    }
    case 1116:
    case 1117: {
        if (value != 0.0 && value != 1.0 && value != 2.0)
            return false;
        const int choice = static_cast<int>(value);
        out.subId = code == 1116 ? 110 : 120;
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
        out.subId = static_cast<std::int16_t>(130 + mask);
        out.text = kOrigins[mask - 1];
        break;
    }
    case 1597:
        if (!IsInteger16(value))
            return false;
        out.subId = 139;
        out.text = Format("Recalled FCS %d and established as PCS %d.", static_cast<int>(value), CurrentPcsNumber());
        out.value = static_cast<std::int16_t>(value);
        break;
    case 1213:
        if (!PcsNumberOf(value, pcs))
            return false;
        out.subId = 140;
        out.text = value == 0.0 ? std::string("MCS now being used") : Format("PCS %d now being used.", pcs);
        out.value = static_cast<std::int16_t>(value);
        break;
    case 59157:
        if (!IsInteger16(value))
            return false;
        out.subId = 452;
        out.text = "WCS Established";
        out.value = static_cast<std::int16_t>(value);
        break;
    case 10120:
        if (!IsInteger16(value))
            return false;
        out.subId = 901;
        out.text = Format("Loop to # %d", static_cast<int>(value));
        out.value = static_cast<std::int16_t>(value); // the target the run reads back
        break;
    default: {
        bool found = false;
        for (const FixedStep& s : kFixedSteps) {
            if (s.code == code) {
                out.subId = s.subId;
                out.text = s.textId != 0 ? LoadResString(s.textId) : std::string(s.literal);
                found = true;
                break;
            }
        }
        for (const TextStep& s : kTextSteps) {
            if (found || s.code != code)
                continue;
            if (s.keepsValue && !IsInteger16(value))
                return false;
            out.subId = s.subId;
            out.text = text;
            if (s.keepsValue)
                out.value = static_cast<std::int16_t>(value);
            found = true;
        }
        if (!found && code >= 1924 && code <= 1935) {
            out.subId = static_cast<std::int16_t>(code);
            out.text = LoadResString(static_cast<unsigned>(code));
            found = true;
        }
        if (!found)
            return false;
        break;
    }
    }
    out.text = Cut(out.text);
    plan = out;
    return true;
}
