/*
 * Edits the tag defaults as a grid of check boxes, one row per kind of feature. The table
 * kTagDefaultKeys ties each profile key to its check box and drives the layout, loading, exchange
 * and saving, with m_values running parallel to it. Values go from the profile to m_values before
 * the controls are filled, and back to the profile only on OK.
 */
#include "results/report_controls/feat_default_tags.h"

#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

namespace {

// Compares the text, not the pointer. A key spelled differently from the table gives control id 0,
// which the exchange loop does not cover.
UINT Box(const char* key)
{
    for (const TagDefaultKey& k : kTagDefaultKeys)
        if (std::string_view(k.key) == key)
            return k.box;
    return 0;
}

// A null key leaves an empty label of the same width, so that the later columns stay aligned.
dlg::Item Cell(const char* key)
{
    using namespace dlg;
    return key ? Check(Box(key), "").Width(70) : Label("").Width(70);
}

dlg::Item KindRow(const char* caption, const char* position, const char* size, const char* attitudes)
{
    using namespace dlg;
    return Row{Label(caption).Width(130), Cell(position), Cell(size), Cell(attitudes)};
}

const CDialogTemplateRegistration kFeatDefaultTagsTemplate(CFeatDefaultTags::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CFeatDefaultTags::IDD, "Feature Tag Defaults", Column{
        Row{Label("").Width(130), Label("Position").Width(70), Label("Size").Width(70), Label("Attitudes").Width(70)},
        KindRow("Point :", "Point Loc", nullptr, nullptr),
        KindRow("Line :", "Line Loc", nullptr, "Line Ang"),
        KindRow("Circle :", "Circle Loc", "Circle Size", nullptr),
        KindRow("Plane :", "Plane Loc", nullptr, "Plane Ang"),
        KindRow("Sphere :", "Sphere Loc", "Sphere Size", nullptr),
        KindRow("Cylinder :", "Cyl Loc", "Cyl Size", "Cyl Ang"),
        KindRow("Cone :", "Cone Loc", "Cone Size", "Cone Ang"),
        KindRow("Data Point Cloud :", "Cloud Loc", nullptr, nullptr),
        KindRow("Slots / Webs :", "Slot Web Loc", "Slot Web Size", nullptr),
        KindRow("Text :", "Text", nullptr, nullptr),
        OkCancel(),
    });
});

} // namespace

bool GetTagDefault(const char* key)
{
    return GetProfileInt(kTagDefaultsSection, key, 1) != 0;
}

IMPLEMENT_DYNAMIC(CFeatDefaultTags, CDialog)

CFeatDefaultTags::CFeatDefaultTags(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CFeatDefaultTags::OnInitDialog()
{
    // Filled before the base class call, because that call copies m_values to the check boxes.
    for (size_t i = 0; i < kTagDefaultKeys.size(); ++i)
        m_values[i] = GetTagDefault(kTagDefaultKeys[i].key) ? 1 : 0;
    return CDialog::OnInitDialog();
}

void CFeatDefaultTags::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (size_t i = 0; i < kTagDefaultKeys.size(); ++i)
        DDX_Check(pDX, static_cast<int>(kTagDefaultKeys[i].box), m_values[i]);
}

void CFeatDefaultTags::OnOK()
{
    // A failed exchange keeps the dialog open and writes nothing.
    if (!UpdateData(TRUE))
        return;
    for (size_t i = 0; i < kTagDefaultKeys.size(); ++i)
        WriteProfileInt(kTagDefaultsSection, kTagDefaultKeys[i].key, m_values[i] ? 1 : 0);
    EndDialog(IDOK);
}
