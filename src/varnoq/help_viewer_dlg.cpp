/*
 * Fills a tree from the help index and shows a chosen topic's rich text as plain text in a
 * read-only box. LoadIndex keeps the index in m_index and gives each tree item its topic number;
 * the button and the double click turn that number back into a file name and pass it to ShowTopic.
 * m_folder has to be set before the dialog opens, because the index is read while it initialises.
 */
#include "varnoq/help_viewer_dlg.h"

#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

namespace {

const CDialogTemplateRegistration kHelpViewerDlgTemplate(VarnoqDialogTemplates(), CHelpViewerDlg::IDD, [] {
    using namespace dlg;
    using D = CHelpViewerDlg;
    return CDialogTemplate(D::IDD, "Varnoq\xA9 Help", Column{
        Row{Tree(D::kTopics).Size(200, 320), EditBox(D::kText, 20, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY).Size(420, 320)},
        Row{Push(D::kDisplayTopic, "Display Topic"), Stretch(), DefPush(IDOK, "Close")},
    });
});

std::string ReadText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

BEGIN_MESSAGE_MAP(CHelpViewerDlg, CDialog)
    ON_BN_CLICKED(CHelpViewerDlg::kDisplayTopic, OnDisplayTopic)
    ON_NOTIFY(NM_DBLCLK, CHelpViewerDlg::kTopics, OnDoubleClick)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CHelpViewerDlg, CDialog)

CHelpViewerDlg::CHelpViewerDlg(int topic, CWnd* parent) : CDialog(IDD, parent), m_folder(HelpFolder()), m_topic(topic)
{
    UseTemplateSet(VarnoqDialogTemplates());
}

BOOL CHelpViewerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The tree must be attached before LoadIndex, which clears and fills it.
    m_tree.SubclassDlgItem(kTopics, this);
    LoadIndex();
    // A negative topic, or one past the table, opens the viewer with no text.
    if (m_topic >= 0 && static_cast<std::size_t>(m_topic) < m_index.files.size())
        ShowTopic(m_index.files[static_cast<std::size_t>(m_topic)]);
    return TRUE;
}

void CHelpViewerDlg::LoadIndex()
{
    // Emptied first, so a failed read leaves no topics of an earlier index behind.
    m_index = {};
    m_tree.DeleteAllItems();
    try {
        m_index = ParseHelpIndex(ReadText(m_folder + "/Index.csv"));
    } catch (const CException&) {
        AfxMessageBox(VarnoqString(210), MB_ICONEXCLAMATION);
        return;
    }
    for (const HelpIndex::Topic& topic : m_index.topics)
        m_tree.SetItemData(m_tree.InsertItem(topic.title), static_cast<DWORD_PTR>(topic.number));
}

void CHelpViewerDlg::ShowTopic(const std::string& file)
{
    if (file.empty())
        return;
    const std::string path = ResolveHelpTopic(m_folder, file);
    try {
        // Thrown inside the try so that a refused name ends in the same message as an unreadable
        // file; the text shown before stays.
        if (path.empty())
            throw CException("outside the help folder");
        SetDlgItemText(kText, RichTextToPlain(ReadText(path)));
    } catch (const CException&) {
        AfxMessageBox("Can not locate help file", MB_ICONEXCLAMATION);
        return;
    }
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void CHelpViewerDlg::OnDisplayTopic()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    const auto number = static_cast<std::size_t>(m_tree.GetItemData(item));
    // A topic beyond the table is in the tree but has no file: number 7 with a table of 5 does
    // nothing.
    if (number < m_index.files.size())
        ShowTopic(m_index.files[number]);
}

void CHelpViewerDlg::OnDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnDisplayTopic();
}
