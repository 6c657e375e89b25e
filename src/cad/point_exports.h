// The texts of the point exports: DXF POINT entities, the ASCII point list and the rows
// of the fitted data clouds, built from the part program and a selection by unique id.
#pragma once
#include <string>
#include <vector>

class MainObject;
class ent_tp;

/// Kinds 1, 2, 4, 8, 16, 32, 64 and 83, not marked deleted.
[[nodiscard]] bool IsPointExportFeature(const ent_tp& feature);
/// The feature's unique id is ticked in the selection (flags by id).
[[nodiscard]] bool IsSelectedForExport(const ent_tp& feature, const std::vector<int>& selection);
/// Exportable features of the whole program, ticked or not, and the points they hold.
[[nodiscard]] int CountPointExportFeatures(const MainObject& program);

/// The DXF file: a POINT per hit of each ticked exportable feature, numbered from 1 over
/// the file, coordinates in the feature's unit (millimetres for a metric feature).
[[nodiscard]] std::string DxfPointsText(const MainObject& program, const std::vector<int>& selection);
/// The ASCII file: "x, y, z" per hit (a vector point: its point once) with precision
/// decimals, machine inches, a line of two blanks after each feature that wrote any.
[[nodiscard]] std::string AsciiPointsText(const MainObject& program, const std::vector<int>& selection,
                                          int precision);
/// Rows of the fitted data clouds (scanned polylines with their report flag) against the
/// CAD model, with the header line first when any cloud is written and header is not
/// empty. Clouds that cannot be evaluated are skipped.
[[nodiscard]] std::string FittedCloudsText(const MainObject& program, const std::string& header);
