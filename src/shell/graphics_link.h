// The graphic window area's host over the main frame: the program or the run list, the
// status bar, the results list's picks, the value prompt and the graphic window itself.
#pragma once
#include "graphics/graphics_host.h"
#include "graphics/graphics_manager.h"
#include "model/main_object.h"

class CMainFrame;
class PcsCommands;
class CStatusBar;

class CGraphicsHost : public IGraphicsHost {
public:
    explicit CGraphicsHost(CMainFrame& frame);
    ~CGraphicsHost() override;
    CGraphicsHost(const CGraphicsHost&) = delete;
    CGraphicsHost& operator=(const CGraphicsHost&) = delete;

    MainObject* GetFeatureSource() override;
    void SetSelectionStatus(const std::string& text) override;
    std::vector<std::uint32_t> GetResultPicks() override;
    void SetResultPicks(const std::vector<std::uint32_t>& picks) override;
    bool CreatePcsFromCadPick(int code, const CadPickSlot slots[3]) override;
    void InvalidateGraphicWindow() override;
    void SetRotateTimer(int milliseconds) override;
    std::vector<Vec3> NearestCadPoints(Vec3 point) override;
    bool GetCadMesh(double relativeChordHeight, double angleTolerance, int crossHatch, CadMesh& mesh) override;
    unsigned GetCadRevision() override;
    bool GetCadPreview(const PickName& entity, CadPreview& out) override;
    std::vector<CadEntityInfo> ListCadEntities() override;
    /// On the frame's status line, painted at once.
    void ShowDrawingProgress(std::size_t drawn, std::size_t total) override;

    /// The frame's status bar, whose pane 2 shows the selection; null without one.
    void SetStatusBar(CStatusBar* bar) { m_statusBar = bar; }

    /// The coordinate-system commands that build a PCS from CAD pick points; null: none.
    PcsCommands* m_pcs = nullptr;

private:
    CMainFrame& m_frame;
    CStatusBar* m_statusBar = nullptr;
    MainObject m_runView; ///< borrows the run list during a run; never owns it
    std::string m_promptBeforeDrawing;
};

/// The graphic window's area in the frame: its host and its object.
struct CGraphicsLink {
    explicit CGraphicsLink(CMainFrame& frame);
    CGraphicsHost host;
    GraphicsManager manager;
};
