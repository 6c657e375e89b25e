/*
 * Keeps the PCS table and its numbers in step while systems are made, chosen, undone or loaded. A
 * creation reserves an entry with RaiseMax, fills it through Build and ends in Establish or
 * UseUnestablished; GiveBackMax and UndoSystem reverse these steps. The current number may lie
 * outside the table, so the methods that look up the current entry check it first.
 */
#include "model/coordinate_systems.h"

#include "platform/soft_assert.h"

#include <algorithm>

namespace {

std::int16_t Short(int n)
{
    return static_cast<std::int16_t>(n);
}

bool WithinTable(int n)
{
    return n >= 0 && n < kPcsTableSize;
}

} // namespace

const view_tp& CoordinateSystems::CurrentEntry() const
{
    return Entry(WithinTable(m_numbers.current) ? m_numbers.current : 0);
}

int CoordinateSystems::CurrentSerial() const
{
    return WithinTable(m_numbers.current) ? Entry(m_numbers.current).m_serial : 0;
}

bool CoordinateSystems::CurrentIsComplete() const
{
    return WithinTable(m_numbers.current) && Entry(m_numbers.current).IsComplete();
}

int CoordinateSystems::EntryOfSerial(int serial) const
{
    for (int e = 0; e <= m_numbers.max && e < kPcsTableSize; ++e)
        if (Entry(e).m_serial == serial)
            return e;
    return -1;
}

int CoordinateSystems::LastEntryOfSerial(int serial) const
{
    // The highest entry is capped at 404 because a loaded number may exceed the table; a negative
    // one skips the loop and gives -1.
    for (int e = std::min<int>(m_numbers.max, kPcsTableSize - 1); e >= 0; --e)
        if (Entry(e).m_serial == serial)
            return e;
    return -1;
}

std::span<const view_tp> CoordinateSystems::Entries(std::size_t count) const
{
    return {m_table.data(), std::min(count, m_table.size())};
}

view_tp& CoordinateSystems::InternalFrame(int n)
{
    KX_ASSERT(n > kMaxPcsNumber && n < kPcsTableSize, n = kPcsTableSize - 1);
    return m_table[static_cast<std::size_t>(n)];
}

void CoordinateSystems::LoadEntries(std::span<const view_tp> entries)
{
    // Entries beyond the table's size are dropped, and those after the copied ones keep their
    // contents.
    std::copy_n(entries.begin(), std::min(entries.size(), m_table.size()), m_table.begin());
}

void CoordinateSystems::ClearCurrentEntry()
{
    if (!WithinTable(m_numbers.current))
        return;
    view_tp& entry = Build(m_numbers.current);
    entry.m_serial = -1;
    for (int i = 0; i < 3; ++i) {
        entry.m_origin[i] = 0.0;
        for (int j = 0; j < 3; ++j)
            entry.m_axes[i][j] = i == j ? 1.0 : 0.0;
        entry.m_axisFlags[i] = 0;
        entry.m_originFlags[i] = 0;
    }
    entry.m_secondaryAxis = 1;
    entry.m_thirdAxis = 2;
    Build(0).m_primaryAxis = 2;
}

void CoordinateSystems::Select(int n)
{
    m_numbers.current = Short(n);
}

void CoordinateSystems::Use(int n)
{
    m_numbers.current = Short(n);
    m_numbers.active = Short(n);
}

void CoordinateSystems::Recall(int n)
{
    m_numbers.current = Short(n);
    // With max 10, recalling 12 makes 12 current but 9 active. With max 0 the limit is -1, which
    // the next line raises to 0.
    int active = n > m_numbers.max - 1 ? m_numbers.max - 1 : n;
    m_numbers.active = Short(active < 0 ? 0 : active);
}

std::int16_t CoordinateSystems::RaiseMax()
{
    // At 399 the number stays put, so a further call returns 399 again and not a fresh entry.
    m_numbers.max = m_numbers.max >= kMaxPcsNumber ? kMaxPcsNumber : Short(m_numbers.max + 1);
    return m_numbers.max;
}

void CoordinateSystems::GiveBackMax()
{
    if (m_numbers.max > 0)
        --m_numbers.max;
}

std::int16_t CoordinateSystems::Establish(int n)
{
    // Sets max to n even when it was higher, so entries above n no longer count as in use.
    UseUnestablished(n);
    ++m_numbers.serial;
    Build(n).m_serial = m_numbers.serial;
    return m_numbers.serial;
}

void CoordinateSystems::UseUnestablished(int n)
{
    m_numbers.max = Short(n);
    Use(n);
}

void CoordinateSystems::GiveBackSerial()
{
    --m_numbers.serial;
}

void CoordinateSystems::UndoSystem(int pcs, bool established)
{
    Use(pcs);
    // Lowered before the active entry is limited below. Undoing entry 11 back to 10 with max 11
    // gives max 10, current 10 and active 9.
    --m_numbers.max;
    if (established)
        --m_numbers.serial;
    if (m_numbers.active > m_numbers.max - 1)
        m_numbers.active = Short(m_numbers.max - 1);
    if (m_numbers.active < 0)
        m_numbers.active = 0;
}

void CoordinateSystems::RestoreNumbers(const PcsNumbers& numbers)
{
    m_numbers = numbers;
}

void CoordinateSystems::BeginNewProgram()
{
    // With max at 8, the first RaiseMax returns 9.
    m_numbers = PcsNumbers{0, 0, kLastStandardEntry, 0};
}

void CoordinateSystems::MendCounts()
{
    if (m_numbers.max < 1)
        m_numbers.max = 1;
    if (m_numbers.serial < 0)
        m_numbers.serial = 0;
}

void CoordinateSystems::HoldMaxWithinTable()
{
    // A negative number also becomes 404, whereas MendCounts would turn it into 1, so the order of
    // the two calls matters.
    if (!WithinTable(m_numbers.max))
        m_numbers.max = Short(kPcsTableSize - 1);
}

void CoordinateSystems::ResumeAt(int current, int active)
{
    m_numbers.current = Short(current);
    m_numbers.active = Short(active);
}

void CoordinateSystems::FollowInsertion(int pcs)
{
    // Only the first insertion stores the current PCS. If 9 is current and insertions follow 10
    // and then 11, 9 is still the one EndInsertion brings back.
    if (m_keptForInsertion == -1)
        m_keptForInsertion = m_numbers.current;
    m_numbers.current = Short(pcs);
}

void CoordinateSystems::EndInsertion()
{
    if (m_keptForInsertion == -1)
        return;
    m_numbers.current = m_keptForInsertion;
    m_keptForInsertion = -1;
}

void CoordinateSystems::SwitchRotaryOn()
{
    m_rotary.LoadFromProfile();
}

void CoordinateSystems::SwitchRotaryOff()
{
    m_rotary.m_active = 0;
}

void CoordinateSystems::SaveRotaryFrom(int entry, int axis)
{
    m_rotary.SaveFromPcs(entry, 0, axis);
}

CoordinateSystems::Snapshot CoordinateSystems::TakeSnapshot() const
{
    return {m_numbers, m_rotary.IsActive(), m_table};
}

void CoordinateSystems::RestoreSnapshot(const Snapshot& snapshot)
{
    m_numbers = snapshot.numbers;
    m_table = snapshot.table;
    // Only the on/off flag is put back; the rotary system's other data and the PCS kept for an
    // insertion stay as they are now.
    m_rotary.m_active = snapshot.rotaryOn ? 1 : 0;
}

void CoordinateSystems::Reset()
{
    m_table.fill(view_tp());
    m_numbers = PcsNumbers{};
    m_keptForInsertion = -1;
    m_rotary = wcs_tp();
}
