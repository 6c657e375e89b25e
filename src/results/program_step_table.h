// The program steps that command codes record: for each code the step's sub-id, its text
// and the value it keeps, and the range of values the code's step takes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

/// The characters a program step keeps of its text; a longer text is cut.
inline constexpr std::size_t kProgramStepTextMax = 80;

/// One step to create.
struct ProgramStepPlan {
    std::int16_t subId = 0;
    std::string text;        ///< Windows-1252, at most kProgramStepTextMax characters
    std::int16_t value = 0;  ///< the record's 16-bit value
    bool establishesPcs = false; ///< the completion step: a PCS was established (its number in pcsNumber)
    int pcsNumber = 0;
};

/// Fills plan for the command code with the argument value (display units for the form
/// codes, converted with the program-wide format word) and text. lastFeatureNumber is the
/// number of the last measurable feature (pivot and offset steps). False, with plan
/// unchanged, for a code that records no step and for a value outside what the code's
/// step takes (an axis or origin choice it has no text for, a PCS entry outside the
/// table, a value that does not fit the record).
bool MakeProgramStepPlan(int code, double value, const std::string& text, int lastFeatureNumber,
                         ProgramStepPlan& plan);
