// The printed inspection report: walks the program's features in order and draws the
// full report (kFullReport) or the concise one (kConciseReport) page by page: the page
// frame, each feature's title line and the value block of its kind, the tolerance
// summary and class letter. Page units are hundredths of an inch, y growing upwards from
// the top-left corner of the printable area, so every body position has y <= 0.
#pragma once
#include "platform/ui/gdi_objects.h"
#include "results/report/report_settings.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class IReportDevice;
class MainObject;
class ent_tp;

/// The tolerance statistics of one print.
struct ReportCounters {
    int tested = 0;
    int zone[4] = {0, 0, 0, 0}; ///< [1..3]: characteristics outside process-control zones A, B, C
    int outOfTolerance = 0;
    bool levelsOccurred = false;
};

struct ReportOutcome {
    bool printed = false;    ///< the document was written
    int pages = 0;           ///< pages the report has (emitted or not)
    int pagesEmitted = 0;    ///< pages inside the range
    std::string error;       ///< what failed, for the operator; empty when nothing did
    ReportCounters counters;
};

class ReportRenderer {
public:
    /// The program may be null (nothing prints). Fonts, pens and brushes are made here.
    ReportRenderer(const MainObject* program, ReportSettings settings, ReportHeader header,
                   ReportSelection selection);
    ~ReportRenderer();
    ReportRenderer(const ReportRenderer&) = delete;
    ReportRenderer& operator=(const ReportRenderer&) = delete;

    /// Prints the report in mode onto the device; pages outside range are laid out but
    /// not emitted. A program without printed features starts no document.
    ReportOutcome Print(IReportDevice& device, int mode, ReportPageRange range = {});

    /// Whether the feature belongs in the layout (kinds and steps; hidden and deleted
    /// features drop out of the concise report).
    [[nodiscard]] static bool IsPrintedInMode(const ent_tp& feature, int mode);
    /// The report's title: "Kalvex Inspection Report : name.ext" or "Concise Report : ...".
    [[nodiscard]] std::string Title(int mode) const;

    /// Defined in report_internal.h, for the renderer's own files.
    struct Suffix;
    struct BlockRow;

private:

    // The walk (report_renderer.cpp).
    [[nodiscard]] bool Passes(const ent_tp& feature) const;
    bool BeginPage(IReportDevice& device, int page, const ReportPageRange& range);
    /// Prints the block of the feature's kind below its title (offset: the title's
    /// distance below the body top yb, moved to the block's); returns its lines.
    int DispatchBlock(const ent_tp& feature, int yb, int& offset, bool& noRule, bool& takeBack);
    void PrintSummary();

    // Values and rows (report_values.cpp).
    void PrintDecimalValue(bool noUnitMark, bool isAngle, double value, int precision, int column, double y, bool red,
                           const std::string& label, const Suffix* suffix, bool bold,
                           const std::string& suffixText);
    void PrintIntegerValue(int number, int column, double y, bool red, const std::string& label, bool bold);
    void PrintToleranceRow(bool zeroNominalGraph, bool noUnitMark, int rowKind, double minus, double plus,
                           double actual, double nominal, int deviationColumn, double y, double unitFactor,
                           bool showTolerances, bool absolute, const std::string& suffixText);
    [[nodiscard]] int TaggedRowColumn(int tagBit, int index, int featureNumber) const;
    [[nodiscard]] static int GetValueWidthCode(int slot);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawGradedBand(int left, int upperY, int right, int lowerY, double fraction);
    void DrawToleranceSymbol(int subId, double y);
    [[nodiscard]] int ColumnX(int column) const;
    [[nodiscard]] int Fx(double fraction) const;
    /// Draws text unclipped with its top-left corner at (x, y); returns its width.
    int DrawAt(const std::string& text, int x, int y, UINT format = 0);
    [[nodiscard]] CSize Measure(const std::string& text, UINT format = 0);

    // The page frame (report_page_frame.cpp).
    int PrintPageHeader();
    int PrintHeaderBlock();
    int ShadeBodyLines(int y);
    int PrintColumnHeadings(int top);
    void PrintPageFooter(int page);
    void PrintFeatureTitle(const ent_tp& feature, double y);

    // Blocks by kind (report_blocks.cpp, report_step_blocks.cpp, report_histogram.cpp).
    int PrintRows(const ent_tp& f, double y, BlockRow* rows, int count, int lines, bool ownPlacement);
    void PrintRowValue(const ent_tp& f, const BlockRow& row, int column, double y);
    void PrintMaterialCondition(const ent_tp& f, double y);
    int PrintPointBlock(const ent_tp& f, double y);
    int PrintLineBlock(const ent_tp& f, double y);
    int PrintCircleBlock(const ent_tp& f, double y);
    int PrintPlaneBlock(const ent_tp& f, double y);
    int PrintCylinderBlock(const ent_tp& f, double y);
    int PrintConeGaugeBlock(const ent_tp& f, double y, bool atOffset);
    int PrintConeBlock(const ent_tp& f, double y);
    int PrintSphereBlock(const ent_tp& f, double y);
    int PrintAngleBlock(const ent_tp& f, double y);
    int PrintDistanceBlock(const ent_tp& f, double y);
    int PrintFourPointIntersectBlock(const ent_tp& f, double y);
    int PrintSlotWebBlock(const ent_tp& f, double y);
    int PrintOvalSlotBlock(const ent_tp& f, double y);
    int PrintFormStepBlock(const ent_tp& f, double y);
    int PrintTranslateStep(const ent_tp& step, double y);
    int PrintRotateStep(const ent_tp& step, double y);
    int PrintProbeBlock(const ent_tp& step, double y);
    int PrintHistogramBlock(const ent_tp& f, double y);

    const MainObject* m_program;
    ReportSettings m_settings;
    ReportHeader m_header;
    ReportSelection m_selection;

    CFont m_printFont;
    CFont m_boldPrintFont;
    CFont m_smallPrintFont;
    CPen m_framePen;
    CBrush m_barBrush;
    CBrush m_graphBrush;

    // One print's state.
    CDC* m_dc = nullptr;
    std::unique_ptr<CDC> m_scratch; ///< pages outside the range are drawn here
    int m_mode = kFullReport;
    int m_width = 0;  ///< printable width W
    int m_height = 0; ///< printable height H
    int m_lineHeight = 0;
    int m_linesPerPage = 0;
    CPoint m_marginOrigin; ///< device pixels of the printable area's corner
    int m_precision = 4;   ///< the current feature's decimals
    ReportCounters m_counters;
};
