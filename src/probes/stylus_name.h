// The "Stylus DataBase" dialog: saving the database under a new name, switching to
// another named database of the configuration folder, removing a name from the list.
// Names are bare file names.
#pragma once
#include "platform/ui/dialog.h"
#include "probes/probes_context.h"

#include <string>

class CStylusName : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT { IDD = 794, kPrompt = 5147, kNewName = 5693, kNames = 5538, kCurrent = 4, kAppend = 1016,
                  kUpdate = 2003, kDelete = 2002 };

    CStylusName(ProbesContext& context, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void FillNames();
    void OnNameFocus();
    void OnListFocus();
    void OnAppend();
    void OnUpdate();
    void OnDelete();

    std::string m_promptText;
    std::string m_newName;
    std::string m_currentName;

private:
    void ShowButtons(bool appending);
    /// Switches to a database file: the current one saved, the new one read.
    void SwitchTo(const std::string& name);
    ProbesContext& m_ctx;
};
