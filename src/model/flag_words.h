// The flag words: one 32-bit word per purpose (display format, SPC, print and offset
// selections, options, stylus rack, report filter), each its own archived class.
#pragma once
#include "model/option_bits.h"
#include "platform/object.h"

#include "model/report_bits.h"

#include <cstdint>
#include <initializer_list>

/// Common part of the seven flag words: the word, its reads and its raw archive form. The
/// word changes only through the named operations of each word's class.
/// Not archived as a class of its own.
class CFlagWord : public CObject {
public:
    [[nodiscard]] std::uint32_t GetWord() const { return m_word; }

    /// Bit numbers 0..31; other numbers read as clear.
    [[nodiscard]] bool IsBitSet(int bit) const;
    /// True when any bit of the mask is set.
    [[nodiscard]] bool HasAny(std::uint32_t mask) const { return (m_word & mask) != 0; }

    /// The word alone, little-endian, as a feature record embeds it (no class record).
    virtual void WriteRaw(CArchive& ar) const;
    virtual void ReadRaw(CArchive& ar);
    void Serialize(CArchive& ar) override;

protected:
    explicit CFlagWord(std::uint32_t word) : m_word(word) {}
    CFlagWord(const CFlagWord&) = default;
    CFlagWord& operator=(const CFlagWord&) = default;

    void SetWord(std::uint32_t word) { m_word = word; }
    /// Bit numbers 0..31; other numbers change nothing.
    void SetBit(int bit, bool on = true);
    void ClearBit(int bit) { SetBit(bit, false); }
    /// The mask of the named bits.
    template <class NamedBit>
    static std::uint32_t MaskOf(std::initializer_list<NamedBit> bits)
    {
        std::uint32_t mask = 0;
        for (NamedBit bit : bits)
            mask |= 1u << static_cast<int>(bit);
        return mask;
    }

private:
    std::uint32_t m_word;
};

/// Display and tolerance format: bit 0 metric, 1 polar, 4 stored from hits, 5 off-line,
/// 6 not printed, 7..10 bilateral/MMC/LMC/RFS, 11 degrees-minutes-seconds, 12 deleted.
class Bitflags : public CFlagWord {
    DECLARE_SERIAL(Bitflags)
    friend class FormatSwitches; // the program-wide word's named changes
public:
    static constexpr std::uint32_t kMetric = 1u << formatbit::kMetric;
    static constexpr std::uint32_t kPolar = 1u << formatbit::kPolar;
    static constexpr std::uint32_t kFromHits = 1u << formatbit::kFromHits;
    static constexpr std::uint32_t kOffline = 1u << formatbit::kOffline;
    static constexpr std::uint32_t kNotPrinted = 1u << formatbit::kNotPrinted;
    static constexpr std::uint32_t kBilateral = 1u << formatbit::kBilateral;
    static constexpr std::uint32_t kMmc = 1u << formatbit::kMmc;
    static constexpr std::uint32_t kLmc = 1u << formatbit::kLmc;
    static constexpr std::uint32_t kRfs = 1u << formatbit::kRfs;
    static constexpr std::uint32_t kToleranceFormats = 0x780;
    static constexpr std::uint32_t kDms = 1u << formatbit::kDms;
    static constexpr std::uint32_t kDeleted = 1u << formatbit::kDeleted;

    /// Bilateral (0x80).
    Bitflags() : CFlagWord(kBilateral) {}
    Bitflags(const Bitflags&) = default;
    Bitflags& operator=(const Bitflags& other) = default;
    bool operator==(const Bitflags& other) const { return GetWord() == other.GetWord(); }

    /// A word with exactly the named bits set.
    [[nodiscard]] static Bitflags Of(std::initializer_list<formatbit::Bit> bits);

    /// True when any of bits 7..10 is set.
    [[nodiscard]] bool HasToleranceFormat() const { return HasAny(kToleranceFormats); }

    /// One format bit by its name.
    void SetFormat(formatbit::Bit bit, bool on = true) { SetBit(bit, on); }
    void ClearFormat(formatbit::Bit bit) { SetBit(bit, false); }
    void SetMetric(bool on) { SetBit(formatbit::kMetric, on); }
    void SetPolar(bool on) { SetBit(formatbit::kPolar, on); }
    void SetDms(bool on) { SetBit(formatbit::kDms, on); }
    void SetFromHits(bool on) { SetBit(formatbit::kFromHits, on); }
    void MarkDeleted(bool on) { SetBit(formatbit::kDeleted, on); }
    void MarkNotPrinted(bool on) { SetBit(formatbit::kNotPrinted, on); }
    void MarkOffline(bool on) { SetBit(formatbit::kOffline, on); }
    /// Exactly one tolerance format (bilateral, MMC, LMC or RFS) ends set; the other bits stay.
    void ChooseToleranceFormat(formatbit::Bit bit);
    /// The tolerance format bits of the source replace this word's; the other bits stay.
    void TakeToleranceFormats(const Bitflags& source);
    /// Copies the source word; with keepOffline, bit 5 then comes from `g_formatFlags`.
    /// Returns the new word.
    std::uint32_t AssignFrom(const Bitflags& source, bool keepOffline);
    /// Takes the source's tolerance format so that exactly one of bits 7..10 ends set
    /// (the source's first of 7, 8, 9, else RFS); the other bits stay.
    void ApplyToleranceFormat(const Bitflags& source);
};

/// Characteristics written to the statistics outputs (bits 0..9 and 11..14).
class SPCflags : public CFlagWord {
    DECLARE_SERIAL(SPCflags)
public:
    SPCflags() : CFlagWord(0) {}
    SPCflags(const SPCflags&) = default;
    SPCflags& operator=(const SPCflags& other) = default;
    bool operator==(const SPCflags& other) const { return GetWord() == other.GetWord(); }

    /// A word with exactly the given characteristics selected (their charbit numbers).
    [[nodiscard]] static SPCflags Of(std::initializer_list<int> characteristics);
    /// Selects or clears one characteristic by its bit (charbit, the tag rows' tables).
    void Select(int characteristic, bool on = true) { SetBit(characteristic, on); }
    void Deselect(int characteristic) { SetBit(characteristic, false); }
    /// No characteristic selected.
    void ClearSelection() { SetWord(0); }
};

/// Characteristic lines printed as exceptions (bits 0..9 and 11..14).
class PEflags : public CFlagWord {
    DECLARE_SERIAL(PEflags)
public:
    /// The characteristic bits: 0..9 and 11..14.
    static constexpr std::uint32_t kCharacteristicBits = 0x7BFF;
    /// Set while any characteristic is printed as an exception.
    static constexpr int kSummaryBit = 10;

    PEflags() : CFlagWord(0) {}
    PEflags(const PEflags&) = default;
    PEflags& operator=(const PEflags& other) = default;
    bool operator==(const PEflags& other) const { return GetWord() == other.GetWord(); }

    /// A word with exactly the given characteristics selected (their charbit numbers).
    [[nodiscard]] static PEflags Of(std::initializer_list<int> characteristics);
    /// Selects or clears one characteristic by its bit (charbit, the tag rows' tables).
    void Select(int characteristic, bool on = true) { SetBit(characteristic, on); }
    void Deselect(int characteristic) { SetBit(characteristic, false); }
    /// No characteristic selected.
    void ClearSelection() { SetWord(0); }

    /// The summary bit (10) set when any other bit is, cleared otherwise.
    void UpdateSummary();
    /// Number of set characteristic bits (bit 10 and bits above 14 are not counted).
    [[nodiscard]] int CountBits() const;
};

/// Characteristics to which report offsets apply (bits 0..9 and 11..14).
class Offflags : public CFlagWord {
    DECLARE_SERIAL(Offflags)
public:
    Offflags() : CFlagWord(0) {}
    Offflags(const Offflags&) = default;
    Offflags& operator=(const Offflags& other) = default;
    bool operator==(const Offflags& other) const { return GetWord() == other.GetWord(); }

    /// A word with exactly the given characteristics selected (their charbit numbers).
    [[nodiscard]] static Offflags Of(std::initializer_list<int> characteristics);
    /// Selects or clears one characteristic by its bit (charbit, the tag rows' tables).
    void Select(int characteristic, bool on = true) { SetBit(characteristic, on); }
    void Deselect(int characteristic) { SetBit(characteristic, false); }
    /// No characteristic selected.
    void ClearSelection() { SetWord(0); }
};

/// Program and machine options (`g_optionFlags`). Archives only its low 16 bits.
class CMMflags : public CFlagWord {
    DECLARE_SERIAL(CMMflags)
    friend class OptionSwitches; // the program-wide word's named changes
public:
    static constexpr std::uint32_t kToolTips = 1u << optionbit::kToolTips;
    static constexpr std::uint32_t kFastAccessMenus = 1u << optionbit::kFastAccessMenus;
    static constexpr std::uint32_t kHeadModel21 = 1u << optionbit::kHeadModel21;
    static constexpr std::uint32_t kIndexingHead = 1u << optionbit::kIndexingHead;
    static constexpr std::uint32_t kFirstRackType = 1u << optionbit::kFirstRackType;
    static constexpr std::uint32_t kAutoDirection = 1u << optionbit::kAutoDirection;
    static constexpr std::uint32_t kSecondRackType = 1u << optionbit::kSecondRackType;
    static constexpr std::uint32_t kIpGeneration = 1u << optionbit::kIpGeneration;
    static constexpr std::uint32_t kGdtReducedPrecision = 1u << optionbit::kGdtReducedPrecision;
    static constexpr std::uint32_t kLargeReadout = 1u << optionbit::kLargeReadout;
    static constexpr std::uint32_t kAutoDirectionDefault = 1u << optionbit::kAutoDirectionDefault;
    static constexpr std::uint32_t kNoRecoveryCopy = 1u << optionbit::kNoRecoveryCopy;

    /// Bits 1 and 12 (0x1002).
    CMMflags() : CFlagWord(0x1002) {}
    CMMflags(const CMMflags&) = default;
    CMMflags& operator=(const CMMflags& other) = default;
    bool operator==(const CMMflags& other) const { return GetWord() == other.GetWord(); }

    /// A word with exactly the named options set.
    [[nodiscard]] static CMMflags Of(std::initializer_list<optionbit::Bit> bits);
    /// One option by its name.
    void SetOption(optionbit::Bit bit, bool on = true) { SetBit(bit, on); }
    void ClearOption(optionbit::Bit bit) { SetBit(bit, false); }

    /// Two bytes: the low half of the word. Reading keeps the high half.
    void WriteRaw(CArchive& ar) const override;
    void ReadRaw(CArchive& ar) override;
};

/// Stylus-rack bays: bits 0..5 bays 1..6 of the first rack type, 6..11 of the second.
class SCRflags : public CFlagWord {
    DECLARE_SERIAL(SCRflags)
public:
    SCRflags() : CFlagWord(0) {}
    SCRflags(const SCRflags&) = default;
    SCRflags& operator=(const SCRflags& other) = default;
    bool operator==(const SCRflags& other) const { return GetWord() == other.GetWord(); }

    /// The bays as the profile stores them (its "SCR200" value).
    [[nodiscard]] static SCRflags FromStored(std::uint32_t stored);
    /// Bay 0..11 (0..5 of the first rack type, 6..11 of the second) occupied or not.
    void SetBay(int bay, bool occupied);
};

/// Report filter (`g_reportFilter`): bits 0..15 one per feature class shown.
class ReportFlags : public CFlagWord {
    DECLARE_SERIAL(ReportFlags)
public:
    /// Every report-filter bit (0xFFFF).
    ReportFlags() : CFlagWord(0xFFFF) {}
    ReportFlags(const ReportFlags&) = default;
    ReportFlags& operator=(const ReportFlags& other) = default;
    bool operator==(const ReportFlags& other) const { return GetWord() == other.GetWord(); }

    /// A filter that shows exactly the named feature classes.
    [[nodiscard]] static ReportFlags Of(std::initializer_list<filterbit::Bit> bits);
    /// Shows or hides one feature class.
    void Show(filterbit::Bit bit, bool on = true) { SetBit(bit, on); }
    /// The classes shown, one per bit 0..15 (the high half of the word stays).
    void TakeShownClasses(std::uint32_t shown);
};
