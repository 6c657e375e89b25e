/*
 * Changes, combines and archives 32-bit flag words that share one base class. The derived classes
 * build words from named bits through a mask and replace selected bit groups while keeping the
 * rest. Serialize on the base picks the direction and hands over to the virtual raw read and
 * write, so a class changes its stored size by overriding that pair alone.
 */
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
    // The range test must come first: shifting a 32-bit value by a negative count or by 32 or more
    // is undefined.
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
    SetWord(source.GetWord());
    // Runs after the copy, so the source's own off-line bit is dropped in favour of the
    // program-wide one.
    if (keepOffline)
        SetWord((GetWord() & ~kOffline) | (g_formatFlags.GetWord() & kOffline));
    return GetWord();
}

Bitflags Bitflags::Of(std::initializer_list<formatbit::Bit> bits)
{
    Bitflags word;
    word.SetWord(MaskOf(bits));
    return word;
}

void Bitflags::ChooseToleranceFormat(formatbit::Bit bit)
{
    // Masking the new bit keeps other bits untouched, but a bit outside 7..10 would leave no
    // tolerance format set. Choosing bit 8 turns 0x081 into 0x101.
    SetWord((GetWord() & ~kToleranceFormats) | ((1u << bit) & kToleranceFormats));
}

void Bitflags::TakeToleranceFormats(const Bitflags& source)
{
    SetWord((GetWord() & ~kToleranceFormats) | (source.GetWord() & kToleranceFormats));
}

void Bitflags::ApplyToleranceFormat(const Bitflags& source)
{
    // The first of bilateral, MMC, LMC that the source holds wins; without any, RFS.
    std::uint32_t chosen = kRfs;
    // Order decides: a source holding 0x180 (bilateral and MMC) yields 0x080.
    for (std::uint32_t bit : {kBilateral, kMmc, kLmc}) {
        if (source.HasAny(bit)) {
            chosen = bit;
            break;
        }
    }
    SetWord((GetWord() & ~kToleranceFormats) | chosen);
}

int PEflags::CountBits() const
{
    // 0x403 counts as 2, since the summary bit is masked out.
    return std::popcount(GetWord() & kCharacteristicBits);
}

void PEflags::UpdateSummary()
{
    // A word whose last tag was cleared must not keep claiming one.
    const std::uint32_t summary = 1u << kSummaryBit;
    // The summary bit is left out of the test, or it would keep itself set: 0x400 becomes 0, 0x001
    // becomes 0x401.
    SetWord((GetWord() & ~summary) != 0 ? (GetWord() | summary) : (GetWord() & ~summary));
}

SPCflags SPCflags::Of(std::initializer_list<int> characteristics)
{
    SPCflags word;
    word.SetWord(MaskOf(characteristics));
    return word;
}

PEflags PEflags::Of(std::initializer_list<int> characteristics)
{
    PEflags word;
    word.SetWord(MaskOf(characteristics));
    return word;
}

Offflags Offflags::Of(std::initializer_list<int> characteristics)
{
    Offflags word;
    word.SetWord(MaskOf(characteristics));
    return word;
}

CMMflags CMMflags::Of(std::initializer_list<optionbit::Bit> bits)
{
    CMMflags word;
    word.SetWord(MaskOf(bits));
    return word;
}

SCRflags SCRflags::FromStored(std::uint32_t stored)
{
    SCRflags word;
    word.SetWord(stored);
    return word;
}

void SCRflags::SetBay(int bay, bool occupied)
{
    SetBit(bay, occupied);
}

ReportFlags ReportFlags::Of(std::initializer_list<filterbit::Bit> bits)
{
    ReportFlags word;
    word.SetWord(MaskOf(bits));
    return word;
}

void ReportFlags::TakeShownClasses(std::uint32_t shown)
{
    // Bits above 15 in the argument are ignored.
    SetWord((GetWord() & 0xFFFF0000u) | (shown & 0xFFFFu));
}

void CMMflags::WriteRaw(CArchive& ar) const
{
    // Must stay the same width as the read, or whatever follows in the archive is misread.
    ar << static_cast<std::uint16_t>(GetWord() & 0xFFFFu);
}

void CMMflags::ReadRaw(CArchive& ar)
{
    std::uint16_t low = 0;
    ar >> low;
    // With 0x00051002 in memory, reading 0x0003 gives 0x00050003.
    SetWord((GetWord() & 0xFFFF0000u) | low);
}
