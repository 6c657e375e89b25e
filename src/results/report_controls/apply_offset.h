// "Offset Values used in Reporting" (226): for one feature at a time the actual value,
// the stored report offset and the reported value of up to eight characteristics; the
// record selector (slider and number) steps through the program. Modify and OK store the
// offsets of the groups that apply and are disabled while no feature is selected.
#pragma once
#include "controls/dialog_default.h"
#include "results/report_controls/report_offset_groups.h"

#include <array>
#include <string>

class IMainWindowService;
class IProgramDocument;
class IReportControlHost;

class CApplyOffset : public CDialogDefault {
    DECLARE_DYNAMIC(CApplyOffset)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 226;
    static constexpr UINT kFeatureNumber = 5132;
    static constexpr UINT kDescription = 5488;
    static constexpr UINT kSlider = 5196;
    static constexpr UINT kLowest = 5640;
    static constexpr UINT kHighest = 5641;
    static constexpr UINT kModify = 1016;
    static constexpr UINT kZeroAll = 27;
    /// Per group (X, Y, Z, Pol Rad, Pol Angle, AX/Y, AY/Z, AZ/X): caption, actual text,
    /// offset edit, reported text.
    static constexpr UINT kCaption[kOffsetGroupCount] = {5134, 5135, 5136, 5158, 5161, 5145, 5146, 5692};
    static constexpr UINT kActual[kOffsetGroupCount] = {5137, 5138, 5139, 5159, 5162, 5150, 5151, 5152};
    static constexpr UINT kOffset[kOffsetGroupCount] = {2039, 2040, 2041, 2042, 2043, 2044, 2045, 2046};
    static constexpr UINT kReported[kOffsetGroupCount] = {5184, 5192, 5185, 5186, 5188, 5187, 5189, 5190};

    /// Opens on feature number of the host's program; highest: the slider's upper end.
    CApplyOffset(IReportControlHost& host, IProgramDocument& document, IMainWindowService& window, int number,
                 int highest, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnChangeFeatureNumber();
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnChangeOffset();
    void OnZeroAll();
    /// Stores the offsets and writes the recovery copy; the dialog stays open.
    void OnModify();
    /// The offset edits are blank or numbers; else the number message and false.
    bool OffsetsAreNumbers();
    /// Keeps the dialog's place for the next time ("Settings" / "AppliedOffset").
    void OnDestroy();
    /// Posted by OnInitDialog: the kept place applies once the dialog is laid out and shown.
    LRESULT OnRestorePlacement(WPARAM, LPARAM);

    /// Shows the feature of the current number: its groups, or none for a deleted
    /// feature or a number without a feature.
    void LoadFeature();

    int m_number = 1;
    int m_lowest = 1;
    int m_highest = 1;
    std::string m_description;
    std::array<std::string, kOffsetGroupCount> m_actualText, m_offsetText, m_reportedText;

private:
    /// An offset text that is not blank or one whole number shows no reported value.
    void UpdateReportedValues();
    /// Stores the offsets of the groups that apply and marks the program changed; false,
    /// storing nothing, without a feature or with an offset that is not a number.
    bool StoreOffsets();

    IReportControlHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    ent_tp* m_feature = nullptr;
    OffsetGroups m_groups{};
    std::array<double, kOffsetGroupCount> m_actual{};
    bool m_loading = false;
};
