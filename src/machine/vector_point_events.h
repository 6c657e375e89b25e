// What the vector-point area takes of the controller's events and the completion: the
// target touch and the IP key of the search, the fitted plane of the search touches, the
// touch against the CAD model, the stored point and the positions. The vector-point area
// registers itself with the machine link.
#pragma once

class ent_tp;

class IVectorPointEvents {
public:
    virtual ~IVectorPointEvents() = default;
    /// A point event outside a run under a vector-point command, before it is counted
    /// (machine coordinates, inches; code 1 a touch, 2 the IP key). True when taken: the
    /// event adds no hit and no motion point.
    virtual bool OnVectorPointSignal(int command, int code, const double point[3]) = 0;
    /// The touches of the plane that gives the normal (264, 291) are in: the fitted
    /// normal out of the material, machine coordinates. True when taken.
    virtual bool OnVectorPointPlane(int command, const double normal[3]) = 0;
    /// The completion stored the vector point of the command; also in a run.
    virtual void OnVectorPointStored(ent_tp& record, int command) = 0;
    /// The stand-off point and the nominal surface point of the targeted point being
    /// measured (machine coordinates), for its motion path; false when there is none.
    virtual bool TargetedPathPoints(double standOff[3], double nominal[3]) = 0;
    /// Every machine position (inches, after compensation).
    virtual void OnVectorPointPosition(const double point[3]) = 0;
    /// Pendant key 8 (accept) while no DCC error waits; true when a vector-point dialog
    /// took it.
    virtual bool OnVectorPointPendant() = 0;
    /// An AutoRun outside a run waits for the touch of the point it drives to.
    [[nodiscard]] virtual bool IsDrivingPoint() const { return false; }
    /// Continue after a drive error that stopped that point, once the machine may move:
    /// the point is taken again.
    virtual void ResumeAfterDccError() {}
};
