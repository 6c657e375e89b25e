// What the printed report reads besides the program: the report switches of the
// profile, the page margins, the header texts and which features to print.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

/// The two report layouts, named by the commands that ask for them.
inline constexpr int kFullReport = 57607;
inline constexpr int kConciseReport = 606;

struct ReportSettings {
    bool shadedBars = true;        ///< "Rprt bars": shaded body lines in the concise report
    bool deviationGraph = true;    ///< "Rprt dev nom": graph instead of in-tolerance deviations
    double requalDiaZone = 0.0002; ///< inches, "PROBE SYSTEM"/"ReQual Dia Zone"
    double requalPosZone = 0.0005; ///< inches, "PROBE SYSTEM"/"ReQual Pos Zone"
    /// Page margins in thousandths of an inch.
    int marginLeft = 500;
    int marginTop = 500;
    int marginRight = 500;
    int marginBottom = 500;

    /// Profile section of the margins ("Margin Left" ... "Margin Bottom", thousandths).
    static constexpr const char* kPageSection = "Page Setup";

    /// The switches, zones and margins as the profile holds them now (defaults where
    /// absent; a margin outside 0 to 3 in keeps its default).
    [[nodiscard]] static ReportSettings FromProfile();
};

class ReportHeaderTexts;

struct ReportHeader {
    std::string companyName, drawingNumber, partName, serialNumber, operatorName, date, note;
    std::string units; ///< "Inch" or "mm": the program's units
    std::string fixture[3];
    std::string programPath; ///< the part program's file; empty when untitled

    /// The program's header texts and path; the company name and units from the settings.
    [[nodiscard]] static ReportHeader FromProgram(const ReportHeaderTexts& texts, const std::string& programPath);
};

/// Which features print: without a switch, all of them.
struct ReportSelection {
    bool selectedOnly = false;    ///< only features whose unique id isSelected accepts
    bool outOfTolOnly = false;    ///< only features numbered in the out-of-tolerance set
    bool taggedOnly = false;      ///< only features with a print-exception tag
    std::function<bool(std::uint32_t id)> isSelected;
    std::function<bool(int number)> isOutOfTolerance;

    /// The switches of the program-wide report globals.
    [[nodiscard]] static ReportSelection FromGlobals();
};

/// Pages to emit, counted from 1; to = 0 runs to the last page.
struct ReportPageRange {
    int from = 1;
    int to = 0;
    [[nodiscard]] bool Contains(int page) const { return page >= from && (to <= 0 || page <= to); }
};
