// "Graphic View PCS Layers" (dialog 907): the program's features grouped by the PCS they
// were made in; shows one PCS alone in the graphic window, makes a PCS current ("Set
// Master") and merges the points of a scanned cloud into a cloud of the current PCS.
// "Joystick PCS Vectoring" (dialog 4051): the PCS whose axes the joystick follows.
#pragma once
#include "controls/dialog_default.h"
#include "controls/tree_ctrl_sub.h"

#include <string>

class IMainWindowService;
class IMeasuredCommand;
class IPcsHost;
class IProgramDocument;
class IStatusLine;

class CPcsLayer : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 907;
    static constexpr UINT kLayers = 5744;
    static constexpr UINT kShow = 1002;
    static constexpr UINT kTree = 5711;
    static constexpr UINT kMaster = 2040;
    static constexpr UINT kSetMaster = 1000;
    static constexpr UINT kMerge = 1001;
    static constexpr UINT kCloudsOnly = 5048;
    static constexpr UINT kMergeIntoOne = 5049;
    static constexpr UINT kSource = 2042;
    /// Merged clouds name their source cloud's unique id in this attribute.
    static constexpr int kMergeSourceAttribute = 997;

    /// `viewFilter`: the PCS serial the graphic window shows alone, -1 all; `master`: the
    /// current PCS's serial.
    CPcsLayer(IPcsHost& host, IProgramDocument& document, IMainWindowService& window, IStatusLine& status,
              IMeasuredCommand& measured, int viewFilter, int master, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Keeps the chosen layer as the view filter.
    void OnOK() override;
    /// Writes the window position and rebuilds the results list.
    void OnDestroy();
    /// One root per PCS ("PCS # serial - (features)"), one child per feature made in it.
    void FillTree();
    void OnShow();
    void OnSetMaster();
    /// Appends the chosen feature's hits, in the current PCS, to a new cloud, or with
    /// "Merge into One Rec." to the last feature, which must then be a scanned cloud.
    void OnMerge();
    void OnCloudsOnly();

    int m_mergeSource = 0;
    int m_master = 0;
    int m_viewFilter = -1;
    int m_cloudsOnly = 0;
    int m_mergeIntoOne = 0;
    std::string m_sourceText;
    CTreeCtrlSub m_tree;

private:
    [[nodiscard]] int ChosenLayer() const;

    IPcsHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IStatusLine& m_status;
    IMeasuredCommand& m_measured;
};

class CPcsVectorDlg : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4051;
    static constexpr UINT kNumber = 5122;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kFirstAxisText = 5287; ///< nine texts, row by row
    static constexpr UINT kRange = 5637;

    CPcsVectorDlg(int number, int highestSerial, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The nine axis texts of the PCS with the number: the identity for 0, unchanged when
    /// no entry carries it.
    void FillAxisTexts();
    void OnNumberChange();

    int m_number;
    int m_highestSerial;
    std::string m_axisText[9];
    std::string m_rangeText;
};

/// The rows (nine doubles) the joystick follows for the PCS serial: the identity for 0,
/// the entry's axes otherwise. False when no entry carries the serial.
bool JoystickRowsForSerial(int serial, double rows[9]);
