// A text field of a measurement record. Records are counted in millions and most of their
// texts are empty or repeat the record before (operator, fixtures), so a text is one
// pointer: null when empty, else a shared, immutable, reference-counted string, hashed
// once for the prints that tell records apart.
#pragma once
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class VarnoqText {
public:
    VarnoqText() = default;
    // Implicit: records are filled from std::string as before.
    VarnoqText(const std::string& text) : VarnoqText(std::string_view(text)) {}
    VarnoqText(const char* text) : VarnoqText(std::string_view(text)) {}
    explicit VarnoqText(std::string_view text);
    VarnoqText(const VarnoqText& other) noexcept : m_shared(other.m_shared) { Retain(); }
    VarnoqText(VarnoqText&& other) noexcept : m_shared(other.m_shared) { other.m_shared = nullptr; }
    // Inline, as are the retain and release: a record has six texts, a file a million records.
    VarnoqText& operator=(const VarnoqText& other) noexcept
    {
        other.Retain(); // first, so that assigning a text to itself keeps it
        Release();
        m_shared = other.m_shared;
        return *this;
    }
    VarnoqText& operator=(VarnoqText&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_shared = other.m_shared;
            other.m_shared = nullptr;
        }
        return *this;
    }
    ~VarnoqText() { Release(); }

    [[nodiscard]] const std::string& str() const { return m_shared ? m_shared->text : Empty(); }
    operator const std::string&() const { return str(); }
    [[nodiscard]] bool empty() const { return m_shared == nullptr; }
    [[nodiscard]] std::size_t size() const { return str().size(); }
    [[nodiscard]] const char* c_str() const { return str().c_str(); }
    /// A 64-bit hash of the characters, made once per text: 0 for the empty text, and
    /// equal for equal texts.
    [[nodiscard]] std::uint64_t Print() const { return m_shared ? m_shared->print : 0; }

    friend bool operator==(const VarnoqText& a, const VarnoqText& b)
    {
        return a.m_shared == b.m_shared || a.str() == b.str();
    }
    friend bool operator==(const VarnoqText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const VarnoqText& a, const char* b) { return a.str() == b; }
    friend bool operator<(const VarnoqText& a, const VarnoqText& b) { return a.str() < b.str(); }
    friend std::string operator+(const char* a, const VarnoqText& b) { return a + b.str(); }
    friend std::string operator+(const std::string& a, const VarnoqText& b) { return a + b.str(); }
    friend std::string operator+(const VarnoqText& a, const char* b) { return a.str() + b; }

private:
    friend class VarnoqTextRepeat;
    friend class VarnoqTextRelease;
    struct Shared {
        Shared(int count, std::string_view characters);
        std::atomic<int> references;
        std::string text;
        std::uint64_t print;
    };
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }
    void Retain() const
    {
        if (m_shared)
            m_shared->references.fetch_add(1, std::memory_order_relaxed);
    }
    void Release()
    {
        if (m_shared)
            ReleaseShared();
    }
    // Drops this holder's reference, deleting the text with the last one.
    void ReleaseShared();

    Shared* m_shared = nullptr;
};

std::ostream& operator<<(std::ostream& out, const VarnoqText& text);

/// Gives one text to many holders in a row, its references counted in batches ahead: the
/// records of a file mostly repeat the text of the record before, and counting each share
/// on its own was a locked instruction a record. The references not handed out go back
/// when another text comes or the repeat ends, so a text is never freed early.
class VarnoqTextRepeat {
public:
    VarnoqTextRepeat() = default;
    ~VarnoqTextRepeat() { Forget(); }
    VarnoqTextRepeat(const VarnoqTextRepeat&) = delete;
    VarnoqTextRepeat& operator=(const VarnoqTextRepeat&) = delete;

    /// Makes `out` hold `text`: the text given last when equal, else a new one.
    void Assign(VarnoqText& out, std::string_view text)
    {
        if (text.empty()) {
            out = VarnoqText();
        } else if (m_last && m_last->text == text) {
            if (m_spare == 0) {
                m_last->references.fetch_add(kAhead, std::memory_order_relaxed);
                m_spare = kAhead;
            }
            --m_spare;
            out.Release();
            out.m_shared = m_last;
        } else {
            AssignNew(out, text);
        }
    }

private:
    static constexpr int kAhead = 4096;
    void AssignNew(VarnoqText& out, std::string_view text);
    // Gives back this repeat's own reference and the spare ones.
    void Forget();

    VarnoqText::Shared* m_last = nullptr; // holds one reference, and m_spare more
    int m_spare = 0;
};

/// Releases the texts of many records, the releases of one text in a row counted down at
/// once (see VarnoqTextRepeat); the last ones go when it ends.
class VarnoqTextRelease {
public:
    VarnoqTextRelease() = default;
    ~VarnoqTextRelease() { Settle(); }
    VarnoqTextRelease(const VarnoqTextRelease&) = delete;
    VarnoqTextRelease& operator=(const VarnoqTextRelease&) = delete;

    /// Empties `text`, its reference counted down with the others of that text.
    void Release(VarnoqText& text) noexcept
    {
        VarnoqText::Shared* shared = text.m_shared;
        if (!shared)
            return;
        text.m_shared = nullptr;
        if (shared != m_last) {
            Settle();
            m_last = shared;
        }
        ++m_pending;
    }

private:
    void Settle() noexcept;

    VarnoqText::Shared* m_last = nullptr;
    int m_pending = 0; // references of m_last given up but not yet counted down
};
