// Ways to make writing fail for every user, root included (tests run as root, whom file
// permissions do not stop): a file-size limit, and a descriptor limit that lets no file open.
#pragma once
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

/// While it lives, a write past `bytes` fails with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_old;
        tight.rlim_cur = bytes;
        m_applied = ::setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool Applied() const { return m_applied; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_applied = false;
};

/// While it lives, no file can be opened or made (EMFILE); descriptors already open work.
class NoFileOpens {
public:
    NoFileOpens()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFileOpens() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    NoFileOpens(const NoFileOpens&) = delete;
    NoFileOpens& operator=(const NoFileOpens&) = delete;

private:
    rlimit m_old{};
};

} // namespace testsupport
