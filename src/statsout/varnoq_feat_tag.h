// "Varnoq© Feature Selection" (4061): the statistics database of the open program as a
// read-only tree, one branch per header with its measurements and their details.
#pragma once
#include "controls/dialog_default.h"
#include "platform/ui/tree_ctrl.h"

#include <functional>
#include <memory>
#include <string>

class CVarnoqDb;

class CVarnoqFeatTag : public CDialogDefault {
    DECLARE_DYNAMIC(CVarnoqFeatTag)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4061;
    static constexpr UINT kTree = 5711;

    explicit CVarnoqFeatTag(CWnd* parent = nullptr);
    ~CVarnoqFeatTag() override;

    /// The database file the viewer shows; empty for a program never saved.
    std::string m_databasePath;
    /// Called once the database is loaded (the caller's "Loading" box goes).
    std::function<void()> m_loaded;

    /// Loads the database and fills the tree; a database that cannot be loaded is
    /// reported and the dialog ends with Cancel, leaving the file as it was.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    /// Fills the tree from the holder's headers (after deleting every item).
    void FillTree();
    [[nodiscard]] CTreeCtrl& Tree() { return m_tree; }

    int m_decimals = 5;

private:
    CTreeCtrl m_tree;
    std::unique_ptr<CVarnoqDb> m_database;
};
