// The "Geometric Tolerancing" wizard: the characteristic and its reference on the first
// page, then the PCS reference, angle reference and entry pages the characteristic needs;
// Finish hands the values to the result creators.
#pragma once
#include "platform/ui/property_sheet.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPropertyPage;
class CVordelPage;
class GdtResults;
class MainObject;
class ent_tp;

class CVordelWizard : public CPropertySheet {
public:
    /// feature: the toleranced feature; previous: the measurable feature before it, or null;
    /// program: where typed feature numbers are found.
    CVordelWizard(CWnd* parent, GdtResults& results, ent_tp* feature, ent_tp* previous, const MainObject* program);
    ~CVordelWizard() override;

    void SetCharacteristic(int characteristic);
    void SetReferenceChoice(int choice);
    void SetPcsReference(int code);
    void SetAngleReference(int anglePlane);
    void SetReferenceFeatureNumber(int number);
    /// The pages after the first, by characteristic, reference and the feature's kind.
    void BuildPages();
    /// Evaluates and stores the result of the wizard's state; the record or null.
    ent_tp* CreateResult();

    [[nodiscard]] ent_tp* Feature() const { return m_feature; }
    [[nodiscard]] int FeatureKind() const;
    [[nodiscard]] bool HasPrevious() const { return m_previous != nullptr; }
    [[nodiscard]] int Characteristic() const { return m_characteristic; }
    [[nodiscard]] int ReferenceChoice() const { return m_referenceChoice; }
    [[nodiscard]] int PcsReference() const { return m_pcsReference; }
    [[nodiscard]] int AngleReference() const { return m_anglePlane; }
    [[nodiscard]] const ent_tp* Datum() const { return m_datum; }
    [[nodiscard]] int DatumNumber() const { return m_datumNumber; }
    /// The datum was built by the wizard (a PCS axis, plane or origin).
    [[nodiscard]] bool OwnsDatum() const { return m_ownedDatum != nullptr; }
    /// Titles of the pages after the first, in order.
    [[nodiscard]] std::vector<std::string> PageTitles() const;
    /// Template ids of the pages after the first, in order.
    [[nodiscard]] std::vector<unsigned> PageTemplates() const;

    std::int32_t m_angleMask = 0;
    double m_firstAngle = 0.0;  ///< degrees
    double m_secondAngle = 0.0; ///< degrees
    double m_length = 0.0;      ///< inches; 0 = none
    double m_width = 0.0;       ///< inches; 0 = none

private:
    void DropDatum();
    void BuildPcsDatum();

    GdtResults& m_results;
    ent_tp* m_feature;
    ent_tp* m_previous;
    const MainObject* m_program;
    int m_characteristic = 0;
    int m_referenceChoice = 0;
    int m_pcsReference = 0;
    int m_anglePlane = 0;
    const ent_tp* m_datum = nullptr;
    std::unique_ptr<ent_tp> m_ownedDatum;
    int m_datumNumber = -1;
    std::unique_ptr<CVordelPage> m_firstPage;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
};
