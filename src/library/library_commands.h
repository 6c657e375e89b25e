// The feature library area: the Libraries command (Ctrl+L) with its dialog, extraction of a
// program range into an entry, insertion of an entry into the program, and the check of
// the program's linked blocks against the library when a program opens.
#pragma once
#include "library/entry_insertion.h"
#include "platform/ui/command_area.h"

#include <string>

class CWnd;
class ILibraryHost;
class IOperatorDialogs;
class IProgramDocument;
class IStatusLine;
class LibraryBook;

class LibraryCommands : public ICommandArea, private ILibraryInsertHost {
public:
    /// The host and the services outlive the commands. libraryPath empty: LibraryFilePath().
    LibraryCommands(ILibraryHost& host, IProgramDocument& document, IStatusLine& status,
                    std::string libraryPath = {});

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// 40049: the Library dialog over the library file.
    void OnLibraries();
    /// The Select Range dialog on the program, then the entry into the book's tab; true when added.
    bool ExtractInto(LibraryBook& book, int tab, CWnd* parent);
    /// The Library Offset dialog, then the copies appended to the program; false on Cancel
    /// and when the entry was refused (one message says why; the program is unchanged).
    bool InsertEntry(const LibraryRecords& entry, CWnd* parent);
    /// Every linked block of the open program compared with the library; a changed entry
    /// is offered for update. Called after a program was opened.
    void CheckLinkedBlocks();
    /// Asks (message 35) and replaces the block labelled name by the library's entry at
    /// the block's place and offset. Always 0.
    int UpdateLinkedEntry(const std::string& name);

    [[nodiscard]] const std::string& LibraryPath() const { return m_path; }

private:
    void ActivateStylus(int probeNumber) override;
    std::string ReplayPcsStep(const ent_tp& step) override;
    void AfterInsertion() override;
    /// The one message of a refused insertion: the entry, the step, the reason and what
    /// became of the program.
    static void ShowRefusal(const LibraryRecords& entry, const InsertResult& result, const char* outcome);

    ILibraryHost& m_host;
    IProgramDocument& m_document;
    IStatusLine& m_status;
    std::string m_path;
};
