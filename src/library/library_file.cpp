/*
 * Turns library tabs into the bytes of one flat archived list and back. Writing puts a tab-start
 * step before each tab's entries. Reading goes in two stages: ReadLibraryRecords takes ownership
 * of the list's elements and refuses damaged input, then GroupLibrary rebuilds the tabs from the
 * order of the records alone. Lookups by name compare the header's label, which keeps the full
 * name, while the step text may be cut.
 */
#include "library/library_file.h"

#include "model/ent_tp.h"
#include "platform/archive.h"
#include "platform/ob_list.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kCreationTimeOffset = 248;
constexpr std::size_t kTextOffset = 8;

std::unique_ptr<ent_tp> NewStep(int subId)
{
    auto record = std::make_unique<ent_tp>();
    record->m_kind = Kind::ProgramStep;
    record->m_geometry.step.subId = static_cast<std::int16_t>(subId);
    return record;
}

} // namespace

// The step fields share the geometry block with other kinds of record, so the kind is tested
// first. The -1 matches no step id, so callers can compare without checking the kind.
int LibraryStepId(const ent_tp& record)
{
    return record.m_kind == Kind::ProgramStep ? record.m_geometry.step.subId : -1;
}

double GetCreationTime(const ent_tp& record)
{
    double seconds = 0;
    std::memcpy(&seconds, record.m_geometry.bytes + kCreationTimeOffset, sizeof seconds);
    return seconds;
}

void SetCreationTime(ent_tp& record, double seconds)
{
    std::memcpy(record.m_geometry.bytes + kCreationTimeOffset, &seconds, sizeof seconds);
}

std::string GetStepText(const ent_tp& record)
{
    const char* text = record.m_geometry.step.text;
    return std::string(text, strnlen(text, sizeof record.m_geometry.step.text));
}

void SetStepText(ent_tp& record, const std::string& text, std::size_t maximum)
{
    // The creation time shares the text field's tail, so a text never reaches it.
    maximum = std::min(maximum, kCreationTimeOffset - kTextOffset - 1);
    const std::size_t n = std::min(text.size(), maximum);
    // Clears 240 bytes, from 8 up to 248, so old text is gone, the new text ends in a zero and the
    // creation time stays untouched.
    std::memset(record.m_geometry.step.text, 0, kCreationTimeOffset - kTextOffset);
    std::memcpy(record.m_geometry.step.text, text.data(), n);
}

std::unique_ptr<ent_tp> MakeTabStart(const std::string& caption)
{
    auto record = NewStep(kTabStartStep);
    SetStepText(*record, caption, kMaxTabCaption);
    return record;
}

std::unique_ptr<ent_tp> MakeEntryHeader(const std::string& name, double creationTime)
{
    auto record = NewStep(kEntryHeaderStep);
    SetStepText(*record, name, kMaxEntryText);
    record->m_label = name;
    SetCreationTime(*record, creationTime);
    return record;
}

std::vector<std::uint8_t> WriteLibraryBytes(std::span<const LibraryTab> tabs)
{
    // Owns the tab starts made for this write; the list holds plain pointers, so they must live
    // until it is serialized and emptied.
    LibraryRecords starts;
    CObList list;
    for (const LibraryTab& tab : tabs) {
        starts.push_back(MakeTabStart(tab.caption));
        list.AddTail(starts.back().get());
        for (const LibraryRecords& entry : tab.entries)
            for (const auto& record : entry)
                list.AddTail(record.get());
    }
    CArchive ar;
    list.Serialize(ar);
    list.RemoveAll(); // the tabs keep their records
    return ar.TakeBuffer();
}

LibraryRecords ReadLibraryRecords(std::span<const std::uint8_t> bytes)
{
    CArchive ar(bytes);
    CObList list;
    list.Serialize(ar);
    LibraryRecords records;
    // With the room reserved, emplace_back does not allocate while a removed object is still a raw
    // pointer.
    records.reserve(static_cast<std::size_t>(list.GetCount()));
    std::string foreign;
    int index = 0;
    // Empties the whole list even after a foreign element, so each object is owned or deleted
    // before Fail is called. Only the first foreign element is reported, counted from 1.
    while (!list.IsEmpty()) {
        CObject* object = list.RemoveHead();
        ++index;
        if (object && object->IsKindOf(RUNTIME_CLASS(ent_tp))) {
            records.emplace_back(static_cast<ent_tp*>(object));
        } else if (foreign.empty()) {
            foreign = Format("element %d is %s", index,
                             object ? object->GetRuntimeClass()->m_lpszClassName : "an absent object");
            DeleteArchivedObject(object);
        } else {
            DeleteArchivedObject(object);
        }
    }
    if (!foreign.empty())
        ar.Fail(CArchiveException::badClass, foreign + ", not a feature record");
    if (ar.Remaining() != 0)
        ar.Fail(CArchiveException::genericException, Format("%zu bytes follow the list", ar.Remaining()));
    return records;
}

std::vector<LibraryTab> GroupLibrary(LibraryRecords records)
{
    std::vector<LibraryTab> tabs;
    // Points into the last tab's entries. Adding a tab or an entry can move them, so it is reset
    // at both steps.
    LibraryRecords* entry = nullptr;
    for (auto& record : records) {
        const int step = LibraryStepId(*record);
        if (step == kTabStartStep) {
            tabs.push_back(LibraryTab{GetStepText(*record), {}});
            entry = nullptr;
        } else if (step == kEntryHeaderStep) {
            if (tabs.empty()) {
                entry = nullptr;
                continue;
            }
            tabs.back().entries.emplace_back();
            entry = &tabs.back().entries.back();
            entry->push_back(std::move(record));
        } else if (entry) {
            entry->push_back(std::move(record));
        }
    }
    return tabs;
}

// The label is matched at every header, so entries of the same name all come back. Unlike
// GroupLibrary, this also finds a header that precedes the first tab.
LibraryRecords SelectLibraryEntry(LibraryRecords records, const std::string& name)
{
    LibraryRecords chosen;
    bool selected = false;
    for (auto& record : records) {
        const int step = LibraryStepId(*record);
        if (step == kTabStartStep)
            selected = false;
        else if (step == kEntryHeaderStep)
            selected = record->m_label == name;
        if (selected)
            chosen.push_back(std::move(record));
    }
    return chosen;
}

// Times are compared exactly, which works because they are stored and read as the same eight
// bytes. A later header of the same label is not consulted.
int CompareLinkedRecords(const LibraryRecords& records, const ent_tp& link)
{
    for (const auto& record : records)
        if (LibraryStepId(*record) == kEntryHeaderStep && record->m_label == link.m_label)
            return GetCreationTime(*record) == GetCreationTime(link) ? 1 : -1;
    return 0;
}

LibraryRecords CopyRecords(const LibraryRecords& records)
{
    LibraryRecords copy;
    copy.reserve(records.size());
    for (const auto& record : records)
        copy.push_back(std::make_unique<ent_tp>(*record));
    return copy;
}
