// Property sheets: pages made when first shown, validated when left, applied on OK and
// Apply, reset on Cancel; and wizards.
#include "platform/ui/property_sheet.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_page.h"
#include "platform/ui/scripted_driver.h"
#include "platform/ui/wnd_internal.h"

#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// The page class below names this template by its id 9701, and its DoDataExchange reaches the
// fields by the control ids 501 and 502 given here, so the numbers must agree in both places.
const CDialogTemplateRegistration kHitsPage(9701, [] {
    using namespace dlg;
    return CDialogTemplate(9701, "Hits", Column{Grid(2, {Label("Line:"), Edit(501), Label("Circle:"), Edit(502)}),
                                                Check(504, "Skip Multi-Pt Check")},
                           WS_CHILD);
});
const CDialogTemplateRegistration kFilesPage(9702, [] {
    using namespace dlg;
    return CDialogTemplate(9702, "File Locations", Row{Label("Folder:"), Edit(503)}, WS_CHILD);
});

// Counts what the sheet asks of it.
class CHitsPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    CHitsPage() : CPropertyPage(9701) {}
    // Each range check directly follows the transfer of its own field, so a refusal concerns the
    // value just moved. For the circle field 99 passes and 100 is refused.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 501, line);
        DDV_MinMaxInt(pDX, line, 2, 32767);
        DDX_Text(pDX, 502, circle);
        DDV_MinMaxInt(pDX, circle, 4, 99);
    }
    BOOL OnSetActive() override { ++activations; return CPropertyPage::OnSetActive(); }
    BOOL OnKillActive() override
    {
        // Noted before the base class validates, so the value is recorded even when the page then
        // refuses to be left.
        if (QTabBar* tabs = kxui::WidgetOf(GetSheet())->findChild<QTabBar*>())
            tabWhileLeaving = tabs->currentIndex();
        if (!CPropertyPage::OnKillActive())
            return FALSE;
        // Reached only when validation passed. A refused attempt leaves leftIndex at its old
        // value, which is -1 if the page was never left.
        leftIndex = GetSheet()->GetActiveIndex();
        return TRUE;
    }
    // Counts the calls before the base class answers, so a refused apply would be counted too.
    BOOL OnApply() override { ++applies; return CPropertyPage::OnApply(); }
    void OnReset() override { ++resets; }
    // Tells the sheet that something changed, which enables Apply. Just the check box 504 is
    // mapped to it; typing in the edit fields does not come here.
    void OnChange() { SetModified(); }

    int line = 2;
    int circle = 4;
    int activations = 0;
    int applies = 0;
    int resets = 0;
    // No page has index -1, so it marks a page that has not yet been left.
    int leftIndex = -1;
    int tabWhileLeaving = -1; ///< the tab the bar showed while the page was asked to let go
};

BEGIN_MESSAGE_MAP(CHitsPage, CPropertyPage)
    ON_BN_CLICKED(504, OnChange)
END_MESSAGE_MAP()

class CFilesPage : public CPropertyPage {
public:
    CFilesPage() : CPropertyPage(9702) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 503, folder); }
    BOOL OnApply() override { ++applies; return TRUE; }
    std::string folder = "/data";
    int applies = 0;
};

TEST(CPropertySheetTest, PagesAreMadeWhenFirstShown)
{
    CScriptedDriver script;
    CHitsPage hits;
    CFilesPage files;
    CPropertySheet sheet("System Options");
    sheet.AddPage(&hits);
    sheet.AddPage(&files);
    // Called before the sheet is shown, this picks the page it opens on, so the first page is
    // never activated and gets no window.
    sheet.SetActivePage(1);
    // The script has to be registered before DoModal, which returns once the script's click ends
    // the sheet. It captures by reference, so the pages and the sheet must outlive that call.
    script.OnDialog([&](CDialogScript& d) {
        EXPECT_EQ(d.Window().GetWindowText(), "System Options");
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(hits.m_hWnd, nullptr) << "never shown";
        EXPECT_EQ(d.Text(503), "/data");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(hits.applies, 0) << "pages never shown are not applied";
    EXPECT_EQ(files.applies, 1);
}

TEST(CPropertySheetTest, LeavingAPageValidatesItAndARefusalKeepsItShowing)
{
    CScriptedDriver script;
    CHitsPage hits;
    CFilesPage files;
    CPropertySheet sheet("System Options");
    sheet.AddPage(&hits);
    sheet.AddPage(&files);
    script.OnDialog([&](CDialogScript& d) {
        // One above the allowed maximum of 99, so the attempt to change pages below is refused.
        d.Type(502, "100");
        d.SelectPage(1);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(hits.tabWhileLeaving, 0) << "the bar stays on the page shown while it refuses";
        EXPECT_EQ(kxui::WidgetOf(&d.Window())->findChild<QTabBar*>()->currentIndex(), 0);
        EXPECT_EQ(script.LastMessage(), "Please enter an integer between 4 and 99.");
        // 6 lies within 4 to 99, so the same page change now succeeds and moves the value into the
        // member.
        d.Type(502, "6");
        d.SelectPage(1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(hits.leftIndex, 0) << "the sheet's index while leaving";
        EXPECT_EQ(hits.circle, 6);
        d.SelectPage(0);
        // One activation at opening and one on coming back. The refused attempt adds none, because
        // the page was never left.
        EXPECT_EQ(hits.activations, 2);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(hits.circle, 6) << "values taken when the page was left stay";
    EXPECT_EQ(hits.applies, 0);
    EXPECT_EQ(hits.resets, 1);
    // Page 1 was shown in between, but the sheet was closed on page 0.
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "it reopens on the page that was showing";
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one
// before, round the ends; Tab alone moves the focus only; a page that refuses keeps showing.
TEST(CPropertySheetTest, ControlTabAndControlPageKeysTurnThePages)
{
    CScriptedDriver script;
    CHitsPage hits;
    CFilesPage files;
    // With a third page, going forward and going back from the first page lead to different places
    // (1 and 2); with two pages both would land on 1.
    CFilesPage more;
    CPropertySheet sheet("System Options");
    sheet.AddPage(&hits);
    sheet.AddPage(&files);
    sheet.AddPage(&more);
    script.OnDialog([&](CDialogScript& d) {
        struct Step {
            UINT key;
            bool shift;
            bool control;
            int shown;
        };
        // The steps run in sequence, each from the page the last one left: 0 to 1 to 2, round the
        // end to 0, back round to 2, then 1 and 0. The last two keys lack Ctrl and leave page 0
        // showing.
        const Step steps[] = {{VK_TAB, false, true, 1},  {VK_NEXT, false, true, 2}, {VK_TAB, false, true, 0},
                              {VK_TAB, true, true, 2},   {VK_PRIOR, false, true, 1}, {VK_PRIOR, false, true, 0},
                              {VK_TAB, false, false, 0}, {VK_NEXT, false, false, 0}};
        for (const Step& s : steps) {
            CScriptedDriver::PressKeyIn(d.Window(), s.key, s.shift, s.control);
            EXPECT_EQ(sheet.GetActiveIndex(), s.shown) << s.key << (s.shift ? " shift" : "") << (s.control ? " ctrl" : "");
            EXPECT_EQ(kxui::WidgetOf(&d.Window())->findChild<QTabBar*>()->currentIndex(), s.shown);
        }
        d.Type(502, "100");
        CScriptedDriver::PressKeyIn(d.Window(), VK_TAB, false, true);
        EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the refusing page stays";
        EXPECT_EQ(script.LastMessage(), "Please enter an integer between 4 and 99.");
        d.Type(502, "6");
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Errors().empty());
}

TEST(CPropertySheetTest, ApplyIsEnabledByAChangeAndAppliesEveryMadePage)
{
    CScriptedDriver script;
    CHitsPage hits;
    CFilesPage files;
    CPropertySheet sheet("System Options");
    sheet.AddPage(&hits);
    sheet.AddPage(&files);
    script.OnDialog([&](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
        d.Type(501, "3");
        // The check box calls SetModified through the message map; the text typed before it has no
        // such handler in the page.
        d.Click(504);
        EXPECT_TRUE(d.IsEnabled(ID_APPLY_NOW));
        d.SelectPage(1);
        d.Click(ID_APPLY_NOW);
        // Both pages have been shown by now, so both are applied, although just the first reported
        // a change.
        EXPECT_EQ(hits.applies, 1);
        EXPECT_EQ(files.applies, 1);
        EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
        // Return in the edit field acts as OK. It applies once more, which takes hits.applies from
        // 1 to 2 below.
        d.PressKey(VK_RETURN, 503);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(hits.line, 3);
    EXPECT_EQ(hits.applies, 2);
}

TEST(CPropertySheetTest, OkWithARefusedValueStaysOpen)
{
    CScriptedDriver script;
    CHitsPage hits;
    CPropertySheet sheet("Options");
    sheet.AddPage(&hits);
    script.OnDialog([&](CDialogScript& d) {
        // Below the minimum of 2. The refusal comes before any apply, so the count stays 0 and the
        // sheet stays open.
        d.Type(501, "1");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(hits.applies, 0);
        // The lowest value the check accepts.
        d.Type(501, "2");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(hits.applies, 1);
}

TEST(CPropertySheetTest, WizardGoesNextBackAndFinishes)
{
    CScriptedDriver script;
    CHitsPage hits;
    CFilesPage files;
    CPropertySheet wizard("Tolerance Wizard");
    wizard.AddPage(&hits);
    wizard.AddPage(&files);
    wizard.SetWizardMode();
    script.OnDialog([&](CDialogScript& d) {
        EXPECT_FALSE(d.IsEnabled(ID_WIZBACK));
        // 0 is below the minimum of 2, so Next validates the page and stays on it.
        d.Type(501, "0");
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActiveIndex(), 0) << "a refused value holds the page";
        d.Type(501, "5");
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActiveIndex(), 1);
        // Without PSWIZB_NEXT in the flags, Finish takes the place of Next.
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        EXPECT_TRUE(d.IsVisible(ID_WIZFINISH));
        EXPECT_FALSE(d.IsVisible(ID_WIZNEXT));
        // A page that may end the wizard or go on shows both.
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
        EXPECT_TRUE(d.IsVisible(ID_WIZFINISH) && d.IsEnabled(ID_WIZFINISH));
        EXPECT_TRUE(d.IsVisible(ID_WIZNEXT) && d.IsEnabled(ID_WIZNEXT));
        d.Click(ID_WIZBACK);
        EXPECT_EQ(wizard.GetActiveIndex(), 0);
        // The buttons chosen while the second page showed still hold after Back, so the wizard can
        // be finished from its first page.
        d.Click(ID_WIZFINISH);
    });
    // A finished wizard returns the id of its Finish button, not IDOK.
    EXPECT_EQ(wizard.DoModal(), static_cast<int>(ID_WIZFINISH));
    EXPECT_EQ(hits.line, 5);
}

} // namespace
