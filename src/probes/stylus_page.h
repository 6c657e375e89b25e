// The base of the stylus manager's pages: the shared context, moving to a page by its
// template id (staying, with a note, when the sheet lacks that page), and the sheet's buttons.
#pragma once
#include "platform/ui/property_page.h"
#include "probes/probes_context.h"

#include <string>

class StylusPage : public CPropertyPage {
public:
    StylusPage(UINT templateId, ProbesContext& context) : CPropertyPage(templateId), m_ctx(context) {}

protected:
    /// The template id to go to, or -1 with the prompt telling the operator that the page
    /// (head, rack, laser) is not part of this manager.
    LRESULT GoTo(UINT templateId, std::string& prompt);
    void SetButtons(DWORD flags);
    [[nodiscard]] bool SheetHasPage(UINT templateId) const;

    ProbesContext& m_ctx;
};
