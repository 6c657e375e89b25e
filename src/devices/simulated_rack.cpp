/*
 * Simulates a six-bay stylus rack by comparing both ends of a move with fixed points. Those points
 * are given in the rack's own frame and turned into machine coordinates before use. Construction
 * writes the body's faces as part-file text and parses it into a part. The bays' contents are the
 * shared state: they are set and read by bay number, and exchanged with the caller's probe state
 * when a move arrives.
 */
#include "devices/simulated_rack.h"

#include "platform/text.h"

#include <string>

namespace {

// The rack's kinematic seats catch the module within this distance of a bay point.
constexpr double kCatchDistance = 0.02;

bool Near(SSimVector a, SSimVector b)
{
    return Length(a - b) <= kCatchDistance;
}

} // namespace

CSimulatedRack::CSimulatedRack(const SSimulatedRackSettings& settings) : m_settings(settings)
{
    const SSimVector* r = m_settings.rows;
    // Rotates without adding the origin, as ToMachine does for points; a normal with the origin
    // added would point elsewhere.
    const auto direction = [r](SSimVector d) { return d.x * r[0] + d.y * r[1] + d.z * r[2]; };
    std::string text;
    // A rectangle at a frame point, its normal and U direction in frame axes.
    const auto face = [&](SSimVector at, SSimVector normal, SSimVector u, double sizeU, double sizeV) {
        const SSimVector p = ToMachine(at);
        const SSimVector n = direction(normal);
        const SSimVector d = direction(u);
        text += Format("plane at %.12f %.12f %.12f normal %.12f %.12f %.12f size %.6f %.6f udir %.12f %.12f %.12f\n",
                       p.x, p.y, p.z, n.x, n.y, n.z, sizeU, sizeV, d.x, d.y, d.z);
    };
    // Midway between the third and fourth bays: (60 + 125) / 2 = 92.5 mm in the standard layout.
    const double centre = 0.5 * (m_settings.bayNominal[2].x + m_settings.bayNominal[3].x);
    const double last = m_settings.bayNominal[5].x;
    face({centre, -kFrontFace, -0.2}, {0, -1, 0}, {1, 0, 0}, 1.2, 0.6);
    face({centre, -kFrontFace + 0.4, -kUnderside}, {0, 0, -1}, {1, 0, 0}, 1.2, 0.7);
    face({-0.9, -0.5, -kUnderside}, {0, 0, -1}, {1, 0, 0}, 0.6, 0.6);
    face({last + 0.9, -0.5, -kUnderside}, {0, 0, -1}, {1, 0, 0}, 0.6, 0.6);
    face({-kBayHalfWidth, 0.0, -0.3}, {1, 0, 0}, {0, 1, 0}, 0.5, 0.3);
    face({kBayHalfWidth, 0.0, -0.3}, {-1, 0, 0}, {0, 1, 0}, 0.5, 0.3);
    m_body = std::move(CSimulatedPart::Parse(text).part);
}

SSimulatedRackSettings CSimulatedRack::StandardLayout(SSimVector origin)
{
    SSimulatedRackSettings s;
    s.origin = origin;
    constexpr double kPitch = 30.0 / 25.4;
    constexpr double kGap = 35.0 / 25.4;
    for (int k = 0; k < 6; ++k) {
        // The gap is added from the fourth bay on, giving 0, 30, 60, 125, 155 and 185 mm.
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
    // Bay 1 gets 1.25 mm and -20 mm, bay 6 gets 2.5 mm and -45 mm, so no two bays hold equal
    // styli.
    return {bay, (1.0 + 0.25 * bay) * kMm, {0.0, 0.0, -(15.0 + 5.0 * bay) * kMm}};
}

SSimVector CSimulatedRack::ToMachine(SSimVector p) const
{
    const SSimulatedRackSettings& s = m_settings;
    return s.origin + p.x * s.rows[0] + p.y * s.rows[1] + p.z * s.rows[2];
}

void CSimulatedRack::PutStylus(int bay, std::optional<SSimStylus> stylus)
{
    // Bays are numbered from 1 but stored from 0. Other numbers are ignored, and an empty optional
    // clears the bay.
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
        // Both ends must belong to the same bay, so reaching the point from elsewhere exchanges
        // nothing. In the standard layout the pick-up and parking paths lie 0.175 apart in z, well
        // beyond the catch distance.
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
            // A collision returns before anything is changed, so bay and probe keep their styli.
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
