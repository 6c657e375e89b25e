/*
 * Moves the motion settings between the object, a path's motion attribute and the profile.
 * Following an attribute changes two members, while filling one hands out five. Loading reads six
 * entries but writing stores five: the vector points' stand-off is only read here.
 */
#include "model/motion_settings.h"

#include "model/pmac_attrib.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"

namespace {
constexpr const char* kDcc = "DCC Settings";
}

void MotionSettings::FollowAttributes(const CPmacAttrib& attributes)
{
    m_overTravel = attributes.m_overTravel;
    m_blending = attributes.m_blend != 0;
}

void MotionSettings::FillAttributes(CPmacAttrib& attributes) const
{
    attributes.m_probeSpeed = m_probingSpeed;
    attributes.m_traverseSpeed = m_traverseSpeed;
    attributes.m_overTravel = m_overTravel;
    attributes.m_standOff = m_standOff;
    // The blend is narrowed to 1 or 0, so an attribute with blend 2 that is followed and then
    // filled comes back as 1.
    attributes.m_blend = m_blending ? 1 : 0;
}

void MotionSettings::LoadDccFromProfile()
{
    m_standOff = GetProfileDouble(kDcc, "StandOff", 0.2);
    m_vectorPointStandOff = GetProfileDouble("SYSTEM SETTINGS", "Vec Point SO", 0.15);
    m_overTravel = GetProfileDouble(kDcc, "OverTravel", 0.1);
    m_traverseSpeed = GetProfileDouble(kDcc, "Traverse Speed", 10.0);
    m_probingSpeed = GetProfileDouble(kDcc, "Probing Speed", 0.2);
    m_blending = GetProfileFlag(kDcc, "Blending", 0) != 0;
}

void MotionSettings::WriteDccToProfile() const
{
    (void)WriteProfileDouble(kDcc, "StandOff", m_standOff, 8);
    (void)WriteProfileDouble(kDcc, "OverTravel", m_overTravel, 8);
    (void)WriteProfileDouble(kDcc, "Traverse Speed", m_traverseSpeed, 8);
    (void)WriteProfileDouble(kDcc, "Probing Speed", m_probingSpeed, 8);
    (void)WriteProfileFlag(kDcc, "Blending", m_blending ? 1 : 0);
}
