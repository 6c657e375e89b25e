// A program circle set up for size averaging, shared by the averaging's tests and the run
// hooks' tests that store it.
#pragma once
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"

#include <memory>
#include <string>

namespace computetest {

// A program circle of diameter 1.000 +0.001/-0.001 (size code '2'), measured with one
// probe, averaging on with `cycles` rows and an evaluation band of 0.002.
inline std::unique_ptr<ent_tp> AveragedCircle(int cycles, int averaging = 1, const std::string& label = {})
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = Kind::Circle;
    f->m_creationCode = 'M';
    f->m_label = label;
    f->m_geometry.circle.sizeMode = '2';
    f->m_tolList = new CObList;
    auto* t = new tol_tp;
    t->m_letter = 'R';
    t->m_value = 1.0;
    t->m_plus = 0.001;
    t->m_minus = -0.001;
    t->m_flag = 1;
    f->m_tolList->AddTail(t);
    f->m_motionPath = new CPmacArray;
    for (int i = 0; i < 3; ++i) {
        auto* p = new CPmacPt;
        p->m_probe = 1;
        f->m_motionPath->Add(p);
    }
    f->m_attributes = new CDataArray;
    f->m_attributes->SetInt(attr::kAveraging, averaging);
    f->m_attributes->SetInt(attr::kRerunCycles, cycles);
    f->m_attributes->SetScalar(attr::kEvaluationLimit, 0.002);
    return f;
}

} // namespace computetest
