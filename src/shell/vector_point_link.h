// The vector-point area's host over the main frame: the machine link's normal and CAD
// nominal, its completion, the graphic window's picks, the unit toggle and its
// confirmation. The frame owns it with the area's object.
#pragma once
#include "vectorpoints/vector_point_commands.h"

class CMainFrame;

class CVectorPointHost : public IVectorPointHost {
public:
    explicit CVectorPointHost(CMainFrame& frame) : m_frame(frame) {}

    void SetVectorPointNormal(Vec3 machine) override;
    void SetCadNominal(Vec3 pcs) override;
    void CompleteFeature() override;
    std::vector<std::uint32_t> SelectedPickIds() override;
    void ToggleInchMetric() override;
    bool ConfirmFileUnit(bool& metric) override;

private:
    CMainFrame& m_frame;
};

/// The vector-point area in the frame: its host and its object, which takes the machine
/// link's vector-point events while it lives.
struct CVectorPointLink {
    explicit CVectorPointLink(CMainFrame& frame);
    ~CVectorPointLink();
    CVectorPointLink(const CVectorPointLink&) = delete;
    CVectorPointLink& operator=(const CVectorPointLink&) = delete;

    CMainFrame& frame;
    CVectorPointHost host;
    VectorPointCommands commands;
};
