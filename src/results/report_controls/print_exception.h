// "Feature Tags" (251): walks the program's features and sets, per characteristic row,
// the print-exception and SPC export tags and, in the VQ column, the real-time SPC tags
// (headers of the program's statistics database). Modify, Clear, Auto Tags and Apply Tags
// store into the feature at once; OK stores the boxes of the feature on view and saves the
// database; moving to another feature drops boxes not stored.
#pragma once
#include "controls/dialog_default.h"
#include "results/report_controls/feature_tag_rows.h"

#include <array>
#include <memory>
#include <string>

class CVarnoqDb;
class IMainWindowService;
class IProgramDocument;
class IReportControlHost;
class IRunProgress;

class CPrintException : public CDialogDefault {
    DECLARE_DYNAMIC(CPrintException)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 251;
    static constexpr UINT kCaptionGroup = 2051;
    static constexpr UINT kNumber = 2039;
    static constexpr UINT kModify = 1016;
    static constexpr UINT kNextFeature = 1000;
    static constexpr UINT kClear = 5518;
    static constexpr UINT kSetTags = 1003;
    static constexpr UINT kApplyTags = 1004;
    static constexpr UINT kAutoSpc = 77;
    static constexpr UINT kAutoPe = 78;
    static constexpr UINT kAutoAll = 79;
    static constexpr UINT kSlider = 5196;
    static constexpr UINT kFirstLabel = 5240;
    static constexpr UINT kLastLabel = 5241;
    static constexpr UINT kExpand = 24;
    static constexpr UINT kDivider = 1011;
    /// Per row (TagRow order): label, value, PE box, SPC box (0: none).
    static constexpr UINT kLabel[kTagRowCount] = {5134, 5135, 5136, 5158, 5161, 5178, 5184,
                                                  5143, 5144, 5145, 5146, 5692, 5187, 5191};
    static constexpr UINT kValue[kTagRowCount] = {5137, 5138, 5139, 5159, 5162, 5179, 5185,
                                                  5148, 5149, 5150, 5151, 5152, 5188, 5192};
    static constexpr UINT kPeBox[kTagRowCount] = {5140, 5141, 5142, 5160, 5163, 5168, 5183,
                                                  5153, 5154, 5155, 5156, 5157, 5186, 5190};
    static constexpr UINT kSpcBox[kTagRowCount] = {5164, 5165, 5166, 5167, 5169, 5182, 0,
                                                   5170, 5171, 5172, 5173, 5174, 5189, 5193};
    /// Per row: the real-time (VQ) button (0: none).
    static constexpr UINT kRealTime[kTagRowCount] = {1001, 1002, 381, 5704, 383, 384, 0,
                                                     5705, 386, 387, 388, 389, 390, 0};

    /// Opens on feature number; last: the highest number (the slider's end).
    CPrintException(IReportControlHost& host, IProgramDocument& document, IMainWindowService& window,
                    IRunProgress& run, int number, int last, CWnd* parent = nullptr);
    ~CPrintException() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnChangeNumber();
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnModify();
    void OnNextFeature();
    void OnClear();
    void OnAutoSpc();
    void OnAutoPe();
    void OnAutoAll();
    void OnSetTags();
    void OnApplyTags();
    /// A VQ button: creates or edits the row's statistics header, then marks the button.
    void OnRealTimeButton(UINT id);
    /// "M&ore" / "&Less": toggles the track bar part and keeps the state as "PE State".
    void OnExpand();

    /// The feature on view; null when the number names none (or a deleted one).
    [[nodiscard]] ent_tp* GetCurrentFeature() const { return m_feature; }
    /// The statistics database was read (or does not exist yet): the VQ column is offered.
    [[nodiscard]] bool IsDatabaseLoaded() const { return m_databaseLoaded; }
    /// The picture on a row's VQ button (kTagIconHeader or kTagIconNone); 0 when none.
    [[nodiscard]] unsigned GetTagIcon(int row) const { return m_icon[static_cast<size_t>(row)]; }
    [[nodiscard]] bool IsExpanded() const { return m_expanded; }

    int m_number = 1;
    int m_last = 1;
    std::array<int, kTagRowCount> m_pe{};
    std::array<int, kTagRowCount> m_spc{};

private:
    void ShowFeature();
    void ShowRows();
    void LoadTags();
    /// Stores the boxes: the print-exception word (with its summary bit), the SPC word, or
    /// both; then the recovery copy and the list (unless quiet).
    void StoreTags(bool pe, bool spc, bool quiet = false);
    void AutoTags(bool pe, bool spc);
    void LoadDatabase();
    void ShowRealTimeIcons();
    void SetExpanded(bool expanded);

    IReportControlHost& m_host;
    IRunProgress& m_run;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    ent_tp* m_feature = nullptr;
    TagRowSet m_rows;
    bool m_loading = false;
    std::unique_ptr<CVarnoqDb> m_database;
    bool m_databaseLoaded = false;
    bool m_toldCollectionOff = false; ///< once per dialog: statistics collection is off
    std::string m_databasePath;
    /// Per row: the value shown, which a new statistics header takes as its nominal.
    std::array<double, kTagRowCount> m_nominal{};
    std::array<std::string, kTagRowCount> m_valueText;
    std::array<unsigned, kTagRowCount> m_icon{};
    bool m_expanded = false;
};
