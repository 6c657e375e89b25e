// A scripted host for the coordinate-system commands: steps go into the store with the
// sub-id of their code, and every call is recorded for the tests to read.
#pragma once
#include "geometry/coordsys/pcs_host.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "platform/text.h"
#include "support/fake_services.h"

#include <array>
#include <map>
#include <utility>
#include <string>
#include <vector>

// Plays the command host for the coordinate-system tests: it answers queries from public members
// the test sets beforehand, and logs calls in counters and vectors the test reads afterwards.
// Steps and scan clouds are real records appended to the store passed in, which is held by
// reference and must outlive the host. Steps made through the document's callback run through
// MakeStep as well, so they land in the same log.
class PcsTestHost : public IPcsHost {
public:
    explicit PcsTestHost(FeatureStore& store) : document(store), m_store(store)
    {
        // The lambda holds this, so the host has to stay at its address for as long as the
        // document may call it.
        document.m_makeStep = [this](int code, double value, const std::string& text) {
            return MakeStep(code, value, text);
        };
    }

    struct Step {
        int code;
        double value;
    };

    int GetPreviousCommand() override { return previousCommand; }
    /// Steps go into the store with the sub-id of their code; the codes a test uses only.
    ent_tp* MakeStep(int code, double value, const std::string& text)
    {
        // A refusal and an unknown code both return null before anything is logged or stored, so
        // steps lists only those that passed both checks.
        if (refuseSteps)
            return nullptr;
        static const std::map<int, int> kSubIds = {
            {1115, 100}, {1360, 101}, {10044, 102}, {10046, 103}, {40212, 104}, {295, 105}, {1116, 110},
            {1117, 120}, {1294, 138}, {1597, 139}, {1213, 140}, {189, 141}, {190, 142}, {59205, 143},
            {972, 144}, {978, 145}, {59157, 452}, {1118, 130}};
        const auto it = kSubIds.find(code);
        if (it == kSubIds.end())
            return nullptr;
        int subId = it->second;
        // The record gets the value cut to 16 bits while the log keeps the double: 2.7 is stored
        // as 2 but logged as 2.7. The conversion is undefined for a value outside the 16-bit
        // range.
        std::int16_t stored = static_cast<std::int16_t>(value);
        std::string shown = text;
        // The value picks the sub-id here: 3 gives 133, and the 130 in the table is the base for
        // 0.
        if (code == 1118)
            subId = 130 + static_cast<int>(value);
        // For this code the value is an index into the PCS table, and the record takes that
        // entry's serial and a text of its own. Index 2 with serial 7 stores 7 and shows "PCS 7
        // Established", yet the log still holds 2.
        if (code == 1115) {
            stored = Pcs().Entry(static_cast<int>(value)).m_serial;
            shown = Format("PCS %d Established", stored);
        }
        steps.push_back({code, value});
        ent_tp* step = m_store.CreateSpecialRecord(static_cast<std::int16_t>(subId), shown, stored, 'C', g_formatFlags);
        return m_store.AddFeature(step);
    }
    void ShowStep(ent_tp* step) override
    {
        // A shown step makes the measured command the previous one, as GetPreviousCommand then
        // reports; a null step changes nothing.
        if (step)
            previousCommand = measured.command;
    }
    std::vector<ent_tp*> GetSelectedFeatures() override { return selected; }
    void RedrawAndZoom() override { ++redraws; }
    void SetJoystickMatrix(const double rows[9]) override
    {
        joystick.assign(rows, rows + 9);
    }
    int GetPcsLayerFilter() override { return layerFilter; }
    void ShowPcsLayer(int serial) override
    {
        // The serial shown becomes the filter that GetPcsLayerFilter returns from now on.
        layerFilter = serial;
        ++layerShows;
    }
    /// A cloud as the scan commands make one: kind line, subtype 521, in the current PCS.
    ent_tp* CreateScanCloud() override
    {
        auto* cloud = new ent_tp;
        cloud->m_kind = Kind::Line;
        cloud->m_subtype = 521;
        cloud->m_creationCode = 'S';
        // The current PCS is read at the moment of the call, so a test has to select it before the
        // cloud is made.
        cloud->m_pcsNumber = Pcs().Current();
        cloud->m_featureNumber = m_store.TakeNextFeatureNumber();
        m_store.AssignFeatureId(*cloud);
        ++cloudsMade;
        return m_store.AddFeature(cloud);
    }
    void RestorePlacement(CWnd&, const char* key) override { placementsRead.push_back(key); }
    void SavePlacement(CWnd&, const char* key) override { placementsWritten.push_back(key); }
    /// The CAD model's points by (entity, preview number); none without a model.
    bool RepickCadPoint(double entity, double previewNumber, double point[3]) override
    {
        // Both numbers must equal the key the test stored; on a miss the caller's point stays
        // untouched.
        const auto it = cadPoints.find({entity, previewNumber});
        if (it == cadPoints.end())
            return false;
        for (int i = 0; i < 3; ++i)
            point[i] = it->second[i];
        return true;
    }

    testsupport::FakeStatusLine status;
    testsupport::FakeProgramDocument document;
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeMeasuredCommand measured;
    testsupport::FakeRunProgress run;
    int layerFilter = -1;
    int layerShows = 0;
    int cloudsMade = 0;
    std::vector<std::string> placementsRead;
    std::vector<std::string> placementsWritten;
    int previousCommand = 0;
    bool refuseSteps = false;
    std::vector<Step> steps;
    std::vector<ent_tp*> selected; ///< what the operator selected
    int redraws = 0;
    std::vector<double> joystick;
    std::map<std::pair<double, double>, std::array<double, 3>> cadPoints;

private:
    FeatureStore& m_store;
};
