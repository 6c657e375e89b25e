/*
 * Keeps a running mark in the profile and turns a mark left by the last run into an offer to
 * recover that run's copy. OfferRecovery takes the unclean flag as an argument, so the mark has to
 * be read first. The hold flag and the set-aside path are shared by the whole process and live in
 * memory only, while the mark and the files outlast a restart.
 */
#include "shell/crash_recovery.h"

#include "platform/profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

#include <filesystem>

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr const char* kRunningEntry = "Running";
bool g_recoveryHeld = false;
std::string g_setAsideCopy;

} // namespace

bool MarkRunningAndCheckUncleanEnd()
{
    // Read before the write below, which would make each start look unclean. A missing entry reads
    // as 0, so a first start counts as clean.
    const bool unclean = GetProfileInt(kSystem, kRunningEntry, 0) != 0;
    (void)WriteProfileInt(kSystem, kRunningEntry, 1);
    return unclean;
}

void MarkCleanExit()
{
    (void)WriteProfileInt(kSystem, kRunningEntry, 0);
}

void HoldRecoveryCopy(bool hold)
{
    g_recoveryHeld = hold;
}

bool IsRecoveryCopyHeld()
{
    return g_recoveryHeld;
}

bool RecoveryCopyHoldsProgram(const std::string& path)
{
    std::error_code ec;
    // On failure file_size returns the largest value, which passes the > 0 test, so ec is checked
    // last to turn that into false.
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 &&
           !ec;
}

bool SetRecoveryCopyAside(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path aside = fs::path(path).replace_filename("RECOVER.BAK");
    fs::rename(path, aside, ec);
    if (ec)
        return false;
    // Recorded only once the rename has succeeded, so the path never names a file that was not
    // moved.
    g_setAsideCopy = aside.string();
    return true;
}

std::string SetAsideRecoveryCopy()
{
    return g_setAsideCopy;
}

void ForgetSetAsideRecoveryCopy()
{
    g_setAsideCopy.clear();
}

ERecoveryChoice OfferRecovery(bool uncleanEnd, const std::string& recoveryPath)
{
    if (!uncleanEnd || !RecoveryCopyHoldsProgram(recoveryPath))
        return ERecoveryChoice::None;
    HoldRecoveryCopy(true);
    const int answer = AfxMessageBox(
        "Kalvex did not end properly the last time it ran.\n\nRecover the part program it was working on from "
        "the recovery copy \"RECOVER.TMP\"?\n\nNo keeps the copy as \"RECOVER.BAK\" beside it.",
        MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES)
        return ERecoveryChoice::Recover; // held until the copy is read
    HoldRecoveryCopy(false);
    if (!SetRecoveryCopyAside(recoveryPath)) {
        // The copy stays where it is and stays held: nothing overwrites it this session.
        HoldRecoveryCopy(true);
        AfxMessageBox("The recovery copy could not be renamed to \"RECOVER.BAK\"; it is left as it is and "
                      "no new recovery copy is written in this session.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    return ERecoveryChoice::SetAside;
}
