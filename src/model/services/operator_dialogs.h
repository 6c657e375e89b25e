// What the operator is asked and told: message boxes (also the self-closing one of a
// measurement), questions, value entry, file choice and the tolerance sheet, all owned by the main window. The shell implements it once; tests script it.
#pragma once
#include <string>

class CWnd;
class ent_tp;

class IOperatorDialogs {
public:
    virtual ~IOperatorDialogs() = default;
    /// The owner of the operator's dialogs; null while the main window does not exist.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;
    /// Message box with the string-table text and an exclamation icon.
    virtual void ShowMessage(unsigned stringId) = 0;
    /// Message box with a text of its own (one that names what it refuses) and an
    /// exclamation icon.
    virtual void ShowMessageText(const std::string& text) = 0;
    /// The self-closing message box with two string-table lines (id 0: an empty line), a
    /// beep and closing by itself as asked; a box already open is closed first.
    virtual void ShowGenMsgBox(unsigned textId1, unsigned textId2, bool beep, bool autoClose) = 0;
    /// Closes that box when one is open.
    virtual void CloseGenMsgBox() = 0;
    /// Yes, No or Cancel to the string-table question: IDYES, IDNO or IDCANCEL.
    virtual int AskYesNoCancel(unsigned stringId) = 0;
    /// The number entry dialog, limited to minimum ... maximum and shown with the decimals,
    /// the string-table message and prompt; false when cancelled, leaving value unchanged.
    [[nodiscard]] virtual bool AskValue(double minimum, double initial, double maximum, int decimals,
                                        unsigned messageId, unsigned promptId, double& value) = 0;
    /// The common file dialog for a file kind ('G' inspection files, 'A' ASCII import,
    /// 'S', 'T', 'C' SPC files, 'I' IGES); true with the chosen path in path.
    [[nodiscard]] virtual bool PromptFileName(bool open, std::string& path, char fileKind) = 0;
    /// The Feature Tolerance sheet of a record about to be stored; returns the record to
    /// store. Nothing is shown while tolerance entry is off or a run goes on.
    virtual ent_tp* EditFeatureTolerance(ent_tp* record) = 0;
};
