// The "Create Geometry" dialog: a point, line, circle, plane, sphere or cylinder typed in
// the current PCS (absolute or relative to the last feature) or in machine coordinates,
// optionally repeated as an array. OK and Add build; insufficient data keeps it open.
#pragma once
#include "geometry/nominal/nominal_builder.h"
#include "model/ent_tp.h"
#include "platform/ui/dialog.h"

#include <string>

class IConstructionHost;
class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;

class CCreateGeometry : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 175;
    CCreateGeometry(IConstructionHost& host, IProgramDocument& document, IMainWindowService& window,
                    IOperatorDialogs& dialogs, IMeasuredCommand& measured, CWnd* parent = nullptr);

    /// The kind (1, 2, 4, 8, 16, 32, 64) and the matching radio.
    void SetKind(std::int16_t kind);
    /// Labels, titles, prompt and count of the kind and entry mode.
    void SetKindLabels();
    void UpdateControls();
    /// Relative mode: the last feature's location into the current PCS; false (with
    /// message 1242 or 1401) when there is none or it is a plane.
    bool SetRelativeReference();
    /// Reads the controls and builds; false for insufficient data.
    bool BuildNominalFeatures();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAdd();
    void OnArray();
    void OnKindChoice(UINT id);
    void On2DFeature();
    void On3DFeature();
    void OnPlaneChoice(UINT id);
    void OnPcsRelative();
    void OnPcsAbsolute();
    void OnMcsCheck();

    Vec3 m_referenceOrigin;
    GeometryArrayParams m_array;
    bool m_arraySet = false;
    int m_kindChoice = 0;
    int m_threeD = 0;
    int m_planeChoice = 0;
    int m_absolute = 1;   ///< radio pair: 0 relative, 1 absolute
    int m_mcs = 0;
    int m_referenceGeometry = 0;
    int m_allowInPcs = 0;
    int m_suppressPrintout = 0;
    int m_twoDCapable = 1;
    int m_dataPoints = 1;
    std::string m_texts[30];  ///< controls 2039 to 2068
    std::int16_t m_kind = Kind::Point;

private:
    std::string& Text(UINT id) { return m_texts[id - 2039]; }
    void ShowControl(UINT id, bool on);
    void ShowRow(int row, bool x, bool y, bool z, bool title);
    void Refocus();
    /// The shown coordinate edits are blank or numbers; else the number message, dialog open.
    bool RowTextsAreNumbers();

    IConstructionHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IMeasuredCommand& m_measured;
};
