// The editing area's host over the main frame: the measurement in progress, the results
// list and the graphic window, the insertion mode's keys and message, the run. The frame
// owns it with the area's object.
#pragma once
#include "editing/edit_commands.h"
#include "editing/editing_host.h"
#include "editing/feature_selection_commands.h"
#include "editing/feature_selection_host.h"
#include "editing/motion_point_commands.h"
#include "editing/recall_commands.h"
#include "editing/recall_host.h"

class CMainFrame;

class CEditingHost : public IEditingHost {
public:
    explicit CEditingHost(CMainFrame& frame) : m_frame(frame) {}

    void AbandonMeasurement() override;
    void ShowInsertionMode() override;
    void EndInsertionMode() override;
    void RecordUndoAsLastCommand() override;
    std::int32_t GetSelectedResultFeature() override;
    bool HasMotorisedHead() override;

private:
    CMainFrame& m_frame;
};

class CRecallHost : public IRecallHost {
public:
    explicit CRecallHost(CMainFrame& frame) : m_frame(frame) {}

    bool RunRecallDialog(int lastNumber, RecallChoice& choice, const RecalledFeatureMaker& recalled) override;
    bool AskPlaneKey(bool planeKeys, char& key) override;
    int AskPierceAxisOverIntercepts(const double intercepts[3], const double flags[3], bool plane,
                                    char linePlane) override;
    void BeginCommand(int command) override;

private:
    CMainFrame& m_frame;
};

class CFeatureSelectionHost : public IFeatureSelectionHost {
public:
    explicit CFeatureSelectionHost(CMainFrame& frame) : m_frame(frame) {}

    void GetGraphicSelection(SelectionFilter& filter) override;
    void ClearGraphicPicks() override;
    void RunCommand(unsigned command) override;

private:
    CMainFrame& m_frame;
};

/// The editing area in the frame: its hosts and its objects.
struct CEditingLink {
    /// Motion Points tells the status line why it is greyed.
    explicit CEditingLink(CMainFrame& frame);
    ~CEditingLink();
    CEditingLink(const CEditingLink&) = delete;
    CEditingLink& operator=(const CEditingLink&) = delete;
    CEditingHost host;
    EditCommands commands;
    CRecallHost recallHost;
    RecallCommands recall;
    CFeatureSelectionHost selectionHost;
    FeatureSelectionCommands selection;
    MotionPointCommands motionPoints;
};
