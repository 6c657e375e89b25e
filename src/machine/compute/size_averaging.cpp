/*
 * Decides after each measured size whether a run keeps it, measures again or takes the mean of the
 * sizes so far. Evaluate turns the radius into a displayed size, lets a first size start averaging
 * only when it lies just outside the tolerance, and collects the sizes in the shared g_actualList
 * window. FeatureStored must follow once the feature is stored: it copies the listed sizes into
 * the record and resets the counter for the next feature.
 */
#include "machine/compute/size_averaging.h"

#include "controls/actual_list.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/globals.h"
#include "model/services/run_progress.h"

namespace {

constexpr int kSizeSlot = 3;

// Size codes that state a diameter; the computations hand over a radius.
bool IsDiameterCode(char code)
{
    return code == '2' || code == '6';
}

char SizeCodeOf(const ent_tp& f)
{
    switch (f.m_kind) {
    case Kind::Circle: return f.m_geometry.circle.sizeMode;
    case Kind::Cylinder: return f.m_geometry.cylinder.sizeMode;
    case Kind::Sphere: return f.m_geometry.sphere.sizeMode;
    default: return 0;
    }
}

} // namespace

int SizeAveraging::Evaluate(const RunContext& run, bool dccMachine, double& radius, CWnd* parent)
{
    // Cleared before the early exits, so FeatureStored cannot take an average from a previous call
    // as its own.
    m_lastAnswer = -1;
    const ent_tp* runFeature = run.Feature();
    if (!run.IsProceeding() || !runFeature || !runFeature->IsReRunCandidate(dccMachine))
        return -1;
    const CDataArray& bag = CDataArray::OrEmpty(runFeature->m_attributes);
    if (bag.GetInt(attr::kAveraging) == 0)
        return -1;

    // Sizes are compared and listed in the feature's display units; the record keeps inches.
    const double scale = runFeature->GetUnitScale();
    const double nominal = runFeature->GetTolNominal(kSizeSlot) * scale;
    // The minus tolerance carries its own sign and is added: 1.0 + (-0.001) = 0.999.
    const double lower = nominal + runFeature->GetTolMinus(kSizeSlot) * scale;
    const double upper = nominal + runFeature->GetTolPlus(kSizeSlot) * scale;
    const double band = bag.GetScalar(attr::kEvaluationLimit) * scale;
    const bool diameter = IsDiameterCode(SizeCodeOf(*runFeature));
    const double value = radius * scale * (diameter ? 2.0 : 1.0);

    // Only the first size is gated. With limits 0.999 and 1.001 and a band of 0.002, 1.0015 starts
    // averaging, while 1.0005 is good already and 1.0035 is too far out. Later sizes enter the
    // mean whatever their value.
    if (m_counter == 0) {
        if (value >= lower && value <= upper)
            return -1;
        if (value <= lower - band || value >= upper + band)
            return -1;
    }

    // Set up once per averaging; later calls find the list open and add to its rows.
    if (!g_actualList) {
        ShowActualList(true, parent);
        if (!g_actualList)
            return -1;
        g_actualList->SetRowCount(bag.GetInt(attr::kRerunCycles));
        g_actualList->ClearRows();
        g_actualList->m_lowerTarget = lower;
        g_actualList->m_upperTarget = upper;
    }
    m_active = true;
    ++m_counter;
    int answer = g_actualList->AddValue(value, m_counter);
    const double average = g_actualList->GetAverage();
    // A mean strictly inside the limits ends the cycles early; a mean exactly on a limit does not.
    if (answer == 1 && average > lower && average < upper)
        answer = 0;
    if (answer == 0) {
        // Undoes the scaling and doubling applied to `value`, giving the caller a radius in the
        // record's units again.
        radius = average / scale / (diameter ? 2.0 : 1.0);
        m_lastAnswer = 1;
        return 1;
    }
    if (answer == 1)
        return 0;
    return -1;
}

void SizeAveraging::FeatureStored(ent_tp* record)
{
    if (record) {
        if (record->m_attributes)
            record->m_attributes->RemoveId(attr::kDiameter);
        // The rows have to be read before ShowActualList(false) below closes the list.
        if (m_lastAnswer == 1 && g_actualList) {
            if (!record->m_attributes)
                record->m_attributes = new CDataArray;
            double value = 0.0;
            for (int row = 0; row < g_actualList->GetRowCount(); ++row)
                if (g_actualList->GetRowValue(row, value))
                    record->m_attributes->AddScalar(attr::kDiameter, value);
        }
    }
    m_active = false;
    m_counter = 0;
    m_lastAnswer = -1;
    ShowActualList(false);
}
