// Reader of ASCII polyline files: blocks of "X Y Z" point lines between a keyword line
// ("POLYLINE") and its end line ("POLYLINE_END"), keywords in any letter case. Pure text
// in, points and concrete line errors out; the import command turns them into features.
#pragma once
#include "model/vec3.h"

#include <string>
#include <string_view>
#include <vector>

/// One complete polyline: the 1-based line number of its keyword line and its points,
/// as the file gives them (inches in the file's frame).
struct ParsedPolyline {
    int line = 0;
    std::vector<Vec3> points;
};

/// A polyline that was not imported: the 1-based line at fault and what is wrong with it.
struct PolylineError {
    int line = 0;
    std::string text;
};

struct PolylineFile {
    int counted = 0;                       ///< keyword lines in the file
    std::vector<ParsedPolyline> polylines; ///< the complete, well-formed ones, in file order
    std::vector<PolylineError> errors;     ///< one per polyline left out, in file order
};

/// Reads one point line: three or more whole numbers in C notation ("1.5", "-2", "1.5E-3"),
/// each pair parted by one ",", ";" or "/" and/or blanks or tabs, of which the first three
/// are the point (a point with its direction has six); one separator and white space may
/// end the line, leading white space may not. False with a reason in `error` (and `point`
/// unchanged) otherwise.
[[nodiscard]] bool ParsePointLine(std::string_view line, Vec3& point, std::string& error);

/// Splits the text into polylines. A polyline with a malformed point line or without its
/// end line is left out whole and named in `errors`; its points never join another one.
/// Lines outside polylines are ignored.
[[nodiscard]] PolylineFile ParsePolylines(std::string_view text, std::string_view keyword);
