// "Serial Number" (dialog 236): the operator types a listed prefix letter and the part's
// eight-digit number; Enter confirms only a complete, valid serial number.
#pragma once
#include "controls/dialog_default.h"
#include "platform/ui/edit.h"
#include "platform/ui/gdi_objects.h"

#include <string>

class CSerialNumberDlg : public CDialogDefault {
    DECLARE_DYNAMIC(CSerialNumberDlg)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 236;
    static constexpr UINT kPrefix = 2039;
    static constexpr UINT kNumber = 2040;
    static constexpr UINT kDescription = 2041;
    static constexpr UINT kRemaining = 2042;

    explicit CSerialNumberDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    /// Enter: closes with IDOK only for a listed prefix and exactly eight digits; eight
    /// characters that are not all digits show string 1481 and select the number.
    void OnOK() override;
    void OnChangePrefix();
    void OnChangeNumber();

    /// The serial number as the caller stores it: prefix, then the number.
    [[nodiscard]] std::string GetSerialNumber() const { return m_prefix + m_number; }

    std::string m_prefix;
    std::string m_number;

private:
    CEdit m_prefixEdit;
    CEdit m_numberEdit;
    CFont m_font; ///< 18 points: read at arm's length from the machine
    std::string m_savedDescription;
    bool m_prefixValid = false;
};
