// Shared by the CAD area's tests: a scripted host over a feature store, and models.
#pragma once
#include "cad/cad_commands.h"
#include "cad/cad_host.h"
#include "kernel/brep.h"
#include "kernel/iges_io.h"
#include "model/feature_store.h"
#include "support/fake_services.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ob_list.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ScriptedCadHost : public ICadHost {
public:
    ScriptedCadHost()
    {
        document.m_path = "PART.PDX";
        measured.command = -1; // a command the area must end
        document.m_makeStep = [this](int code, double value, const std::string& text) {
            return MakeStep(code, value, text);
        };
    }

    /// Program steps go into the store, an import (10005) as its step 950.
    ent_tp* MakeStep(int code, double value, const std::string& text)
    {
        steps.push_back({code, text, value});
        ent_tp* step = store.CreateSpecialRecord(static_cast<std::int16_t>(code == 10005 ? 950 : code), text, 0, 'C',
                                                 Bitflags());
        return store.AddFeature(step);
    }
    void CopyRunFeatureSettings(ent_tp*) override {}
    std::vector<std::uint32_t> GetSelectedPickIds() override { return picks; }
    void CadModelChanged(bool) override { ++modelChanges; }
    void SetGraphicCaption(const std::string& text) override { caption = text; }
    void ShowBusyMessage(const std::string&, const std::string&) override { ++busyBoxes; }
    void CloseBusyMessage() override { --busyBoxes; }
    bool ShowImportProgress(int percent) override
    {
        progress.push_back(percent);
        return !cancelImports;
    }
    void UseAccelerators(unsigned tableId) override { accelerators = tableId; }
    void ShowOfflineMode() override { barImages.push_back(g_formatFlags.IsBitSet(formatbit::kOffline)); }

    struct Step {
        int code;
        std::string text;
        double value;
    };
    FeatureStore store;
    testsupport::FakeProgramDocument document{store};
    testsupport::FakeMainWindowService window;
    testsupport::FakeOperatorDialogs dialogs;
    testsupport::FakeRunProgress run;
    testsupport::FakeMeasuredCommand measured;
    std::vector<std::uint32_t> picks;
    std::vector<Step> steps;
    std::string caption;
    int busyBoxes = 0;          ///< open busy boxes: 0 whenever a command has returned
    std::vector<int> progress;  ///< the shares the reads reported
    bool cancelImports = false; ///< the operator stops every read
    int modelChanges = 0;
    unsigned accelerators = 0;
    std::vector<bool> barImages; ///< the mode each bar reload found: true off-line
};

/// A 4 x 3 x 2 block from the origin with a bore of radius 0.5 through (2, 1.5) and a
/// 45 degree countersink to radius 1 at the top, written as an IGES file in inches.
inline std::string WriteBlockIges(const std::string& folder, const IwVector3d& shift = {0, 0, 0})
{
    std::unique_ptr<IwBrep> block, bore, sink;
    EXPECT_EQ(IwBrep::CreateBlock(shift, shift + IwVector3d(4, 3, 2), block), IW_SUCCESS);
    IwAxis2Placement axis;
    EXPECT_EQ(axis.SetCanonical(shift + IwVector3d(2, 1.5, -1), {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    EXPECT_EQ(IwBrep::CreateFrustum(axis, 0.5, 0.5, 4, bore), IW_SUCCESS);
    EXPECT_EQ(axis.SetCanonical(shift + IwVector3d(2, 1.5, 1.5), {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    EXPECT_EQ(IwBrep::CreateFrustum(axis, 0.5, 1.0, 0.5, sink), IW_SUCCESS);
    EXPECT_EQ(block->Subtract(*bore), IW_SUCCESS);
    EXPECT_EQ(block->Subtract(*sink), IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddBrep(*block);
    const std::string path = folder + "/block.igs";
    EXPECT_EQ(writer.Write(path), IW_SUCCESS);
    return path;
}
