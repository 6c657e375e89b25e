// Where "Insert Feature # After #" puts new features: four references into the feature
// list (not owned, not checked) and the active flag. Not archived.
#pragma once
#include "platform/object.h"

class ent_tp;

class CInsertState : public CObject {
public:
    CInsertState() = default;

    void SetAfterFeature(ent_tp* feature) { m_afterFeature = feature; }
    [[nodiscard]] ent_tp* GetAfterFeature() const { return m_afterFeature; }
    void SetNextFeature(ent_tp* feature) { m_nextFeature = feature; }
    [[nodiscard]] ent_tp* GetNextFeature() const { return m_nextFeature; }
    void SetPathFeature(ent_tp* feature) { m_pathFeature = feature; }
    [[nodiscard]] ent_tp* GetPathFeature() const { return m_pathFeature; }
    void SetPathTarget(ent_tp* feature) { m_pathTarget = feature; }
    [[nodiscard]] ent_tp* GetPathTarget() const { return m_pathTarget; }

    void Activate() { m_active = true; }
    void Deactivate() { m_active = false; }
    [[nodiscard]] bool IsActive() const { return m_active; }

private:
    ent_tp* m_afterFeature = nullptr;
    ent_tp* m_nextFeature = nullptr;
    ent_tp* m_pathFeature = nullptr;
    ent_tp* m_pathTarget = nullptr;
    bool m_active = false;
};
