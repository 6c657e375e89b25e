#include "statsout/varnoq_prints.h"

#include "statsout/varnoq_data.h"

#include <cstring>

namespace {

// FNV-1a, a byte a step.
class TextFingerprint {
public:
    explicit TextFingerprint(char kind) { Add(&kind, 1); }
    TextFingerprint& Add(const void* data, std::size_t n)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    [[nodiscard]] std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

// Eight bytes a step, for the measurements.
class WordPrint {
public:
    explicit WordPrint(std::uint64_t seed) : m_hash(seed) {}
    WordPrint& Word(std::uint64_t w)
    {
        m_hash = (m_hash ^ w) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 32;
        return *this;
    }
    WordPrint& Double(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return Word(bits);
    }
    WordPrint& Text(const std::string& text)
    {
        Word(text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, 8);
            Word(w);
        }
        if (i < text.size()) {
            std::uint64_t w = 0;
            std::memcpy(&w, text.data() + i, text.size() - i);
            Word(w);
        }
        return *this;
    }
    [[nodiscard]] std::uint64_t Value() const { return m_hash ^ (m_hash >> 29); }

private:
    std::uint64_t m_hash;
};

thread_local VarnoqReadPrints* t_readPrints = nullptr;

} // namespace

std::uint64_t VarnoqTextPrint(char kind, const std::string& text)
{
    const std::uint64_t n = text.size();
    return TextFingerprint(kind).Add(&n, sizeof n).Add(text.data(), text.size()).Value();
}

// Two chains over the fields, joined at the end: each step of a chain waits for the one
// before, and two chains run side by side.
std::uint64_t VarnoqMeasurementPrint(std::uint64_t headerSeed, const CVarnoqData& d)
{
    WordPrint a(headerSeed);
    WordPrint b(headerSeed ^ 0xD6E8FEB86659FD93ull);
    a.Double(d.m_value).Text(d.m_comment).Text(d.m_serialNumber).Text(d.m_fixture2);
    b.Double(d.m_timeStamp.m_dt)
        .Word(static_cast<std::uint32_t>(d.m_timeStamp.m_status) |
              static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.m_notIncluded)) << 32)
        .Word(static_cast<std::uint32_t>(d.m_runIndex))
        .Text(d.m_operator)
        .Text(d.m_fixture1)
        .Text(d.m_fixture3);
    return a.Word(b.Value()).Value();
}

VarnoqReadPrints::VarnoqReadPrints(std::vector<std::uint64_t>& prints) : m_prints(prints), m_outer(t_readPrints)
{
    t_readPrints = this;
}

VarnoqReadPrints::~VarnoqReadPrints()
{
    t_readPrints = m_outer;
}

VarnoqReadPrints* VarnoqReadPrints::Active()
{
    return t_readPrints;
}

void VarnoqReadPrints::Header(const std::string& name)
{
    m_seed = VarnoqHeaderSeed(name);
    m_prints.push_back(VarnoqHeaderPrint(name));
}
