// How a feature came about: the record's one-byte creation code, named. The record keeps
// the byte; code compares the names.
#pragma once

enum class CreationCode : char {
    kNone = 0,
    kMeasured = 'M',       ///< measured by probing
    kMeasuredOther = 'D',  ///< measured, counted as 'M'
    kConstructed = 'C',    ///< from other features; the construction code says how
    kFitted = 'F',
    kRecalled = 'R',       ///< from a stored feature or the CAD model
    kSlot = 'W',           ///< slot or web from its hits (four-point kind)
    kOvalSlot = 'O',       ///< oval slot from its hits (four-point kind)
    kVectorPoint = 'E',
    kAverage = 'A',        ///< average, maximum and minimum points
    kMaximum = 'H',
    kMinimum = 'L',
    kPcsOrigin = 'P',      ///< origin point of the PCS in the reference number
    kScanned = 'S',
    kMathDistance = 's',   ///< distance from the math functions
    kIntersect4 = 'I',     ///< four-point intersection from hits
    kOutOfToleranceOnly = 'O', ///< on the version record: the report shows out-of-tolerance values only
};

/// The record's creation code (any class with the byte `m_creationCode`).
template <typename Record>
[[nodiscard]] constexpr CreationCode CreationOf(const Record& record)
{
    return static_cast<CreationCode>(record.m_creationCode);
}

/// The byte a record keeps for the code.
[[nodiscard]] constexpr char ToByte(CreationCode code)
{
    return static_cast<char>(code);
}
