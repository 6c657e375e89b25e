// Inside the report renderer only: the row record of a feature block and the suffix of
// a printed value.
#pragma once
#include "results/report/report_renderer.h"

#include <string>

/// Text drawn right of a value's digits: "%" in the value's font, or a note in the
/// small print font.
struct ReportRenderer::Suffix {
    std::string text;
    bool smallFont = true;
};

/// One value row of a feature block.
struct ReportRenderer::BlockRow {
    int index = -1;       ///< characteristic; 8 true position, 12 position angle, 241 vector line; -1 none
    int slot = -1;        ///< tolerance slot, -1 none
    std::string label;
    bool angle = false;
    int rowKind = 0;      ///< 0 normal, 1 deviation and nominal only, 4 nominal and deviation (vector points)
    int column = -1;      ///< concise placement of blocks with their own table
    int line = 0;         ///< 0-based concise line of such blocks
    int tag = -1;         ///< the characteristic's tag bit (print exception, report-offset mark); -1 none
};

/// The report's red, for values out of tolerance and the summary.
inline constexpr COLORREF kReportRed = RGB(192, 0, 0);
