/*
 * Both helpers insert a text with its item data after the existing siblings and differ only in the
 * parent, which is TVI_ROOT for a root item.
 */
#include "controls/tree_ctrl_sub.h"

#include "platform/ui/message_map.h"

IMPLEMENT_DYNAMIC(CTreeCtrlSub, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTreeCtrlSub, CTreeCtrl)
END_MESSAGE_MAP()

HTREEITEM CTreeCtrlSub::AddRootItem(const std::string& text, DWORD data)
{
    return InsertItem(TVIF_TEXT | TVIF_PARAM, text, 0, 0, 0, 0, static_cast<LPARAM>(data), TVI_ROOT, TVI_LAST);
}

HTREEITEM CTreeCtrlSub::AddChildItem(HTREEITEM parent, const std::string& text, DWORD data)
{
    return InsertItem(TVIF_TEXT | TVIF_PARAM, text, 0, 0, 0, 0, static_cast<LPARAM>(data), parent, TVI_LAST);
}
