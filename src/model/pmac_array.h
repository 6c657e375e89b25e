// The motion path of a DCC feature: motion points (CPmacPt) and motion attributes
// (CPmacAttrib) in path order. Deleting the array leaves its items alone (they may
// have moved to another path); owners call DeleteAll before deleting a path.
#pragma once
#include "platform/ob_array.h"

class CPmacPt;

class CPmacArray : public CObArray {
    DECLARE_SERIAL(CPmacArray)

public:
    CPmacArray() = default;
    /// A copy of every point and attribute item of `other`.
    CPmacArray(const CPmacArray& other);
    /// Deletes every own item, then appends a copy of every point and attribute item of
    /// `source` in order. Self-assignment changes nothing.
    CPmacArray& operator=(const CPmacArray& source);
    ~CPmacArray() override = default;

    /// Count, then each item as an object reference. Loading refuses (badClass) any item
    /// that is not a motion point or motion attribute, freeing what it read.
    void Serialize(CArchive& ar) override;

    /// Deletes every item and empties the array.
    void DeleteAll();

    /// Re-expresses every motion point in the PCS (attribute items are skipped).
    void ConvertToPcs(int pcs);

    // "Examined items" below are items 0 to n-2: the last item of the path is not looked
    // at. Counts and probes of measured points refer to examined items only.

    /// The first and last motion point of any type; null when there is none.
    [[nodiscard]] CPmacPt* GetFirstPoint() const;
    [[nodiscard]] CPmacPt* GetLastPoint() const;
    /// The first stand-off point among the examined items, or null.
    [[nodiscard]] CPmacPt* FindFirstStandOff() const;
    /// The index of that point; 0 when there is none.
    [[nodiscard]] int IndexOfFirstStandOff() const;
    /// Interim and stand-off points among all items.
    [[nodiscard]] int CountMotionPoints() const;
    /// Measured points among the examined items.
    [[nodiscard]] int CountMeasured() const;
    /// Index of the k-th (1-based) examined measured point; -1 when there is none, 0
    /// for an empty path.
    [[nodiscard]] int IndexOfMeasured(int k) const;
    /// Probe of the k-th examined measured point; -1 when k < 1, k > n - 1 or k exceeds
    /// CountMeasured.
    [[nodiscard]] int GetMeasuredProbe(int k) const;
    /// For k >= 2: the probe of measured point k + 1 when it differs from that of
    /// measured point k; otherwise, and for k < 2, -1.
    [[nodiscard]] int GetProbeChange(int k) const;
    /// True when every examined motion point has the same probe; false when no motion
    /// point is examined.
    [[nodiscard]] bool UsesSingleProbe() const;
    /// The item at the index when it is a measured point, else null.
    [[nodiscard]] CPmacPt* GetMeasuredAt(int index) const;
    /// The nearest stand-off point from the index (included) towards the start
    /// (`backwards`) or the end; null when there is none.
    [[nodiscard]] CPmacPt* FindStandOffNear(int index, bool backwards) const;

    /// Drops interim points from the head of the path: at most n - 1 times (n taken at
    /// the start) the first item is examined; an interim point is removed and deleted,
    /// a measured or stand-off point is returned, any other item stays and uses up a
    /// repetition. Null when the repetitions run out.
    CPmacPt* PopLeadingInterim();
    /// Moves the stand-off points on either side of every examined measured point onto
    /// the line from the measured point through them, `distance` away from it
    /// (millimetres when the measured point is metric, else inches).
    void RecalcStandOffs(double distance);

private:
    [[nodiscard]] CPmacPt* PointAt(int index) const;
};
