// The construction area's host over the main frame: the program, the selection and the
// picks, the fits, the results list, the run and the operator's dialogs.
// The frame owns it with the area's object.
#pragma once
#include "geometry/construct/construction_commands.h"
#include "geometry/construct/construction_host.h"

class CMainFrame;
class IOperatorDialogs;

class CConstructionHost : public IConstructionHost {
public:
    CConstructionHost(CMainFrame& frame, IOperatorDialogs& dialogs) : m_frame(frame), m_dialogs(dialogs) {}

    std::vector<std::uint32_t> GetPickCodes() override;
    void FeatureStored(ent_tp* record) override;
    void ComputeFit(std::int16_t kind, FitMode mode, bool addReferences) override;
    void AskAbortRun() override;
    char AskNumberPadChoice(int preselection) override;
    char AskNumberPadPlane(bool firstVariant) override;
    int ChooseIntersectionPoint(const std::string texts[5], const bool enabled[5], unsigned picture) override;
    int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) override;
    int ChooseBisector(const ent_tp& first, const ent_tp& second) override;

private:
    CMainFrame& m_frame;
    IOperatorDialogs& m_dialogs;
};

/// The construction area in the frame: its host and its object.
struct CConstructionLink {
    /// The area tells the status line why its greyed two-feature constructions are greyed.
    explicit CConstructionLink(CMainFrame& frame);
    ~CConstructionLink();
    CConstructionLink(const CConstructionLink&) = delete;
    CConstructionLink& operator=(const CConstructionLink&) = delete;
    CConstructionHost host;
    ConstructionCommands commands;
};
