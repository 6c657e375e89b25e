// The graphic window's commands: the dispatcher its context menu and other code use, the
// menu commands of the main window it owns, its context menu and the mouse.
#include "graphics/graphics_manager.h"

#include "graphics/graph_res.h"
#include "graphics/graphic_layer.h"
#include "graphics/data_attrib_viewer.h"
#include "graphics/graphics_host.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/menu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Ids this area answers in the main window's menus and tool bars.
constexpr unsigned kOwnCommands[] = {
    cmd::kCustomView,         cmd::kGraphicLayers,     cmd::kZoom,              cmd::kUnZoom,
    cmd::kPan,                cmd::kZoomFit,           cmd::kZoomWindow,        cmd::kWindowSelection,
    cmd::kRefreshGraphics,    cmd::kRenderWireframe,   cmd::kRenderSolid,       cmd::kRenderTranslucent,
    cmd::kShowOnlyEdges,      cmd::kWireFramePolygons, cmd::kSetCrossHatch,     cmd::kGraphicResolution,
    cmd::kSetSolidColors,     cmd::kResetToLastView,   cmd::kHideCadModel,      cmd::kAutoRotate,
    cmd::kSelectionPreview,   cmd::kDisplayPcsAxis,    cmd::kResolutionLow,     cmd::kResolutionMedium,
    cmd::kResolutionHigh,     cmd::kCustomResolution,  cmd::kAnalyzeCad,        cmd::kSurfaceSelections,
    cmd::kCurveSelections,    cmd::kEstablish3PtPcs,   cmd::kCadPickXDirection, cmd::kCadPickThirdPoint,
    cmd::kTranslateOrigin,    cmd::kRedrawGraphics,    cmd::kReverseSurfaceNormal,
    cmd::kRecompileCadHighlights, cmd::kPrintGraphics, cmd::kPerformTransformation,
    cmd::kViewDataAttribute,  cmd::kViewCadStepData,
};

// The length is bounded by the array, so a text that fills it without a terminating zero is read
// no further than its end.
std::string StepText(const ent_tp& step)
{
    const char* text = step.m_geometry.step.text;
    return std::string(text, strnlen(text, sizeof step.m_geometry.step.text));
}

} // namespace

// Answers whether the id belongs to this window and, if so, whether it can be used now. For a
// foreign id it returns false and leaves enabled as it was, so the caller can ask elsewhere.
bool GraphicsManager::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (std::find(std::begin(kOwnCommands), std::end(kOwnCommands), id) == std::end(kOwnCommands))
        return false;
    switch (id) {
    case cmd::kEstablish3PtPcs:
    case cmd::kTranslateOrigin:
    case cmd::kReverseSurfaceNormal:
    case cmd::kAnalyzeCad:
    case cmd::kPerformTransformation:
    case cmd::kSurfaceSelections:
    case cmd::kCurveSelections: enabled = HasCadModel(); break;
    default: enabled = true; break;
    }
    return true;
}

// View mode 1 serves two menu items that differ in viewSolid: with it set Solid is checked,
// without it Wire Frame Polygons. Ids without a lasting state report false.
bool GraphicsManager::IsCommandChecked(unsigned id) const
{
    switch (id) {
    case cmd::kRenderWireframe: return m_settings.viewMode == 0;
    case cmd::kRenderSolid: return m_settings.viewMode == 1 && m_settings.viewSolid;
    case cmd::kWireFramePolygons: return m_settings.viewMode == 1 && !m_settings.viewSolid;
    case cmd::kRenderTranslucent: return m_settings.viewMode == 2;
    case cmd::kHideCadModel: return m_hideCad;
    case cmd::kSelectionPreview: return m_hoverPick;
    case cmd::kSurfaceSelections: return m_facePicks;
    case cmd::kCurveSelections: return m_curvePicks;
    case cmd::kAutoRotate: return m_autoRotate;
    case cmd::kDisplayPcsAxis: return m_settings.viewAxis;
    case cmd::kCustomView: return m_mouseMode == 1029;
    default: return false;
    }
}

bool GraphicsManager::OnCommand(unsigned id)
{
    bool enabled = false;
    // This gate matters because ExecuteCommand treats an id it does not know as Medium resolution
    // and rebuilds the CAD model. Standard views such as kViewTopXy are not in the table either,
    // so they are refused here although ExecuteCommand handles them.
    if (!OnUpdateCommand(id, enabled))
        return false;
    switch (id) {
    case cmd::kGraphicLayers: OpenViewsDialog(); return true;
    case cmd::kGraphicResolution: OpenResolutionDialog(); return true;
    case cmd::kZoom: ZoomIn(); return true;
    case cmd::kUnZoom: ZoomOut(); return true;
    case cmd::kZoomWindow:
    case cmd::kWindowSelection:
        // Band kind and mouse mode are set as a pair: 1024 with mode 1 for zooming, 1025 with mode
        // 3 for selecting. The first click moves the mode on to 2 or 4, and the second click uses
        // the band.
        m_bandKind = id == cmd::kZoomWindow ? 1024 : 1025;
        m_mouseMode = id == cmd::kZoomWindow ? 1 : 3;
        m_host.SetSelectionStatus(LoadString(733));
        return true;
    case cmd::kRefreshGraphics: RefreshGraphics(); return true;
    case cmd::kPan: // the mouse pans (Ctrl + drag); the menu item fits as the other zooms do
    case cmd::kZoomFit: ZoomToFit(); return true;
    case cmd::kRenderTranslucent: SetViewMode(2, -1); return true;
    case cmd::kViewDataAttribute:
    case cmd::kViewCadStepData: OpenResultAttributeViewer(id); return true;
    default: return ExecuteCommand(id);
    }
}

// Applies changed tessellation values. Outside wireframe the display lists are built at once and
// drawn; in wireframe the pending flag is set first and RefreshGraphics follows.
void GraphicsManager::RebuildCad()
{
    if (m_settings.viewMode != 0) {
        BuildDisplayLists(-1, false);
        Redraw();
    } else {
        m_cadRebuildPending = true;
        RefreshGraphics();
    }
}

// Each case changes state and picks an ending, which the second switch carries out. A case that
// sets none ends in RefreshGraphics, so a command that draws for itself, or needs no drawing, must
// set Ending::None. The result is true for every id.
bool GraphicsManager::ExecuteCommand(unsigned command)
{
    enum class Ending { Refresh, RebuildCad, MainView, None };
    Ending ending = Ending::Refresh;
    switch (command) {
    case cmd::kCustomView:
        // The command toggles: a second choice leaves rotation mode and restores the status text.
        if (m_mouseMode == 1029) {
            m_mouseMode = 0;
            UpdateSelectionStatus();
        } else {
            m_host.SetSelectionStatus(LoadString(202));
            m_mouseMode = 1029;
        }
        // Cleared both ways, so that no rotation starts before the next button press sets the band
        // kind to 1029.
        m_bandKind = 0;
        break;
    case cmd::kViewFrontZxAlternate:
    case cmd::kViewTopXy:
    case cmd::kViewFrontZx:
    case cmd::kViewSideYz:
    case cmd::kViewIsometric: ending = Ending::MainView; break;
    case cmd::kAutoRotate:
        m_autoRotate = !m_autoRotate;
        // This starts the first tick only; OnTimer arms each later one itself.
        m_host.SetRotateTimer(m_autoRotate ? 50 : 0);
        ending = Ending::None;
        break;
    case cmd::kViewFeatureSelection:
    case cmd::kCadOrient:
    case cmd::kCadAlign:
    case cmd::kCadOrigin: m_window.SendCommand(command); break;
    case cmd::kSetCrossHatch: {
        // The answer goes into a local copy, so a cancelled question leaves the cross hatch as it
        // is.
        double value = m_crossHatch;
        if (m_dialogs.AskValue(0, m_crossHatch, 16, 0, 937, 624, value))
            SetCrossHatch(static_cast<int>(std::lround(value)));
        break;
    }
    case cmd::kResetToLastView: SaveOrSwapLastView(false); break;
    case cmd::kResolutionLow:
        // The menu presets set the chord factor and the angle tolerance together: 20 and 36 here,
        // 10 and 24 for Medium, 5 and 2 for High.
        m_chordFactor = 20;
        m_angleTolerance = 36;
        ending = Ending::RebuildCad;
        break;
    case cmd::kCustomResolution: {
        double value = m_chordFactor;
        if (m_dialogs.AskValue(0.01, m_chordFactor, 125, 2, 950, 624, value)) {
            m_chordFactor = value;
            // A cancelled question keeps the Refresh ending, so the costlier rebuild happens just
            // for an accepted value. The angle tolerance stays as the last preset left it.
            ending = Ending::RebuildCad;
        }
        break;
    }
    case cmd::kAnalyzeCad:
        OpenAttributeViewer(CDataAttribViewer::kAnalyzeMode);
        ending = Ending::None;
        break;
    case cmd::kWireFramePolygons:
        SetViewMode(1, 0);
        ending = Ending::None;
        break;
    case cmd::kRenderWireframe:
        SetViewMode(0, -1);
        ending = Ending::None;
        break;
    case cmd::kRenderSolid:
        SetViewMode(1, 1);
        ending = Ending::None;
        break;
    case cmd::kShowOnlyEdges:
        SetViewMode(3, 1);
        ending = Ending::None;
        break;
    case cmd::kSurfaceSelections:
        m_facePicks = !m_facePicks;
        ending = Ending::None;
        break;
    case cmd::kCurveSelections:
        m_curvePicks = !m_curvePicks;
        ending = Ending::None;
        break;
    case cmd::kEstablish3PtPcs:
        m_host.SetSelectionStatus(LoadString(973));
        // A pick step other than 0 sends plain clicks in mouse mode 0 to CadPickClick instead of
        // the feature pick.
        m_cadPickStep = cmd::kCadPickOrigin;
        ending = Ending::None;
        break;
    case cmd::kCadPickOrigin: m_host.SetSelectionStatus(LoadString(974)); break;
    case cmd::kCadPickXDirection:
        m_host.SetSelectionStatus(LoadString(974));
        m_cadPickStep = cmd::kCadPickXDirection;
        break;
    case cmd::kCadPickThirdPoint:
        m_host.SetSelectionStatus(LoadString(975));
        m_cadPickStep = cmd::kCadPickThirdPoint;
        break;
    case cmd::kTranslateOrigin:
        m_host.SetSelectionStatus(LoadString(978));
        m_cadPickStep = cmd::kTranslateOrigin;
        break;
    case cmd::kHideCadModel: m_hideCad = !m_hideCad; break;
    case cmd::kRedrawGraphics:
        // Draws what is already built, without the RefreshGraphics that most other cases end in.
        Redraw();
        ending = Ending::None;
        break;
    case cmd::kDisplayPcsAxis: m_settings.viewAxis = !m_settings.viewAxis; break;
    case cmd::kReverseSurfaceNormal:
        // Reversing a face belongs to the CAD model store; the window only redraws.
        break;
    case cmd::kRecompileCadHighlights: ending = Ending::None; break;
    case cmd::kPrintGraphics:
        PrintGraphics();
        ending = Ending::None;
        break;
    case cmd::kZoomFit:
        ZoomToFit();
        break;
    case cmd::kSetSolidColors:
        SetSolidColors();
        break;
    case cmd::kSelectionPreview:
        m_hoverPick = !m_hoverPick;
        ending = Ending::None;
        break;
    case cmd::kPerformTransformation:
        // The flag is set ahead of the closing refresh, the same order as in RebuildCad.
        m_cadRebuildPending = true;
        break;
    case cmd::kResolutionHigh:
        m_chordFactor = 5;
        m_angleTolerance = 2;
        ending = Ending::RebuildCad;
        break;
    // A new command needs its own case above, or choosing it would reset both tessellation values
    // and rebuild the model.
    default: // Medium (40289) and every command this table does not know
        m_chordFactor = 10;
        m_angleTolerance = 24;
        ending = Ending::RebuildCad;
        break;
    }
    switch (ending) {
    case Ending::Refresh: RefreshGraphics(); break;
    case Ending::RebuildCad: RebuildCad(); break;
    case Ending::MainView:
        // The main window carries out the view change, so it gets the command before this window
        // refreshes.
        m_window.SendCommand(command);
        RefreshGraphics();
        break;
    case Ending::None: break;
    }
    return true;
}

// Fills the given popup with items and submenus. Check marks are read from IsCommandChecked while
// filling, so the menu has to be filled anew each time it is shown.
void GraphicsManager::FillContextMenu(CMenu& popup) const
{
    auto item = [&](CMenu& menu, unsigned id, const char* text) {
        menu.AppendMenu(MF_STRING | (IsCommandChecked(id) ? MF_CHECKED : 0), id, text);
    };
    auto sub = [&](const char* text, std::initializer_list<std::pair<unsigned, const char*>> items) {
        auto* menu = new CMenu;
        menu->CreatePopupMenu();
        for (const auto& [id, caption] : items) {
            // Id 0 stands for a separator, and its caption is ignored.
            if (id == 0)
                menu->AppendMenu(MF_SEPARATOR);
            else
                item(*menu, id, caption);
        }
        // Detach passes the menu handle to the popup before the wrapper is deleted; a CMenu that
        // still held the handle would destroy the submenu with itself.
        popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu->Detach()), text);
        delete menu;
    };
    item(popup, cmd::kSelectionPreview, "Selection Preview");
    sub("View Controls", {{cmd::kViewTopXy, "XY"},
                          {cmd::kViewFrontZx, "ZX"},
                          {cmd::kViewSideYz, "YZ"},
                          {cmd::kViewIsometric, "Iso"},
                          {cmd::kCustomView, "Dynamic View"},
                          {cmd::kZoomFit, "Fit to Screen"},
                          {0, ""},
                          {cmd::kAutoRotate, "Auto Rotate"},
                          {cmd::kPrintGraphics, "Print"},
                          {cmd::kDisplayPcsAxis, "Display PCS Axis"}});
    sub("Rendering Style", {{cmd::kRenderWireframe, "WireFrame"},
                            {cmd::kRenderSolid, "Solid"},
                            {cmd::kShowOnlyEdges, "Show only Edges"},
                            {cmd::kWireFramePolygons, "Wire Frame Polygons"}});
    item(popup, cmd::kSetCrossHatch, "Set Cross Hatch");
    sub("Set Current Resolution", {{cmd::kResolutionLow, "Low"},
                                   {cmd::kResolutionMedium, "Medium (default)"},
                                   {cmd::kResolutionHigh, "High"},
                                   {cmd::kCustomResolution, "Custom Resolution"}});
    sub("Feature Selection Controls",
        {{cmd::kSurfaceSelections, "Surface Selections"}, {cmd::kCurveSelections, "Line/Curve Selections"}});
    item(popup, cmd::kViewFeatureSelection, "View Feature Selection");
    item(popup, cmd::kAnalyzeCad, "Analyze");
    sub("Model Alignment Tools", {{cmd::kCadOrient, "Orient"}, {cmd::kCadAlign, "Align"}, {cmd::kCadOrigin, "Origin"}});
    item(popup, cmd::kEstablish3PtPcs, "Establish 3 Pt. PCS");
    item(popup, cmd::kTranslateOrigin, "Translate Origin");
    item(popup, cmd::kReverseSurfaceNormal, "Reverse Surface Normal");
}

// Edits the feature colour, held as floats from 0 to 1, through a dialog that works with a
// COLORREF. Cancel changes and saves nothing.
void GraphicsManager::SetSolidColors()
{
    // Without the clamp a value above 1 would spill into the bits of the next component.
    auto component = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // A COLORREF has red in its low byte: the colour 1.0, 0.5, 0.0 becomes 255, 127 and 0, packed
    // as 0x007FFF.
    const COLORREF start = static_cast<COLORREF>(component(m_settings.feature[0]) |
                                                 (component(m_settings.feature[1]) << 8) |
                                                 (component(m_settings.feature[2]) << 16));
    CColorDialog dialog(start, 0, m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF c = dialog.GetColor();
    m_settings.feature[0] = (c & 0xFF) / 255.0f;
    m_settings.feature[1] = ((c >> 8) & 0xFF) / 255.0f;
    m_settings.feature[2] = ((c >> 16) & 0xFF) / 255.0f;
    (void)m_settings.Save();
}

// The modifier keys are tested first, so they work in any mouse mode: Shift picks, Ctrl sets the
// start of a pan or zoom drag. Next comes a pending CAD pick, and last the mouse mode, where 1 and
// 3 await the first corner of a band, 2 and 4 the second, and 1029 starts a rotation.
void GraphicsManager::OnLButtonDown(MouseFlags flags, int x, int y)
{
    // A press ends the hover preview until it is switched on again.
    m_hoverPick = false;
    if (flags.shift && !flags.ctrl) {
        // Set before the pick so that it is in force during it; OnLButtonUp clears it.
        m_togglePick = true;
        PickAt(x, y, 2, 2, false);
        return;
    }
    if (flags.ctrl) {
        // With Shift held too, the anchor is the window's centre, so the first move decides the
        // zoom by its side. In a window 800 wide, a first move to x 500 zooms in and one to 300
        // zooms out; after that the anchor follows the mouse.
        m_startX = flags.shift ? m_width / 2 : x;
        m_startY = flags.shift ? m_height / 2 : y;
        return;
    }
    // The mode test lets a band or rotation that was started meanwhile take the click; the pick
    // step stays pending.
    if (m_cadPickStep != 0 && m_mouseMode == 0) {
        CadPickClick(x, y);
        return;
    }
    switch (m_mouseMode) {
    case 1:
        // Saved before the zoom changes the view, so that kResetToLastView can bring it back. A
        // selection band, mode 3, leaves the view alone and enters below this.
        SaveOrSwapLastView(true);
        [[fallthrough]];
    case 3:
        m_startX = m_bandX = x;
        m_startY = m_bandY = y;
        // Both corners coincide until the mouse moves, so there is no band to show yet.
        m_bandShown = false;
        m_host.SetSelectionStatus(LoadString(734));
        // The band works by two clicks, not by a drag: the button may be released in between, and
        // the new mode makes the next press the second corner.
        m_mouseMode = m_bandKind == 1024 ? 2 : 4;
        break;
    case 2:
        m_bandShown = false;
        // The corners are passed in click order and can run in either direction.
        ZoomWindow(m_view, m_startX, m_startY, x, y, m_width, m_height);
        m_mouseMode = 0;
        m_bandKind = 0;
        UpdateSelectionStatus();
        Redraw();
        break;
    case 4: {
        m_bandShown = false;
        m_host.SetSelectionStatus(LoadString(736));
        m_mouseMode = 0;
        m_bandKind = 0;
        // The pick box is given by its centre and size: corners 100, 80 and 300, 200 give centre
        // 200, 140 and size 200 by 120. A second corner to the left of or above the first makes
        // the size negative.
        PickAt((x + m_startX) / 2, (y + m_startY) / 2, x - m_startX, y - m_startY, false);
        break;
    }
    case 1029:
        // The rotation takes the view as it is at the press as its starting point, so this comes
        // before any move is handled.
        m_rotate.Start(m_view);
        m_startX = x;
        m_startY = y;
        // OnMouseMove rotates while this holds 1029 and the button is down.
        m_bandKind = m_bandKind == 1029 ? 0 : 1029;
        SaveOrSwapLastView(true);
        break;
    default: PickAt(x, y, 2, 2, false); break;
    }
}

// Handles at most one gesture per move, tried in order: pan, drag zoom, band, rotation, hover
// pick. The dragging gestures reset the anchor after each move, so dx and dy are the step since
// the last event and not the whole distance.
void GraphicsManager::OnMouseMove(MouseFlags flags, int x, int y)
{
    const int dx = x - m_startX, dy = y - m_startY;
    if (flags.left && flags.ctrl && !flags.shift) {
        // Marks a drag in the modes other than wireframe; OnLButtonUp clears the mark and then
        // draws once more.
        m_dragging = m_settings.viewMode != 0;
        PanBy(m_view, dx, dy, m_width, m_height);
        m_startX = x;
        m_startY = y;
        Redraw();
        return;
    }
    if (flags.left && flags.ctrl && flags.shift) {
        m_dragging = m_settings.viewMode != 0;
        // Only the direction counts, not the distance: each event zooms by one step, and a purely
        // vertical move zooms out.
        if (x > m_startX)
            ::ZoomIn(m_view);
        else
            ::ZoomOut(m_view);
        m_startX = x;
        m_startY = y;
        Redraw();
        return;
    }
    // With quick zooms on, a mouse move over the graphics narrows the results list. The second
    // test skips the costly rearranging while the list is narrow already.
    if (g_optionFlags.IsBitSet(optionbit::kQuickZooms) &&
        !g_optionFlags.IsBitSet(optionbit::kNarrowResults)) {
        g_globalData.Options().SetNarrowResults(true);
        m_window.ArrangeChildWindows();
        Redraw();
    }
    // These modes lie between the two clicks of a band, so the band follows the mouse whether or
    // not the button is down.
    if (m_mouseMode == 2 || m_mouseMode == 4) {
        // The window draws the band over the image; only the band changed.
        m_bandX = x;
        m_bandY = y;
        m_bandShown = true;
        m_host.InvalidateGraphicWindow();
        return;
    }
    if (m_bandKind == 1029 && flags.left) {
        m_dragging = m_settings.viewMode != 0;
        m_rotate.Move(m_view, dx, dy, m_width, m_height, flags.shift, m_settings.snapAngle);
        m_startX = x;
        m_startY = y;
        // The degree sign is the single byte B0. A hexadecimal escape takes in all hex digits that
        // follow, so the character after it must not be one.
        m_host.SetSelectionStatus(Format("%.1lf\xB0 / %.1lf\xB0", m_view.angles[0], m_view.angles[2]));
        Redraw();
        return;
    }
    // Hover picks wait until no button is down, so that they do not interfere with a drag.
    if (m_hoverPick && !flags.left)
        PickAt(x, y, 2, 2, true);
}

// Ends what the press began. One rotation drag uses up mode 1029, so the operator chooses Dynamic
// View again for the next; the band modes 1 to 4 outlast the release because their second corner
// comes with another press.
void GraphicsManager::OnLButtonUp(MouseFlags, int, int)
{
    m_togglePick = false;
    // The mark is copied and cleared first, so the redraw below runs with dragging off.
    const bool wasDragging = m_dragging;
    m_dragging = false;
    if (m_mouseMode == 1029) {
        m_bandKind = 0;
        m_mouseMode = 0;
        UpdateSelectionStatus();
    }
    if (wasDragging || m_mouseMode == 0)
        Redraw();
}

// Works as a one-shot timer: it is stopped on entry and armed again after the drawing, so ticks
// cannot pile up when a redraw takes longer than the interval. Once auto rotation is off, the next
// tick ends the chain.
void GraphicsManager::OnTimer()
{
    m_host.SetRotateTimer(0);
    if (!m_autoRotate)
        return;
    AutoRotateStep(m_view);
    Redraw();
    m_host.SetRotateTimer(75);
}

void GraphicsManager::OpenViewsDialog()
{
    CGraphicLayer dialog(*this, m_host.GetFeatureSource(), m_dialogs.GetMainWindow());
    (void)dialog.DoModal();
    // The flag decides, not the button that closed the dialog, since Show applies a view while the
    // dialog stays open.
    if (dialog.m_applied)
        Redraw();
}

void GraphicsManager::OpenResolutionDialog()
{
    CGraphRes dialog(*this, m_dialogs.GetMainWindow());
    if (dialog.DoModal() == IDOK) {
        // The dialog has stored the new chord factor by now, so the lists are built with it; a
        // cancelled dialog costs no rebuild.
        BuildDisplayLists(-1, false);
        Redraw();
    }
}

// Runs the viewer modally. The feature is passed as a plain pointer and has to stay alive until
// the viewer closes; both fields are set before DoModal so that the dialog finds them when it
// opens.
void GraphicsManager::OpenAttributeViewer(int mode, const ent_tp* feature, const std::string& filePath)
{
    CDataAttribViewer viewer(*this, m_host, mode, m_dialogs.GetMainWindow());
    viewer.m_feature = feature;
    viewer.m_filePath = filePath;
    (void)viewer.DoModal();
}

void GraphicsManager::OpenResultAttributeViewer(unsigned command)
{
    // The results list's chosen feature: the one its last pick names.
    const std::vector<std::uint32_t> picks = m_host.GetResultPicks();
    MainObject* program = m_host.GetFeatureSource();
    // A pick number holds the feature id multiplied by the factor, plus a remainder that the
    // division drops. Without a program or a pick the result is null and nothing opens.
    const ent_tp* feature = program && !picks.empty() ? program->FindById(picks.back() / kFeaturePickFactor) : nullptr;
    if (!feature)
        return;
    if (command == cmd::kViewCadStepData) {
        // The step member of the geometry is read for program steps alone; for other kinds step
        // stays null and the command does nothing.
        const StepInfo* step = feature->m_kind == Kind::ProgramStep ? FindStep(feature->m_geometry.step.subId) : nullptr;
        // The step's text serves as the file path here, so no feature is passed along.
        if (step && step->menu == StepMenu::kCadStepView)
            OpenAttributeViewer(CDataAttribViewer::kSummaryMode, nullptr, StepText(*feature));
        return;
    }
    if (feature->m_attributes)
        OpenAttributeViewer(CDataAttribViewer::kWhiskerMode, feature);
}

// Gives the band's two corners in click order, so x1 can be less than x0 and the caller must not
// assume sorted values. When there is no band to draw it returns false and leaves the four outputs
// untouched.
bool GraphicsManager::GetBand(int& x0, int& y0, int& x1, int& y1) const
{
    if (!m_bandShown || (m_mouseMode != 2 && m_mouseMode != 4))
        return false;
    x0 = m_startX;
    y0 = m_startY;
    x1 = m_bandX;
    y1 = m_bandY;
    return true;
}
