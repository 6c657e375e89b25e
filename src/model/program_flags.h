// Named changes of the two program-wide flag words: the format word (`g_formatFlags`: how
// results are shown, the tolerance format, how the next feature is stored, program-wide
// switches) and the option word (`g_optionFlags`: program and machine options). Areas change
// a bit only through these; reads name the bit on the word itself (option_bits.h).
#pragma once
#include <cstdint>

class Bitflags;
class CMMflags;

class FormatSwitches {
public:
    explicit FormatSwitches(Bitflags& word) : m_word(word) {}

    // How results are shown.
    void SetMetric(bool on);
    void SetPolar(bool on);
    void SetDms(bool on);
    /// One of the shown-as switches by its bit: metric, polar, DMS or the mode-change bit
    /// (a run's brief switch); another bit changes nothing.
    void SetShownAs(int bit, bool on);

    /// Exactly one of bilateral, MMC, LMC and RFS (bit given by formatbit) is set.
    void SetToleranceFormat(int bit);
    /// The tolerance format bits of a feature's `word` replace the program's; the other bits
    /// stay. A word with none leaves the program bilateral, as TakeFromFeature does.
    void TakeToleranceFormat(std::uint32_t word);

    // How the next feature is stored.
    /// From measured hits (else from nominals or a construction).
    void SetFromHits(bool on);
    /// The next nominal may go into the current PCS.
    void SetAllowedInPcs(bool on);

    // Program-wide switches kept in the word.
    void SetOffline(bool on);
    /// A PCS is being built (Distance and Angle are greyed meanwhile).
    void SetPcsPending(bool on);
    void SetSkipMultiPointCheck(bool on);
    void ClearModeChange();
    void ClearDeleted();
    /// The hidden bit the header entries are made with does not stay in the program's word.
    void ClearNotPrinted();

    /// A feature's stored word becomes the program's (a program opened, a run's entry, an
    /// insertion after it). A word with no tolerance format (an older or a foreign file)
    /// leaves the program bilateral, not with no format at all.
    void TakeFromFeature(std::uint32_t word);
    /// A feature's word while its results are formatted; the program's off-line bit stays.
    void TakeFeatureWord(std::uint32_t word);
    /// The whole word: a program opened or started, a feature's format recalled, a profile's default.
    void Take(std::uint32_t word);

private:
    Bitflags& m_word;
};

class OptionSwitches {
public:
    explicit OptionSwitches(CMMflags& word) : m_word(word) {}

    // Chosen on the options pages.
    /// One of the enhancement page's checkbox options by its bit (optionbit).
    void SetEnhancement(int bit, bool on);
    void SetFastAccessMenus(bool on);
    void SetStatistics(bool on);
    void SetQuickZooms(bool on);
    void SetNarrowResults(bool on);
    void SetLargeReadout(bool on);
    void SetIpGeneration(bool on);
    /// The stylus-rack types in use.
    void SetFirstRackType(bool on);
    void SetSecondRackType(bool on);
    /// The probe head: indexing, and of that the model 21.
    void SetIndexingHead(bool on);
    void SetHeadModel21(bool on);

    // Changed while measuring and running.
    void SetAutoDirection(bool on);
    void ToggleAutoDirection();
    /// Automatic direction sensing off for a run, its setting parked in a bit of its own.
    void ParkAutoDirection();
    /// The parked setting back.
    void UnparkAutoDirection();
    void SetIpCapture(bool on);
    void ToggleIpCapture();
    void SetOutOfTolerance(bool on);
    void SetEditLock(bool on);
    void SetFourPointPlane(bool on);
    void SetRackTipLoaded(bool on);

    /// The whole word (the profile's, a test's).
    void Take(std::uint32_t word);

private:
    CMMflags& m_word;
};
