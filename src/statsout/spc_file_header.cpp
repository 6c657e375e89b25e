/*
 * Writes and reads the marker line that gives an SPC file its layout, and decides whether a run's
 * records may join an existing file. SpcFileHeader and ParseSpcFileHeader are a pair: the option
 * marks one writes for M02 are those the other searches for, so they must change together.
 * CheckExistingSpcFile combines the parsed line with NewFileLayout's choice into a verdict and the
 * layout the records should take. The file itself is not opened here; the caller passes its first
 * line.
 */
#include "statsout/spc_file_header.h"

#include "platform/string_table.h"
#include "platform/text.h"

#include <cctype>

namespace {

constexpr unsigned kAsteriskLine = 1507;

// Lets markers match in either case and drops trailing blanks and a carriage return. The cast to
// unsigned char matters because toupper is undefined for negative values.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!upper.empty() && (upper.back() == ' ' || upper.back() == '\t' || upper.back() == '\r'))
        upper.pop_back();
    return upper;
}

} // namespace

const char* SpcLayoutName(SpcLayout layout)
{
    switch (layout) {
    case SpcLayout::kM01: return "M01";
    case SpcLayout::kM02: return "M02";
    case SpcLayout::kM03: return "M03";
    }
    return "";
}

SpcLayout NewFileLayout(const SpcOptions& options)
{
    return options.format == 0 ? SpcLayout::kM01 : options.format == 1 ? SpcLayout::kM02 : SpcLayout::kM03;
}

std::string SpcFileHeader(SpcLayout layout, const SpcOptions& o, const SpcStudy& study, const std::string& programName)
{
    switch (layout) {
    case SpcLayout::kM01:
        return "M01:\n";
    case SpcLayout::kM02: {
        std::string line = "M02:";
        if (o.programName) line += "opt1:";
        // These numbers differ from the profile keys: opt2 is the date and opt3 the serial here,
        // while SPC Opt002 is the serial and SPC Opt003 the date. They follow the column order of
        // SpcRecords.
        if (o.date) line += "opt2:";
        if (o.serial) line += "opt3:";
        if (o.fixtures) line += "opt4:";
        if (o.valuesOnly) line += "opt5:";
        return line + "\n";
    }
    case SpcLayout::kM03: {
        const std::string stars = LoadString(kAsteriskLine);
        std::string h = "M03:\n" + stars + "\n";
        h += Format("* File Name %s\n", programName.c_str());
        h += Format("* Study ID  %s\n", study.studyId.c_str());
        h += Format("* Dwg No.   %s\n", study.drawing.c_str());
        h += Format("* Part Desc %s\n", study.partName.c_str());
        h += Format("* Trials    %d\n", study.trials);
        h += Format("* Parts     %d\n", study.parts);
        h += Format("* Operators %d\n", study.operators);
        // The number of measurements in the study: 3 operators, 3 trials and 10 parts give 90.
        h += Format("* Runs      %d\n", study.operators * study.trials * study.parts);
        h += Format("* Oper 1    %s\n", study.operatorNames[0].c_str());
        h += Format("* Oper 2    %s\n", study.operatorNames[1].c_str());
        if (study.operators > 2)
            h += Format("* Oper 3    %s\n", study.operatorNames[2].c_str());
        return h + stars + "\n";
    }
    }
    return {};
}

std::optional<SpcFileLayout> ParseSpcFileHeader(std::string_view firstLine, const SpcOptions& options)
{
    const std::string line = Upper(firstLine);
    // Starts as M01 with the caller's options, which also stand for M03; only an M02 line carries
    // options of its own.
    SpcFileLayout result{SpcLayout::kM01, options};
    if (line.find("M02:") != std::string::npos) {
        result.layout = SpcLayout::kM02;
        SpcOptions& o = result.options;
        // Values only excludes the rest: M02:opt1:opt5: gives valuesOnly with programName off.
        o.valuesOnly = line.find("OPT5:") != std::string::npos;
        o.programName = !o.valuesOnly && line.find("OPT1:") != std::string::npos;
        o.date = !o.valuesOnly && line.find("OPT2:") != std::string::npos;
        o.serial = !o.valuesOnly && line.find("OPT3:") != std::string::npos;
        o.fixtures = !o.valuesOnly && line.find("OPT4:") != std::string::npos;
    } else if (line.find("M03:") != std::string::npos) {
        result.layout = SpcLayout::kM03;
    } else if (line.find("M01:") == std::string::npos) {
        return std::nullopt;
    }
    return result;
}

SpcExistingFile CheckExistingSpcFile(std::string_view firstLine, const SpcOptions& options, bool study)
{
    SpcExistingFile result;
    const SpcLayout newLayout = NewFileLayout(options);
    // Stays as set here only when the file is not accepted. A layout mismatch arises for a study
    // alone, so the refusal then names M03.
    result.records = study ? SpcLayout::kM03 : newLayout == SpcLayout::kM03 ? SpcLayout::kM01 : newLayout;
    const std::optional<SpcFileLayout> existing = ParseSpcFileHeader(firstLine, options);
    // Returns with check still at its default, which AppendSpcFile relies on being kNoLayout.
    if (!existing)
        return result;
    result.file = *existing;
    // A study run goes only into a study file; production records fit any file.
    const bool fits = !study || existing->layout == SpcLayout::kM03;
    result.check = fits ? SpcFileCheck::kAccepted : SpcFileCheck::kOtherLayout;
    // Production records go into a study file as M01 lines, which every reader of the layout
    // takes; the file keeps its header.
    if (fits)
        result.records = existing->layout == SpcLayout::kM03 && !study && newLayout != SpcLayout::kM03
                             ? SpcLayout::kM01
                             : existing->layout;
    return result;
}
