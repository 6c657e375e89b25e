// One tab of the fast-start launcher ("Page1", dialog 133): twenty part-program slots with
// descriptions and serial-number flags, shown five at a time, kept in the profile section
// "FastStart Page %d".
#pragma once
#include "platform/ui/property_page.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <array>
#include <string>

class Page1Dlg : public CPropertyPage {
    DECLARE_DYNAMIC(Page1Dlg)

public:
    static constexpr UINT IDD = 133;
    static constexpr UINT kFirstLabel = 1009;
    static constexpr UINT kFirstText = 1014;
    static constexpr int kSlots = 20;
    static constexpr int kShown = 5;

    /// Reads the page's section; pageIndex 0-9.
    explicit Page1Dlg(int pageIndex);
    /// Writes the whole section back.
    ~Page1Dlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Slots 0-4 of the window shown; the profile key is window offset + slot + 1.
    /// Read again from the profile, kept and returned.
    [[nodiscard]] std::string GetSlotFile(int slot);
    [[nodiscard]] std::string GetSlotDescription(int slot);
    [[nodiscard]] int GetSlotSerialFlag(int slot);
    /// Kept and written at once.
    void SetSlotFile(int slot, const std::string& path);
    void SetSlotDescription(int slot, const std::string& text);
    void SetSlotSerialFlag(int slot, int flag);
    /// Empties file and description and clears the flag, all written at once.
    void ClearSlot(int slot);

    /// Shows slots offset .. offset + 4 (-1 keeps the offset).
    void ShowSlots(int offset = -1);
    void ShowFileNames();
    void ShowDescriptions();
    /// Assigning: every label is enabled, with a file or not.
    void EnableAllSlots(bool on);

    /// The tab text, as stored ("PageTitle"); an empty text stores "Page %d".
    void SetTitle(const std::string& title);
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    [[nodiscard]] int GetWindowOffset() const { return m_windowOffset; }
    [[nodiscard]] int GetPageIndex() const { return m_pageIndex; }
    /// The texts of the five rows as shown: label and slot text.
    [[nodiscard]] std::string LabelText(int row) const;
    [[nodiscard]] std::string SlotText(int row) const;
    [[nodiscard]] bool IsLabelEnabled(int row) const;

    /// Writes "PageTitle" and all twenty "File", "Desc" and "SN Bool" keys.
    void WriteSection() const;

private:
    [[nodiscard]] std::string Section() const;
    [[nodiscard]] int Index(int slot) const;

    int m_pageIndex;
    int m_windowOffset = 0;
    std::array<std::string, kSlots> m_files;
    std::array<std::string, kSlots> m_descriptions;
    std::array<int, kSlots> m_serialFlags{};
    std::string m_title;
    bool m_showFiles = false;
    bool m_allEnabled = false;
    CToolTipCtrl m_toolTips;
};
