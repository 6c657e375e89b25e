// "Feature Tag Defaults" (2453): per kind of feature and group of characteristics
// (position, size, attitudes) whether Apply Tags sets the print-exception tag. Kept in
// the profile section "Tag Defaults"; an absent key reads as 1.
#pragma once
#include "platform/ui/dialog.h"

#include <array>

struct TagDefaultKey {
    const char* key;
    UINT box;
};

/// The nineteen keys with their check boxes, in the dialog's order.
inline constexpr std::array<TagDefaultKey, 19> kTagDefaultKeys = {{
    {"Point Loc", 5048},  {"Line Loc", 5049},     {"Line Ang", 5065},     {"Circle Loc", 5050},
    {"Circle Size", 5058}, {"Plane Loc", 5051},   {"Plane Ang", 5067},    {"Sphere Loc", 5052},
    {"Sphere Size", 5060}, {"Cyl Loc", 5053},     {"Cyl Size", 5061},     {"Cyl Ang", 5069},
    {"Cone Loc", 5054},   {"Cone Size", 5062},    {"Cone Ang", 5070},     {"Cloud Loc", 5055},
    {"Slot Web Loc", 5753}, {"Slot Web Size", 5751}, {"Text", 5752},
}};

inline constexpr const char* kTagDefaultsSection = "Tag Defaults";

/// The key's value now (absent: 1).
[[nodiscard]] bool GetTagDefault(const char* key);

class CFeatDefaultTags : public CDialog {
    DECLARE_DYNAMIC(CFeatDefaultTags)

public:
    static constexpr UINT IDD = 2453;

    explicit CFeatDefaultTags(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Writes all nineteen keys; Cancel writes nothing.
    void OnOK() override;

    std::array<int, kTagDefaultKeys.size()> m_values{};
};
