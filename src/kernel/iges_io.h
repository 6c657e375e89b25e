// The IGES translator: reading a file into B-reps scaled to inches by the file's own
// unit, and writing points, curves and surfaces as an IGES file in inches.
#pragma once
#include "kernel/kernel_status.h"
#include "kernel/vector3d.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IwBrep;
class IwBSplineCurve;
class IwBSplineSurface;

/// Translator status codes beside IW_SUCCESS.
inline constexpr IwStatus HW_IGES_FILE_NOT_FOUND = 2001;
inline constexpr IwStatus HW_IGES_BAD_FILE = 2002;
inline constexpr IwStatus HW_IGES_LOCATE_ABANDONED = 2003;
inline constexpr IwStatus HW_IGES_NOTHING_READ = 2004;
inline constexpr IwStatus HW_IGES_WRITE_FAILED = 2005;
/// The translator stopped without an answer (it crashed on damaged data).
inline constexpr IwStatus HW_IGES_TRANSLATOR_FAILED = 2006;
/// The read was stopped on request.
inline constexpr IwStatus HW_IGES_CANCELLED = 2007;
/// The file ends before the records its Terminate record counts (HwIgesImport::detail says where).
inline constexpr IwStatus HW_IGES_CUT_SHORT = 2008;

/// What one read hands over, already in inches.
struct HwIgesImport {
    /// The faces of the file as one B-rep, then its loose curves as one wire B-rep;
    /// either is missing when the file has none.
    std::vector<std::unique_ptr<IwBrep>> breps;
    int faceCount = 0;
    int curveCount = 0;
    int unitFlag = 0;
    std::string unitName;
    /// Inches per file unit; 1 when the file's unit is unknown.
    double inchesPerUnit = 1.0;
    bool unitKnown = false;
    /// The signal that ended the translator's process (HW_IGES_TRANSLATOR_FAILED), 0 when
    /// it answered or ended by itself.
    int translatorSignal = 0;
    /// Why the read failed, where the status alone cannot say (HW_IGES_CUT_SHORT).
    std::string detail;
};

/// How a read goes: the length of a unit the file states but this reader does not know,
/// and who hears of its progress.
struct HwIgesReadOptions {
    /// Inches per file unit when the file's unit is unknown (the import stays in file units
    /// when 1); unitKnown is then still false.
    double inchesPerUnknownUnit = 1.0;
    /// Called on the calling thread, several times a second while the translator works,
    /// with the share done (0 to 100); false stops the read (HW_IGES_CANCELLED).
    std::function<bool(int percent)> progress;
};

/// Reads an IGES file: HW_IGES_FILE_NOT_FOUND when it does not exist, HW_IGES_CUT_SHORT
/// when it ends before its last record, HW_IGES_BAD_FILE when it cannot be parsed, HW_IGES_NOTHING_READ when it holds no face or curve. Every
/// shape read is scaled from the file's unit to inches. The translator runs in a child
/// process that hands the shapes back, so that damaged data that crashes it cannot take
/// the program along: HW_IGES_TRANSLATOR_FAILED then. Never throws.
IwStatus hwiges_ReadIges(const std::string& path, HwIgesImport& out, const HwIgesReadOptions& options = {});

/// The same read in this process, reporting the share done to report (may be empty).
/// Only for the child of hwiges_ReadIges and for measuring the translator.
IwStatus HwIgesReadInProcess(const std::string& path, HwIgesImport& out, double inchesPerUnknownUnit,
                             const std::function<void(int percent)>& report);

/// The unit flag and name of a file's global section; HW_IGES_FILE_NOT_FOUND or
/// HW_IGES_BAD_FILE when it cannot be read.
IwStatus HwIgesReadGlobal(const std::string& path, int& unitFlag, std::string& unitName);

/// Collects geometry and writes it as one IGES file in inches (unit flag 1).
class HwIgesWriter {
public:
    HwIgesWriter();
    ~HwIgesWriter();
    HwIgesWriter(const HwIgesWriter&) = delete;
    HwIgesWriter& operator=(const HwIgesWriter&) = delete;

    void AddPoint(const IwVector3d& point);
    void AddCurve(const IwBSplineCurve& curve);
    void AddSurface(const IwBSplineSurface& surface);
    /// The faces and edges of a model, written as trimmed surfaces and curves.
    void AddBrep(const IwBrep& brep);
    [[nodiscard]] int GetItemCount() const;

    /// Writes the file at path (replacing it); HW_IGES_WRITE_FAILED when the translator
    /// or the file system refuses. Never throws.
    [[nodiscard]] IwStatus Write(const std::string& path) const;
    /// The file's text, for the caller to store safely; HW_IGES_WRITE_FAILED when the
    /// translator refuses. Never throws.
    [[nodiscard]] IwStatus WriteText(std::string& text) const;

private:
    struct Items;
    std::unique_ptr<Items> m_items;
};
