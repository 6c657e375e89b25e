// The record structure of an IGES file in its fixed (80-column) form: whether the file
// holds every record its Terminate record counts, so that a file cut short is told apart
// from a whole file that holds nothing readable.
#pragma once
#include <string>
#include <string_view>

/// Empty when the file is whole, or is no fixed-form IGES file at all (the translator
/// judges those); otherwise why it is cut short, naming the section it ends in and the
/// records it holds against those its Terminate record counts. Never throws.
[[nodiscard]] std::string IgesCutShortReason(std::string_view text);
