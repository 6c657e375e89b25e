// The program-wide settings object `g_globalData` and the names under which the rest of
// the program reaches its members (`g_formatFlags` is `g_globalData.m_formatFlags`, ...).
// One instance, used from the user-interface thread only.
#pragma once
#include "model/kind_mask.h"
#include "model/axis_mask.h"
#include "model/comp_table.h"
#include "model/flag_words.h"
#include "model/laser_settings.h"
#include "model/motion_settings.h"
#include "model/print_filter.h"
#include "model/program_flags.h"
#include "model/rack_tip_state.h"
#include "model/report_header_texts.h"
#include "model/results_display.h"
#include "model/stylus_db.h"
#include "platform/date_time.h"

#include <cstdint>
#include <string>

class CGlobalData {
public:
    CGlobalData() = default;
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;
    ~CGlobalData() = default;

    /// Every member back to its start value; the compensation tables are freed.
    void Reset();

    // Members in the order in which they are built.
    CCompTable m_compTableX; ///< non-linear axis compensation, filled from "Lerror.DAT"
    CCompTable m_compTableY;
    CCompTable m_compTableZ;
    StylusDb m_stylusDb;      ///< the program's stylus database, one default tip 0 at start
    Bitflags m_formatFlags;   ///< program-wide display and tolerance format
    CMMflags m_optionFlags;   ///< program and machine options ("cflags")
    PEflags m_printFlags;     ///< kept for the layout; nothing reads it
    SCRflags m_scrFlags;      ///< stylus-change rack bays
    CKindMask m_kindMask;     ///< kept for the layout; nothing reads it
    CAxisMask m_hitDirections; ///< approach directions of the current feature's hits
    ReportFlags m_reportFilter; ///< feature classes shown in the report

    std::int32_t m_toleranceGroup = 0; ///< copied into every newly stored feature
    bool m_droOn = false;
    bool m_cmmHealthy = false;
    bool m_linkedInsert = false;
    bool m_headStatusC = false;
    bool m_headStatusE = false;
    bool m_headStatusM = false;
    bool m_hardProbeSupport = false;
    bool m_motorisedHead = false;
    char m_hitSideCode = 0;

    // Texts from the profile.
    std::string m_reportCompanyName;
    std::string m_inspectionDir;

    /// The laser scanner's settings, changed only through their methods.
    [[nodiscard]] LaserSettings& Laser() { return m_laser; }
    /// The motion settings (DCC distances and speeds, blending, beeper, non-linear
    /// compensation), changed only through their methods.
    [[nodiscard]] MotionSettings& Motion() { return m_motion; }
    /// The stylus rack's loaded and requested bays, kept with the option word's tip-loaded bit.
    [[nodiscard]] RackTipState& RackTip() { return m_rackTip; }
    /// The report header's texts; the program document's operations are their one writer.
    [[nodiscard]] const ReportHeaderTexts& Header() const { return m_header; }
    /// Which results the report and the results list keep, changed only through its methods.
    [[nodiscard]] PrintFilter& Print() { return m_print; }
    [[nodiscard]] const PrintFilter& Print() const { return m_print; }
    /// How results are shown and whether tolerances apply, changed only through its methods.
    [[nodiscard]] ResultsDisplay& Display() { return m_display; }
    [[nodiscard]] const ResultsDisplay& Display() const { return m_display; }
    /// The format word's bits, changed only through these named operations.
    [[nodiscard]] FormatSwitches& Format() { return m_format; }
    /// The option word's bits, changed only through these named operations.
    [[nodiscard]] OptionSwitches& Options() { return m_options; }

private:
    friend class IProgramDocument;
    [[nodiscard]] ReportHeaderTexts& EditHeader() { return m_header; }

    LaserSettings m_laser;
    MotionSettings m_motion;
    RackTipState m_rackTip{m_optionFlags};
    ReportHeaderTexts m_header;
    PrintFilter m_print;
    ResultsDisplay m_display;
    FormatSwitches m_format{m_formatFlags};
    OptionSwitches m_options{m_optionFlags};
};

extern CGlobalData g_globalData;

// The members under their program-wide names.
extern StylusDb& g_stylusDb;
extern CJostrel*& g_jostrel; ///< set by the main frame when it is created
extern CPivorel*& g_pivorel; ///< set by the main frame when it is created
extern Bitflags& g_formatFlags;
extern CMMflags& g_optionFlags;
extern SCRflags& g_scrFlagsWord;
extern CAxisMask& g_hitDirectionMask;
extern ReportFlags& g_reportFilter;
extern std::int32_t& g_toleranceGroup;
extern bool& g_droOn;
extern bool& g_cmmHealthy;
extern bool& g_linkedInsert;
extern bool& g_headStatusC;
extern bool& g_headStatusE;
extern bool& g_headStatusM;
extern bool& g_hardProbeSupport;
extern bool& g_motorisedHead;
extern char& g_hitSideCode;
extern std::string& g_reportCompanyName;
extern std::string& g_inspectionDir;

/// True while automatic direction sensing is on: the probe's approach and a feature's
/// inside or outside are taken from the hits (the option word's kAutoDirection bit).
[[nodiscard]] bool AutoDirection();
