// The stylus manager's sheet: when it closes with another tip of the database active than at
// its start, that tip is activated for measuring (its machine actions run).
#pragma once
#include "platform/ui/property_sheet.h"
#include "probes/probes_context.h"

class ProbeSheet : public CPropertySheet {
public:
    ProbeSheet(const std::string& caption, CWnd* parent, ProbesContext& context);
    ~ProbeSheet() override;
    BOOL OnInitDialog() override;

    int m_startTipNumber = 0;

private:
    ProbesContext& m_ctx;
};
