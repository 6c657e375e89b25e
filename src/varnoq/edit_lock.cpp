/*
 * Guards editing with a password stored in the profile. RequestEditUnlock asks through
 * CEditPasswordDlg unless the database is already unlocked; the dialog reads the stored lock,
 * creates one with MakeEditLock if there is none, or checks the typed text with EditLockMatches.
 * The outcome travels back in m_unlocked, not in the dialog result.
 */
#include "varnoq/edit_lock.h"

#include "platform/password_hash.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "statsout/varnoq_db.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kPrefix[] = "pbkdf2-sha256$";
// Written into each new lock and read back from it when checking, so changing it leaves existing
// locks usable.
constexpr int kIterations = 20000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr char kSection[] = "Varnoq";
constexpr char kEntry[] = "Dlg1";

const CDialogTemplateRegistration kEditLockTemplate(VarnoqDialogTemplates(), CEditPasswordDlg::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CEditPasswordDlg::IDD, "Enter Password", Column{
        Group("Enter Password to activate edit tools",
              Edit(CEditPasswordDlg::kPasswordEdit, ES_PASSWORD | ES_AUTOHSCROLL).Width(200)),
        OkCancel(),
    });
});

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes)
        out += Format("%02x", b);
    return out;
}

// Takes lower-case digits only, as Hex writes them: "1f" gives 1 * 16 + 15 = 31. Empty text
// succeeds with no bytes, and after a failure `out` may hold a partial result.
bool FromHex(std::string_view text, std::vector<std::uint8_t>& out)
{
    if (text.size() % 2)
        return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int hi = nibble(text[i]);
        const int lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Overwrites the characters first, because clear() alone need not touch the buffer.
void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

} // namespace

std::string MakeEditLock(std::string_view password)
{
    // A fresh salt for each call makes two locks of the same password differ.
    const std::vector<std::uint8_t> salt = SystemRandomBytes(kSaltBytes);
    return Format("%s%d$", kPrefix, kIterations) + Hex(salt) + "$" +
           Hex(DerivePbkdf2Sha256(password, salt, kIterations, kKeyBytes));
}

bool IsHashedEditLock(std::string_view lock)
{
    // Looks at the prefix alone, so a damaged hash still counts as hashed and is never compared as
    // clear text. The - 1 leaves out the terminating null.
    return lock.substr(0, sizeof kPrefix - 1) == kPrefix;
}

bool EditLockMatches(std::string_view lock, std::string_view typed)
{
    if (lock.empty())
        return false;
    if (!IsHashedEditLock(lock)) {
        const std::span<const std::uint8_t> a(reinterpret_cast<const std::uint8_t*>(lock.data()), lock.size());
        const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size());
        return ConstantTimeEqual(a, b);
    }
    const std::string_view rest = lock.substr(sizeof kPrefix - 1);
    // For "20000$ab$cd" the separators are at 5 and 8, which gives 20000 rounds, salt "ab" and key
    // "cd".
    const std::size_t d1 = rest.find('$');
    const std::size_t d2 = d1 == std::string_view::npos ? d1 : rest.find('$', d1 + 1);
    if (d2 == std::string_view::npos)
        return false;
    const int iterations = std::atoi(std::string(rest.substr(0, d1)).c_str());
    std::vector<std::uint8_t> salt, key;
    // atoi yields 0 for text without a number, which the lower bound refuses; the upper bound
    // limits how long a check can take. An empty key is refused because a derived key of zero
    // bytes would have nothing to differ in.
    if (iterations < 1 || iterations > 10000000 || !FromHex(rest.substr(d1 + 1, d2 - d1 - 1), salt) ||
        !FromHex(rest.substr(d2 + 1), key) || key.empty())
        return false;
    return ConstantTimeEqual(DerivePbkdf2Sha256(typed, salt, iterations, key.size()), key);
}

IMPLEMENT_DYNAMIC(CEditPasswordDlg, CDialog)

CEditPasswordDlg::CEditPasswordDlg(CWnd* parent) : CDialog(IDD, parent)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

CEditPasswordDlg::~CEditPasswordDlg()
{
    // Covers the ways out of the dialog that do not pass a Wipe in OnOK.
    Wipe(m_typed);
}

void CEditPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPasswordEdit, m_typed);
}

void CEditPasswordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A short entry is turned away before the lock is read and does not count as a wrong try.
    if (static_cast<int>(m_typed.size()) < kMinLength) {
        AfxMessageBox(VarnoqString(225), MB_ICONINFORMATION);
        Wipe(m_typed);
        return;
    }
    const std::string lock = GetProfileString(kSection, kEntry);
    if (lock.empty()) {
        AfxMessageBox(VarnoqString(224), MB_ICONINFORMATION);
        // The lock opens only once the new hash is written; otherwise the dialog stays open and
        // still unlocked is false.
        if (!WriteProfileString(kSection, kEntry, MakeEditLock(m_typed))) {
            AfxMessageBox("The password could not be stored in the settings file, so the edit lock stays closed.",
                          MB_ICONEXCLAMATION);
            Wipe(m_typed);
            return;
        }
        m_unlocked = true;
    } else if (EditLockMatches(lock, m_typed)) {
        m_unlocked = true;
        // The typed text has just matched, so it can be hashed in place of the stored one. A
        // failed write does not stop the unlocking.
        if (!IsHashedEditLock(lock))
            (void)WriteProfileString(kSection, kEntry, MakeEditLock(m_typed)); // an older clear text goes
    } else if (++m_wrongTries < kMaxTries) {
        Wipe(m_typed);
        SetDlgItemText(kPasswordEdit, "");
        return;
    }
    Wipe(m_typed);
    // Reached after success and after the third wrong try alike: the count goes 1, 2, and at 3 the
    // test against kMaxTries fails and m_unlocked is still false.
    EndDialog(IDOK);
}

bool RequestEditUnlock(CVarnoqDb& db, CWnd* parent)
{
    if (db.m_editUnlocked)
        return true;
    // A new dialog for each request starts the count of wrong tries at zero.
    CEditPasswordDlg dialog(parent);
    dialog.DoModal();
    db.m_editUnlocked = dialog.m_unlocked;
    return db.m_editUnlocked;
}
