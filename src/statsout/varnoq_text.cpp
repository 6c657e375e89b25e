#include "statsout/varnoq_text.h"

#include <ostream>

VarnoqText::VarnoqText(std::string_view text)
{
    if (!text.empty())
        m_shared = new Shared{1, std::string(text)};
}

VarnoqText& VarnoqText::operator=(const VarnoqText& other) noexcept
{
    other.Retain(); // first, so that assigning a text to itself keeps it
    Release();
    m_shared = other.m_shared;
    return *this;
}

VarnoqText& VarnoqText::operator=(VarnoqText&& other) noexcept
{
    if (this != &other) {
        Release();
        m_shared = other.m_shared;
        other.m_shared = nullptr;
    }
    return *this;
}

const std::string& VarnoqText::Empty()
{
    static const std::string empty;
    return empty;
}

void VarnoqText::Release()
{
    if (m_shared && m_shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_shared;
    m_shared = nullptr;
}

std::ostream& operator<<(std::ostream& out, const VarnoqText& text)
{
    return out << text.str();
}
