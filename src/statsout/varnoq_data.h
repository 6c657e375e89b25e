// One measurement of a statistics header: value, time stamp, texts, fixtures and its
// running number. Schema 1 stores the running number; schema 0 files lack it.
#pragma once
#include "platform/object.h"
#include "platform/ole_date_time.h"
#include "statsout/varnoq_text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CVarnoqData final : public CObject {
    DECLARE_SERIAL(CVarnoqData)

public:
    static constexpr unsigned kSchema = 1;

    /// Included, value 0, empty texts, the current time, run index 0, precision 5.
    CVarnoqData();

    // Records come from the record pool (statsout/varnoq_record_pool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;

private:
    struct ForReading {};
    /// A record the archive fills in: the zero date until its fields are read.
    explicit CVarnoqData(ForReading) {}

public:
    /// Deletes the records, all of which were made with new: what a header owns goes a
    /// million at a time, its texts counted down together.
    static void DeleteAll(std::span<CVarnoqData* const> records) noexcept;

    /// Copies the ten stored fields; the display precision stays.
    void Copy(const CVarnoqData& other);

    /// Writes schema 1; reads schema 0 (without the run index) or 1, and refuses a newer
    /// schema with CArchiveException badSchema.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] double GetValue() const { return m_value; }
    [[nodiscard]] const std::string& GetComment() const { return m_comment; }
    [[nodiscard]] const std::string& GetOperator() const { return m_operator; }
    [[nodiscard]] const std::string& GetSerialNumber() const { return m_serialNumber; }
    [[nodiscard]] const std::string& GetFixture1() const { return m_fixture1; }
    [[nodiscard]] const std::string& GetFixture2() const { return m_fixture2; }
    [[nodiscard]] const std::string& GetFixture3() const { return m_fixture3; }
    [[nodiscard]] const COleDateTime& GetTimeStamp() const { return m_timeStamp; }
    /// "%.*lf" of the value; decimals -1 uses the display precision.
    [[nodiscard]] std::string FormatValue(int decimals = -1) const;
    /// "%m/%d/%Y, %H:%M:%S" of the time stamp.
    [[nodiscard]] std::string FormatTimeStamp() const;
    /// "[ f1 \ f2 \ f3 ]", or empty when all three fixtures are empty.
    [[nodiscard]] std::string GetFixtureText() const;
    /// Run index 0 or more: counted by the date and day statistics.
    [[nodiscard]] bool IsActive() const { return m_runIndex >= 0; }
    /// Same day of the year and year as the date.
    [[nodiscard]] bool IsSameDay(const COleDateTime& date) const;
    /// Each filter "ANY" (matches always), "NONE" (an empty fixture) or a fixture text
    /// (exact); all three must match in and-mode, one in or-mode; all "ANY" is true.
    [[nodiscard]] bool MatchesFixtures(const std::string& filter1, const std::string& filter2,
                                       const std::string& filter3, bool andMode) const;

    std::int32_t m_notIncluded = 0;
    std::int32_t m_runIndex = 0;
    double m_value = 0.0;
    COleDateTime m_timeStamp;
    VarnoqText m_comment;
    VarnoqText m_operator;
    VarnoqText m_serialNumber;
    VarnoqText m_fixture1;
    VarnoqText m_fixture2;
    VarnoqText m_fixture3;
    int m_precision = 5; ///< decimals shown; not stored
};
