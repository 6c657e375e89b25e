#include "statsout/varnoq_text.h"

#include <ostream>

VarnoqText::VarnoqText(std::string_view text)
{
    if (!text.empty())
        m_shared = new Shared{1, std::string(text)};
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
    auto* shared = new VarnoqText::Shared{2, std::string(text)}; // out's and this repeat's
    Forget();
    out.Release();
    out.m_shared = shared;
    m_last = shared;
}

void VarnoqTextRepeat::Forget()
{
    if (!m_last)
        return;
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
