// One running copy of a program per user: a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder under the temporary folder). The lock lasts
// as long as the object, and the system drops it when the process ends, however it ends.
#pragma once
#include <string>
#include <string_view>

class CSingleInstanceLock {
public:
    CSingleInstanceLock() = default;
    ~CSingleInstanceLock();
    CSingleInstanceLock(const CSingleInstanceLock&) = delete;
    CSingleInstanceLock& operator=(const CSingleInstanceLock&) = delete;

    /// Takes the lock of that name; false when another holder has it (GetError empty) or
    /// the lock cannot be used: a private folder under the temporary folder that is not
    /// the user's own (another owner, open to others, a link), or a lock file that cannot
    /// be made (GetError says which, naming the folder).
    bool Acquire(std::string_view name);
    /// Why the last Acquire could not use the lock; empty when it was held elsewhere.
    [[nodiscard]] const std::string& GetError() const { return m_error; }
    /// Gives the lock up; harmless without one.
    void Release();
    [[nodiscard]] bool IsHeld() const { return m_fd >= 0; }
    /// Where the lock files live.
    [[nodiscard]] static std::string LockFolder();

private:
    int m_fd = -1;
    std::string m_error;
};
