// A statistics header: one tracked characteristic of one feature (name, nominal,
// tolerances, subgroup settings, limits) owning its measurements and auto-update links.
// Schema 6 is written; schemas 0 to 6 are read, each with the fields it held.
#pragma once
#include "platform/object.h"
#include "platform/ole_date_time.h"
#include "statsout/varnoq_flags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CObList;
class CVarnoqData;
class CVarnoqPaths;

/// A header's measurements in order. A header without a list (null) differs from one
/// with an empty list: the file keeps which, and the date queries tell them apart.
using VarnoqMeasurements = std::vector<CVarnoqData*>;

/// A new header's subgroup size and lookback, as Varnoq's header dialog offers them first:
/// the charts take the newest lookback x size values, so one subgroup of one charts nothing.
inline constexpr int kNewHeaderSubgroupSize = 2;
inline constexpr int kNewHeaderLookback = 5;

class CVarnoqObject : public CObject {
    DECLARE_SERIAL(CVarnoqObject)

private:
    // Appends an owned record, making the list when there is none.
    void Append(CVarnoqData* data);
    // The measurement list of a file: its elements, checked to be measurements.
    void ReadMeasurements(CArchive& ar);

public:
    static constexpr unsigned kSchema = 6;

    /// The defaults of a new header; created now.
    CVarnoqObject();
    /// Deletes the measurements, the links and both lists.
    ~CVarnoqObject() override;
    CVarnoqObject(const CVarnoqObject&) = delete;
    CVarnoqObject& operator=(const CVarnoqObject&) = delete;

    /// Copies the nominal, tolerances, limits, subgroup settings, code, identifier, texts,
    /// name, dates 1 to 3 and flags; no measurements, no links; the creation stamp and the
    /// not-captured mark stay. Copying onto itself does nothing.
    void Copy(const CVarnoqObject& other);
    /// Copy, then every remaining stored field too: creation stamp, not-captured mark, and
    /// copies of all measurements and links.
    void CopyAll(const CVarnoqObject& other);

    /// Writes schema 6. Reads the fields the stored schema holds and refuses a newer schema
    /// or lists holding records of another class (CArchiveException).
    void Serialize(CArchive& ar) override;

    [[nodiscard]] const std::string& GetName() const { return m_name; }
    [[nodiscard]] int GetCount() const;
    [[nodiscard]] double GetNominal() const { return m_nominal; }
    /// Nominal + plus tolerance.
    [[nodiscard]] double GetUpperLimit() const { return m_nominal + m_plusTol; }
    /// Nominal + (signed) minus tolerance.
    [[nodiscard]] double GetLowerLimit() const { return m_nominal + m_minusTol; }

    /// Appends a measurement (display precision 5), creating the list when missing.
    CVarnoqData* AddMeasurement(double value, const std::string& comment, std::int32_t notIncluded,
                                const COleDateTime& stamp, const std::string& op, const std::string& serial,
                                const std::string& fixture1, const std::string& fixture2,
                                const std::string& fixture3, std::int32_t runIndex);
    /// Appends a copy of the measurement.
    CVarnoqData* AddCopy(const CVarnoqData& data);
    /// Appends the measurement itself, owned elsewhere: a view of another header's
    /// records (Varnoq's working copy), which must not outlive them. A header either owns
    /// all its measurements or borrows all of them.
    void AddBorrowed(const CVarnoqData* data);
    /// Appends every measurement of the list the same way, at once.
    void BorrowAll(const VarnoqMeasurements& records);
    /// The measurement at the 0-based position, or null.
    [[nodiscard]] CVarnoqData* GetMeasurement(int index) const;
    /// Earliest and latest time stamp of the active measurements (start values 9999-12-31
    /// 01:01:01 and the zero date); the current time without a list.
    [[nodiscard]] COleDateTime GetFirstDate() const;
    [[nodiscard]] COleDateTime GetLastDate() const;
    /// "first - last" of the active measurements as month-first dates.
    [[nodiscard]] std::string GetDateRangeText() const;
    /// Mean of the active measurements of the day; 0 when there are none.
    [[nodiscard]] double GetDayMean(const COleDateTime& day) const;
    /// Largest minus smallest active measurement of the day; -2000000 when there are none.
    [[nodiscard]] double GetDayRange(const COleDateTime& day) const;
    /// An active measurement of the day carries a comment (SPC codes).
    [[nodiscard]] bool HasCodedMeasurementOnDay(const COleDateTime& day) const;
    /// Means and ranges of the days centre - (L-1)/2 to centre + (L-1)/2, each summed over
    /// the days with measurements and divided by L (days without any count as zero; L 0
    /// divides by 1). Both 0 when no day of the window has measurements.
    void GetMovingStats(const COleDateTime& centre, int window, double& mean, double& range) const;
    /// Largest run index; 0 without a list or when all are negative.
    [[nodiscard]] std::int32_t GetLastRunIndex() const;
    /// Deletes every measurement and the list.
    void RemoveAllMeasurements();
    /// The first measurement equal in value, time stamp and serial number, or null.
    [[nodiscard]] CVarnoqData* FindMeasurement(const CVarnoqData& record) const;
    /// Deletes the first measurement equal as FindMeasurement; true when one went.
    bool RemoveMeasurement(const CVarnoqData& record);
    /// Sorts by time stamp (32776), operator then run index (32777) or run index (32814);
    /// a stable sort, so equal keys keep their order. Other commands change nothing.
    void SortMeasurements(unsigned command);

    /// Appends a link with the zero date, creating the list when missing.
    CVarnoqPaths* AddPathLink(const std::string& path, std::int32_t newestOnly);
    /// The link at the 1-based position, or null.
    [[nodiscard]] CVarnoqPaths* GetPathLink(int n) const;
    /// Deletes the link at the 1-based position; false when there is none.
    bool RemovePathLink(int n);
    void RemoveAllPathLinks();
    [[nodiscard]] int GetPathCount() const;

    // In memory only: the date filter.
    void SetDateRange(const COleDateTime& from, const COleDateTime& to, bool on);
    [[nodiscard]] bool IsInDateRange(const COleDateTime& date) const;

    double m_nominal = 0.0;
    double m_plusTol = 0.0;
    double m_minusTol = 0.0; ///< signed, negative below the nominal
    double m_limit1Upper = 5.0;
    double m_limit1Lower = 0.0;
    double m_manualUcl = 4.0;
    double m_manualLcl = 1.0;
    double m_limit3Upper = 3.0;
    double m_limit3Lower = 2.0;
    std::int32_t m_lookback = 1;
    std::int32_t m_subgroupSize = 1;
    std::uint8_t m_characteristic = 0;
    std::int32_t m_featureId = -1;
    std::string m_textA;
    std::string m_textB;
    std::string m_name;
    COleDateTime m_created;
    std::int32_t m_notCaptured = 0;
    std::unique_ptr<VarnoqMeasurements> m_data; ///< owned, or borrowed (m_dataBorrowed)
    CObList* m_paths = nullptr; ///< CVarnoqPaths, owned
    COleDateTime m_date1;
    COleDateTime m_date2;
    COleDateTime m_date3;
    CVarnoqFlags m_flags;

    bool m_dataBorrowed = false; ///< the measurements belong to another header
    bool m_dateFilterOn = false;
    COleDateTime m_filterFrom;
    COleDateTime m_filterTo;
};
