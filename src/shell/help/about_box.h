// Help > About: the product title, the program version and the name of the controller
// interface in use.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

/// The string-table name of a controller interface type code; "n/a" for an unknown code.
[[nodiscard]] std::string InterfaceTypeName(int typeCode);

class CAboutBox : public CDialog {
public:
    static constexpr const char* kTemplate = "ABOUTBOX";
    static constexpr UINT kTitle = 2122;
    static constexpr UINT kVersion = 2124;
    static constexpr UINT kInterface = 5023;

    explicit CAboutBox(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    std::string m_interfaceName; ///< filled from the interface type as the box opens
    std::string m_productTitle;  ///< set by the command before the box is shown
    int m_interfaceType = 0;     ///< the controller's type code; 0 without a controller
};
