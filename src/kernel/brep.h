// A boundary representation held by the kernel, such as the loaded CAD model: faces
// with their edges and vertices. Built from surfaces; the solver answers queries on it.
#pragma once
#include "kernel/kernel_status.h"

#include <memory>
#include <span>

class IwContext;
class IwBSplineSurface;
struct IwBrepData;

class IwBrep {
public:
    ~IwBrep();
    IwBrep(const IwBrep&) = delete;
    IwBrep& operator=(const IwBrep&) = delete;

    /// One face per surface, each bounded by its parameter range, sewn where edges meet
    /// within the context's point tolerance. No surfaces give IW_ERR_BAD_ARGUMENT.
    static IwStatus CreateFromSurfaces(IwContext& context, std::span<const IwBSplineSurface* const> surfaces,
                                       std::unique_ptr<IwBrep>& out);

    [[nodiscard]] int GetFaceCount() const;
    [[nodiscard]] int GetEdgeCount() const;
    [[nodiscard]] int GetVertexCount() const;

    [[nodiscard]] const IwBrepData& Data() const { return *m_data; }

private:
    explicit IwBrep(std::unique_ptr<IwBrepData> data);
    friend struct IwKernelAccess;
    std::unique_ptr<IwBrepData> m_data;
};
