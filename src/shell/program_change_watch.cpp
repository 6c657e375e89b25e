#include "shell/program_change_watch.h"

#include "model/feature_store.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/services/status_line.h"
#include "platform/exceptions.h"
#include "platform/file_error_text.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_end.h"
#include "shell/crash_recovery.h"

#include <filesystem>
#include <utility>

ProgramChangeWatch::ProgramChangeWatch(FeatureStore& store, IStatusLine& status, Bytes bytes,
                                       std::function<std::string()> copyPath, std::function<bool()> running)
    : m_store(store), m_status(status), m_bytes(std::move(bytes)), m_copyPath(std::move(copyPath)),
      m_running(std::move(running)),
      m_writer([](const std::string& path, std::span<const std::uint8_t> data) { WriteFileAtomically(path, data); })
{
    m_observer = AddMessageEndObserver([this] { Check(); });
}

ProgramChangeWatch::~ProgramChangeWatch()
{
    RemoveMessageEndObserver(m_observer);
}

void ProgramChangeWatch::SetWriter(Writer writer)
{
    m_writer = std::move(writer);
}

void ProgramChangeWatch::Check()
{
    Look(false);
}

void ProgramChangeWatch::CopyNow()
{
    Look(true);
}

void ProgramChangeWatch::Look(bool writeAnyway)
{
    // The failure box's own messages end actions too.
    if (m_looking)
        return;
    MainObject* program = m_store.Program();
    if (!program) {
        m_hadProgram = false;
        m_seen.clear();
        return;
    }
    const bool running = m_running && m_running();
    std::vector<std::uint8_t> now;
    try {
        now = m_bytes();
    } catch (const CArchiveException&) {
        return; // a program Save could not write either; Save says why
    }
    if (m_replaced || !m_hadProgram) {
        // A program first seen is what the copy last took, or what Recover offers.
        m_seen = std::move(now);
        m_copied = !(m_replaced && m_copyReplaced);
        m_failed = false;
        m_replaced = false;
        m_hadProgram = true;
    } else if (now != m_seen) {
        // A run's results are copied; they do not make the program one to save.
        if (!running && !m_wasRunning)
            program->m_modified = 1;
        m_seen = std::move(now);
        m_copied = false;
        m_failed = false;
    }
    m_wasRunning = running;
    if (!writeAnyway && (m_copied || m_failed))
        return;
    if (g_optionFlags.HasAny(CMMflags::kNoRecoveryCopy) || IsRecoveryCopyHeld())
        return;
    m_looking = true;
    Write();
    m_looking = false;
}

void ProgramChangeWatch::Write()
{
    const std::string path = m_copyPath();
    std::string reason;
    try {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        m_writer(path, m_seen);
    } catch (const CFileException& e) {
        reason = FileErrorReasonText(e);
    }
    if (reason.empty()) {
        m_copied = true;
        m_failed = false;
        if (!m_shownCause.empty()) {
            m_shownCause.clear();
            m_status.SetStatusText("The recovery copy of the program is current again.");
        }
        return;
    }
    m_failed = true;
    // Said on the status line at every change it misses; the box once for each cause.
    m_status.SetStatusText("The recovery copy is not current: " + reason);
    const std::string cause = path + "\n" + reason;
    if (cause == m_shownCause)
        return;
    m_shownCause = cause;
    // The copy is written behind the operator's back: its failure must not read as a
    // failed Save of the program.
    AfxMessageBox(Format("The recovery copy of the program could not be written:\n%s\n%s\n\n"
                         "The program itself is unchanged on disk; save it with File > Save.\n"
                         "This is not said again until the copy is written or fails for another reason.",
                         path.c_str(), reason.c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
}
