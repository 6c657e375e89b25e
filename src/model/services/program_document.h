// The open part program as a document: the program and its numbering, the file it came
// from, whether it changed since it was saved, the recovery copy, the program steps the
// areas record into it, and its views (the results list, the graphic window and the main
// window around them). The shell implements it once over the main frame; tests fake it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FeatureStore;
class MainObject;
class ent_tp;

class IProgramDocument {
public:
    virtual ~IProgramDocument() = default;
    /// The program, its numbering and insertion point, and the record creators.
    [[nodiscard]] virtual FeatureStore& GetStore() = 0;
    /// The open program; null when there is none.
    [[nodiscard]] virtual MainObject* GetProgram() = 0;
    /// The file the program was last opened from or saved to; empty for a new program.
    [[nodiscard]] virtual std::string GetProgramPath() = 0;
    /// The features (unique ids) the operator selected for the next construction or fit;
    /// the command that takes them empties the list.
    [[nodiscard]] virtual std::vector<std::uint32_t>& GetSelectedIds() = 0;
    /// The number of the feature a command of the results list's context menu is for,
    /// while another area carries that command out; 0 at any other time.
    [[nodiscard]] virtual std::int32_t GetContextFeatureNumber() = 0;
    /// The file name with extension of the program path; empty for a new program.
    [[nodiscard]] virtual std::string GetProgramFileName() = 0;
    /// A record went in since the program was last saved; false without a program.
    [[nodiscard]] virtual bool IsModified() = 0;
    /// Writes the recovery copy of the program, unless the options turn it off.
    virtual void SaveRecoveryCopy() = 0;
    /// The main window's title from the program path and the automatic-cycle mode.
    virtual void UpdateTitle() = 0;
    /// Writes the report header texts into the program's header steps, then the recovery
    /// copy; nothing without a program.
    virtual void StoreReportHeader() = 0;
    /// Records the program step of the command code with its value and text, as the
    /// results list builds steps; null when the code makes no step or there is no program.
    virtual ent_tp* AddProgramStep(int code, double value, const std::string& text) = 0;
    /// The results list shows the result lines of a record just stored; null is ignored.
    virtual void ShowFeatureResult(ent_tp* record) = 0;
    /// The results list refilled from the program; with onlyWhenShown, only if it is on screen.
    virtual void RebuildResultList(bool onlyWhenShown) = 0;

    // The views, each a no-op while its window does not exist.
    /// The graphic window builds its pictures of the program and the CAD model again.
    virtual void RefreshGraphics() = 0;
    /// The graphic window repaints what it has built.
    virtual void RedrawGraphics() = 0;
    /// The main window repaints.
    virtual void RedrawMainWindow() = 0;
    /// The main window lays out its bars and child windows again and repaints.
    virtual void ArrangeChildWindows() = 0;
    /// The main menu and keys back after a special mode (an insertion).
    virtual void RestoreMainMenu() = 0;
    /// The main window carries out the command once the current one has returned.
    virtual void PostCommand(unsigned commandId) = 0;
    /// The main window carries out the command before this call returns.
    virtual void SendCommand(unsigned commandId) = 0;
    /// Closes the feature profile viewer; true when one was open.
    virtual bool CloseProfiler() = 0;
    /// The tool bar (310 feature palette, 312 construction) loads the pictures of the mode
    /// in force (off-line, automatic direction).
    virtual void UpdateToolBarImages(unsigned barId) = 0;
};
