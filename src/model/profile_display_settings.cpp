// The profile band and display switches of every scanned cloud of the program at once.
#include "model/profile_display_settings.h"

#include "model/feature_subtypes.h"
#include "model/main_object.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/profile_band_hook.h"
#include "model/unit_scale.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"

#include <utility>

namespace {

constexpr const char* kSection = "TOLERANCE";

// A missing key reads as 0, so each switch starts off; any other integer counts as on.
bool Flag(const char* key)
{
    return GetProfileInt(kSection, key, 0) != 0;
}

} // namespace

bool ApplyProfileDisplaySettings(MainObject& program)
{
    const ProfileBandEditor editor = GetProfileBandEditor();
    if (!editor)
        return false;
    // The scale turns the stored band limits into display units for the dialog. With a scale of
    // 25.4, a stored 0.001 is shown as 0.0254. Whisker length, tolerance fraction and clipping
    // factor are not lengths, so they stay unscaled.
    const double unit = UnitScale();
    ProfileBandSettings s;
    s.upperBand = GetProfileDouble(kSection, "ProfileBand1", 0.001) * unit;
    s.lowerBand = GetProfileDouble(kSection, "ProfileBand2", -0.001) * unit;
    s.whiskerLength = GetProfileDouble(kSection, "WhiskerLength", 200.0);
    s.controlTolerance = GetProfileDouble(kSection, "TolBandPercent", 0.7);
    s.clipping = GetProfileDouble(kSection, "Clipping", 5.0);
    s.displayAnalysis = Flag("BuildVec");
    s.showDisks = Flag("ShowDisks");
    s.useClipping = Flag("UseClipping");
    s.showWhiskers = Flag("ShowWhiskers");
    s.displayOnlyOot = Flag("Display OOT");
    s.reportVectorPoints = Flag("Rprt");
    // The editor works on the local copy, so a cancel leaves before any feature is touched.
    if (!editor(s))
        return false;
    if (!program.m_featureList)
        return true;
    // The switches as the operator confirmed them, not as they stood before the dialog.
    const std::pair<std::int32_t, bool> flags[] = {
        {attr::kBuildVectors, s.displayAnalysis},   {attr::kShowOutOfTolerance, s.displayOnlyOot},
        {attr::kShowWhiskers, s.showWhiskers},      {attr::kShowDisks, s.showDisks},
        {attr::kUseClipping, s.useClipping},        {attr::kReportVectorPoints, s.reportVectorPoints},
    };
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos;) {
        auto* f = static_cast<ent_tp*>(program.m_featureList->GetNext(pos));
        // Null entries and every feature other than a scanned polyline keep their attributes as
        // they are.
        if (!f || f->m_kind != Kind::Line || f->m_subtype != subtype::kScannedPolyline)
            continue;
        if (!f->m_attributes)
            f->m_attributes = new CDataArray;
        CDataArray& bag = *f->m_attributes;
        // The limits are divided by the same scale they were multiplied by, so an unedited 0.0254
        // goes back as 0.001.
        bag.SetTriple(attr::kProfileZone, attr::kProfileZone, s.upperBand / unit, s.lowerBand / unit, s.whiskerLength);
        bag.SetScalar(attr::kToleranceBand, s.controlTolerance);
        // A switch is stored as the presence of its id: on writes a scalar of 0.0, off removes the
        // entry, so the value itself carries nothing.
        for (const auto& [id, on] : flags) {
            if (on)
                bag.SetScalar(id, 0.0);
            else
                bag.RemoveId(id);
        }
    }
    // Set after every confirmed pass over the list, even when no scanned cloud was found.
    program.m_modified = 1;
    return true;
}
