// Crash recovery at start: a program that ended without a clean exit leaves its marker in
// the profile; when the recovery copy holds a program, the next start offers it before
// anything can write the copy, and holds the copy until the operator has decided.
#pragma once
#include <string>

/// Marks the program as running ("SYSTEM SETTINGS"/"Running" 1) and tells whether the last
/// run ended without a clean exit (the mark was still set).
[[nodiscard]] bool MarkRunningAndCheckUncleanEnd();
/// The clean exit: the mark goes.
void MarkCleanExit();

/// While held, SaveRecoveryCopy writes nothing: the copy waits for the operator's decision.
void HoldRecoveryCopy(bool hold);
[[nodiscard]] bool IsRecoveryCopyHeld();

/// True when the file is there and not empty.
[[nodiscard]] bool RecoveryCopyHoldsProgram(const std::string& path);
/// The operator declined the copy: it is kept beside as "RECOVER.BAK" (replacing an older
/// one), so that nothing is lost; false when it could not be moved.
bool SetRecoveryCopyAside(const std::string& path);

/// The copy the operator set aside at this start: File > Recover > Part reads it, not the
/// new session's copy, until it was recovered once. Empty when none was set aside.
[[nodiscard]] std::string SetAsideRecoveryCopy();
void ForgetSetAsideRecoveryCopy();

enum class ERecoveryChoice { None, Recover, SetAside };
/// At start, after the main window exists: asks when the last run ended uncleanly and the
/// copy holds a program. Recover holds the copy until File > Recover > Part (command 10014)
/// reads it; SetAside moves it away. None when nothing was asked.
[[nodiscard]] ERecoveryChoice OfferRecovery(bool uncleanEnd, const std::string& recoveryPath);
