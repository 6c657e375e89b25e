// Puts report header texts in place through the program document, as the header dialog
// would; tests set up the header the code under test reads.
#pragma once
#include "model/report_header_texts.h"
#include "support/fake_services.h"

#include <string>

namespace testsupport {

/// One text changes, the others stay.
inline void SetHeaderText(ReportHeaderTexts::Field field, const std::string& text)
{
    FakeProgramDocument document;
    ReportHeaderTexts::Texts texts = document.HeaderTexts().AllTexts();
    texts[field] = text;
    document.TakeHeaderTexts(texts);
}

/// Every text empty.
inline void ClearHeaderTexts()
{
    FakeProgramDocument().TakeHeaderTexts(ReportHeaderTexts::Texts());
}

} // namespace testsupport
