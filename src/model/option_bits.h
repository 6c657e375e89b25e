// Bit numbers of the flag words (flag_words.h): the option word `g_optionFlags` and the
// format word of features and `g_formatFlags`. Reads and writes name the bit, never its
// number; the masks of the flag-word classes are built from the same numbers.
#pragma once

/// Bits of the program and machine option word `g_optionFlags` (CMMflags).
namespace optionbit {
/// An option bit by its name; a bare number does not convert to it.
enum Bit : int {
    kRotaryTable = 0,          ///< rotary-table option: the angle read-out shows
    kToolTips = 1,             ///< tool tips in dialogs
    kFastAccessMenus = 2,      ///< fast access menus at start
    kHeadModel21 = 3,          ///< probe head model 21
    kEditLock = 4,             ///< the program's password is set: editing is locked
    kIndexingHead = 5,         ///< indexing probe head (models 8, 9, 10, 11, 15)
    kFirstRackType = 6,        ///< first stylus-rack type in use
    kRackTipLoaded = 7,        ///< a tip from the rack is on the probe
    kOutOfTolerance = 15,      ///< an out-of-tolerance result occurred in this part
    kAutoDirection = 17,       ///< automatic direction sensing active
    kSecondRackType = 18,      ///< second stylus-rack type in use
    kStatistics = 21,         ///< runs append their values to the statistics database
    kIpCapture = 22,           ///< intermediate points are being captured
    kIpGeneration = 23,        ///< automatic intermediate points (IP generation)
    kGdtReducedPrecision = 24, ///< GD&T from values rounded to the display precision
    kNarrowResults = 25,       ///< narrow results list (a tenth of the width)
    kQuickZooms = 26,          ///< quick zooms in the graphic window
    kLargeReadout = 27,        ///< the large read-out replaces the graphic view
    kFourPointPlane = 28,      ///< a plane needs 4 hits instead of 3
    kAutoDirectionDefault = 29, ///< automatic direction sensing allowed by default
    kNoRecoveryCopy = 31,      ///< no recovery copy is written
};
} // namespace optionbit

/// Bits of the format word of a feature and of `g_formatFlags` (Bitflags).
namespace formatbit {
/// A format bit by its name; a bare number does not convert to it.
enum Bit : int {
    kMetric = 0,               ///< lengths shown in millimetres
    kPolar = 1,                ///< polar coordinates
    kModeChange = 2,           ///< the value of a mode-change step; cleared on load
    kSkipMultiPointCheck = 3,  ///< program-wide: no multi-point check
    kFromHits = 4,             ///< stored from measured hits
    kOffline = 5,              ///< program-wide: off-line mode
    kNotPrinted = 6,           ///< not printed in the report
    kPcsPending = 6,           ///< program-wide: a PCS is being built (disables Distance, Angle)
    kBilateral = 7,            ///< tolerance format bilateral
    kMmc = 8,                  ///< tolerance format maximum material condition
    kLmc = 9,                  ///< tolerance format least material condition
    kRfs = 10,                 ///< tolerance format regardless of feature size
    kDms = 11,                 ///< angles as degrees, minutes, seconds
    kDeleted = 12,             ///< the feature is marked deleted
};
} // namespace formatbit
