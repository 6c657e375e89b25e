/*
 * Fills the header texts from two sources: program entries, matched by sub-id against one table,
 * and the profile when a new program starts. The table maps current and older sub-ids to the same
 * field, so a new entry kind needs only a new row.
 */
#include "model/report_header_texts.h"

#include "model/step_table.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"

namespace {

// Header entries by sub-id; files of older versions used the negative ones.
struct EntryField {
    StepId id;
    int olderSubId; ///< 0: none
    ReportHeaderTexts::Field field;
};
constexpr EntryField kEntryFields[] = {
    {StepId::kHeaderDrawing, -1, ReportHeaderTexts::kDrawingNumber},
    {StepId::kHeaderPartName, -2, ReportHeaderTexts::kPartName},
    {StepId::kHeaderSerial, -8, ReportHeaderTexts::kSerialNumber},
    {StepId::kHeaderOperator, -9, ReportHeaderTexts::kOperator},
    {StepId::kHeaderDate, -10, ReportHeaderTexts::kInspectionDate},
    {StepId::kHeaderNote, -11, ReportHeaderTexts::kNote},
    {StepId::kHeaderText7, 0, ReportHeaderTexts::kText7},
    {StepId::kHeaderText8, 0, ReportHeaderTexts::kText8},
    {StepId::kHeaderText9, 0, ReportHeaderTexts::kText9},
};

} // namespace

const std::string& ReportHeaderTexts::FixtureText(int n) const
{
    // Outside 7 to 9 the fallback is text 7, which keeps the subscript below within the array.
    KX_ASSERT(n >= 7 && n <= 9, return m_texts[kText7]);
    // Relies on the three fixture fields being consecutive in the enum: n = 9 gives kText7 + 2,
    // which is kText9.
    return m_texts[kText7 + (n - 7)];
}

bool ReportHeaderTexts::TakeEntry(int subId, const std::string& text)
{
    // The 0 that marks a row without an older sub-id is ruled out before comparing; otherwise
    // sub-id 0 would match the text 7 row.
    for (const EntryField& e : kEntryFields)
        if (subId == ToInt(e.id) || (e.olderSubId != 0 && subId == e.olderSubId)) {
            m_texts[e.field] = text;
            return true;
        }
    return false;
}

void ReportHeaderTexts::StartFromProfile()
{
    // The inspection date is the one field not assigned in this method, so it survives.
    m_texts[kDrawingNumber] = GetProfileString("SYSTEM SETTINGS", "Drawing Number");
    m_texts[kPartName] = GetProfileString("SYSTEM SETTINGS", "Part Name");
    m_texts[kSerialNumber] = GetProfileString("SYSTEM SETTINGS", "Serial Number");
    m_texts[kOperator] = GetProfileString("SYSTEM SETTINGS", "Operator");
    ClearFixtureTexts();
    m_texts[kNote].clear();
}

void ReportHeaderTexts::ClearFixtureTexts()
{
    m_texts[kText7].clear();
    m_texts[kText8].clear();
    m_texts[kText9].clear();
}
