/*
 * Builds the item trees that describe dialogs and keeps the registered templates. The free
 * functions make single controls and containers, and the modifiers of Item return changed copies,
 * so calls can be chained and nested. A registration object puts a build function into a set under
 * an id or a name; the first Find for that key runs it and keeps the result, which later lookups
 * share. Ids and names are separate maps, so a template registered by name is not found by its id.
 */
#include "platform/ui/dialog_template.h"

#include "platform/soft_assert.h"

#include <map>
#include <memory>
#include <optional>

namespace dlg {

// Only adds bits and cannot clear any. Like the other modifiers it leaves the item itself
// unchanged, so the result has to be used.
Item Item::Style(DWORD add) const
{
    Item c = *this;
    c.style |= add;
    return c;
}

Item Item::Width(int w) const
{
    Item c = *this;
    c.width = w;
    return c;
}

Item Item::Height(int h) const
{
    Item c = *this;
    c.height = h;
    return c;
}

Item Item::Stretch(int factor) const
{
    Item c = *this;
    c.stretch = factor;
    return c;
}

// The alignment of a static is a value within SS_TYPEMASK, not a separate bit, so the old one is
// cleared first: centre (1) combined with right (2) would give 3, the icon type. Kinds other than
// static and edit come back unchanged.
Item Item::Right() const
{
    Item c = *this;
    if (c.kind == Kind::Static)
        c.style = (c.style & ~SS_TYPEMASK) | SS_RIGHT;
    else if (c.kind == Kind::Edit)
        c.style = (c.style & ~(ES_CENTER | ES_RIGHT)) | ES_RIGHT;
    return c;
}

// Clears the earlier alignment as Right does, so the last of the two calls wins.
Item Item::Center() const
{
    Item c = *this;
    if (c.kind == Kind::Static)
        c.style = (c.style & ~SS_TYPEMASK) | SS_CENTER;
    else if (c.kind == Kind::Edit)
        c.style = (c.style & ~(ES_CENTER | ES_RIGHT)) | ES_CENTER;
    return c;
}

Item Item::Hidden() const
{
    Item c = *this;
    c.hidden = true;
    return c;
}

// Keeps the builder from adding WS_TABSTOP; one already given in the style stays.
Item Item::NoTabStop() const
{
    Item c = *this;
    c.noTabStop = true;
    return c;
}

namespace {

Item Leaf(Kind kind, UINT id, const std::string& text, DWORD style)
{
    Item i;
    i.kind = kind;
    i.id = id;
    i.text = text;
    i.style = style;
    return i;
}

// The elements of an initializer list are const, so the items are copied, with their whole
// subtrees, at each level of nesting.
Item Container(Kind kind, std::initializer_list<Item> items)
{
    Item i;
    i.kind = kind;
    i.children.assign(items.begin(), items.end());
    return i;
}

} // namespace

// Labels share IDC_STATIC, so a text that the program changes needs Static with an id of its own.
Item Label(const std::string& text) { return Leaf(Kind::Static, IDC_STATIC, text, SS_LEFT); }
Item Static(UINT id, const std::string& text) { return Leaf(Kind::Static, id, text, SS_LEFT); }
Item Picture(UINT id, int width, int height) { return Leaf(Kind::Picture, id, {}, SS_BITMAP).Size(width, height); }
Item Custom(UINT id, int width, int height) { return Leaf(Kind::Custom, id, {}, 0).Size(width, height); }
Item Edit(UINT id, DWORD style) { return Leaf(Kind::Edit, id, {}, style | WS_BORDER); }
Item EditBox(UINT id, int lines, DWORD style)
{
    Item i = Leaf(Kind::Edit, id, {}, style | ES_MULTILINE | WS_BORDER);
    // Three lines give 6 + 16 * 3 = 54 pixels; zero or a negative count is taken as one line, 22
    // pixels.
    i.height = 6 + 16 * (lines > 0 ? lines : 1);
    return i;
}
Item Push(UINT id, const std::string& text) { return Leaf(Kind::Button, id, text, BS_PUSHBUTTON); }
Item DefPush(UINT id, const std::string& text) { return Leaf(Kind::Button, id, text, BS_DEFPUSHBUTTON); }
Item Check(UINT id, const std::string& text) { return Leaf(Kind::Check, id, text, BS_AUTOCHECKBOX); }
Item Check3(UINT id, const std::string& text) { return Leaf(Kind::Check, id, text, BS_AUTO3STATE); }
Item Radio(UINT id, const std::string& text) { return Leaf(Kind::Radio, id, text, BS_AUTORADIOBUTTON); }
Item Combo(UINT id, DWORD style) { return Leaf(Kind::Combo, id, {}, style); }
Item ListBox(UINT id, DWORD style) { return Leaf(Kind::ListBox, id, {}, style | WS_BORDER); }
Item ListView(UINT id, DWORD style) { return Leaf(Kind::ListCtrl, id, {}, style | WS_BORDER); }
Item Tree(UINT id, DWORD style) { return Leaf(Kind::TreeCtrl, id, {}, style | WS_BORDER); }
Item Slider(UINT id, DWORD style) { return Leaf(Kind::Slider, id, {}, style); }
Item Tabs(UINT id) { return Leaf(Kind::TabCtrl, id, {}, 0); }
Item Spin(UINT id, DWORD style) { return Leaf(Kind::Spin, id, {}, style); }
Item Progress(UINT id, DWORD style) { return Leaf(Kind::Progress, id, {}, style); }

// Row, Column and Grid add no members to Item, so storing one as a plain Item in a child list or a
// template body loses nothing.
Row::Row(std::initializer_list<Item> items) : Item(Container(Kind::Row, items)) {}
Column::Column(std::initializer_list<Item> items) : Item(Container(Kind::Column, items)) {}
Grid::Grid(int columns, std::initializer_list<Item> items) : Item(Container(Kind::Grid, items))
{
    // At least one column, because the builder divides by this number. The parameter hides the
    // member, hence this->.
    this->columns = columns > 0 ? columns : 1;
}

Item Group(const std::string& title, Item body)
{
    return Group(IDC_STATIC, title, std::move(body));
}

Item Group(UINT id, const std::string& title, Item body)
{
    Item i = Leaf(Kind::GroupBox, id, title, BS_GROUPBOX);
    i.children.push_back(std::move(body));
    return i;
}

Item Stretch(int factor)
{
    Item i;
    i.kind = Kind::Stretch;
    i.stretch = factor;
    return i;
}

// The builder reads only the width, for the gap in rows and columns alike.
Item Space(int pixels)
{
    Item i;
    i.kind = Kind::Space;
    i.width = pixels;
    i.height = pixels;
    return i;
}

Item OkCancel()
{
    // The leading stretch takes up the spare width and pushes both buttons to the right.
    return Row{Stretch(), DefPush(IDOK, "OK").Width(80), Push(IDCANCEL, "Cancel").Width(80)};
}

} // namespace dlg

namespace {

// built stays empty until the first lookup; it is optional because a CDialogTemplate has no
// default constructor.
struct Registered {
    std::function<CDialogTemplate()> build;
    std::optional<CDialogTemplate> built;
};

// The pointer leads into a map node, which does not move when more templates are added, so it
// stays valid as long as the set.
const CDialogTemplate* Build(Registered& r)
{
    if (!r.built)
        r.built = r.build();
    return &*r.built;
}

template <typename Key>
bool AddOnce(std::map<Key, Registered>& map, const Key& key, std::function<CDialogTemplate()> build,
             std::vector<std::string>& refused, std::string what)
{
    // try_emplace leaves an existing entry alone, so the first registration stays, along with any
    // template already built from it.
    const bool added = map.try_emplace(key, Registered{std::move(build), std::nullopt}).second;
    if (!added) {
        // The trace line comes first, because the next statement moves the text away.
        DebugTrace("Dialog template " + what + " is registered twice; the second is refused");
        refused.push_back(std::move(what));
    }
    return added;
}

template <typename Key>
const CDialogTemplate* FindIn(std::map<Key, Registered>& map, const Key& key)
{
    // A miss must not add an entry: operator[] would insert an empty one, and a later registration
    // under that key would be refused.
    auto it = map.find(key);
    return it == map.end() ? nullptr : Build(it->second);
}

} // namespace

struct CDialogTemplateSet::Entries {
    std::map<UINT, Registered> byId;
    std::map<std::string, Registered> byName;
    std::vector<std::string> refused;
};

CDialogTemplateSet::CDialogTemplateSet() : m_entries(std::make_unique<Entries>()) {}

// Defined here, where Entries is complete, as the unique_ptr needs for deleting it.
CDialogTemplateSet::~CDialogTemplateSet() = default;

bool CDialogTemplateSet::Add(UINT id, std::function<CDialogTemplate()> build)
{
    return AddOnce(m_entries->byId, id, std::move(build), m_entries->refused, "id " + std::to_string(id));
}

bool CDialogTemplateSet::Add(const std::string& name, std::function<CDialogTemplate()> build)
{
    return AddOnce(m_entries->byName, name, std::move(build), m_entries->refused, "name " + name);
}

const CDialogTemplate* CDialogTemplateSet::Find(UINT id)
{
    return FindIn(m_entries->byId, id);
}

const CDialogTemplate* CDialogTemplateSet::Find(const std::string& name)
{
    return FindIn(m_entries->byName, name);
}

const std::vector<std::string>& CDialogTemplateSet::Refused() const
{
    return m_entries->refused;
}

// Made on the first call, so it exists whichever registration runs first.
CDialogTemplateSet& SharedDialogTemplates()
{
    // Never destroyed: registrations run during static initialisation of every area.
    static auto* set = new CDialogTemplateSet();
    return *set;
}

// The key is the id given here; the id inside the built template is not compared with it.
CDialogTemplateRegistration::CDialogTemplateRegistration(UINT id, std::function<CDialogTemplate()> build)
    : CDialogTemplateRegistration(SharedDialogTemplates(), id, std::move(build))
{
}

CDialogTemplateRegistration::CDialogTemplateRegistration(const char* name, std::function<CDialogTemplate()> build)
    : CDialogTemplateRegistration(SharedDialogTemplates(), name, std::move(build))
{
}

// A constructor returns nothing, so a refusal shows only in the trace and in Refused().
CDialogTemplateRegistration::CDialogTemplateRegistration(CDialogTemplateSet& set, UINT id,
                                                         std::function<CDialogTemplate()> build)
{
    (void)set.Add(id, std::move(build));
}

// The name must not be null, since a std::string is made from it.
CDialogTemplateRegistration::CDialogTemplateRegistration(CDialogTemplateSet& set, const char* name,
                                                         std::function<CDialogTemplate()> build)
{
    (void)set.Add(std::string(name), std::move(build));
}

// Searches the shared set alone; templates in a program's own set need that set's Find.
const CDialogTemplate* FindDialogTemplate(UINT id)
{
    return SharedDialogTemplates().Find(id);
}

const CDialogTemplate* FindDialogTemplate(const std::string& name)
{
    return SharedDialogTemplates().Find(name);
}
