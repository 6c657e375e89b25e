// What every device control offers besides its own members: the stock colour and font
// properties and the text of its About box. The system declares them but does not
// depend on them, so the base keeps them as plain values.
#pragma once
#include <cstdint>
#include <string>

/// Stock dispatch ids shared by the controls.
namespace StockDispId {
inline constexpr int kBackColor = -501;
inline constexpr int kFont = -512;
inline constexpr int kForeColor = -513;
inline constexpr int kEnabled = -514;
inline constexpr int kAboutBox = -552;
} // namespace StockDispId

/// The stock Font property as a value: face name, height in points, weight (400 normal,
/// 700 bold) and italic.
struct SControlFont {
    std::string faceName = "MS Sans Serif";
    int height = 8;
    int weight = 400;
    bool italic = false;

    friend bool operator==(const SControlFont&, const SControlFont&) = default;
};

class CDeviceControl {
public:
    virtual ~CDeviceControl() = default;

    /// Stock BackColor (-501) and ForeColor (-513): colours as 0x00BBGGRR.
    [[nodiscard]] std::uint32_t GetBackColor() const { return m_backColor; }
    void SetBackColor(std::uint32_t colour) { m_backColor = colour; }
    [[nodiscard]] std::uint32_t GetForeColor() const { return m_foreColor; }
    void SetForeColor(std::uint32_t colour) { m_foreColor = colour; }
    /// Stock Font (-512).
    [[nodiscard]] const SControlFont& GetFont() const { return m_font; }
    void SetFont(const SControlFont& font) { m_font = font; }

    /// Text of the control's own About box (stock method -552); the host shows it, since
    /// the devices have no windows of their own.
    [[nodiscard]] virtual std::string GetAboutText() const = 0;

private:
    std::uint32_t m_backColor = 0x00C0C0C0;
    std::uint32_t m_foreColor = 0x00000000;
    SControlFont m_font;
};
