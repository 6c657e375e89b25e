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
