// The edit lock: a password the operator sets on first use and types before stored
// measurements or headers change. The profile keeps only a salted hash of it
// ("Varnoq"/"Dlg1"); a clear-text value an older program stored still opens the lock
// once and is then replaced by its hash.
#pragma once
#include "platform/ui/dialog.h"

#include <string>
#include <string_view>

class CVarnoqDb;

/// The stored form of a password: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
[[nodiscard]] std::string MakeEditLock(std::string_view password);
/// Whether the typed text opens the stored lock (hashed, or an older clear text);
/// compared in constant time. An empty lock opens nothing.
[[nodiscard]] bool EditLockMatches(std::string_view lock, std::string_view typed);
[[nodiscard]] bool IsHashedEditLock(std::string_view lock);

/// "Enter Password" (dialog 147).
class CEditPasswordDlg : public CDialog {
    DECLARE_DYNAMIC(CEditPasswordDlg)

public:
    static constexpr UINT IDD = 147;
    static constexpr UINT kPasswordEdit = 1008;
    static constexpr int kMinLength = 4;
    static constexpr int kMaxTries = 3;

    explicit CEditPasswordDlg(CWnd* parent = nullptr);
    ~CEditPasswordDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    /// Fewer than 4 characters: message 225, stays open. No lock yet: message 224, the
    /// hash is stored and the lock opens (stays open with a message when the profile
    /// cannot be written). The right password opens it; the third wrong one closes.
    void OnOK() override;

    bool m_unlocked = false;

private:
    std::string m_typed;
    int m_wrongTries = 0;
};

/// True when the database's edit lock is open, asking for the password when it is not
/// (the answer is kept in the database until it is opened or saved under a new name).
bool RequestEditUnlock(CVarnoqDb& db, CWnd* parent);
