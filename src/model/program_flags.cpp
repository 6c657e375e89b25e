/*
 * Changes the program's two flag words in place through references, so both classes hold no state
 * beyond the word they were given. Single switches set or clear one bit, while the format methods
 * rebuild the word with masks so that unrelated bits survive. Methods that accept a bit from the
 * caller filter it first, which keeps other bits out of reach. A feature's word can replace the
 * program's word wholly or in part, and the variants differ in which bits they keep. Parking and
 * unparking automatic direction sensing must be called as a pair.
 */
#include "model/program_flags.h"

#include "model/flag_words.h"

namespace {
// Holds the run's automatic direction sensing while the run keeps it off.
constexpr int kParkedAutoDirection = 30;
// The next nominal may go into the current PCS.
constexpr int kAllowedInPcs = 15;

// A feature's word with no tolerance format (an older or a foreign file) leaves the program
// bilateral, not with no format at all.
std::uint32_t WithToleranceFormat(std::uint32_t word)
{
    // A word holding only the metric bit comes back as metric plus bilateral; one that already has
    // a format is returned unchanged.
    return (word & Bitflags::kToleranceFormats) ? word : word | Bitflags::kBilateral;
}
} // namespace

void FormatSwitches::SetMetric(bool on) { m_word.SetBit(formatbit::kMetric, on); }
void FormatSwitches::SetPolar(bool on) { m_word.SetBit(formatbit::kPolar, on); }
void FormatSwitches::SetDms(bool on) { m_word.SetBit(formatbit::kDms, on); }

void FormatSwitches::SetShownAs(int bit, bool on)
{
    if (bit == formatbit::kMetric || bit == formatbit::kPolar || bit == formatbit::kDms ||
        bit == formatbit::kModeChange)
        m_word.SetBit(bit, on);
}

void FormatSwitches::SetToleranceFormat(int bit)
{
    // All format bits are cleared before the new one is set, so two never stand together. The bit
    // must be one of the four formats: the second mask drops another bit, and the word would be
    // left with none.
    m_word.SetWord((m_word.GetWord() & ~Bitflags::kToleranceFormats) | ((1u << bit) & Bitflags::kToleranceFormats));
}

void FormatSwitches::TakeToleranceFormat(std::uint32_t word)
{
    // The default is added before masking, so a word without a format still delivers bilateral,
    // and its metric or deleted bits do not cross over.
    m_word.SetWord((m_word.GetWord() & ~Bitflags::kToleranceFormats) |
                   (WithToleranceFormat(word) & Bitflags::kToleranceFormats));
}

void FormatSwitches::SetFromHits(bool on) { m_word.SetBit(formatbit::kFromHits, on); }
void FormatSwitches::SetAllowedInPcs(bool on) { m_word.SetBit(kAllowedInPcs, on); }
void FormatSwitches::SetOffline(bool on) { m_word.SetBit(formatbit::kOffline, on); }
void FormatSwitches::SetPcsPending(bool on) { m_word.SetBit(formatbit::kPcsPending, on); }
void FormatSwitches::SetSkipMultiPointCheck(bool on) { m_word.SetBit(formatbit::kSkipMultiPointCheck, on); }
void FormatSwitches::ClearModeChange() { m_word.ClearBit(formatbit::kModeChange); }
void FormatSwitches::ClearDeleted() { m_word.ClearBit(formatbit::kDeleted); }
void FormatSwitches::ClearNotPrinted() { m_word.ClearBit(formatbit::kNotPrinted); }
void FormatSwitches::TakeFeatureWord(std::uint32_t word)
{
    // Every bit except off-line comes from the feature, and off-line comes from the current word.
    // No default format is added here, unlike in TakeFromFeature.
    m_word.SetWord((word & ~Bitflags::kOffline) | (m_word.GetWord() & Bitflags::kOffline));
}

// Replaces the off-line bit too, so a caller that must keep the program's own uses
// TakeFeatureWord.
void FormatSwitches::TakeFromFeature(std::uint32_t word) { m_word.SetWord(WithToleranceFormat(word)); }

void FormatSwitches::Take(std::uint32_t word) { m_word.SetWord(word); }

void OptionSwitches::SetEnhancement(int bit, bool on)
{
    // Only the bits listed here pass; others, such as the edit lock, are ignored without an error.
    switch (bit) {
    case optionbit::kFastAccessMenus:
    case optionbit::kToolTips:
    case optionbit::kNoRecoveryCopy:
    case optionbit::kAutoDirectionDefault:
    case optionbit::kAutoDirection:
    case optionbit::kIpGeneration:
    case optionbit::kGdtReducedPrecision:
    case optionbit::kLargeReadout:
        m_word.SetBit(bit, on);
        break;
    default:
        break;
    }
}

void OptionSwitches::SetFastAccessMenus(bool on) { m_word.SetBit(optionbit::kFastAccessMenus, on); }
void OptionSwitches::SetStatistics(bool on) { m_word.SetBit(optionbit::kStatistics, on); }
void OptionSwitches::SetQuickZooms(bool on) { m_word.SetBit(optionbit::kQuickZooms, on); }
void OptionSwitches::SetNarrowResults(bool on) { m_word.SetBit(optionbit::kNarrowResults, on); }
void OptionSwitches::SetLargeReadout(bool on) { m_word.SetBit(optionbit::kLargeReadout, on); }
void OptionSwitches::SetIpGeneration(bool on) { m_word.SetBit(optionbit::kIpGeneration, on); }

void OptionSwitches::SetFirstRackType(bool on) { m_word.SetBit(optionbit::kFirstRackType, on); }
void OptionSwitches::SetSecondRackType(bool on) { m_word.SetBit(optionbit::kSecondRackType, on); }

void OptionSwitches::SetIndexingHead(bool on) { m_word.SetBit(optionbit::kIndexingHead, on); }
void OptionSwitches::SetHeadModel21(bool on) { m_word.SetBit(optionbit::kHeadModel21, on); }
void OptionSwitches::SetAutoDirection(bool on) { m_word.SetBit(optionbit::kAutoDirection, on); }
void OptionSwitches::ToggleAutoDirection() { SetAutoDirection(!m_word.IsBitSet(optionbit::kAutoDirection)); }

void OptionSwitches::ParkAutoDirection()
{
    // The copy must come before the clear, or the setting would be lost. For the same reason a
    // second park without an unpark between them stores the already cleared bit, and sensing then
    // stays off.
    m_word.SetBit(kParkedAutoDirection, m_word.IsBitSet(optionbit::kAutoDirection));
    m_word.ClearBit(optionbit::kAutoDirection);
}

void OptionSwitches::UnparkAutoDirection()
{
    // With nothing parked the spare bit is clear, so this turns automatic direction sensing off.
    // Clearing the spare bit afterwards leaves no trace of the parking in the word.
    m_word.SetBit(optionbit::kAutoDirection, m_word.IsBitSet(kParkedAutoDirection));
    m_word.ClearBit(kParkedAutoDirection);
}

void OptionSwitches::SetIpCapture(bool on) { m_word.SetBit(optionbit::kIpCapture, on); }
void OptionSwitches::ToggleIpCapture() { SetIpCapture(!m_word.IsBitSet(optionbit::kIpCapture)); }
void OptionSwitches::SetOutOfTolerance(bool on) { m_word.SetBit(optionbit::kOutOfTolerance, on); }
void OptionSwitches::SetEditLock(bool on) { m_word.SetBit(optionbit::kEditLock, on); }
void OptionSwitches::SetFourPointPlane(bool on) { m_word.SetBit(optionbit::kFourPointPlane, on); }
void OptionSwitches::SetRackTipLoaded(bool on) { m_word.SetBit(optionbit::kRackTipLoaded, on); }
// Replaces the parked bit as well, so taking a word between park and unpark changes what comes
// back.
void OptionSwitches::Take(std::uint32_t word) { m_word.SetWord(word); }
