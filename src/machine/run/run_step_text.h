// How the run names a program step in what it tells the operator: the step's own text,
// and the sentence that says what became of the step.
#pragma once
#include "model/ent_tp.h"
#include "platform/text.h"

#include <cstring>
#include <string>

namespace runstep {

inline std::string StepText(const ent_tp& entry)
{
    const char* text = entry.m_geometry.step.text;
    return std::string(text, strnlen(text, 80));
}

// "Program step 909 cannot be ..." or, with its text, "Program step 750 ("Check") cannot be ...".
inline std::string StepReport(int subId, const std::string& text, const char* what)
{
    return text.empty() ? Format("Program step %d %s.", subId, what)
                        : Format("Program step %d (\"%s\") %s.", subId, text.c_str(), what);
}

} // namespace runstep
