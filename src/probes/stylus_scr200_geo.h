// The rack motion path page "SCR200 Motion Path": the four points of each of the six bays,
// one set at a time in the cells, the rack speed and the blending switch. Display units on
// the page, inches in the profile.
#pragma once
#include "machine/rack/rack_settings.h"
#include "probes/stylus_page.h"

#include <string>

class StylusSCR200Geo : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT {
        IDD = 262, kNominals = 26, kLoadStaging = 4, kPickUpStaging = 5, kPickUpPosition = 6, kUpdate = 1000,
        kDeltaX = 5023, kDeltaY = 5024, kDeltaZ = 5025, kSpeed = 5022, kSpeedLabel = 5635, kBlend = 5067,
        kPrompt = 5147
    };
    /// The sets shown in the cells.
    enum class Set { Nominal = 1, LoadStaging = 2, PickUpStaging = 3, PickUpPosition = 4 };
    /// The X, Y, Z cells of bays 1 to 6.
    static constexpr UINT kCells[18] = {5247, 5248, 5249, 5250, 5251, 5252, 5028, 5029, 5030,
                                        5031, 5032, 5033, 5034, 5035, 5253, 5254, 5038, 5039};

    explicit StylusSCR200Geo(ProbesContext& context) : StylusPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    LRESULT OnWizardBack() override { return 701; }
    void OnShowSet(UINT id);
    void OnUpdate();

    void ReadBayPoints();
    void WriteBayPoints();
    /// Every way of leaving the page: the cells into the shown set, all points, the speed
    /// and the blending switch to the profile. False, with the number message and nothing
    /// stored, while a cell, shift or the speed holds text that is not a number.
    bool Save();
    /// Blank or a whole number in every cell, shift and the speed; else the number message.
    bool TextsAreNumbers();

    BayPoints m_points[6]{};  ///< display units
    Set m_shown = Set::Nominal;
    std::string m_cells[18];
    std::string m_delta[3];
    std::string m_speedText;
    std::string m_speedLabel;
    std::string m_prompt;
    int m_blend = 0;

private:
    void ShowSet(Set set);
    void StoreCells();
    [[nodiscard]] Vec3& Point(int bay, Set set);
};
