/*
 * Shows the statistics database of a saved program in a modal tree, and ends with Cancel when it
 * cannot be loaded. The caller sets the path and the optional callback before DoModal;
 * OnInitDialog then loads the database, runs the callback and fills the tree from the headers.
 * Both buttons release the database before the dialog ends.
 */
#include "statsout/varnoq_feat_tag.h"

#include "model/settings_globals.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

namespace {

constexpr char kNotSaved[] = "Before you can edit Varnoq data files, you must save your Part Program under a unique "
                             "name.\nVarnoq will use this name + VNQ as the data point file.";

const CDialogTemplateRegistration kVarnoqFeatTagTemplate(CVarnoqFeatTag::IDD, [] {
    using namespace dlg;
    using D = CVarnoqFeatTag;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Feature Selection", Column{
        Tree(D::kTree, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS).Size(360, 320),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

IMPLEMENT_DYNAMIC(CVarnoqFeatTag, CDialogDefault)

BEGIN_MESSAGE_MAP(CVarnoqFeatTag, CDialogDefault)
END_MESSAGE_MAP()

CVarnoqFeatTag::CVarnoqFeatTag(CWnd* parent) : CDialogDefault(IDD, parent) {}

// Defined here because the header only forward-declares CVarnoqDb, and unique_ptr needs the
// complete type to delete it.
CVarnoqFeatTag::~CVarnoqFeatTag() = default;

BOOL CVarnoqFeatTag::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // The tree must be attached to its control before FillTree can insert items.
    m_tree.SubclassDlgItem(kTree, this);
    if (!m_database)
        m_database = std::make_unique<CVarnoqDb>();
    bool loaded = false;
    if (m_databasePath.empty())
        AfxMessageBox(kNotSaved, MB_OK | MB_ICONEXCLAMATION);
    else
        loaded = m_database->LoadOrSave(false, false, m_databasePath);
    // Runs after a failed load too, and after the message for an empty path, so the caller's
    // cleanup does not depend on success.
    if (m_loaded)
        m_loaded();
    if (!loaded) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    FillTree();
    return TRUE;
}

void CVarnoqFeatTag::FillTree()
{
    m_tree.DeleteAllItems();
    const CObList* headers = m_database ? m_database->GetHeaders() : nullptr;
    int headerIndex = 0;
    // GetNext moves pos on, so the loop header advances only the index; without headers the tree
    // stays empty.
    for (POSITION pos = headers ? headers->GetHeadPosition() : nullptr; pos; ++headerIndex) {
        const auto* header = static_cast<const CVarnoqObject*>(headers->GetNext(pos));
        HTREEITEM root = m_tree.InsertItem(header->GetName());
        m_tree.SetItemData(root, static_cast<DWORD_PTR>(headerIndex));
        for (int i = 0; i < header->GetCount(); ++i) {
            const CVarnoqData& m = *header->GetMeasurement(i);
            // Measurements count from one but headers from zero: the second measurement carries 2,
            // the second header 1.
            const auto data = static_cast<DWORD_PTR>(i + 1);
            HTREEITEM item = m_tree.InsertItem(m.FormatValue(m_decimals), root);
            m_tree.SetItemData(item, data);
            if (!m.GetComment().empty())
                m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
            // Detail rows carry the number of their measurement, so a row on either level leads to
            // the same one.
            auto detail = [&](const std::string& text) { m_tree.SetItemData(m_tree.InsertItem(text, item), data); };
            if (!m.GetComment().empty())
                detail(m.GetComment());
            detail(m.m_notIncluded ? "Not Included" : "Included");
            detail(m.m_timeStamp.Format(g_dateFormat == 1 ? "%d/%m/%Y, %H:%M:%S" : "%m/%d/%Y, %H:%M:%S"));
            if (!m.GetOperator().empty())
                detail(m.GetOperator());
            if (!m.GetSerialNumber().empty())
                detail(m.GetSerialNumber());
            if (const std::string fixtures = m.GetFixtureText(); !fixtures.empty())
                detail(fixtures);
        }
    }
}

void CVarnoqFeatTag::OnOK()
{
    // The viewer changes nothing, so the file is left exactly as it was read.
    m_database.reset();
    EndDialog(IDOK);
}

void CVarnoqFeatTag::OnCancel()
{
    m_database.reset();
    EndDialog(IDCANCEL);
}
