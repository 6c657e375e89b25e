/*
 * Holds each axis as a whole-number index on the step grid and walks it toward a target index. A
 * request is converted as a pair or refused as a pair; an accepted one replaces the targets and
 * makes sure a timer callback is pending. Each callback moves both axes, then arms the next one,
 * so the chain ends by itself once indices and targets agree.
 */
#include "devices/simulated_head.h"

#include "devices/device_scheduler.h"
#include "platform/text.h"

#include <cmath>

namespace {

constexpr double kGridTolerance = 1e-6; // steps

} // namespace

CSimulatedHead::CSimulatedHead(CDeviceScheduler& scheduler, const SSimulatedHeadSettings& settings)
    : m_scheduler(scheduler), m_alive(std::make_shared<int>(0)), m_settings(settings)
{
    const SSimulatedHeadSettings defaults;
    // The negated test also catches NaN, which fails every comparison.
    if (!(m_settings.step > 0.0 && std::isfinite(m_settings.step)))
        m_settings.step = defaults.step;
    if (m_settings.msPerStep < 1)
        m_settings.msPerStep = defaults.msPerStep;
    // A start that does not fit falls back to the lowest index within the limit: minA 10 with step
    // 7.5 gives ceil(1.33) = 2, which is 15 degrees.
    if (!ToIndex(m_settings.startA, m_settings.minA, m_settings.maxA, m_indexA))
        m_indexA = static_cast<int>(std::ceil(m_settings.minA / m_settings.step - kGridTolerance));
    if (!ToIndex(m_settings.startB, m_settings.minB, m_settings.maxB, m_indexB))
        m_indexB = static_cast<int>(std::ceil(m_settings.minB / m_settings.step - kGridTolerance));
    m_targetA = m_indexA;
    m_targetB = m_indexB;
}

CSimulatedHead::~CSimulatedHead() = default;

bool CSimulatedHead::ToIndex(double angle, double minimum, double maximum, int& index) const
{
    if (!std::isfinite(angle) || angle < minimum - kGridTolerance || angle > maximum + kGridTolerance)
        return false;
    const double steps = angle / m_settings.step;
    const double nearest = std::round(steps);
    if (std::abs(steps - nearest) > kGridTolerance)
        return false;
    index = static_cast<int>(nearest);
    return true;
}

bool CSimulatedHead::MoveHeadTo(double angleA, double angleB)
{
    // Converting into locals keeps a refusal of either angle from disturbing the targets of a move
    // under way.
    int a = 0;
    int b = 0;
    if (!ToIndex(angleA, m_settings.minA, m_settings.maxA, a) || !ToIndex(angleB, m_settings.minB, m_settings.maxB, b)) {
        m_refused = true;
        return false;
    }
    m_refused = false;
    m_targetA = a;
    m_targetB = b;
    ScheduleStep();
    return true;
}

std::string CSimulatedHead::GetAboutText() const
{
    return Format("Kalvex simulated probe head\nIndex step %.1f degrees\nA %.1f to %.1f, B %.1f to %.1f",
                  m_settings.step, m_settings.minA, m_settings.maxA, m_settings.minB, m_settings.maxB);
}

void CSimulatedHead::ScheduleStep()
{
    if (m_stepPending || !IsMoving())
        return;
    m_stepPending = true;
    // The callback can outlive the head, so it checks this guard before touching `this`.
    std::weak_ptr<int> alive = m_alive;
    m_scheduler.Post(m_settings.msPerStep, [alive, this] {
        if (alive.lock())
            Step();
    });
}

void CSimulatedHead::Step()
{
    m_stepPending = false;
    // Both axes index together, one step each.
    if (m_indexA != m_targetA)
        m_indexA += m_targetA > m_indexA ? 1 : -1;
    if (m_indexB != m_targetB)
        m_indexB += m_targetB > m_indexB ? 1 : -1;
    ScheduleStep();
}
