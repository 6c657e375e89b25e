/*
 * Passes every call on to the head control in m_control and answers zero, false or a default value
 * when there is none. The control is either built and owned here or lent by a caller, and
 * m_control points at it in both cases. Waiting for the head to arrive is a chain of short polls:
 * each poll posts the next on the scheduler, carrying the target, the time left and the callback.
 */
#include "machine/controller/pivorel.h"

#include "devices/controller_table.h"
#include "devices/device_scheduler.h"
#include "devices/pivorel_control.h"

#include <cmath>

namespace {

constexpr int kArrivalPollMs = 50;         // how often a turning head's lamps are read
constexpr double kAngleTolerance = 1e-6;   // degrees

} // namespace

CPivorel::CPivorel() = default;
// Defined here rather than in the header, where CPivorelControl is only declared: the owning
// pointer needs the full type to delete it.
CPivorel::~CPivorel() = default;

bool CPivorel::Create(CDeviceScheduler& scheduler)
{
    m_owned = CreateHeadControl(scheduler);
    m_control = m_owned.get();
    m_scheduler = m_control ? &scheduler : nullptr;
    return m_control != nullptr;
}

void CPivorel::Attach(CPivorelControl* control, CDeviceScheduler* scheduler)
{
    // Destroys an owned control before the new pointer is stored, so the caller must not pass back
    // the one this wrapper built.
    m_owned.reset();
    m_control = control;
    m_scheduler = control ? scheduler : nullptr;
}

bool CPivorel::IsAt(double angleA, double angleB) const
{
    // The M lamp must be out as well, so a head still turning through the target does not count as
    // arrived.
    return m_control && !m_control->GetStatusM() && std::abs(m_control->GetAngleA() - angleA) < kAngleTolerance &&
           std::abs(m_control->GetAngleB() - angleB) < kAngleTolerance;
}

void CPivorel::WhenAt(double angleA, double angleB, int limitMs, std::function<void(bool arrived)> done)
{
    if (!done)
        return;
    // A control may be attached without a scheduler, and then nothing could run the polls.
    if (!m_control || !m_scheduler) {
        done(IsAt(angleA, angleB));
        return;
    }
    WatchArrival(angleA, angleB, limitMs, std::move(done));
}

// The time left is only compared at a poll, so the answer can come up to one interval late: with a
// limit of 120 ms the polls at 50 and 100 ms see 120 and 70 left, and the one at 150 ms sees 20
// and gives up.
void CPivorel::WatchArrival(double angleA, double angleB, int leftMs, std::function<void(bool)> done)
{
    std::weak_ptr<int> alive = m_alive;
    m_scheduler->Post(kArrivalPollMs, [this, alive, angleA, angleB, leftMs, done = std::move(done)]() mutable {
        // Must come before any member is touched, as `this` may be gone by now.
        if (!alive.lock())
            return;
        // Tested before the limit, so an arrival seen at the last poll still counts.
        if (IsAt(angleA, angleB)) {
            done(true);
            return;
        }
        // A refused request never starts the head: its E lamp says so at once.
        if (!m_control || m_control->GetStatusE() || leftMs <= kArrivalPollMs) {
            done(false);
            return;
        }
        WatchArrival(angleA, angleB, leftMs - kArrivalPollMs, std::move(done));
    });
}

void CPivorel::SetHeadMode(short mode)
{
    if (m_control)
        m_control->SetHeadMode(mode);
}

short CPivorel::GetHeadMode() const
{
    // Zero is also the value of a motorised head; GetControl tells the two cases apart.
    return m_control ? m_control->GetHeadMode() : 0;
}

double CPivorel::GetAngleA() const
{
    return m_control ? m_control->GetAngleA() : 0.0;
}

double CPivorel::GetAngleB() const
{
    return m_control ? m_control->GetAngleB() : 0.0;
}

bool CPivorel::MoveHeadTo(double angleA, double angleB)
{
    return m_control && m_control->MoveHeadTo(angleA, angleB);
}

bool CPivorel::GetStatusC() const
{
    return m_control && m_control->GetStatusC();
}

bool CPivorel::GetStatusE() const
{
    return m_control && m_control->GetStatusE();
}

bool CPivorel::GetStatusM() const
{
    return m_control && m_control->GetStatusM();
}

short CPivorel::GetProperty1() const
{
    return m_control ? m_control->GetProperty1() : 0;
}

void CPivorel::SetProperty1(short value)
{
    if (m_control)
        m_control->SetProperty1(value);
}

short CPivorel::GetProperty2() const
{
    return m_control ? m_control->GetProperty2() : 0;
}

void CPivorel::SetProperty2(short value)
{
    if (m_control)
        m_control->SetProperty2(value);
}

double CPivorel::GetProperty4() const
{
    return m_control ? m_control->GetProperty4() : 0.0;
}

void CPivorel::SetProperty4(double value)
{
    if (m_control)
        m_control->SetProperty4(value);
}

double CPivorel::GetProperty5() const
{
    return m_control ? m_control->GetProperty5() : 0.0;
}

void CPivorel::SetProperty5(double value)
{
    if (m_control)
        m_control->SetProperty5(value);
}

short CPivorel::CallId7()
{
    return m_control ? m_control->CallId7() : 0;
}

short CPivorel::CallId10()
{
    return m_control ? m_control->CallId10() : 0;
}

std::uint32_t CPivorel::GetBackColor() const
{
    return m_control ? m_control->GetBackColor() : 0;
}

void CPivorel::SetBackColor(std::uint32_t colour)
{
    if (m_control)
        m_control->SetBackColor(colour);
}

std::uint32_t CPivorel::GetForeColor() const
{
    return m_control ? m_control->GetForeColor() : 0;
}

void CPivorel::SetForeColor(std::uint32_t colour)
{
    if (m_control)
        m_control->SetForeColor(colour);
}

SControlFont CPivorel::GetFont() const
{
    return m_control ? m_control->GetFont() : SControlFont();
}

void CPivorel::SetFont(const SControlFont& font)
{
    if (m_control)
        m_control->SetFont(font);
}
