// The tree control with two insertion helpers.
#pragma once
#include "platform/ui/tree_ctrl.h"

#include <string>

class CTreeCtrlSub : public CTreeCtrl {
    DECLARE_DYNAMIC(CTreeCtrlSub)
    DECLARE_MESSAGE_MAP()

public:
    /// A root item after the last root, with its item data.
    HTREEITEM AddRootItem(const std::string& text, DWORD data);
    /// The last child of `parent`, with its item data.
    HTREEITEM AddChildItem(HTREEITEM parent, const std::string& text, DWORD data);
};
