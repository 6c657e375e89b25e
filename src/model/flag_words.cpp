#include "model/flag_words.h"

#include "model/global_data.h"
#include "platform/archive.h"

#include <bit>

IMPLEMENT_SERIAL(Bitflags, CObject, 0)
IMPLEMENT_SERIAL(SPCflags, CObject, 0)
IMPLEMENT_SERIAL(PEflags, CObject, 0)
IMPLEMENT_SERIAL(Offflags, CObject, 0)
IMPLEMENT_SERIAL(CMMflags, CObject, 0)
IMPLEMENT_SERIAL(SCRflags, CObject, 0)
IMPLEMENT_SERIAL(ReportFlags, CObject, 0)

bool CFlagWord::IsBitSet(int bit) const
{
    return bit >= 0 && bit < 32 && (m_word & (1u << bit)) != 0;
}

void CFlagWord::SetBit(int bit, bool on)
{
    if (bit < 0 || bit >= 32)
        return;
    if (on)
        m_word |= 1u << bit;
    else
        m_word &= ~(1u << bit);
}

void CFlagWord::WriteRaw(CArchive& ar) const
{
    ar << m_word;
}

void CFlagWord::ReadRaw(CArchive& ar)
{
    ar >> m_word;
}

void CFlagWord::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
        WriteRaw(ar);
    else
        ReadRaw(ar);
}

std::uint32_t Bitflags::AssignFrom(const Bitflags& source, bool keepOffline)
{
    m_word = source.m_word;
    if (keepOffline)
        m_word = (m_word & ~kOffline) | (g_formatFlags.m_word & kOffline);
    return m_word;
}

void Bitflags::ApplyToleranceFormat(const Bitflags& source)
{
    // The first of bilateral, MMC, LMC that the source holds wins; without any, RFS.
    std::uint32_t chosen = kRfs;
    for (std::uint32_t bit : {kBilateral, kMmc, kLmc}) {
        if (source.m_word & bit) {
            chosen = bit;
            break;
        }
    }
    m_word = (m_word & ~kToleranceFormats) | chosen;
}

int PEflags::CountBits() const
{
    return std::popcount(m_word & kCharacteristicBits);
}

void CMMflags::WriteRaw(CArchive& ar) const
{
    ar << static_cast<std::uint16_t>(m_word & 0xFFFFu);
}

void CMMflags::ReadRaw(CArchive& ar)
{
    std::uint16_t low = 0;
    ar >> low;
    m_word = (m_word & 0xFFFF0000u) | low;
}
