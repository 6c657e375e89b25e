#include "scanning/profile_band.h"

#include "model/profile_band_hook.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"

namespace {
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

CProfileBand::ModalDriver s_driver = nullptr;

// The bag's editor: hands its values to the dialog and takes them back on OK.
bool EditWithDialog(ProfileBandSettings& s)
{
    CProfileBand dlg;
    dlg.SetBandValues(s.upperBand, s.lowerBand, s.whiskerLength);
    dlg.controlTolerance = s.controlTolerance;
    dlg.clipping = s.clipping;
    dlg.displayAnalysis = s.displayAnalysis;
    dlg.displayOnlyOot = s.displayOnlyOot;
    dlg.showDisks = s.showDisks;
    dlg.useClipping = s.useClipping;
    dlg.showWhiskers = s.showWhiskers;
    dlg.reportVectorPoints = s.reportVectorPoints;
    if (dlg.DoModal() != kIdOk)
        return false;
    s.upperBand = dlg.GetUpperBand();
    s.lowerBand = dlg.GetLowerBand();
    s.whiskerLength = dlg.GetWhiskerLength();
    s.controlTolerance = dlg.controlTolerance;
    s.clipping = dlg.clipping;
    s.displayAnalysis = dlg.displayAnalysis;
    s.displayOnlyOot = dlg.displayOnlyOot;
    s.showDisks = dlg.showDisks;
    s.useClipping = dlg.useClipping;
    s.showWhiskers = dlg.showWhiskers;
    s.reportVectorPoints = dlg.reportVectorPoints;
    return true;
}
} // namespace

void CProfileBand::SetBandValues(double upper, double lower, double whisker)
{
    upperBand = upper;
    lowerBand = lower;
    whiskerLength = whisker;
}

int CProfileBand::DoModal()
{
    const int result = s_driver ? s_driver(*this) : kIdCancel;
    if (result == kIdOk)
        (void)SaveSettings();
    return result;
}

bool CProfileBand::SaveSettings() const
{
    constexpr const char* kSection = "TOLERANCE";
    const double unit = UnitScale();
    bool ok = true;
    const auto number = [&](const char* key, double value, int decimals) {
        ok = WriteProfileString(kSection, key, FormatFixed(value, decimals)) && ok;
    };
    const auto flag = [&](const char* key, bool on) { ok = WriteProfileInt(kSection, key, on ? 1 : 0) && ok; };
    number("ProfileBand1", upperBand / unit, 8);
    number("ProfileBand2", lowerBand / unit, 8);
    number("WhiskerLength", whiskerLength, 8);
    number("Ctrl Tol", controlTolerance, 6);
    flag("BuildVec", displayAnalysis);
    number("TolBandPercent", controlTolerance, 8);
    number("Clipping", clipping, 4);
    flag("ShowDisks", showDisks);
    flag("UseClipping", useClipping);
    flag("ShowWhiskers", showWhiskers);
    flag("Display OOT", displayOnlyOot);
    flag("Rprt", reportVectorPoints);
    return ok;
}

CProfileBand::ModalDriver CProfileBand::SetModalDriver(ModalDriver driver)
{
    ModalDriver previous = s_driver;
    s_driver = driver;
    return previous;
}

void InstallProfileBandEditor()
{
    SetProfileBandEditor(&EditWithDialog);
}
