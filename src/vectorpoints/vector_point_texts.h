// The texts more than one of the vector-point area's steps shows.
#pragma once

namespace vectorpoint {

inline constexpr unsigned kMeasureText = 1031;   ///< "Measure"
inline constexpr unsigned kVectorPointWord = 55; ///< "Vector Point"

inline constexpr const char* kBadIjk = "The IJK values you have entered have incorrect values.";
inline constexpr const char* kNextPoint =
    "Press < OK > to retreive and process the next Vector Point in the data file.";

} // namespace vectorpoint
