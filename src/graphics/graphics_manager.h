// The graphic window's area: the 3-D view of the part program and the CAD model. It keeps
// the view, the settings, one display list per feature and CAD entity, the selection it
// shares with the results list, and the window's commands; it renders off-screen into an
// image the shell's window paints. Redraws happen by explicit calls, never on paint.
#pragma once
#include "graphics/feature_glyphs.h"
#include "graphics/gl_offscreen.h"
#include "graphics/graphic_settings.h"
#include "graphics/graphic_view.h"
#include "graphics/graphics_host.h"
#include "graphics/pick_names.h"
#include "graphics/profile_whiskers.h"
#include "platform/ui/command_area.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IGraphicsHost;
class IMainWindowService;
class IMeasuredCommand;
class IRunProgress;
class IOperatorDialogs;
class ent_tp;

/// Mouse and key flags of a mouse message, as the window layer passes them.
struct MouseFlags {
    bool left = false;
    bool shift = false;
    bool ctrl = false;
};

/// A feature's label where the current view shows it (client pixels, y down).
struct GraphicLabel {
    int x = 0, y = 0;
    std::string text;
};

class GraphicsManager : public ICommandArea {
public:
    /// The dialogs service parents the area's dialogs and asks for values; the main window
    /// takes the commands the area hands to it; the measured command decides what a probe
    /// hit shows; the run's feature is drawn highlighted. All outlive the manager.
    GraphicsManager(IGraphicsHost& host, IMainWindowService& window, IOperatorDialogs& dialogs,
                    const IMeasuredCommand& measured, IRunProgress& run);
    ~GraphicsManager() override;
    GraphicsManager(const GraphicsManager&) = delete;
    GraphicsManager& operator=(const GraphicsManager&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;
    /// The check mark of a toggle command of this area (view modes, hidden CAD model ...).
    [[nodiscard]] bool IsCommandChecked(unsigned id) const;

    // Window life.
    /// Reads the settings and sets up the context (the window's creation).
    void OnCreate();
    /// Writes the settings back (the window's destruction).
    void OnDestroy();
    void OnSize(int width, int height);
    /// The image of the last render, top-down 0xAARRGGBB, and its size.
    [[nodiscard]] std::vector<std::uint32_t> GetImage() const { return m_gl.TopDownArgb(); }
    [[nodiscard]] int Width() const { return m_width; }
    /// The size of the image GetImage returns (the last render's).
    [[nodiscard]] int ImageWidth() const { return m_gl.Width(); }
    [[nodiscard]] int ImageHeight() const { return m_gl.Height(); }
    /// Rebuilds and redraws when the shown features changed since the last build (areas
    /// that edit the program without calling RefreshGraphics); true when it did.
    bool RefreshIfProgramChanged();
    [[nodiscard]] int Height() const { return m_height; }
    /// Pixel (x, y), y from the top, of the last render as 0xRRGGBB.
    [[nodiscard]] std::uint32_t PixelAt(int x, int y) const { return m_gl.PixelAt(x, y); }
    [[nodiscard]] const std::vector<GraphicLabel>& GetLabels() const { return m_labels; }
    /// The rubber band of a zoom window or window selection while its second corner is
    /// chosen (client pixels, corners in drag order); false when none is shown.
    [[nodiscard]] bool GetBand(int& x0, int& y0, int& x1, int& y1) const;

    // Mouse.
    void OnLButtonDown(MouseFlags flags, int x, int y);
    void OnLButtonUp(MouseFlags flags, int x, int y);
    void OnMouseMove(MouseFlags flags, int x, int y);
    void OnMButtonDown() { ZoomToFit(); }
    void OnTimer();
    /// The context menu's check marks and its command; returns the command chosen (0 none).
    void FillContextMenu(class CMenu& popup) const;

    // Display lists.
    /// -1 all features, -10 without the coarse CAD list, -3 the CAD profile list, -5 the
    /// CAD lists only. keepCad leaves the CAD lists as they are.
    void BuildDisplayLists(int code, bool keepCad);
    /// Every change of the feature list ends here: rebuild and redraw.
    void RefreshGraphics();
    /// A new or loaded program: lists, CAD ids, view centre and size start again.
    void ResetGraphics();
    /// After ResetGraphics: the CAD lists as the model now is, the view fitted to it and the
    /// features, and each feature's lists built once at the fitted view's glyph size, the
    /// host shown the progress of a long build.
    void RefreshAndFit();
    void SetCrossHatch(int count);
    /// The profile evaluation of the program's 3-D points against the CAD model (the
    /// Profile Evaluator's Perform Fit): compiled anew, shown until cleared or reset.
    void RebuildProfileList(const ProfileWhiskerSettings& settings);
    void ClearProfileList();
    /// The whiskers the profile evaluation drew last; 0 when cleared.
    [[nodiscard]] std::size_t ProfileWhiskerCount() const { return m_profileWhiskers; }
    void ReloadDisplaySettings();

    // View.
    void RenderScene();
    /// Renders and shows the image (command 1007).
    void Redraw();
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();
    void ComputeViewExtents(bool resetSize);
    /// A standard view code from the main frame's view commands: stores the last view,
    /// sets the angles and redraws.
    void ApplyStandardView(int code);
    void SaveOrSwapLastView(bool store);
    [[nodiscard]] int GetViewCode() const { return m_view.viewCode; }
    [[nodiscard]] GraphicViewState& View() { return m_view; }
    [[nodiscard]] const GraphicViewState& View() const { return m_view; }
    [[nodiscard]] GraphicSettings& Settings() { return m_settings; }
    void SetViewMode(int mode, int viewSolid);
    [[nodiscard]] int GetViewMode() const { return m_settings.viewMode; }
    /// Renders the view into a width x height image (top-down 0xAARRGGBB) on white, for
    /// printing and the report; the window's own image is drawn again afterwards.
    [[nodiscard]] std::vector<std::uint32_t> RenderImage(int width, int height);
    /// Prints the view into a PDF file the operator names (command 5310).
    void PrintGraphics();
    /// The feature attribute viewer: 943 the CAD summary, 951 the highlighted entities,
    /// 985 the whisker analysis of the feature (the results list's commands open 943 and 985).
    void OpenAttributeViewer(int mode, const ent_tp* feature = nullptr, const std::string& filePath = {});
    /// The results list's 1017 (the whisker analysis of its chosen feature, when that has
    /// attributes) and 943 (the CAD summary with the IGES file of its chosen import step).
    void OpenResultAttributeViewer(unsigned command);

    // Picking and selection.
    /// Picks in a region centred on (x, y), client pixels.
    void PickAt(int x, int y, int width, int height, bool noHighlight);
    void AddPick(PickName name, bool toHighlight);
    [[nodiscard]] bool IsFeatureSelected(std::uint32_t featureId) const;
    [[nodiscard]] bool IsHighlighted(PickName name) const;
    [[nodiscard]] PickName GetSingleCadPick() const;
    void ClearSelection();
    void UpdateSelectionStatus();
    [[nodiscard]] const std::vector<PickName>& GetSelection() const { return m_selection; }
    [[nodiscard]] const std::vector<PickName>& GetHighlights() const { return m_highlights; }
    void ClearHighlights() { m_highlights.clear(); }
    /// Empties the selection array alone (no redraw, the pick step stays).
    void ClearSelectionOnly() { m_selection.clear(); }
    [[nodiscard]] IGraphicsHost& Host() { return m_host; }
    /// The results list's selection changed: the graphic selection follows it.
    void OnResultSelectionChanged();
    [[nodiscard]] int GetCadPickStep() const { return m_cadPickStep; }
    /// The slots the CAD pick steps filled: 0 the origin (972) or the new origin (978),
    /// 1 the +X direction, 2 the third point.
    [[nodiscard]] const CadPickSlot& GetCadPickSlot(int slot) const { return m_cadPickSlots[std::clamp(slot, 0, 2)]; }
    /// Whether preview point 1 or 2 of the selected CAD entity is shown, and where.
    [[nodiscard]] bool HasPreviewPoint(int number, Vec3& point) const;

    /// The command dispatcher of the window and its context menu.
    bool ExecuteCommand(unsigned command);

    // Resolution.
    [[nodiscard]] double GetChordFactor() const { return m_chordFactor; }
    void SetChordFactor(double factor) { m_chordFactor = factor; }
    [[nodiscard]] double GetAngleTolerance() const { return m_angleTolerance; }
    [[nodiscard]] int GetCrossHatch() const { return m_crossHatch; }
    [[nodiscard]] GlyphResolution GetGlyphResolution() const;
    [[nodiscard]] bool HasFeatureList(std::uint32_t featureId) const { return m_featureLists.count(featureId) != 0; }
    /// Feature list compilations (a feature's render and pick lists: one) since the area was
    /// made, and how often the feature's lists were compiled since they were last dropped.
    [[nodiscard]] std::size_t FeatureListBuilds() const { return m_featureBuilds; }
    [[nodiscard]] unsigned FeatureListBuilds(std::uint32_t featureId) const
    {
        const auto it = m_featureLists.find(featureId);
        return it == m_featureLists.end() ? 0 : it->second.builds;
    }
    [[nodiscard]] bool HasCadModel() const { return !m_cadFaces.empty() || !m_cadCurves.empty(); }

    /// Shows one probe hit as a cross, with its deviation line to the CAD model.
    void ShowProbeHit(Vec3 point);

    // The machine around the program: the simulated part and the probe, drawn in the
    // window only (not in printouts), never picked.
    /// Replaces the part's outline (polylines, machine inches); the fit frames it together
    /// with the features. No redraw.
    void SetPartOutline(std::vector<std::vector<Vec3>> lines);
    /// Places the probe's ball (machine inches); false when it is drawn where it was to the
    /// pixel, so that no redraw is needed. No redraw.
    bool SetProbe(Vec3 centre, double radius);
    [[nodiscard]] const SceneBox& GetPartExtents() const { return m_partExtents; }

    int m_pcsLayerFilter = -1;          ///< -1 all layers
    bool m_ootWhiskersOnly = false;

private:
    /// Feature picks of features no longer in the program (undone, deleted) leave the
    /// selection, and the selection's count is shown again.
    void DropVanishedPicks();
    struct Lists {
        unsigned render = 0;
        unsigned pick = 0;
        unsigned builds = 0; ///< of a feature's lists
    };
    enum class Pass { Draw, Pick };
    /// Passes of a pick in the see-through modes: each finds what the earlier ones hid.
    static constexpr int kMaxPickLayers = 64;

    bool MakeCurrent();
    void SetupRendering();
    void ApplyViewMode();
    void ApplyProjection(const double* pickRegion);
    void DrawScene(Pass pass, std::vector<PickName>* pickTable);
    void DrawAxisSymbol(double size);
    void DrawMachine();
    /// Multiplies the model-view matrix by the frame of that PCS.
    void ApplyPcsFrame(int number);
    void SetFeatureColor(std::uint32_t id, int featureNumber);
    void CompileFeature(const ent_tp& feature, const GlyphStyle& style);
    void DeleteFeatureLists(std::uint32_t id);
    void DeleteAllLists();
    void BuildCadLists();
    void BuildPreview();
    void ComputeLabels();
    void RebuildCad();
    [[nodiscard]] GlyphStyle MakeGlyphStyle() const;
    [[nodiscard]] std::vector<PickName> PickRegion(int x, int y, int w, int h, bool nearestOnly);
    void CadPickClick(int x, int y);
    [[nodiscard]] bool StorePreviewPick(int step);
    void OpenViewsDialog();
    void OpenResolutionDialog();
    void SetSolidColors();

    IGraphicsHost& m_host;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    const IMeasuredCommand& m_measured;
    IRunProgress& m_run;
    COffscreenGl m_gl;
    bool m_created = false;
    int m_width = 400, m_height = 300;
    GraphicSettings m_settings;
    GraphicViewState m_view;
    GraphicViewState m_lastView;
    SceneBox m_featureExtents;
    SceneBox m_cadExtents{{1, 1, 1}, {-1, -1, -1}};

    bool m_hideCad = false;
    bool m_cadRebuildPending = false;
    bool m_showProgress = false; ///< the feature build reports its progress to the host
    std::size_t m_featureBuilds = 0;
    bool m_dragging = false;
    bool m_autoRotate = false;
    int m_mouseMode = 0;
    int m_bandKind = 0;
    int m_startX = 0, m_startY = 0;
    int m_bandX = 0, m_bandY = 0;       ///< the band's moving corner
    bool m_bandShown = false;
    RotateDrag m_rotate;
    bool m_togglePick = false;
    bool m_hoverPick = false;
    bool m_facePicks = true;
    bool m_curvePicks = true;

    double m_angleTolerance = 24.0;
    double m_chordFactor = 10.0;
    double m_chordHeight = 25.0;
    int m_crossHatch = 4;

    std::map<std::uint32_t, Lists> m_featureLists;
    std::vector<Lists> m_cadFaces;
    std::vector<Lists> m_cadCurves;
    unsigned m_coarseCadList = 0;
    unsigned m_axisList = 0;
    unsigned m_previewList = 0;
    unsigned m_probeHitList = 0;
    std::vector<std::vector<Vec3>> m_partLines;
    SceneBox m_partExtents{{1, 1, 1}, {-1, -1, -1}};
    bool m_hasProbe = false;
    Vec3 m_probeCentre;
    double m_probeRadius = 0.0;
    /// Off while an image for print or the report is rendered.
    bool m_showMachine = true;
    unsigned m_deviationList = 0;
    unsigned m_profileList = 0;
    std::size_t m_profileWhiskers = 0;

    std::vector<PickName> m_selection;
    std::vector<PickName> m_highlights;
    int m_cadPickStep = 0;
    Vec3 m_previewPoints[2];
    bool m_hasPreview[2] = {false, false};
    PickName m_previewEntity;           ///< the CAD entity the preview points belong to
    CadPickSlot m_cadPickSlots[3];
    std::vector<GraphicLabel> m_labels;
    std::uint64_t m_builtSignature = 0; ///< of the features the lists were last built from
    unsigned m_builtCadRevision = 0;    ///< of the CAD model the CAD lists were built from
    [[nodiscard]] std::uint64_t ProgramSignature();
    const std::vector<bool>* m_pickExclude = nullptr; ///< pick-table entries a pick layer leaves out
};
