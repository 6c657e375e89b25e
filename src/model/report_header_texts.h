// The report header's nine texts: drawing number, part name, serial number, operator,
// inspection date, note and the three fixture texts. The report, the statistics files and
// the run read them; the program's header entries, the header dialogs, the fast start and
// the run's serial-number sources fill them through the methods below.
#pragma once
#include <array>
#include <string>

class ReportHeaderTexts {
public:
    /// The texts in the order of the header dialog's fields.
    enum Field : int {
        kDrawingNumber,
        kPartName,
        kSerialNumber,
        kOperator,
        kInspectionDate,
        kNote,
        kText7,
        kText8,
        kText9,
        kFieldCount
    };
    using Texts = std::array<std::string, kFieldCount>;

    [[nodiscard]] const Texts& AllTexts() const { return m_texts; }
    [[nodiscard]] const std::string& DrawingNumber() const { return m_texts[kDrawingNumber]; }
    [[nodiscard]] const std::string& PartName() const { return m_texts[kPartName]; }
    [[nodiscard]] const std::string& SerialNumber() const { return m_texts[kSerialNumber]; }
    [[nodiscard]] const std::string& Operator() const { return m_texts[kOperator]; }
    [[nodiscard]] const std::string& InspectionDate() const { return m_texts[kInspectionDate]; }
    [[nodiscard]] const std::string& Note() const { return m_texts[kNote]; }
    /// Fixture texts 7, 8 and 9 (n = 7 to 9).
    [[nodiscard]] const std::string& FixtureText(int n) const;

    /// The text of a program's header entry (its sub-id, current or of an older file) goes to
    /// its field; false, and nothing changes, for a sub-id that names no header text.
    bool TakeEntry(int subId, const std::string& text);
    /// A new program's header: drawing number, part name, serial number and operator as the
    /// profile keeps them ("SYSTEM SETTINGS"), the note and the fixture texts empty; the
    /// inspection date stays.
    void StartFromProfile();
    /// The nine texts the operator confirmed in a header dialog.
    void TakeTexts(const Texts& texts) { m_texts = texts; }
    /// The part's serial number (the fast start's, the demonstration counter's, a kept one).
    void SetSerialNumber(const std::string& serial) { m_texts[kSerialNumber] = serial; }
    /// The date and time the inspection is reported with.
    void StampInspectionDate(const std::string& text) { m_texts[kInspectionDate] = text; }
    /// A new program starts without fixture texts.
    void ClearFixtureTexts();
    /// Every text empty.
    void Clear() { m_texts = Texts(); }

private:
    Texts m_texts;
};
