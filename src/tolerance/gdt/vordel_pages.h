// The pages of the "Geometric Tolerancing" wizard: the first page (characteristic and
// reference), the PCS reference and angle reference pages, and the entry pages for the
// angularity of a line, a plane or an axis and for the evaluation length.
#pragma once
#include "platform/ui/property_page.h"

#include <string>

class CVordelWizard;

namespace vordel {
// Template ids.
inline constexpr unsigned kFirstPage = 222, kRefPage = 191, kAngRefPage = 194, kLinePage = 192;
inline constexpr unsigned kPlanePage = 193, kCylPage = 202, kLengthPage = 242;
// First page.
inline constexpr unsigned kFeatureLabel = 5301, kDescriptionLabel = 5302;
inline constexpr unsigned kRefPcs = 5001, kRefLast = 5002, kRefNumber = 5003, kNumberEdit = 5004;
inline constexpr unsigned kLabelPcs = 5011, kLabelLast = 5012;
inline constexpr unsigned kFirstCharacteristic = 5101; ///< straightness .. symmetry: 5101 .. 5109
inline constexpr unsigned kSymmetry = 5109;
// PCS reference radios in radio order: X, Y, Z axis, PCS XY, ZX, YZ, origin.
inline constexpr unsigned kFirstReference = 5201;
inline constexpr int kReferenceCodes[7] = {1, 2, 4, 8, 32, 16, 128};
// Angle reference radios: AX/Y (8), AZ/X (32), AY/Z (16).
inline constexpr unsigned kFirstAnglePlane = 5211;
inline constexpr int kAnglePlaneCodes[3] = {8, 32, 16};
// Entry pages.
inline constexpr unsigned kLength = 5221, kAngle1 = 5222, kAngle2 = 5223, kWidth = 5224;
inline constexpr unsigned kAngle1Label = 5225, kAngle2Label = 5226, kLengthLabel = 5227, kWidthLabel = 5228;
inline constexpr unsigned kPlaneNote = 5229;
} // namespace vordel

/// PCS reference codes the reference page enables for the characteristic and the feature.
[[nodiscard]] int ReferencePageCodes(int characteristic, int kind, char planeCode);

/// Base of every page after the first.
class CVordelWizardPage : public CPropertyPage {
public:
    CVordelWizardPage(unsigned templateId, CVordelWizard& wizard);
    /// The title the wizard shows for the page.
    void SetTitle(const std::string& title);
    [[nodiscard]] bool IsLastPage() const;

protected:
    CVordelWizard& m_wizard;
};

class CVordelPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    explicit CVordelPage(CVordelWizard& wizard);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;

private:
    void OnCharacteristic(UINT id);
    void OnReference(UINT id);
    void OnNumberChoice();
    void OnNumberChange();
    void TakeNumber();
    void EnableCharacteristics();
    void SyncRadios();
    void SetButtons();

    CVordelWizard& m_wizard;
    int m_characteristicIndex = -1;
    int m_referenceIndex = 0;
    std::string m_number, m_featureText, m_description;
    bool m_described = false;
    bool m_syncing = false;
};

class CVordelRefPage : public CVordelWizardPage {
    DECLARE_MESSAGE_MAP()

public:
    explicit CVordelRefPage(CVordelWizard& wizard);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

private:
    void OnReference(UINT id);
    void SetButtons();
    int m_index = -1;
};

class CVordelAngRefPage : public CVordelWizardPage {
    DECLARE_MESSAGE_MAP()

public:
    explicit CVordelAngRefPage(CVordelWizard& wizard);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

private:
    void OnAnglePlane(UINT id);
    int m_index = -1;
};

/// The entry pages share their edits, labels and completeness rule by kind.
class CVordelEntryPage : public CVordelWizardPage {
    DECLARE_MESSAGE_MAP()

public:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    /// Back and Finish when the entries are complete, else Back and a disabled Finish.
    void UpdateWizardButtons();
    [[nodiscard]] bool IsComplete() const;

protected:
    CVordelEntryPage(unsigned templateId, CVordelWizard& wizard);

private:
    void OnEdit(UINT id);
    void SetLabels();

    std::string m_length, m_angle1, m_angle2, m_width;
    std::string m_angle1Label, m_angle2Label, m_lengthLabel, m_widthLabel;
    int m_bit1 = 0, m_bit2 = 0;
};

class CAngularityLinePage : public CVordelEntryPage {
public:
    explicit CAngularityLinePage(CVordelWizard& wizard) : CVordelEntryPage(vordel::kLinePage, wizard) {}
};
class CAngularityPlanePage : public CVordelEntryPage {
public:
    explicit CAngularityPlanePage(CVordelWizard& wizard) : CVordelEntryPage(vordel::kPlanePage, wizard) {}
};
class CAngularityCylPage : public CVordelEntryPage {
public:
    explicit CAngularityCylPage(CVordelWizard& wizard) : CVordelEntryPage(vordel::kCylPage, wizard) {}
};
class CParPerPage : public CVordelEntryPage {
public:
    explicit CParPerPage(CVordelWizard& wizard) : CVordelEntryPage(vordel::kLengthPage, wizard) {}
};
