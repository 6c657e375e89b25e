/*
 * Copies a range of program records behind a new header, then looks for recalled records whose
 * source lies before the range. If there is one, the caller is asked and the copying starts again
 * from an earlier record, because the added records may themselves recall something earlier still.
 * Only a range that needs no more widening is made relative to the reference and returned.
 */
#include "library/entry_extraction.h"

#include "library/entry_transforms.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/main_object.h"
#include "model/record_list.h"
#include "platform/ob_list.h"

#include <ctime>
#include <vector>

double CurrentCreationTime()
{
    return static_cast<double>(std::time(nullptr));
}

std::optional<LibraryRecords> ExtractLibraryEntry(const MainObject& program, int first, int last, int reference,
                                                  const std::string& name, double creationTime,
                                                  const ConfirmWidening& confirm)
{
    if (!program.m_featureList)
        return std::nullopt;
    // The list is flattened so that records can be reached by index. The pointers are borrowed, so
    // confirm must not remove records from the program.
    std::vector<const ent_tp*> records;
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos;)
        records.push_back(static_cast<const ent_tp*>(program.m_featureList->GetNext(pos)));
    if (first < 0 || last < first || last >= static_cast<int>(records.size()))
        return std::nullopt;

    for (;;) {
        LibraryRecords entry;
        entry.push_back(MakeEntryHeader(name, creationTime));
        // Takes the first positive feature number in the range, and stays 0 when there is none.
        int firstNumber = 0;
        for (int i = first; i <= last; ++i) {
            auto copy = std::make_unique<ent_tp>(*records[static_cast<std::size_t>(i)]);
            if (firstNumber == 0 && copy->m_featureNumber > 0)
                firstNumber = copy->m_featureNumber;
            if (copy->m_kind != Kind::Intersect4)
                FreeRecordList(&copy->m_hitList, 'H');
            entry.push_back(std::move(copy));
        }
        int m = -1;
        for (const auto& r : entry)
            if (KindUses(r->m_kind, kinduse::kRecalls) && r->m_creationCode == 'R') {
                const int number = program.GetNumberById(static_cast<std::uint32_t>(r->m_referenceNumber));
                // Negative results are passed over, and the smallest remaining number becomes m.
                if (number >= 0 && (m < 0 || number < m))
                    m = number;
            }
        // With a range starting at feature 5 and recalls of 3 and 7, m is 3 and the range must
        // widen. Had the lowest been 5, the entry would be finished.
        if (m < 0 || m >= firstNumber) {
            MakeEntryRelative(entry, reference);
            return entry;
        }
        // An empty callback counts as a refusal.
        if (!confirm || !confirm(m))
            return std::nullopt;
        // Start at the first record numbered m or higher: a gap in the numbering (no
        // record m - 1) then still finds a start, and the start never passes the old one.
        int widened = first;
        for (int i = 0; i < first; ++i)
            if (records[static_cast<std::size_t>(i)]->m_featureNumber >= m) {
                widened = i;
                break;
            }
        if (widened == first)
            return std::nullopt; // cannot happen while the source lies before the range
        // The new start is strictly lower than the old one, so the loop must end. The copies made
        // in this round are discarded.
        first = widened;
    }
}
