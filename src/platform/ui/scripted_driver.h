// The modal driver for tests: a queue of the operator's answers, played in the order the
// program asks. A dialog step receives the open dialog and acts on it as the operator
// would (typing, clicking, choosing), through the real controls; message boxes without a
// queued answer get their default button; everything shown is recorded.
//
//   CScriptedDriver script;
//   script.OnDialog(844, [](CDialogScript& d) {
//       d.Type(5022, "10.0001");
//       d.Click(IDOK);                     // refused: the dialog stays open
//       d.Type(5022, "10");
//       d.Click(IDOK);
//   });
//   EXPECT_EQ(entry.DoModal(), IDOK);
//   EXPECT_TRUE(script.Errors().empty());
#pragma once
#include "platform/ui/modal_driver.h"
#include "platform/ui/win_constants.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CFrameWnd;

/// The open dialog (or property sheet) as a dialog step sees it. Control ids are looked
/// up in the dialog and, for a sheet, in its active page.
class CDialogScript {
public:
    explicit CDialogScript(CWnd& window);

    [[nodiscard]] CWnd& Window() const { return m_window; }
    [[nodiscard]] UINT TemplateId() const;
    [[nodiscard]] bool IsOpen() const;
    /// The control with the id; null (and an error) when there is none.
    [[nodiscard]] CWnd* Item(UINT id) const;

    // What the operator does.
    /// Selects the control's whole text and types the characters as key presses.
    void Type(UINT id, const std::string& text);
    /// One character typed into the control (key press and release).
    void TypeChar(UINT id, char c);
    /// A key (VK_RETURN, VK_ESCAPE...) pressed on the control (0: the focus control).
    void PressKey(UINT virtualKey, UINT id = 0);
    void Click(UINT id);
    /// Combo boxes and list boxes: picks the entry as the operator would.
    void Select(UINT id, int index);
    /// Property sheets: clicks the page's tab.
    void SelectPage(int index);
    /// Tab controls: clicks the tab.
    void SelectTab(UINT id, int index);
    /// List controls: starts dragging the selected rows (the drop is the driver's DropOn).
    void BeginDrag(UINT id);
    /// Lets the mouse rest on the control so that its tool tip may show.
    void Hover(UINT id);
    /// Runs the event loop: posted messages, due timers, repaints.
    void Pump();

    // What the operator sees.
    [[nodiscard]] std::string Text(UINT id) const;
    /// The text as the control draws it: a static's or button's without its shortcut markers
    /// (the window text for other controls).
    [[nodiscard]] std::string ShownText(UINT id) const;
    /// A static or button is large enough for every line of its text as it is drawn
    /// (wrapped at word ends where the static wraps); other controls always are.
    [[nodiscard]] bool ShowsWholeText(UINT id) const;
    /// The lines a static draws its text in, wrapped at word ends where it wraps in its
    /// present width; 1 for other controls.
    [[nodiscard]] int ShownLines(UINT id) const;
    [[nodiscard]] bool IsEnabled(UINT id) const;
    [[nodiscard]] bool IsVisible(UINT id) const;
    [[nodiscard]] int GetCheck(UINT id) const;
    /// The tool tip on show now; empty when none.
    [[nodiscard]] std::string ShownToolTip() const;
    /// The id of the control with the focus, 0 for none.
    [[nodiscard]] UINT FocusId() const;
    bool SaveImage(const std::string& path) const;

private:
    CWnd& m_window;
};

class CScriptedDriver : public CModalDriver {
public:
    /// Installs itself for its lifetime.
    CScriptedDriver();
    ~CScriptedDriver() override;
    CScriptedDriver(const CScriptedDriver&) = delete;
    CScriptedDriver& operator=(const CScriptedDriver&) = delete;

    using DialogStep = std::function<void(CDialogScript&)>;
    /// The next modal dialog or sheet; with a template id, it must be that one.
    CScriptedDriver& OnDialog(DialogStep step);
    CScriptedDriver& OnDialog(UINT templateId, DialogStep step);
    /// From now on, with nothing queued: a dialog gets OK (then Cancel when it stays open),
    /// file, folder and colour dialogs and popup menus are cancelled, all without an error.
    /// For walks over many commands whose questions no one scripts one by one.
    CScriptedDriver& AcceptUnscripted()
    {
        m_acceptUnscripted = true;
        return *this;
    }
    /// The next message box's answer.
    CScriptedDriver& AnswerMessageBox(int answer);
    /// The next message box stays open while `whileOpen` runs; its answer is what the
    /// program gave it meanwhile (EndMessageBox). Unanswered, it is an error and gets its
    /// default button.
    CScriptedDriver& HoldMessageBox(std::function<void()> whileOpen);
    CScriptedDriver& ChooseFile(const std::string& path);
    CScriptedDriver& ChooseFiles(const std::vector<std::string>& paths);
    CScriptedDriver& CancelFileDialog();
    CScriptedDriver& ChooseFolder(const std::string& folder);
    CScriptedDriver& CancelFolderDialog();
    CScriptedDriver& ChooseColor(COLORREF color);
    CScriptedDriver& CancelColorDialog();
    CScriptedDriver& ChooseMenuCommand(UINT id);
    /// The next drag ends on the drop target registered on the control with the id, at a
    /// point of its client area, with Ctrl held or not.
    CScriptedDriver& DropOn(UINT targetId, CPoint point, bool control = false);

    struct ShownMessage {
        std::string text;
        std::string caption;
        UINT type = 0;
        int answer = 0;
    };
    [[nodiscard]] const std::vector<ShownMessage>& MessageBoxes() const { return m_messages; }
    /// The text of the last message box, empty when none was shown.
    [[nodiscard]] std::string LastMessage() const;
    [[nodiscard]] int Beeps() const { return m_beeps; }
    /// Steps that did not fit what the program asked, dialogs left open by their step.
    [[nodiscard]] const std::vector<std::string>& Errors() const { return m_errors; }
    /// Answers not yet used.
    [[nodiscard]] size_t Remaining() const { return m_steps.size(); }

    // Frames, which are not modal: menus as the operator opens them.
    /// Opens the popup that holds the command (its update handlers run) and tells whether
    /// the item is shown enabled.
    static bool MenuItemEnabled(CFrameWnd& frame, UINT id);
    /// Opens the popup and chooses the item; false when it is not there or disabled.
    static bool ChooseMenuItem(CFrameWnd& frame, UINT id);
    /// Opens the popups toward the command as the operator does and highlights the item
    /// where they stop, greyed or not: the command's own, or the entry of a greyed submenu
    /// that holds it. By the pointer resting on it, or by the arrow keys from the popup's
    /// top. Returns what the status line says meanwhile, then closes the popup; empty when
    /// the item is not there or the keys never reach it.
    static std::string HighlightMenuItem(CFrameWnd& frame, UINT id, bool byKeys);
    /// Presses a key in a window (the frame's accelerators apply).
    static void PressKeyIn(CWnd& window, UINT virtualKey, bool shift = false, bool control = false, bool alt = false);
    /// Presses a key in a shown window as the window system delivers it: through the
    /// toolkit's input path, so a window that a modal window blocks does not get it (PressKeyIn
    /// hands the key to the widget whatever blocks it). False when the window is not shown.
    static bool PressSystemKeyIn(CWnd& window, UINT virtualKey);
    /// A left click at a point of the window's client area (list rows, boxes...).
    static void ClickAt(CWnd& window, CPoint point, bool control = false);
    /// The left button going down, and up, at a point of the window's client area: a press
    /// held while the test looks.
    static void PressMouseAt(CWnd& window, CPoint point);
    static void ReleaseMouseAt(CWnd& window, CPoint point);
    /// The pointer passing over a point of the window's client area with no button held, as
    /// the toolkit delivers it: only a window that tracks the mouse sees it.
    static void MoveMouseTo(CWnd& window, CPoint point);
    /// A click on a list control's column header.
    static void ClickColumnHeader(CWnd& list, int column);
    /// Keyboard layouts whose key events PressLayoutKeyIn makes.
    enum class EKeyboardLayout { Us, German, French };
    /// Presses the key that sits where a US keyboard has `usKey` (a digit or a capital
    /// letter), as that layout's keyboard delivers it: the layout's key code and character
    /// for the modifiers, and the key's scan code.
    static void PressLayoutKeyIn(CWnd& window, EKeyboardLayout layout, char usKey, bool shift, bool control = false,
                                 bool alt = false);
    /// Types one character in a window, as the key that makes it (a capital letter with
    /// Shift); the frame's character accelerators apply.
    static void TypeCharIn(CWnd& window, char c);
    /// A key pressed on the keyboard: it goes to the focus control of the active window,
    /// wherever the test believes the operator works; nowhere when no window is active.
    /// False when no window took it.
    static bool PressKeyAtFocus(UINT virtualKey, bool shift = false, bool control = false);
    /// Characters typed on the keyboard, each as PressKeyAtFocus sends it.
    static bool TypeAtFocus(const std::string& text);

    void RunModalLoop(CWnd& window, const std::function<bool()>& ended) override;
    int MessageBox(const CMessageBoxRequest& request) override;
    bool EndMessageBox(int answer) override;
    BOOL RunFileDialog(CFileDialog& dialog) override;
    BOOL RunFolderDialog(CFolderDialog& dialog) override;
    BOOL RunColorDialog(CColorDialog& dialog) override;
    UINT TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd* owner) override;
    void Beep(UINT type) override;
    DWORD RunDragDrop(const COleDataObject& data, DWORD allowed) override;

private:
    enum class Kind { Dialog, MessageBox, HeldMessageBox, File, Folder, Color, Menu, Drop };
    struct Step {
        Kind kind;
        UINT id = 0;           // dialog template, answer, colour, menu command or drop target
        DialogStep dialog;
        std::vector<std::string> paths; // empty: cancel
        bool cancel = false;   // drops: Ctrl held
        CPoint point{};        // drops: where, in the target's client area
        std::function<void()> whileOpen{}; // a held message box
    };
    struct HeldBox {
        UINT type = 0;
        int answer = 0; // 0 while unanswered
    };
    bool Take(Kind kind, Step& step, const std::string& what);
    void Fail(const std::string& text) { m_errors.push_back(text); }

    CModalDriver* m_previous;
    std::deque<Step> m_steps;
    std::vector<ShownMessage> m_messages;
    std::vector<HeldBox> m_heldBoxes;
    std::vector<std::string> m_errors;
    int m_beeps = 0;
    bool m_acceptUnscripted = false;
};
