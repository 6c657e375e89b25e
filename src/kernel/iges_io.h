// The IGES translator: reading a file into B-reps scaled to inches by the file's own
// unit, and writing points, curves and surfaces as an IGES file in inches.
#pragma once
#include "kernel/kernel_status.h"
#include "kernel/vector3d.h"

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
};

/// Reads an IGES file: HW_IGES_FILE_NOT_FOUND when it does not exist, HW_IGES_BAD_FILE
/// when it cannot be parsed, HW_IGES_NOTHING_READ when it holds no face or curve. Every
/// shape read is scaled from the file's unit to inches. Never throws.
IwStatus hwiges_ReadIges(const std::string& path, HwIgesImport& out);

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

private:
    struct Items;
    std::unique_ptr<Items> m_items;
};
