// The results view: the results list (control 7) of the main window, the graphic window's
// pick set, the zone counters and the commands on the list as a whole (showing and
// rebuilding, program steps, scrolling, screen mode, display modes, hits, the diagnostic
// listing, the font size). It reaches the rest of the program through its host.
#pragma once
#include "platform/ui/command_area.h"
#include "results/result_dispatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CResultWin;
class FeatureComputations;
class FeatureStore;
class IMainWindowService;
class IMeasuringSession;
class IMotionService;
class IRunProgress;
class IProgramDocument;
class ent_tp;
enum class StepId : std::int16_t;

class ResultsView : public ICommandArea {
public:
    /// The document is the one whose results it shows. The document, the session, the
    /// motion service, the run and the computations outlive the view; without computations
    /// the list's convert commands fit nothing.
    ResultsView(FeatureStore& store, IProgramDocument& document, IMainWindowService& window,
                IMeasuringSession& session, IMotionService& motion, IRunProgress& run,
                FeatureComputations* computations);
    ~ResultsView() override;
    ResultsView(const ResultsView&) = delete;
    ResultsView& operator=(const ResultsView&) = delete;

    /// The scroll, screen-mode, display-mode, hit, listing and font-size commands; always
    /// enabled (the frame's map may hold a stricter update rule for some of them).
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Appends the feature's result lines to the results list; nothing without the list or
    /// a feature. While a feature insertion is active the insertion ends here and the whole
    /// list is rebuilt instead.
    void ShowFeatureResult(ent_tp* feature);
    /// Clears and refills the results list from the program (only when the list is shown,
    /// when asked); replayCad replays the CAD steps met on the way.
    void RebuildResultList(bool onlyWhenVisible, bool replayCad);
    /// Creates, stores and returns the program step a command code records (value and text
    /// as the code's step takes them); null when the code records no step or the value
    /// lies outside what its step takes.
    ent_tp* AddProgramStep(int code, double value, const std::string& text);
    /// Takes the results list (null lets it go): the list asks this view for the program,
    /// the picks, its rebuild and the recovery copy, and counts into the zone counters.
    void AttachResultList(CResultWin* list);
    /// The list's selection changed: the pick set follows the selected features (nothing
    /// during a run), and the selection is made again from the picks.
    void OnResultListSelChange();
    /// Selects the first line of each picked feature.
    void SyncResultSelection();
    /// The list's convert commands: a new feature of the measure command's kind (line,
    /// circle, sphere, cylinder, cone) fitted through the feature's hits, stored and shown
    /// as a measured one. Nothing while the operator's own hits are being taken.
    void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand);

    /// 40205 up, 40206 down, 40207 page up, 40208 page down, 40209 top, 1005 end. True.
    bool OnScrollResults(unsigned id);
    /// 230 both, 40222 results only, 10146 toggles. True.
    bool OnResultsScreenMode(unsigned id);
    /// The program-wide display modes, each recorded as a program step that is shown.
    void OnToggleInchMetric();
    void OnToggleCartesianPolar();
    void OnToggleDmsDecimal();
    void OnToggleOotOnly();
    /// 228 on, 229 off, 10176 toggles. True.
    bool OnShowHits(unsigned id);
    /// The diagnostic listing of the feature list in place of the results, and back.
    void OnToggleFeatureListDump();
    /// 706 normal, 707 large, 708 extra large; takes effect at the next start. True.
    bool OnReportFontSize(unsigned id);

    CResultWin* m_resultWin = nullptr;  ///< the results list (control 7); none before creation
    std::vector<std::uint32_t> m_pickNames; ///< the graphic window's pick set, kept here until that window exists
    /// Told when a run records "PCS 1 Established" (the run engine's switch to DCC).
    std::function<void()> m_onPcsOneInRun;
    int m_zoneCounters[5] = {};         ///< total, process-control levels 1 to 3, out of tolerance
    std::int32_t m_lastCommand = 0;     ///< command of the last finished feature or step
    /// The CAD steps a rebuild with replay repeats, set while the CAD area exists (its
    /// showFeature is not used); empty ones replay nothing.
    ResultRebuildHooks m_cadReplay;
    /// The profile viewer of a feature or print-profile step; set while the profile area
    /// exists.
    std::function<void(ent_tp&, unsigned)> m_openProfile;
    /// The circle path editor on a measured circle (true on OK); set while the machine
    /// paths area exists.
    std::function<bool(ent_tp&)> m_editCirclePath;
    /// The comment dialog on a text the list keeps, under the string-table prompt; true
    /// with the new text unless cancelled.
    std::function<bool(std::string&, unsigned)> m_editComment;

private:
    void ShowInList(ent_tp& feature, const ResultListSettings& settings);
    void EndInsertion();
    void SwitchMode(int bit, StepId stepWhenOn, StepId stepWhenOff);

    FeatureStore& m_store;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IMeasuringSession& m_session;
    IMotionService& m_motion;
    IRunProgress& m_run;
    FeatureComputations* m_computations;
};
