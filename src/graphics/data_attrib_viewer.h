// "Feature Attributes" (dialog 2406): a resizable list of text about the CAD model (943),
// the highlighted CAD entities (951) or the deviations of one feature's hits from the CAD
// model (985, "Whisker Analysis Report"). A double click on a CAD entity line selects and
// highlights that entity in the graphic window.
#pragma once
#include "controls/dialog_default.h"
#include "graphics/feature_glyphs.h"
#include "graphics/graphics_host.h"
#include "platform/ui/list_box.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GraphicsManager;
class ent_tp;

struct ViewerLine {
    ViewerLine(std::string t, std::uint32_t d = 0, PickName p = {}) : text(std::move(t)), data(d), pick(p) {}
    std::string text;
    std::uint32_t data = 0; ///< the entity's pick name, else 0 (the line's position is used)
    PickName pick;          ///< the CAD entity the line names, if any
};

/// Mode 943: every face and curve with its kind, the counts, and the IGES units.
[[nodiscard]] std::vector<ViewerLine> CadSummaryLines(const std::vector<CadEntityInfo>& entities,
                                                      const std::string& filePath, int unitCode);
/// Mode 951: what each highlighted entity is; circles with radius and centre in the
/// current PCS.
[[nodiscard]] std::vector<ViewerLine> AnalyzeLines(const std::vector<CadEntityInfo>& entities,
                                                   const std::vector<PickName>& highlighted);
/// Mode 985: the whisker analysis of a feature's hits (nearest gives the model's nearest
/// points); empty without a CAD model, a profile band or hits.
[[nodiscard]] std::vector<ViewerLine> WhiskerReportLines(const ent_tp& feature, const NearestCadFn& nearest);

class CDataAttribViewer : public CDialogDefault {
    DECLARE_DYNAMIC(CDataAttribViewer)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 2406;
    static constexpr UINT kList = 5230;
    static constexpr int kSummaryMode = 943;
    static constexpr int kAnalyzeMode = 951;
    static constexpr int kWhiskerMode = 985;

    CDataAttribViewer(GraphicsManager& graphics, IGraphicsHost& host, int mode, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDblClkList();
    void OnCancel() override;

    const ent_tp* m_feature = nullptr; ///< the feature of mode 985
    std::string m_filePath;            ///< the IGES file of mode 943; empty: no header lines
    std::vector<ViewerLine> m_lines;

private:
    GraphicsManager& m_graphics;
    IGraphicsHost& m_host;
    int m_mode;
    CListBox m_list;
};
