/*
 * Carries the scanner's sensor mode and density between the caller's choice, a stylus tip and the
 * profile. Exposure takes part only in the profile transfer, so a change of tip leaves it as it
 * was.
 */
#include "model/laser_settings.h"

#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"

namespace {
constexpr const char* kProbe = "PROBE SYSTEM";
}

void LaserSettings::ChooseScanner(int sensor, int density)
{
    m_sensor = sensor;
    m_density = density;
}

void LaserSettings::TakeFromTip(const Stylus_tp& tip)
{
    // Any bay value other than 480, 0 included, becomes 240.
    m_density = tip.m_bay == 480 ? 480 : 240;
    m_sensor = tip.m_rack;
}

void LaserSettings::StoreInTip(Stylus_tp& tip) const
{
    tip.m_rack = m_sensor;
    tip.m_bay = m_density;
}

void LaserSettings::LoadFromProfile()
{
    m_exposure = GetProfileDouble(kProbe, "Exposure", 0.008333333333333);
    m_sensor = GetProfileInt(kProbe, "Sensor", 0);
    m_density = GetProfileInt(kProbe, "Density", 240);
}

void LaserSettings::WriteToProfile() const
{
    (void)WriteProfileDouble(kProbe, "Exposure", m_exposure, 6);
    (void)WriteProfileInt(kProbe, "Sensor", m_sensor);
    (void)WriteProfileInt(kProbe, "Density", m_density);
}
