// A text field of a measurement record. Records are counted in millions and most of their
// texts are empty or repeat the record before (operator, fixtures), so a text is one
// pointer: null when empty, else a shared, immutable, reference-counted string.
#pragma once
#include <atomic>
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
    struct Shared {
        std::atomic<int> references{1};
        std::string text;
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
