/*
 * Runs the library command and carries entries between the part program and the library. The
 * command opens a dialog over a freshly loaded book; ExtractInto copies a range of steps into that
 * book, and InsertEntry puts an entry into the program. Separately, CheckLinkedBlocks compares the
 * program's linked blocks with the library file and has UpdateLinkedEntry replace the changed
 * ones. Both insertion routes pass this object to InsertLibraryEntry, and the last three methods
 * forward to the host and status line.
 */
#include "library/library_commands.h"

#include "library/entry_extraction.h"
#include "library/library_book.h"
#include "library/library_dialog.h"
#include "library/library_host.h"
#include "library/library_store.h"
#include "library/offset_dialog.h"
#include "library/select_range_dialog.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <cstring>

LibraryCommands::LibraryCommands(ILibraryHost& host, IProgramDocument& document, IStatusLine& status,
                                 std::string libraryPath)
    : m_host(host), m_document(document), m_status(status),
      m_path(libraryPath.empty() ? LibraryFilePath() : std::move(libraryPath))
{
}

// The return value tells whether the id belongs here; for other ids enabled is left untouched.
bool LibraryCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id != cmd::kLibraries)
        return false;
    enabled = true;
    return true;
}

bool LibraryCommands::OnCommand(unsigned id)
{
    if (id != cmd::kLibraries)
        return false;
    OnLibraries();
    return true;
}

void LibraryCommands::OnLibraries()
{
    // The book is declared before the dialog so that it outlives the dialog that works on it.
    LibraryBook book(m_path);
    CLibraryDialog dialog(book, *this);
    dialog.DoModal();
}

bool LibraryCommands::ExtractInto(LibraryBook& book, int tab, CWnd* parent)
{
    MainObject* program = m_document.GetProgram();
    if (!program || !program->m_featureList)
        return false;
    // These pointers are borrowed from the feature list, so the list must not change while the
    // range dialog is open.
    std::vector<const ent_tp*> records;
    for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;)
        records.push_back(static_cast<const ent_tp*>(program->m_featureList->GetNext(pos)));
    CSelectRangeDialog range(true, records, program->m_featureList, parent);
    if (range.DoModal() != IDOK)
        return false;
    // The callback puts the number m into string 34 and returns true only when the user presses
    // OK.
    auto entry = ExtractLibraryEntry(*program, range.m_first, range.m_last, range.m_reference, range.m_name,
                                     CurrentCreationTime(), [](int m) {
                                         return AfxMessageBox(Format(LoadString(34).c_str(), m),
                                                              MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
                                     });
    if (!entry)
        return false;
    // Row 0 is a valid result, so success is tested with >= 0; AddEntry gives -1 for an empty
    // entry or a bad tab. The entry is then only in the book, not yet in the file.
    return book.AddEntry(tab, std::move(*entry)) >= 0;
}

bool LibraryCommands::InsertEntry(const LibraryRecords& entry, CWnd* parent)
{
    COffsetDialog offsets(parent);
    if (offsets.DoModal() != IDOK)
        return false;
    InsertRequest request;
    std::memcpy(request.offset, offsets.m_offset, sizeof request.offset);
    request.copies = offsets.m_copies;
    request.linked = offsets.m_linked != FALSE;
    request.insertAfter = 0x7FFFFFFF; // appended at the end of the program
    const InsertResult result = InsertLibraryEntry(entry, request, m_document, *this);
    // A non-empty reason is what marks a failed insertion.
    if (!result.reason.empty()) {
        ShowRefusal(entry, result, "The part program is unchanged.");
        return false;
    }
    return true;
}

void LibraryCommands::CheckLinkedBlocks()
{
    MainObject* program = m_document.GetProgram();
    if (!program)
        return;
    // Names are collected first and updated afterwards, because an update deletes and renumbers
    // features and would upset the walk over link indexes.
    std::vector<std::string> changed;
    for (int i = 0;; ++i) {
        const ent_tp* link = program->GetLibraryLink(i);
        if (!link)
            break;
        std::string error;
        // Only -1 puts a block on the list; with any other result it stays as it is.
        if (CompareLinkedEntry(m_path, *link, error) == -1)
            changed.push_back(link->m_label);
    }
    for (const std::string& name : changed)
        UpdateLinkedEntry(name);
}

int LibraryCommands::UpdateLinkedEntry(const std::string& name)
{
    if (AfxMessageBox(35u, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return 0;
    std::string error;
    const LibraryRecords entry = ReadLibraryEntry(m_path, name, error);
    MainObject* program = m_document.GetProgram();
    int before = 0, first = 0, last = 0;
    // Entry, program and range are all checked before anything is deleted, so a failed lookup
    // leaves the old block in place.
    if (entry.empty() || !program || !program->FindLibraryRange(name, before, first, last))
        return 0;
    InsertRequest request;
    request.update = true;
    // The new block goes where the old one stood: for a block at 12 to 20 this is 11, a step the
    // deletion doesn't touch.
    request.insertAfter = first - 1;
    // The offset comes from the block's first record and must be copied now, since the deletion
    // below removes that record.
    if (const ent_tp* link = program->FindByNumber(first))
        std::memcpy(request.offset, link->m_location, sizeof request.offset);
    program->DeleteFeatureRange(first, last);
    m_document.GetStore().RenumberFeatures();
    // Only the first entry of that name: a second entry with the label would repeat it.
    LibraryRecords one;
    // Copies records up to the second header: header, a, b, header, c gives header, a, b. The test
    // on one being non-empty lets the first header through. Each record is cloned because entry is
    // const and its records can't be moved out.
    for (const auto& r : entry) {
        if (!one.empty() && LibraryStepId(*r) == kEntryHeaderStep)
            break;
        one.push_back(std::make_unique<ent_tp>(*r));
    }
    const InsertResult result = InsertLibraryEntry(one, request, m_document, *this);
    // By now the old block is gone, so this message differs from the one in InsertEntry.
    if (!result.reason.empty())
        ShowRefusal(one, result, "The old linked block was removed; open the saved program again to get it back.");
    return 0;
}

void LibraryCommands::ShowRefusal(const LibraryRecords& entry, const InsertResult& result, const char* outcome)
{
    std::string name;
    // The name shown is the text of the first header record, or empty if there is none.
    for (const auto& r : entry)
        if (LibraryStepId(*r) == kEntryHeaderStep) {
            name = GetStepText(*r);
            break;
        }
    AfxMessageBox(Format("The library entry \"%s\" was not inserted: its step \"%s\" could not be made again "
                         "from the entry's features.\n%s\n%s",
                         name.c_str(), result.failedStep.c_str(), result.reason.c_str(), outcome),
                  MB_OK | MB_ICONEXCLAMATION);
}

void LibraryCommands::ActivateStylus(int probeNumber)
{
    m_host.ActivateStylus(probeNumber);
}

std::string LibraryCommands::ReplayPcsStep(const ent_tp& step)
{
    // The host's string goes back unchanged, so whatever it reports reaches the caller.
    return m_host.ReplayPcsStep(step);
}

void LibraryCommands::AfterInsertion()
{
    m_host.ProgramChanged();
    m_status.SetStatusTextId(0);
}
