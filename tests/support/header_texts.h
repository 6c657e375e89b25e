// Puts one report header text in place, as the header dialog would with the others
// unchanged; tests set up the header the code under test reads.
#pragma once
#include "model/global_data.h"
#include "model/report_header_texts.h"

#include <string>

namespace testsupport {

inline void SetHeaderText(ReportHeaderTexts::Field field, const std::string& text)
{
    ReportHeaderTexts::Texts texts = g_globalData.Header().AllTexts();
    texts[field] = text;
    g_globalData.Header().TakeTexts(texts);
}

} // namespace testsupport
