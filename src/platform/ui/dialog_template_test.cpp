// The template registry: one template per id or name in a set, a second registration
// refused rather than taking over, and a program's own set beside the shared one.
#include "platform/ui/dialog_template.h"

#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CDialogTemplate CaptionedTemplate(UINT id, const char* caption)
{
    return CDialogTemplate{id, caption, dlg::Column{dlg::OkCancel()}};
}

// The same id registered twice in the shared set, as two dialogs of one program would.
const CDialogTemplateRegistration kTakenIdFirst(9950, [] { return CaptionedTemplate(9950, "First"); });
const CDialogTemplateRegistration kTakenIdSecond(9950, [] { return CaptionedTemplate(9950, "Second"); });

CDialogTemplateSet& OwnTemplateSet()
{
    static CDialogTemplateSet set;
    return set;
}

// One id used by a shared template and by another program's own.
const CDialogTemplateRegistration kSharedOfTwoSets(9951, [] { return CaptionedTemplate(9951, "Shared"); });
const CDialogTemplateRegistration kOwnOfTwoSets(OwnTemplateSet(), 9951, [] { return CaptionedTemplate(9951, "Own"); });

class COwnSetDialog : public CDialog {
public:
    COwnSetDialog() : CDialog(9951) { UseTemplateSet(OwnTemplateSet()); }
};

TEST(CDialogTemplateSetTest, SecondRegistrationUnderATakenIdIsRefused)
{
    const CDialogTemplate* found = FindDialogTemplate(9950);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->caption, "First");
    const std::vector<std::string>& refused = SharedDialogTemplates().Refused();
    EXPECT_NE(std::find(refused.begin(), refused.end(), "id 9950"), refused.end());
}

TEST(CDialogTemplateSetTest, RefusesTakenIdsAndNamesButNotTheOtherKind)
{
    CDialogTemplateSet set;
    EXPECT_TRUE(set.Add(7, [] { return CaptionedTemplate(7, "Seven"); }));
    EXPECT_FALSE(set.Add(7, [] { return CaptionedTemplate(7, "Other"); }));
    EXPECT_TRUE(set.Add(std::string("Seven"), [] { return CaptionedTemplate(0, "Named"); }));
    EXPECT_FALSE(set.Add(std::string("Seven"), [] { return CaptionedTemplate(0, "Renamed"); }));
    ASSERT_NE(set.Find(7), nullptr);
    EXPECT_EQ(set.Find(7)->caption, "Seven");
    ASSERT_NE(set.Find(std::string("Seven")), nullptr);
    EXPECT_EQ(set.Find(std::string("Seven"))->caption, "Named");
    EXPECT_EQ(set.Find(8), nullptr);
    EXPECT_EQ(set.Refused(), (std::vector<std::string>{"id 7", "name Seven"}));
}

TEST(CDialogTemplateSetTest, AProgramsOwnSetKeepsItsTemplateBesideTheSharedOne)
{
    CDialog shared(9951);
    ASSERT_TRUE(shared.Create(9951));
    EXPECT_EQ(shared.GetWindowText(), "Shared");
    COwnSetDialog own;
    ASSERT_TRUE(own.Create(9951));
    EXPECT_EQ(own.GetWindowText(), "Own");
    EXPECT_TRUE(OwnTemplateSet().Refused().empty());
    shared.DestroyWindow();
    own.DestroyWindow();
}

} // namespace
