// The first line of an SPC output file: the marker that names its layout ("M01:", "M02:"
// with the option tokens, "M03:" and the study block), written into a new file and read
// back from an existing one, and whether an existing file may take a call's records.
#pragma once
#include <optional>
#include <string>
#include <string_view>

enum class SpcLayout { kM01, kM02, kM03 };

/// "SYSTEM SETTINGS" settings of the file; an existing M02 file's header overrides them.
struct SpcOptions {
    int format = 1;           ///< "SPC Output Format" of a new file: 0 M01, 1 M02, else M03
    bool programName = true;  ///< "SPC Opt001", token "opt1:"
    bool date = true;         ///< "SPC Opt003", token "opt2:"
    bool serial = true;       ///< "SPC Opt002", token "opt3:"
    bool fixtures = false;    ///< "SPC Opt004", token "opt4:"
    bool valuesOnly = false;  ///< "SPC Opt005", token "opt5:"
};

/// The layout a new file gets from the options.
[[nodiscard]] SpcLayout NewFileLayout(const SpcOptions& options);

/// A Gage R&R study: the run just made and what the study header block shows.
struct SpcStudy {
    std::string op;
    int trial = 0, part = 0;
    std::string studyId;     ///< "%.4lf" of the study's date value
    std::string drawing, partName;
    int trials = 2, parts = 10, operators = 2;
    std::string operatorNames[3];
};

/// The lines a new, empty file of the layout starts with.
[[nodiscard]] std::string SpcFileHeader(SpcLayout layout, const SpcOptions& options, const SpcStudy& study,
                                        const std::string& programName);

/// The layout of an existing file from its first line (case and trailing blanks ignored);
/// for M02 the options come from the line's tokens, otherwise they stay. Nothing for a
/// line that names no layout.
struct SpcFileLayout {
    SpcLayout layout;
    SpcOptions options;
};
[[nodiscard]] std::optional<SpcFileLayout> ParseSpcFileHeader(std::string_view firstLine, const SpcOptions& options);

/// An existing file's first line against the records a call would append: a study run
/// needs a study file, and production records never go into one unless the profile asks
/// new files for the study layout.
enum class SpcFileCheck { kAccepted, kNoLayout, kOtherLayout };
struct SpcExistingFile {
    SpcFileCheck check = SpcFileCheck::kNoLayout;
    SpcFileLayout file{SpcLayout::kM01, {}}; ///< the file's layout and options (not for kNoLayout)
    SpcLayout records = SpcLayout::kM01;     ///< the layout of the call's records
};
[[nodiscard]] SpcExistingFile CheckExistingSpcFile(std::string_view firstLine, const SpcOptions& options, bool study);

/// "M01", "M02" or "M03".
[[nodiscard]] const char* SpcLayoutName(SpcLayout layout);
