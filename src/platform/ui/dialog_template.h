// Dialog templates declared in code: controls by numeric id, kind and caption, arranged in
// rows, columns, grids and group boxes that the layer lays out. A template is registered
// under its dialog id (and optionally a name) and built the first time a dialog needs it:
//
//   static const CDialogTemplateRegistration kTemplate(844, [] {
//       using namespace dlg;
//       return CDialogTemplate{844, "Enter Values", Column{
//           Row{Static(1487).Right(), Edit(5022).Width(90)},
//           Group("Valid Range", Row{Static(5643), Label("to"), Static(5644)}),
//           Static(5671),
//           OkCancel(),
//       }};
//   });
#pragma once
#include "platform/ui/win_constants.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace dlg {

enum class Kind {
    Static, Picture, Edit, Button, Check, Radio, GroupBox, Combo, ListBox, ListCtrl, TreeCtrl, Slider,
    Spin, Progress, TabCtrl, Custom, Row, Column, Grid, Stretch, Space,
};

/// One control or layout node. Sizes are in pixels; 0 means the control's natural size.
struct Item {
    Kind kind = Kind::Static;
    UINT id = IDC_STATIC;
    std::string text; // Windows-1252, '&' marks a mnemonic
    DWORD style = 0;  // window and control styles (WS_TABSTOP etc. are added by kind)
    int width = 0;
    int height = 0;
    int columns = 0;  // grids
    int stretch = 0;  // share of the extra space in its row or column
    bool noTabStop = false;
    bool hidden = false;
    std::vector<Item> children;

    [[nodiscard]] Item Style(DWORD add) const;
    [[nodiscard]] Item Width(int w) const;
    [[nodiscard]] Item Height(int h) const;
    [[nodiscard]] Item Size(int w, int h) const { return Width(w).Height(h); }
    [[nodiscard]] Item Stretch(int factor = 1) const;
    /// Static and edit text alignment.
    [[nodiscard]] Item Right() const;
    [[nodiscard]] Item Center() const;
    [[nodiscard]] Item Disabled() const { return Style(WS_DISABLED); }
    [[nodiscard]] Item Hidden() const;
    /// Starts a new group (radio buttons: the first of a group).
    [[nodiscard]] Item Group() const { return Style(WS_GROUP); }
    [[nodiscard]] Item NoTabStop() const;
    [[nodiscard]] Item ReadOnly() const { return Style(ES_READONLY); }
};

// Controls.
[[nodiscard]] Item Label(const std::string& text);
[[nodiscard]] Item Static(UINT id, const std::string& text = {});
/// A static picture (bitmap set with CStatic::SetBitmap).
[[nodiscard]] Item Picture(UINT id, int width, int height);
/// A window that draws itself: its object's OnPaint paints it.
[[nodiscard]] Item Custom(UINT id, int width, int height);
[[nodiscard]] Item Edit(UINT id, DWORD style = ES_AUTOHSCROLL);
/// A multi-line edit showing `lines` lines.
[[nodiscard]] Item EditBox(UINT id, int lines, DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN);
[[nodiscard]] Item Push(UINT id, const std::string& text);
[[nodiscard]] Item DefPush(UINT id, const std::string& text);
[[nodiscard]] Item Check(UINT id, const std::string& text);
[[nodiscard]] Item Check3(UINT id, const std::string& text);
[[nodiscard]] Item Radio(UINT id, const std::string& text);
[[nodiscard]] Item Combo(UINT id, DWORD style = CBS_DROPDOWNLIST);
[[nodiscard]] Item ListBox(UINT id, DWORD style = LBS_NOTIFY);
[[nodiscard]] Item ListView(UINT id, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS);
[[nodiscard]] Item Tree(UINT id, DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
[[nodiscard]] Item Slider(UINT id, DWORD style = TBS_HORZ);
/// A row of tabs (the tab control); its tabs are added by the program.
[[nodiscard]] Item Tabs(UINT id);
[[nodiscard]] Item Spin(UINT id, DWORD style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS);
[[nodiscard]] Item Progress(UINT id, DWORD style = 0);

// Layout.
struct Row : Item {
    Row(std::initializer_list<Item> items);
};
struct Column : Item {
    Column(std::initializer_list<Item> items);
};
/// Children fill the grid row by row, `columns` to a row; Space(0) leaves a cell empty.
struct Grid : Item {
    Grid(int columns, std::initializer_list<Item> items);
};
/// A group box around a layout; with an id the box itself is a control.
[[nodiscard]] Item Group(const std::string& title, Item body);
[[nodiscard]] Item Group(UINT id, const std::string& title, Item body);
[[nodiscard]] Item Stretch(int factor = 1);
[[nodiscard]] Item Space(int pixels);
/// The usual right-aligned row of OK (default) and Cancel.
[[nodiscard]] Item OkCancel();

} // namespace dlg

struct CDialogTemplate {
    static constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    /// Style WS_CHILD for property pages and dialog bars; DS_CENTER to centre on the parent.
    CDialogTemplate(UINT templateId, std::string title, dlg::Item layout, DWORD windowStyle = kDialogStyle)
        : id(templateId), caption(std::move(title)), body(std::move(layout)), style(windowStyle) {}

    UINT id = 0;
    std::string caption;
    dlg::Item body;
    DWORD style = kDialogStyle;
};

/// The dialog templates of one program. An id or a name names one template in a set: a
/// second registration under a taken one is refused (the first stays) and reported, so two
/// dialogs never share a template by the order the program happens to start in. A program
/// that numbers its dialogs apart from Kalvex's keeps its own set, and its dialogs look there.
class CDialogTemplateSet {
public:
    CDialogTemplateSet();
    ~CDialogTemplateSet();
    CDialogTemplateSet(const CDialogTemplateSet&) = delete;
    CDialogTemplateSet& operator=(const CDialogTemplateSet&) = delete;

    /// False, with a line in the debug trace, when the id (or name) is taken in this set.
    bool Add(UINT id, std::function<CDialogTemplate()> build);
    bool Add(const std::string& name, std::function<CDialogTemplate()> build);
    /// The template, built on first use, or null.
    [[nodiscard]] const CDialogTemplate* Find(UINT id);
    [[nodiscard]] const CDialogTemplate* Find(const std::string& name);
    /// The ids and names whose second registration was refused, as "id 132" or "name X".
    [[nodiscard]] const std::vector<std::string>& Refused() const;

private:
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};

/// Kalvex's set: the templates of its areas, the shared controls and the layer itself.
[[nodiscard]] CDialogTemplateSet& SharedDialogTemplates();

/// Registers a template built on first use; put one beside the dialog class that uses it.
/// Without a set it goes into the shared one.
class CDialogTemplateRegistration {
public:
    CDialogTemplateRegistration(UINT id, std::function<CDialogTemplate()> build);
    CDialogTemplateRegistration(const char* name, std::function<CDialogTemplate()> build);
    CDialogTemplateRegistration(CDialogTemplateSet& set, UINT id, std::function<CDialogTemplate()> build);
    CDialogTemplateRegistration(CDialogTemplateSet& set, const char* name, std::function<CDialogTemplate()> build);
};

/// The template registered in the shared set, or null.
[[nodiscard]] const CDialogTemplate* FindDialogTemplate(UINT id);
[[nodiscard]] const CDialogTemplate* FindDialogTemplate(const std::string& name);
