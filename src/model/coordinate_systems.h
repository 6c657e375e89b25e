// The program's part coordinate systems (PCS): the table, which entry of it new features are
// measured in (current), the one most recently made or recalled (active), the highest entry
// in use and the serial counter of the systems made; and the rotary work system, about whose
// axis hits and positions are turned while it is on. One instance, reached through Pcs();
// the areas read it freely and change it only through the operations below, each named for
// what the change means.
#pragma once
#include "model/view_tp.h"
#include "model/wcs_tp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// Entries 0 (the machine) to 404; 1 to 399 are part coordinate systems, above 399 internal.
inline constexpr int kPcsTableSize = 405;
/// The highest PCS number a creation may reach.
inline constexpr std::int16_t kMaxPcsNumber = 399;
/// Entries 1-7 are the graphic window's standard views: a program's first system is 9.
inline constexpr std::int16_t kLastStandardEntry = 8;

/// The numbers an inspection file keeps beside the table.
struct PcsNumbers {
    std::int16_t current = 0; ///< PCS of new features
    std::int16_t active = 0;  ///< PCS most recently created or recalled
    std::int16_t max = 1;     ///< highest entry in use
    std::int16_t serial = 0;  ///< systems made so far; the newest one's serial
    bool operator==(const PcsNumbers&) const = default;
};

class CoordinateSystems {
public:
    // The table.
    /// Entry n, 0 <= n < kPcsTableSize.
    [[nodiscard]] const view_tp& Entry(int n) const { return m_table[static_cast<std::size_t>(n)]; }
    /// The current system's entry; the machine's while the current number is outside the table.
    [[nodiscard]] const view_tp& CurrentEntry() const;
    /// The serial shown for the current system ("PCS n"); 0 while the current number is
    /// outside the table.
    [[nodiscard]] int CurrentSerial() const;
    /// The current system has all its axes and its origin fixed; false outside the table.
    [[nodiscard]] bool CurrentIsComplete() const;
    /// The first entry in use (0 to Max(), within the table) that carries the serial; -1 for none.
    [[nodiscard]] int EntryOfSerial(int serial) const;
    /// The last entry in use that carries the serial; -1 for none.
    [[nodiscard]] int LastEntryOfSerial(int serial) const;
    /// The entries 0 to count - 1 (a program file's part of the table).
    [[nodiscard]] std::span<const view_tp> Entries(std::size_t count) const;
    /// Entry n while a coordinate-system command makes it (reserved by RaiseMax), marks it
    /// complete or gives the table its start state. Only those commands change part systems.
    [[nodiscard]] view_tp& Build(int n) { return m_table[static_cast<std::size_t>(n)]; }
    /// An internal entry (above 399) an area keeps a working frame in: the radius scan's,
    /// the rack's, the profile's. A part system's number is refused (the last entry is given).
    [[nodiscard]] view_tp& InternalFrame(int n);
    /// A program read in: its entries in place of the first ones.
    void LoadEntries(std::span<const view_tp> entries);
    /// The current entry no longer describes a system (the step that made it is undone): the
    /// identity at the machine origin, nothing fixed, no serial; the machine's primary axis Z.
    void ClearCurrentEntry();

    [[nodiscard]] std::int16_t Current() const { return m_numbers.current; }
    [[nodiscard]] std::int16_t Active() const { return m_numbers.active; }
    [[nodiscard]] std::int16_t Max() const { return m_numbers.max; }
    [[nodiscard]] std::int16_t Serial() const { return m_numbers.serial; }
    [[nodiscard]] const PcsNumbers& Numbers() const { return m_numbers; }

    // Choosing the system.
    /// New features go into entry n; the active system stays.
    void Select(int n);
    /// Entry n is current and active (a recall, a "use" step).
    void Use(int n);
    /// Entry n is current; the active one is n held within the entries in use (0 to Max()-1).
    void Recall(int n);

    // Making a system.
    /// Raises the highest entry in use by one, held at 399; the new highest.
    std::int16_t RaiseMax();
    /// The entry last reserved goes back unused (the highest never below 0).
    void GiveBackMax();
    /// Entry n (complete) takes the next serial and is current, active and the highest in use.
    /// Returns the serial.
    std::int16_t Establish(int n);
    /// Entry n, complete in its axes but not its origin, is current, active and the highest in
    /// use without a serial.
    void UseUnestablished(int n);
    /// The serial given last goes back (a system whose step was refused).
    void GiveBackSerial();
    /// A step that made entry Current() is undone: current and active go back to `pcs`, the
    /// highest entry in use one lower, the serial too when the step established the system;
    /// the active entry stays among those in use.
    void UndoSystem(int pcs, bool established);

    // The numbers together.
    /// A program read in, or a change put back: all four as given.
    void RestoreNumbers(const PcsNumbers& numbers);
    /// A new program: nothing made, the machine current, the first system 9 (the table's
    /// entries are the coordinate-system commands').
    void BeginNewProgram();
    /// A program read in whose counts were damaged: at least one entry in use, no negative serial.
    void MendCounts();
    /// A highest entry outside the table is taken as the table's last.
    void HoldMaxWithinTable();
    /// A program's saved state: current and active as it left them.
    void ResumeAt(int current, int active);

    // An insertion into the program measures in the PCS of the feature it follows.
    /// New features go into `pcs`; the PCS current before the first insertion is kept.
    void FollowInsertion(int pcs);
    /// The PCS kept by FollowInsertion is current again and no longer kept; none kept: nothing.
    void EndInsertion();
    /// The PCS kept by FollowInsertion, or -1.
    [[nodiscard]] std::int16_t KeptForInsertion() const { return m_keptForInsertion; }

    // The rotary work system.
    [[nodiscard]] const wcs_tp& Rotary() const { return m_rotary; }
    /// The rotary system as the profile holds it, switched on.
    void SwitchRotaryOn();
    /// Hits and positions are no longer turned; the system is kept.
    void SwitchRotaryOff();
    /// The rotary system from table entry `entry` about its axis 0..2, switched on and written
    /// to the profile; an entry outside the table changes nothing.
    void SaveRotaryFrom(int entry, int axis);
    /// The rotary system as given (a test's).
    void UseRotary(const wcs_tp& rotary) { m_rotary = rotary; }

    /// What a change refused as a whole puts back: the numbers and whether the rotary system is on.
    struct Snapshot {
        PcsNumbers numbers;
        bool rotaryOn = false;
        std::array<view_tp, kPcsTableSize> table;
    };
    [[nodiscard]] Snapshot TakeSnapshot() const;
    /// The table and the numbers as they were; the rotary system on or off as it was (not read again).
    void RestoreSnapshot(const Snapshot& snapshot);

    /// The start state: every entry a new one, the machine current and active, one entry in
    /// use, no serial, nothing kept, the rotary system off at the identity.
    void Reset();

private:
    std::array<view_tp, kPcsTableSize> m_table;
    PcsNumbers m_numbers;
    wcs_tp m_rotary;
    std::int16_t m_keptForInsertion = -1;
};

/// The program's coordinate systems.
CoordinateSystems& Pcs();
