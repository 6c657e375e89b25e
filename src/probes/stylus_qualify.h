// The qualify page (a new tip: its type and how it gets its size), the re-qualify page
// (the selected tip) and the enter-diameter page (a size typed in the unit shown).
#pragma once
#include "probes/stylus_page.h"

#include <string>

class Stylus_tp;

class StylusQualify : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT { IDD = 4048, kType = 5557, kOptions = 5283, kQualify = 5553, kLobe = 5551, kPrompt = 5147 };

    explicit StylusQualify(ProbesContext& context) : StylusPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override { return probe_page::kSelect; }
    void OnTypeChanged();
    void OnQualify();
    void OnLobe() {}

    /// The probe type a type-combo entry stores (-1 for none).
    [[nodiscard]] static int TypeOfEntry(int index);

    LRESULT m_nextPage = -1;
    std::string m_promptText;
    int m_tipNumberShown = 0;
    std::string m_rowValue[5];
    std::string m_rowLabel[5];
    int m_chosenType = -1;
};

class StylusReQualify : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT { IDD = 4050, kType = 5557, kOptions = 5283, kQualify = 5552, kLobe = 5551, kPrompt = 5147 };

    explicit StylusReQualify(ProbesContext& context) : StylusPage(IDD, context) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override { return probe_page::kSelect; }
    void OnQualify();
    void OnLobe() {}

    LRESULT m_nextPage = -1;
    std::string m_promptText;
    int m_tipNumberShown = 0;
    std::string m_typeText;
    std::string m_optionText;
    std::string m_rowValue[5];
    std::string m_rowLabel[5];
    int m_tipType = -1;
};

class StylusEnterDia : public StylusPage {
    DECLARE_MESSAGE_MAP()

public:
    enum : UINT { IDD = 409, kDiameter = 5564, kConvert = 1000, kUnit = 5282, kPrompt = 5147 };

    explicit StylusEnterDia(ProbesContext& context) : StylusPage(IDD, context) {}

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override { return probe_page::kQualify; }
    void OnDiameterChanged();
    void OnConvert();

    /// The number in the edit is in millimetres (else inches); the conversion button
    /// switches the number and this unit together, so a value is always taken in the
    /// unit it is shown in.
    bool m_shownMetric = false;
    std::string m_promptText;
    std::string m_unitText;

private:
    [[nodiscard]] bool ReadInches(double& inches) const;
    void ShowUnit();
};
