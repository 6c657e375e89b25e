// A scripted host for the probes area's tests: records what the area asks of the main
// window and answers from its fields.
#pragma once
#include "probes/probes_host.h"

#include <functional>
#include <string>
#include <vector>

class ScriptedProbesHost : public IProbesHost {
public:
    CWnd* GetMainWindow() override { return nullptr; }
    int GetCurrentCommand() override { return currentCommand; }
    void SetCurrentCommand(int command) override { currentCommand = command; }
    void StartMeasure(unsigned command) override
    {
        started.push_back(command);
        currentCommand = static_cast<int>(command);
        hitCount = 0;
    }
    int GetHitCount() override { return hitCount; }
    void SetHitCount(int hits) override { hitCount = hits; }
    void SetRequiredHits(int hits) override { requiredHits = hits; }
    void SetPendingHits(int hits) override { pendingHits = hits; }
    void SetStatusText(const std::string& text) override { statusText = text; }
    void SetBigStatusText(const std::string& text) override { bigStatusText = text; }
    bool IsDccMode() override { return dccMode; }
    bool IsDccAligned() override { return dccAligned; }
    bool AskFormLimitExceeded(double formError) override
    {
        askedFormError = formError;
        return measureAgain;
    }
    bool AskValue(double minimum, double initial, double maximum, int, unsigned messageId, unsigned,
                  double& value) override
    {
        askedValues.push_back({minimum, initial, maximum, static_cast<double>(messageId)});
        if (answers.empty())
            return false;
        value = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    void SetLastFormError(double formError) override { lastFormError = formError; }
    void SaveRecoveryCopy() override { ++recoveryCopies; }
    void CloseGenMsgBox() override { ++closedMessages; }
    void RedrawMainWindow() override {}
    void AdvanceAfterFeature() override { ++advances; }
    void AbortDccPoint() override { keys.push_back("F2"); }
    void EndMeasurement() override { keys.push_back("F5"); }
    void ToggleProbeEnable() override { keys.push_back("Space"); }
    void CollectScanLine() override { keys.push_back("Insert"); }
    MainObject* GetProgram() override { return program; }
    int GetFeatureCounter() override { return featureCounter; }
    bool AddStylusChangeStep(const Stylus_tp&) override
    {
        ++stylusSteps;
        return canAddStep;
    }
    bool GetHeadAngles(double& a, double& b) override
    {
        a = headA;
        b = headB;
        return true;
    }
    void MoveHeadTo(double a, double b) override
    {
        headA = a;
        headB = b;
        ++headTurns;
    }
    int GetMotionMode() override { return motionMode; }
    void SetMotionMode(int mode) override { motionMode = mode; }
    void SetPromptOpen(bool open) override { promptOpen = open; }
    void Wait(int ms) override { waited += ms; }
    bool PickUpTip(int bay) override
    {
        pickedBays.push_back(bay);
        return false;
    }
    void FeedHeadEvent() override { ++headEvents; }
    bool RunProbingMoves(const std::vector<ProbeMove>& moves) override
    {
        probingMoves = moves;
        if (onProbingMoves)
            onProbingMoves(moves);
        return true;
    }
    double RadialFormError(const double*, char planeCode) override
    {
        formErrorPlane = planeCode;
        return formError;
    }
    void LaserSet(int parameter, int sensor, int value) override
    {
        laserCalls.push_back({parameter, sensor, value});
    }

    struct LaserCall {
        int parameter, sensor, value;
        bool operator==(const LaserCall&) const = default;
    };

    int currentCommand = 0;
    std::vector<unsigned> started;
    int hitCount = 0;
    int requiredHits = 0;
    int pendingHits = -1;
    std::string statusText;
    std::string bigStatusText;
    bool dccMode = false;
    bool dccAligned = false;
    bool measureAgain = false;
    double askedFormError = -1.0;
    double lastFormError = 0.0;
    int recoveryCopies = 0;
    int closedMessages = 0;
    int advances = 0;
    std::vector<std::string> keys;
    MainObject* program = nullptr;
    int featureCounter = 0;
    int stylusSteps = 0;
    bool canAddStep = true;
    double headA = 0.0;
    double headB = 0.0;
    int headTurns = 0;
    int motionMode = 0;
    bool promptOpen = false;
    int waited = 0;
    std::vector<int> pickedBays;
    int headEvents = 0;
    std::vector<ProbeMove> probingMoves;
    std::function<void(const std::vector<ProbeMove>&)> onProbingMoves;
    double formError = 0.0;
    char formErrorPlane = 0;
    std::vector<LaserCall> laserCalls;
    std::vector<double> answers;  ///< the value entry dialog's answers, in order; none: cancelled
    std::vector<std::vector<double>> askedValues;
};
