// The property sheet class of System Options and of the other sheets the areas build from
// their own pages (the feature tolerance sheet, the fast-start launcher): a plain sheet
// whose caption, parent and first page come in at construction.
#pragma once
#include "platform/ui/property_sheet.h"

class MyDefaultSheet : public CPropertySheet {
    DECLARE_DYNAMIC(MyDefaultSheet)

public:
    MyDefaultSheet() = default;
    explicit MyDefaultSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0)
        : CPropertySheet(captionId, parent, selectPage) {}
    explicit MyDefaultSheet(const std::string& caption, CWnd* parent = nullptr, UINT selectPage = 0)
        : CPropertySheet(caption, parent, selectPage) {}

    BOOL OnInitDialog() override;
};
