// Shared by the graphics area's tests: a scripted host and a small part program with one
// feature of each drawn kind, in inches and machine coordinates.
#pragma once
#include "graphics/graphics_host.h"
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "platform/ob_list.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Plays the application around a GraphicsManager. Questions are answered from public fields that a
// test fills in beforehand, and requests are recorded in public fields that it reads afterwards.
// resultPicks serves both ways, so a test can act as the results list or look at what was put
// there.
class ScriptedGraphicsHost : public IGraphicsHost {
public:
    ScriptedGraphicsHost() : program(std::make_unique<MainObject>()) {}

    MainObject* GetFeatureSource() override { return program.get(); }
    void SetSelectionStatus(const std::string& text) override { status = text; }
    std::vector<std::uint32_t> GetResultPicks() override { return resultPicks; }
    void SetResultPicks(const std::vector<std::uint32_t>& picks) override { resultPicks = picks; }
    bool CreatePcsFromCadPick(int code, const CadPickSlot slots[3]) override
    {
        // The array parameter is really a pointer, so the three slots are copied to outlast the
        // call.
        pcsFromCad.push_back({code, {slots[0], slots[1], slots[2]}});
        return true;
    }
    void InvalidateGraphicWindow() override { ++invalidations; }
    void SetRotateTimer(int milliseconds) override { timer = milliseconds; }
    bool GetCadMesh(double, double, int, CadMesh& out) override
    {
        // Without a mesh, out is left as it was and the answer is false, which is how a test
        // removes the model.
        if (!cad)
            return false;
        out = *cad;
        return true;
    }
    std::vector<CadEntityInfo> ListCadEntities() override { return cadEntities; }
    bool GetCadPreview(const PickName& entity, CadPreview& out) override
    {
        // Calling an empty std::function throws, so an unset script answers false;
        // NearestCadPoints likewise returns no points.
        return preview ? preview(entity, out) : false;
    }
    unsigned GetCadRevision() override { return cadRevision; }
    std::vector<Vec3> NearestCadPoints(Vec3 point) override { return nearest ? nearest(point) : std::vector<Vec3>{}; }
    void ShowDrawingProgress(std::size_t drawn, std::size_t total) override { progress.emplace_back(drawn, total); }

    /// Appends a feature of the kind with the next number and id; the caller fills its geometry.
    ent_tp& Add(std::int16_t kind)
    {
        // Allocated singly and listed by pointer, so the returned reference stays valid while more
        // features are added.
        auto* f = new ent_tp;
        f->m_kind = kind;
        f->m_creationCode = 'M';
        f->m_planeCode = '2';
        // Incremented before use, so the first feature is number 1. The count belongs to the host
        // and runs on when a test replaces the program.
        f->m_featureNumber = ++count;
        f->SetId(static_cast<std::uint32_t>(count));
        program->m_featureList->AddTail(f);
        return *f;
    }

    std::unique_ptr<MainObject> program;
    int count = 0;
    std::string status;
    std::vector<std::uint32_t> resultPicks;
    int invalidations = 0;
    // Stays -1 until SetRotateTimer is called.
    int timer = -1;
    std::unique_ptr<CadMesh> cad;
    std::vector<CadEntityInfo> cadEntities;
    std::function<std::vector<Vec3>(Vec3)> nearest;
    std::function<bool(const PickName&, CadPreview&)> preview;
    unsigned cadRevision = 0;
    std::vector<std::pair<std::size_t, std::size_t>> progress; ///< drawn, total
    struct PcsFromCad {
        int code;
        std::vector<CadPickSlot> slots;
    };
    std::vector<PcsFromCad> pcsFromCad;
};
