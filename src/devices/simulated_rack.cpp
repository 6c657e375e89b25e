#include "devices/simulated_rack.h"

namespace {

// The rack's kinematic seats catch the module within this distance of a bay point.
constexpr double kCatchDistance = 0.02;

bool Near(SSimVector a, SSimVector b)
{
    return Length(a - b) <= kCatchDistance;
}

} // namespace

SSimulatedRackSettings CSimulatedRack::StandardLayout(SSimVector origin)
{
    SSimulatedRackSettings s;
    s.origin = origin;
    constexpr double kPitch = 30.0 / 25.4;
    constexpr double kGap = 35.0 / 25.4;
    for (int k = 0; k < 6; ++k) {
        const double x = k * kPitch + (k >= 3 ? kGap : 0.0);
        s.bayNominal[k] = {x, 0.0, -0.175};
        s.pickUpPosition[k] = {x, 0.0, 0.0};
        s.pickUpStaging[k] = {x, -0.875, 0.0};
        s.loadStaging[k] = {x, -0.875, -0.175};
    }
    return s;
}

SSimStylus StockedRackStylus(int bay)
{
    constexpr double kMm = 1.0 / 25.4;
    return {bay, (1.0 + 0.25 * bay) * kMm, {0.0, 0.0, -(15.0 + 5.0 * bay) * kMm}};
}

SSimVector CSimulatedRack::ToMachine(SSimVector p) const
{
    const SSimulatedRackSettings& s = m_settings;
    return s.origin + p.x * s.rows[0] + p.y * s.rows[1] + p.z * s.rows[2];
}

void CSimulatedRack::PutStylus(int bay, std::optional<SSimStylus> stylus)
{
    if (bay >= 1 && bay <= 6)
        m_bays[bay - 1] = stylus;
}

std::optional<SSimStylus> CSimulatedRack::GetStylus(int bay) const
{
    return bay >= 1 && bay <= 6 ? m_bays[bay - 1] : std::nullopt;
}

ERackExchange CSimulatedRack::OnArrive(SSimVector from, SSimVector to, std::optional<SSimStylus>& onProbe,
                                       bool& rackModule)
{
    for (int k = 0; k < 6; ++k) {
        std::optional<SSimStylus>& bay = m_bays[k];
        if (Near(to, ToMachine(m_settings.pickUpPosition[k])) && Near(from, ToMachine(m_settings.pickUpStaging[k]))) {
            if (!bay)
                return ERackExchange::None;
            // A module fitted by hand is taken off by the operator; a rack module would hit the seat.
            if (onProbe && rackModule)
                return ERackExchange::Collision;
            onProbe = bay;
            rackModule = true;
            bay.reset();
            return ERackExchange::PickedUp;
        }
        if (Near(to, ToMachine(m_settings.bayNominal[k])) && Near(from, ToMachine(m_settings.loadStaging[k]))) {
            if (!onProbe)
                return ERackExchange::None;
            if (bay)
                return ERackExchange::Collision;
            bay = onProbe;
            onProbe.reset();
            rackModule = false;
            return ERackExchange::Parked;
        }
    }
    return ERackExchange::None;
}
