// Bit numbers of the flag words (flag_words.h): the option word `g_optionFlags` and the
// format word of features and `g_formatFlags`. Reads and writes name the bit, never its
// number; the masks of the flag-word classes are built from the same numbers.
#pragma once

/// Bits of the program and machine option word `g_optionFlags` (CMMflags).
namespace optionbit {
inline constexpr int kRotaryTable = 0;          ///< rotary-table option: the angle read-out shows
inline constexpr int kToolTips = 1;             ///< tool tips in dialogs
inline constexpr int kFastAccessMenus = 2;      ///< fast access menus at start
inline constexpr int kHeadModel21 = 3;          ///< probe head model 21
inline constexpr int kEditLock = 4;             ///< the program's password is set: editing is locked
inline constexpr int kIndexingHead = 5;         ///< indexing probe head (models 8, 9, 10, 11, 15)
inline constexpr int kFirstRackType = 6;        ///< first stylus-rack type in use
inline constexpr int kRackTipLoaded = 7;        ///< a tip from the rack is on the probe
inline constexpr int kOutOfTolerance = 15;      ///< an out-of-tolerance result occurred in this part
inline constexpr int kAutoDirection = 17;       ///< automatic direction sensing active
inline constexpr int kSecondRackType = 18;      ///< second stylus-rack type in use
inline constexpr int kStatistics = 21;         ///< runs append their values to the statistics database
inline constexpr int kIpCapture = 22;           ///< intermediate points are being captured
inline constexpr int kIpGeneration = 23;        ///< automatic intermediate points (IP generation)
inline constexpr int kGdtReducedPrecision = 24; ///< GD&T from values rounded to the display precision
inline constexpr int kNarrowResults = 25;       ///< narrow results list (a tenth of the width)
inline constexpr int kQuickZooms = 26;          ///< quick zooms in the graphic window
inline constexpr int kLargeReadout = 27;        ///< the large read-out replaces the graphic view
inline constexpr int kFourPointPlane = 28;      ///< a plane needs 4 hits instead of 3
inline constexpr int kAutoDirectionDefault = 29; ///< automatic direction sensing allowed by default
inline constexpr int kNoRecoveryCopy = 31;      ///< no recovery copy is written
} // namespace optionbit

/// Bits of the format word of a feature and of `g_formatFlags` (Bitflags).
namespace formatbit {
inline constexpr int kMetric = 0;               ///< lengths shown in millimetres
inline constexpr int kPolar = 1;                ///< polar coordinates
inline constexpr int kModeChange = 2;           ///< the value of a mode-change step; cleared on load
inline constexpr int kSkipMultiPointCheck = 3;  ///< program-wide: no multi-point check
inline constexpr int kFromHits = 4;             ///< stored from measured hits
inline constexpr int kOffline = 5;              ///< program-wide: off-line mode
inline constexpr int kNotPrinted = 6;           ///< not printed in the report
inline constexpr int kPcsPending = 6;           ///< program-wide: a PCS is being built (disables Distance, Angle)
inline constexpr int kBilateral = 7;            ///< tolerance format bilateral
inline constexpr int kMmc = 8;                  ///< tolerance format maximum material condition
inline constexpr int kLmc = 9;                  ///< tolerance format least material condition
inline constexpr int kRfs = 10;                 ///< tolerance format regardless of feature size
inline constexpr int kDms = 11;                 ///< angles as degrees, minutes, seconds
inline constexpr int kDeleted = 12;             ///< the feature is marked deleted
} // namespace formatbit
