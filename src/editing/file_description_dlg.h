// "File Description" (dialog 206): the description a fast-start button shows for the
// chosen file, and whether its runs ask for a serial number.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class CFileDescriptionDlg : public CDialogDefault {
    DECLARE_DYNAMIC(CFileDescriptionDlg)

public:
    static constexpr UINT IDD = 206;
    static constexpr UINT kDescription = 2039;
    static constexpr UINT kSerialNumber = 2040;

    /// The description starts as the file's name with its extension.
    explicit CFileDescriptionDlg(const std::string& path, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    /// Closes only with a description that is not empty.
    void OnOK() override;

    std::string m_description;
    BOOL m_serialNumber = FALSE;
};
