// The text file of a digitized point cloud: one line "X, Y, Z" per hit, in the current
// part coordinate system, inches, six decimals.
#pragma once
#include <string>

class CObList;

/// The file's text for the hits (hit_tp) of the list, converted into the PCS.
[[nodiscard]] std::string DigitizedPointsText(const CObList* hits, short pcs);

/// Writes DigitizedPointsText(hits, Pcs().Current()) to path through a temporary file, so an
/// existing file survives a failure. False, with the reason in error, when it cannot.
[[nodiscard]] bool WriteDigitizedPointsFile(const std::string& path, const CObList* hits, std::string& error);
