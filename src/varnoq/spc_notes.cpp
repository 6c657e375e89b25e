/*
 * Converts between a vector of plain notes and an archive of serialized note objects, and reads
 * and writes that archive as the notes file. The archive works on a list of object pointers, so
 * parsing and storing both build a temporary list and free its objects before they return.
 * Failures in the archive or the file are caught here and reach the caller as a result with a
 * message.
 */
#include "varnoq/spc_notes.h"

#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/ob_list.h"
#include "platform/text.h"
#include "varnoq/varnoq_profile.h"
#include "varnoq/varnoq_strings.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CSPCNotes, CObject, CSPCNotes::kSchema | VERSIONABLE_SCHEMA)

void CSPCNotes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_code << m_description;
        return;
    }
    // Checked before any field is read, because the layout of a newer schema is not known here.
    const unsigned schema = ar.GetObjectSchema();
    if (schema > kSchema)
        ar.Fail(CArchiveException::badSchema,
                Format("note schema %u is newer than this program reads (%u)", schema, kSchema));
    ar >> m_code >> m_description;
}

// The list holds bare pointers, so emptying it alone would leak the notes.
static void FreeAll(CObList& list)
{
    while (!list.IsEmpty())
        DeleteArchivedObject(list.RemoveHead());
}

VarnoqResult ParseSpcNotes(std::span<const std::uint8_t> bytes, std::vector<SpcNote>& notes)
{
    CObList list;
    // Filled apart from the caller's vector, which is replaced only once the whole image has
    // passed.
    std::vector<SpcNote> read;
    try {
        CArchive ar(bytes);
        list.Serialize(ar);
        int index = 0;
        for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
            const CObject* element = list.GetNext(pos);
            // An archive can hold a null reference or an object of another class, so both are
            // ruled out before the cast.
            if (!element || !element->IsKindOf(RUNTIME_CLASS(CSPCNotes)))
                ar.Fail(CArchiveException::badClass, Format("record %d is not a note", index + 1));
            const auto* note = static_cast<const CSPCNotes*>(element);
            read.push_back({note->m_code, note->m_description});
        }
        // Bytes left over mean that the count and the contents disagree, and the image is refused.
        if (ar.Remaining() != 0)
            ar.Fail(CArchiveException::genericException, Format("%zu bytes follow the last note", ar.Remaining()));
    } catch (const CArchiveException& e) {
        FreeAll(list);
        return {e.what()};
    }
    FreeAll(list);
    notes = std::move(read);
    return {};
}

std::vector<std::uint8_t> StoreSpcNotes(const std::vector<SpcNote>& notes)
{
    CObList list;
    for (const SpcNote& note : notes)
        list.AddTail(new CSPCNotes(note.code, note.description));
    CArchive ar;
    list.Serialize(ar);
    FreeAll(list);
    return ar.TakeBuffer();
}

std::string SpcNotesPath()
{
    return SystemFolder() + VarnoqString(179) + VarnoqString(180);
}

VarnoqResult LoadSpcNotes(std::vector<SpcNote>& notes)
{
    const std::string path = SpcNotesPath();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const CFileException& e) {
        // Only a missing file counts as an empty set of notes; another read error is reported and
        // leaves the caller's notes alone.
        if (e.m_cause == CFileException::fileNotFound) {
            notes.clear();
            return {};
        }
        return {Format("The notes file %s could not be read (%s).", path.c_str(), e.what())};
    }
    VarnoqResult result = ParseSpcNotes(bytes, notes);
    if (!result.ok())
        return {Format("The notes file %s is damaged and was not read: %s.", path.c_str(), result.error.c_str())};
    return {};
}

VarnoqResult SaveSpcNotes(const std::vector<SpcNote>& notes)
{
    const std::string path = SpcNotesPath();
    std::error_code error;
    // The overload with an error code does not throw a filesystem error, which the handler below
    // would not catch.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    try {
        WriteFileAtomically(path, StoreSpcNotes(notes));
    } catch (const CException& e) {
        return {Format("The notes file %s could not be written (%s).", path.c_str(), e.what())};
    }
    return {};
}
