// "Coordinate System Details": the axis rows and origin of a fixture slot or of a PCS
// table entry, reached from the FCS Manager's Details button; Up and Down step through
// the table's entries.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class CCsDetails : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 276;
    static constexpr UINT kInformation = 1487;
    static constexpr UINT kVectorGroup = 2039;
    static constexpr UINT kFirstAxisValue = 5287;  ///< 5287-5295: X row, Y row, Z row
    static constexpr UINT kOriginX = 2040;         ///< 2040-2042
    static constexpr UINT kUp = 1000;
    static constexpr UINT kDown = 1001;
    static constexpr int kFcsMode = 197;
    static constexpr int kPcsMode = 1115;
    static constexpr int kFirstPcsNumber = 1000;    ///< number = 1000 + entry
    static constexpr int kLastPcsNumber = 1400;

    explicit CCsDetails(CWnd* parent = nullptr);

    /// Fills the texts. kFcsMode: the slot with the FCS number, false when none carries it
    /// or it is marked "--- Not Assigned ---". kPcsMode: entry number - 1000, false outside
    /// 1000..1400. Any other mode: false. Values with the display precision; the origin in
    /// machine coordinates, inches.
    [[nodiscard]] bool Init(int mode, int number);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_mode = 0;
    int m_number = 0;
    std::string m_information;
    std::string m_vectorCaption = "PCS Vectors";
    std::string m_axisValues[9];
    std::string m_origin[3];

private:
    void OnUp();
    void OnDown();
    void ShowEntry();
};
