/*
 * Turns a tip's fields into display text. Unset fields give an empty string, so callers can test
 * the text instead of the sentinel. The unit and rack texts depend on the global format and option
 * flags at the time of the call.
 */
#include "probes/stylus_texts.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/stylus_tp.h"
#include "platform/text.h"

namespace {

constexpr std::uint32_t kScr200Option = 0x40;
constexpr std::uint32_t kMcr20Option = 0x40000;

// An exact comparison is right here, as kAngleNotSet is a stored marker and not a measured angle.
std::string AngleText(double angle)
{
    return angle == Stylus_tp::kAngleNotSet ? std::string() : Format("%.*lf\xB0", 1, angle);
}

} // namespace

bool IsPrequalified(const Stylus_tp& tip)
{
    return tip.m_probeType >= 20 && tip.m_probeType <= 27 && tip.m_probeType != 25;
}

std::string TipLabelText(Stylus_tp* tip)
{
    if (!tip)
        return std::string();
    if (tip->m_label.empty())
        tip->m_label = Format("%d", tip->m_tipNumber);
    return tip->m_label;
}

std::string ProbeTypeText(int probeType)
{
    switch (probeType) {
    case 0: return "Ball";
    case 1: return "Taper";
    case 2: return "Cylinder";
    case 3: return "Entered Dia.";
    case 4: return "Video CR";
    case 5: return "Edge Finder";
    case 7: return "RPS 150/450  Laser Scanner";
    case 20: return "Pre-Qual Ball";
    case 21: return "Pre-Qual Taper";
    case 22: return "Pre-Qual Cylinder";
    case 23: return "Pre-Qual Manual";
    case 24: return "Pre-Qual Video";
    // Types 6, 25, 26 and 27 also end here, so this text does not tell whether a tip is
    // pre-qualified; 26 and 27 are.
    default: return "Undefined";
    }
}

std::string TipTypeText(const Stylus_tp* tip)
{
    return tip ? ProbeTypeText(tip->m_probeType) : std::string("'");
}

std::string TipDiameterText(const Stylus_tp* tip)
{
    if (!tip)
        return std::string();
    // The diameter is held in inches: 0.125 shows as 3.1750mm or 0.12500".
    if (g_formatFlags.IsBitSet(formatbit::kMetric))
        return Format("%.*lfmm", 4, tip->m_diameter * 25.4);
    return Format("%.*lf\"", 5, tip->m_diameter);
}

std::string TipBayText(const Stylus_tp& tip)
{
    return tip.m_bay == -1 ? std::string() : Format("%d", tip.m_bay);
}

std::string TipRackText(const Stylus_tp& tip)
{
    if (tip.m_rack == -1)
        return std::string();
    // Tested first, so MCR20 is shown when both options are on.
    if (g_optionFlags.HasAny(kMcr20Option))
        return "MCR20";
    if (g_optionFlags.HasAny(kScr200Option))
        return "SCR200";
    return std::string();
}

std::string TipAngleAText(const Stylus_tp& tip)
{
    return AngleText(tip.m_angleA);
}

std::string TipAngleBText(const Stylus_tp& tip)
{
    return AngleText(tip.m_angleB);
}
