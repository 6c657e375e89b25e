/*
 * Keeps the state of one tolerancing run and derives from it which pages follow the first. A new
 * characteristic or reference choice resets what depends on it and rebuilds the page list, while a
 * PCS or angle reference picked on a later page changes state only. m_datum points either to a
 * feature of the program or to a datum built here for the PCS, which the wizard owns. CreateResult
 * comes last, once the finishing page has stored its values.
 */
#include "tolerance/gdt/vordel_wizard.h"

#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "tolerance/gdt/form_evaluation.h"
#include "tolerance/gdt/gdt_results.h"
#include "tolerance/gdt/vordel_compat.h"
#include "tolerance/gdt/vordel_pages.h"

namespace {

constexpr unsigned kCaption = 1237;

bool IsAxisKind(int kind) { return kind == Kind::Cylinder || kind == Kind::Cone; }

} // namespace

CVordelWizard::CVordelWizard(CWnd* parent, GdtResults& results, ent_tp* feature, ent_tp* previous,
                             const MainObject* program)
    : CPropertySheet(LoadString(kCaption), parent), m_results(results), m_feature(feature), m_previous(previous),
      m_program(program), m_firstPage(std::make_unique<CVordelPage>(*this))
{
    AddPage(m_firstPage.get());
    SetWizardMode();
}

// The sheet holds plain pointers to pages owned by members of this class. Members are destroyed
// before the base class, so the pages are taken out of the sheet while they still exist.
CVordelWizard::~CVordelWizard()
{
    while (GetPageCount() > 0)
        RemovePage(GetPageCount() - 1);
}

// Gives -1 both for no feature and for a kind that has no located shape.
int CVordelWizard::FeatureKind() const
{
    if (!m_feature || !KindUses(m_feature->m_kind, kinduse::kLocatedShape))
        return -1;
    return m_feature->m_kind;
}

// Clears the pointer along with the owned datum it may refer to. A datum borrowed from the program
// is only let go, not destroyed.
void CVordelWizard::DropDatum()
{
    m_datum = nullptr;
    m_ownedDatum.reset();
}

// The datum is made in the PCS of the feature itself. With no reference chosen yet, the old datum
// is dropped and none takes its place.
void CVordelWizard::BuildPcsDatum()
{
    DropDatum();
    if (m_feature && m_pcsReference != 0) {
        m_ownedDatum = CreateDatumFeature(m_pcsReference, m_feature->m_pcsNumber);
        m_datum = m_ownedDatum.get();
    }
}

void CVordelWizard::SetCharacteristic(int c)
{
    KX_ASSERT(c >= gdt::kNone && c <= gdt::kConcentricity, return);
    m_characteristic = c;
    if (c >= gdt::kStraightness && c <= gdt::kCylindricity && m_referenceChoice != gdt::kPcsChoice) {
        // Form is always against the feature itself.
        m_referenceChoice = gdt::kPcsChoice;
        DropDatum();
        m_datumNumber = -1;
    }
    // Against the PCS, concentricity can only refer to the origin, so its datum is made at once.
    // The others start without a reference; their datum is dropped only under the PCS choice,
    // since otherwise it is the feature the user chose.
    if (c == gdt::kConcentricity && m_referenceChoice == gdt::kPcsChoice) {
        m_pcsReference = gdt::kRefOrigin;
        BuildPcsDatum();
    } else if (c != gdt::kConcentricity) {
        m_pcsReference = 0;
        if (m_referenceChoice == gdt::kPcsChoice)
            DropDatum();
    }
    m_anglePlane = 0;
    BuildPages();
}

void CVordelWizard::SetReferenceChoice(int r)
{
    DropDatum();
    m_datumNumber = -1;
    m_referenceChoice = r;
    // A form characteristic cannot refer to another feature, so here the characteristic gives way;
    // in SetCharacteristic it is the reference that does.
    if (r != gdt::kPcsChoice && m_characteristic >= gdt::kStraightness && m_characteristic <= gdt::kCylindricity)
        m_characteristic = gdt::kNone;
    // For the number choice the datum stays null until SetReferenceFeatureNumber finds one.
    if (r == gdt::kLastFeatureChoice) {
        m_datum = m_previous;
        m_datumNumber = m_previous ? m_previous->m_featureNumber : -1;
    }
    // Against the PCS only concentricity has a datum before a reference is chosen: the origin.
    m_pcsReference = m_characteristic == gdt::kConcentricity && r == gdt::kPcsChoice ? gdt::kRefOrigin : 0;
    if (r == gdt::kPcsChoice)
        BuildPcsDatum();
    if (r != gdt::kPcsChoice)
        m_anglePlane = 0;
    BuildPages();
}

// Does not call BuildPages: the reference page calls this from its own click handler, and a
// rebuild would destroy that page while it is running.
void CVordelWizard::SetPcsReference(int code)
{
    if (m_referenceChoice == gdt::kPcsChoice && code != m_pcsReference) {
        m_pcsReference = code;
        BuildPcsDatum();
    }
    m_pcsReference = code;
    // The planes on offer depend on the axis, so an earlier plane may no longer fit.
    m_anglePlane = 0;
}

void CVordelWizard::SetAngleReference(int a)
{
    m_anglePlane = (a == gdt::kRefXY || a == gdt::kRefYZ || a == gdt::kRefZX) ? a : 0;
}

// Needs the feature number choice to be set first. The pages are not rebuilt, because they depend
// on the kind of reference and not on which feature is the datum.
void CVordelWizard::SetReferenceFeatureNumber(int n)
{
    m_datum = nullptr;
    m_datumNumber = -1;
    if (m_referenceChoice != gdt::kFeatureNumberChoice)
        return;
    ent_tp* found = nullptr;
    const int number = FindToleranceFeature(m_program, n, found);
    if (!found || found == m_feature)
        return; // the feature is no datum of itself
    m_datum = found;
    m_datumNumber = number;
}

// The first page stays at index 0, so its handlers can call this while they run. Later pages leave
// the sheet before m_pages.clear() destroys them. Typed values are reset so that none reach a
// result of another characteristic.
void CVordelWizard::BuildPages()
{
    m_firstAngle = m_secondAngle = m_length = m_width = 0.0;
    m_angleMask = 0;
    while (GetPageCount() > 1)
        RemovePage(GetPageCount() - 1);
    m_pages.clear();
    const int c = m_characteristic;
    // Form and concentricity need no further input, so the first page is also the last.
    if (c < gdt::kAngularity || c > gdt::kParallelism || !m_feature)
        return;
    const int kind = m_feature->m_kind;
    const bool pcs = m_referenceChoice == gdt::kPcsChoice;
    if (pcs)
        m_pages.push_back(std::make_unique<CVordelRefPage>(*this));
    // Against the PCS, the angularity of a line takes three pages: reference, angle plane and
    // entry. Against a feature only the entry page is left.
    if (c == gdt::kAngularity) {
        if (kind == Kind::Line) {
            if (pcs)
                m_pages.push_back(std::make_unique<CVordelAngRefPage>(*this));
            m_pages.push_back(std::make_unique<CAngularityLinePage>(*this));
        } else if (kind == Kind::Plane) {
            m_pages.push_back(std::make_unique<CAngularityPlanePage>(*this));
        } else if (IsAxisKind(kind)) {
            m_pages.push_back(std::make_unique<CAngularityCylPage>(*this));
        }
    } else if (kind == Kind::Line || IsAxisKind(kind)) {
        m_pages.push_back(std::make_unique<CParPerPage>(*this));
    }
    const unsigned nameId = c == gdt::kAngularity ? 1110 : c == gdt::kPerpendicularity ? 1112 : 1111;
    const int count = static_cast<int>(m_pages.size());
    // Titles are set in a second pass because each needs the total, as in "Step 1 of 3". The cast
    // holds as long as all pages added above derive from CVordelWizardPage.
    for (int i = 0; i < count; ++i) {
        auto* page = static_cast<CVordelWizardPage*>(m_pages[static_cast<std::size_t>(i)].get());
        page->SetTitle(LoadString(nameId) + " - " + Format(" Step %d of %d", i + 1, count));
        AddPage(page);
    }
}

// The first page is not in m_pages, so titles and template ids start with step 1.
std::vector<std::string> CVordelWizard::PageTitles() const
{
    std::vector<std::string> titles;
    for (const auto& page : m_pages)
        titles.push_back(page->m_psp.pszTitle);
    return titles;
}

std::vector<unsigned> CVordelWizard::PageTemplates() const
{
    std::vector<unsigned> ids;
    for (const auto& page : m_pages)
        ids.push_back(page->m_nIDTemplate);
    return ids;
}

// Returns null without a feature, without a characteristic, or for the angularity of a kind other
// than line, plane, cylinder or cone. Angularity passes on the PCS reference code, the last three
// characteristics the datum. A length that no page asked for is 0.0.
ent_tp* CVordelWizard::CreateResult()
{
    if (!m_feature)
        return nullptr;
    ent_tp& f = *m_feature;
    switch (m_characteristic) {
    case gdt::kStraightness: return m_results.CreateStraightnessResult(f);
    case gdt::kFlatness: return m_results.CreateFlatnessResult(f);
    case gdt::kCircularity: return m_results.CreateCircularityResult(f);
    case gdt::kCylindricity: return m_results.CreateCylindricityResult(f);
    case gdt::kAngularity:
        if (f.m_kind == Kind::Line)
            return m_results.CreateLineAngularityResult(f, m_pcsReference, m_anglePlane, m_firstAngle, m_length);
        if (f.m_kind == Kind::Plane)
            return m_results.CreatePlaneAngularityResult(f, m_pcsReference, m_angleMask, m_firstAngle, m_secondAngle,
                                                         m_length, m_width);
        if (IsAxisKind(f.m_kind))
            return m_results.CreateAxisAngularityResult(f, m_pcsReference, m_angleMask, m_firstAngle, m_secondAngle,
                                                        m_length);
        return nullptr;
    case gdt::kPerpendicularity: return m_results.CreatePerpendicularityResult(f, m_datum, m_length);
    case gdt::kParallelism: return m_results.CreateParallelismResult(f, m_datum, m_length);
    case gdt::kConcentricity: return m_results.CreateConcentricityResult(f, m_datum);
    default: return nullptr;
    }
}
