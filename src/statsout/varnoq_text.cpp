/*
 * Creates and deletes the shared strings behind the record texts and settles their reference
 * counts. A count covers the holders plus the references a repeat took ahead or a release has not
 * yet subtracted, so whichever subtraction brings it to zero deletes the string.
 */
#include "statsout/varnoq_text.h"

#include <cstring>
#include <ostream>

namespace {
// Eight characters a step, the length first; never 0 for a text with characters.
std::uint64_t TextPrintOf(std::string_view text)
{
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    auto step = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    };
    step(text.size());
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        step(word);
    }
    // The last one to seven characters are padded with zero bytes. "A" and "A" followed by a zero
    // byte thus give the same word here, and only the length hashed first tells them apart.
    if (i < text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, text.size() - i);
        step(word);
    }
    return hash | 1;
}
} // namespace

VarnoqText::Shared::Shared(int count, std::string_view characters)
    : references(count), text(characters), print(TextPrintOf(characters))
{
}

VarnoqText::VarnoqText(std::string_view text)
{
    if (!text.empty())
        m_shared = new Shared(1, text);
}

void VarnoqText::ReleaseShared()
{
    if (m_shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_shared;
    m_shared = nullptr;
}

std::ostream& operator<<(std::ostream& out, const VarnoqText& text)
{
    return out << text.str();
}

void VarnoqTextRepeat::AssignNew(VarnoqText& out, std::string_view text)
{
    // Made before anything is let go: `text` may view the string about to be dropped, and a failed
    // allocation leaves both holders unchanged.
    auto* shared = new VarnoqText::Shared(2, text); // out's and this repeat's
    Forget();
    out.Release();
    out.m_shared = shared;
    m_last = shared;
}

void VarnoqTextRepeat::Forget()
{
    if (!m_last)
        return;
    // After a new text and one repeat the count is 2 + 4096 = 4098 with 4095 spare; giving back
    // 4096 leaves 2, one for each holder.
    const int given = 1 + m_spare;
    if (m_last->references.fetch_sub(given, std::memory_order_acq_rel) == given)
        delete m_last;
    m_last = nullptr;
    m_spare = 0;
}

void VarnoqTextRelease::Settle() noexcept
{
    if (m_pending == 0)
        return;
    if (m_last->references.fetch_sub(m_pending, std::memory_order_acq_rel) == m_pending)
        delete m_last;
    m_last = nullptr;
    m_pending = 0;
}
