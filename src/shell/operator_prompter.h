// How the shell asks the operator: message boxes and the common file dialog go through
// one replaceable prompter, so tests play the operator's answers.
#pragma once
#include <string>

/// Button sets, icons and answers, with the platform's numbers.
namespace Prompt {
inline constexpr unsigned Ok = 0x00;
inline constexpr unsigned OkCancel = 0x01;
inline constexpr unsigned YesNoCancel = 0x03;
inline constexpr unsigned YesNo = 0x04;
inline constexpr unsigned IconExclamation = 0x30;
inline constexpr unsigned IconQuestion = 0x20;
inline constexpr unsigned IconInformation = 0x40;

inline constexpr int AnswerOk = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;
} // namespace Prompt

/// One common file dialog: a single file type, the folder it opens in, and the answer.
struct CFileDialogRequest {
    bool open = true;           ///< false: a save dialog that asks before overwriting
    std::string title;
    std::string description;    ///< "Inspection File (*.PDX)"; empty: no type description
    std::string pattern;        ///< "*.PDX"
    std::string defaultExt;     ///< appended to a name without extension; may be empty
    std::string initialFolder;
    std::string path;           ///< out: the chosen path
    bool failed = false;        ///< out: the dialog closed on an error of its own
};

class COperatorPrompter {
public:
    virtual ~COperatorPrompter() = default;
    /// The answer (Prompt::AnswerOk ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
    /// True with request.path set when a file was chosen.
    virtual bool FileDialog(CFileDialogRequest& request) = 0;
};

/// The prompter in use: the installed one, else the default one.
[[nodiscard]] COperatorPrompter& GetOperatorPrompter();
/// Installs a prompter (null: back to the default); returns the one it replaces.
COperatorPrompter* SetOperatorPrompter(COperatorPrompter* prompter);

/// A message box with the program's caption ("Kalvex") unless one is given.
int ShellMessageBox(const std::string& text, unsigned type, const std::string& caption = {});
/// The same with a string-table text.
int ShellMessageBox(unsigned textId, unsigned type);
