/*
 * Turns an inspection into its file bytes and back, in one fixed order: four 16-bit words, the
 * table entries from 0 to maxPcs, then the archived program. Both writers test the table with
 * CanWrite and share StoreInspection, so memory and disk get the same layout. The byte and path
 * readers both end in the archive reader, which checks the words before it sizes the table and the
 * state steps once the program is read. Reading fills only a local LoadedInspection, so an
 * exception leaves nothing half applied.
 */
#include "shell/program_file.h"

#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/view_tp.h"
#include "platform/archive.h"
#include "platform/archive_file.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"
#include "platform/text.h"

// The special members are defined here, where view_tp and MainObject are complete types; the
// header only declares them, and destroying the vector or the unique_ptr needs their full
// definitions.
LoadedInspection::LoadedInspection() = default;
LoadedInspection::~LoadedInspection() = default;
LoadedInspection::LoadedInspection(LoadedInspection&&) noexcept = default;
LoadedInspection& LoadedInspection::operator=(LoadedInspection&&) noexcept = default;

namespace {

bool IsTableIndex(int index)
{
    return index >= 0 && index < kPcsTableSize;
}

// The coordinate-system state steps of older programs name table entries too.
void CheckStateSteps(const MainObject& program, CArchive& ar)
{
    if (!program.m_featureList)
        return;
    int index = 0;
    // The index advances in the loop header, so steps skipped by continue are counted too and the
    // message gives the position in the whole list, starting at 1.
    for (POSITION pos = program.m_featureList->GetHeadPosition(); pos; ++index) {
        const auto* f = static_cast<const ent_tp*>(program.m_featureList->GetNext(pos));
        if (f->m_kind != Kind::PcsState)
            continue;
        const PcsStateGeometry& s = f->m_geometry.pcsState;
        if (!IsTableIndex(s.activePcs) || !IsTableIndex(s.currentPcs))
            ar.Fail(CArchiveException::badIndex,
                    Format("step %d names coordinate systems %d and %d", index + 1, s.activePcs, s.currentPcs));
    }
}

} // namespace

namespace {

bool CanWrite(const InspectionFileHeader& header, std::span<const view_tp> pcsTable)
{
    // The highest index itself must be present: maxPcs 3 needs at least 4 entries. A negative
    // maxPcs is refused before the cast to an unsigned size.
    return IsTableIndex(header.maxPcs) && pcsTable.size() > static_cast<std::size_t>(header.maxPcs);
}

void StoreInspection(CArchive& ar, const InspectionFileHeader& header, std::span<const view_tp> pcsTable,
                     const MainObject* program)
{
    // ReadInspectionFile takes the words back in this same order, so the two must change together.
    // A negative value goes out as its 16-bit pattern, -1 as 0xFFFF.
    ar << static_cast<std::uint16_t>(header.activePcs) << static_cast<std::uint16_t>(header.maxPcs)
       << static_cast<std::uint16_t>(header.currentPcs) << static_cast<std::uint16_t>(header.pcsSerial);
    for (int i = 0; i <= header.maxPcs; ++i)
        const_cast<view_tp&>(pcsTable[i]).Serialize(ar); // storing leaves the entry as it is
    ar.WriteObject(program);
}

} // namespace

std::vector<std::uint8_t> WriteInspectionFile(const InspectionFileHeader& header, std::span<const view_tp> pcsTable,
                                              const MainObject* program)
{
    // A table that cannot be written gives an empty result here, whereas SaveInspectionFile throws
    // for the same condition.
    KX_ASSERT(CanWrite(header, pcsTable), return {});
    CArchive ar;
    StoreInspection(ar, header, pcsTable, program);
    return ar.TakeBuffer();
}

void SaveInspectionFile(const std::string& path, const InspectionFileHeader& header,
                        std::span<const view_tp> pcsTable, const MainObject* program)
{
    // Checked before StoreArchiveFile is called, so a refused table never gets as far as the disk.
    if (!CanWrite(header, pcsTable))
        throw CArchiveException(CArchiveException::badIndex,
                                Format("highest coordinate system %d is outside the table", header.maxPcs));
    StoreArchiveFile(path, [&](CArchive& ar) { StoreInspection(ar, header, pcsTable, program); });
}

LoadedInspection ReadInspectionFile(CArchive& ar)
{
    LoadedInspection file;
    // Read as unsigned, so a stored -1 arrives as 65535 and fails the same range check as a value
    // that is too large.
    std::uint16_t words[4] = {};
    for (std::uint16_t& w : words)
        ar >> w;
    const char* names[3] = {"active coordinate system", "highest coordinate system", "current coordinate system"};
    // Only the first three words are table indices; the fourth, the serial, may hold any value.
    // The check must come before the resize below, which trusts maxPcs.
    for (int i = 0; i < 3; ++i)
        if (!IsTableIndex(words[i]))
            ar.Fail(CArchiveException::badIndex, Format("%s %u is outside 0 to %d", names[i], words[i], kPcsTableSize - 1));
    file.header.activePcs = static_cast<std::int16_t>(words[0]);
    file.header.maxPcs = static_cast<std::int16_t>(words[1]);
    file.header.currentPcs = static_cast<std::int16_t>(words[2]);
    file.header.pcsSerial = static_cast<std::int16_t>(words[3]);

    file.pcsTable.resize(static_cast<std::size_t>(file.header.maxPcs) + 1);
    for (view_tp& entry : file.pcsTable)
        entry.Serialize(ar);

    CObject* object = ar.ReadObject(RUNTIME_CLASS(MainObject));
    // This relies on Fail throwing, because the object is dereferenced further down.
    if (!object)
        ar.Fail(CArchiveException::badClass, "the file holds no feature list");
    // Ownership passes to the result before the steps are checked, so a program with a bad step is
    // freed when the check throws.
    file.program.reset(static_cast<MainObject*>(object));
    CheckStateSteps(*file.program, ar);
    return file;
}

LoadedInspection ReadInspectionFile(std::span<const std::uint8_t> bytes)
{
    CArchive ar(bytes);
    return ReadInspectionFile(ar);
}

LoadedInspection LoadInspectionFile(const std::string& path)
{
    LoadedInspection file;
    // The result is assigned only after the whole file has been read and checked.
    LoadArchiveFile(path, [&file](CArchive& ar) { file = ReadInspectionFile(ar); });
    return file;
}
