// What the graphic window's area asks of the program around it: the part program and
// the run, the status pane, the results list's shared selection, value prompts, the main
// frame's commands, the window it paints into and the CAD model's tessellation. The shell
// implements it over the main frame; tests script one.
#pragma once
#include "graphics/graphic_view.h"
#include "graphics/pick_names.h"
#include "model/vec3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CWnd;
class MainObject;

/// One CAD face or curve as drawn: triangles for the shaded face (three points each, with
/// a normal per point when given), its boundary loops and its iso-parameter lines; a curve
/// as one polyline. Machine inches.
struct CadFaceMesh {
    std::vector<Vec3> triangles;
    std::vector<Vec3> normals;
    std::vector<std::vector<Vec3>> boundaries;
    std::vector<std::vector<Vec3>> isoLines;
};
struct CadCurveMesh {
    std::vector<Vec3> points;
};
/// What the CAD model's recognition says about one face or curve.
struct CadEntityInfo {
    PickName pick;
    unsigned kind = 1334;     ///< string id: 915 plane ... 986 B-spline surface; 953, 954, 976 curves; 1334 undefined
    bool isCircle = false;    ///< a circle or arc whose canonical form was read
    double radius = 0.0;      ///< inches
    Vec3 centre;              ///< machine inches
};

/// What a picked CAD entity shows: point 1 (with a direction arrow when it has one) and
/// point 2 when it has one. Machine inches.
struct CadPreview {
    Vec3 point1;
    bool hasDirection = false;
    Vec3 direction;
    bool hasPoint2 = false;
    Vec3 point2;
};

/// One slot of a CAD pick step: the point picked, the pick id of the CAD entity it
/// belongs to and which of the entity's preview points it is (1 or 2).
struct CadPickSlot {
    Vec3 point;
    double entityId = 0.0;
    double previewNumber = 0.0;
};

struct CadMesh {
    std::vector<CadFaceMesh> faces;
    std::vector<CadCurveMesh> curves;
    SceneBox bounds{{1, 1, 1}, {-1, -1, -1}};
};

class IGraphicsHost {
public:
    virtual ~IGraphicsHost() = default;

    /// The part program, or during a run the run list; null when there is none.
    [[nodiscard]] virtual MainObject* GetFeatureSource() = 0;
    /// Pane 2 of the main frame's status bar.
    virtual void SetSelectionStatus(const std::string& text) = 0;

    /// The results list's pick set (feature id x 10000), shared with the graphic window.
    [[nodiscard]] virtual std::vector<std::uint32_t> GetResultPicks() = 0;
    /// Replaces the pick set and selects the picked features' lines in the results list.
    virtual void SetResultPicks(const std::vector<std::uint32_t>& picks) = 0;

    /// Builds a part coordinate system from the three CAD pick points (972) or moves the
    /// origin to the first (978); false when the frame cannot.
    virtual bool CreatePcsFromCadPick(int code, const CadPickSlot slots[3]) = 0;

    /// The window the scene is painted into repaints from the area's image.
    virtual void InvalidateGraphicWindow() = 0;
    /// Window timer 1 of the auto-rotation: started with the delay, or killed (0).
    virtual void SetRotateTimer(int milliseconds) = 0;

    // The CAD model, through the model store's tessellation and recognition. Without a
    // model store the defaults answer "no model".

    /// The CAD model's faces and curves at the relative chord height (a fraction of the
    /// model's diagonal) and angle tolerance (radians) with crossHatch iso lines a
    /// direction; false when no model is loaded.
    [[nodiscard]] virtual bool GetCadMesh(double relativeChordHeight, double angleTolerance, int crossHatch,
                                          CadMesh& mesh)
    {
        (void)relativeChordHeight, (void)angleTolerance, (void)crossHatch, (void)mesh;
        return false;
    }
    /// Points of the CAD model nearest to the point; empty without a model.
    [[nodiscard]] virtual std::vector<Vec3> NearestCadPoints(Vec3 point)
    {
        (void)point;
        return {};
    }
    /// Changes whenever the CAD model is loaded, dropped or moved.
    [[nodiscard]] virtual unsigned GetCadRevision() { return 0; }
    /// The preview of one CAD face or curve; false when it has none.
    [[nodiscard]] virtual bool GetCadPreview(const PickName& entity, CadPreview& out)
    {
        (void)entity, (void)out;
        return false;
    }
    /// Every face, then every curve of the model with its kind, in the model's order.
    [[nodiscard]] virtual std::vector<CadEntityInfo> ListCadEntities() { return {}; }

    /// A long build of a new or loaded program's lists: drawn of total features so far,
    /// shown to the operator at once; drawn == total ends it.
    virtual void ShowDrawingProgress(std::size_t drawn, std::size_t total) { (void)drawn, (void)total; }
};
