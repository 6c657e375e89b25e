// What the construction area asks of the program around it besides the shared services:
// the selection and picks, the fits over the measured hits, the run and the operator's
// construction-specific choices. The shell implements it over the main
// frame; tests script one.
#pragma once
#include "model/fit_mode.h"
#include <cstdint>
#include <string>
#include <vector>

class ent_tp;
struct AxisButtonLabels;

class IConstructionHost {
public:
    virtual ~IConstructionHost() = default;

    /// The graphic window's picked item codes (feature id x 10000 + item).
    [[nodiscard]] virtual std::vector<std::uint32_t> GetPickCodes() = 0;
    /// A stored record: the run's settings for it, then its result lines.
    virtual void FeatureStored(ent_tp* record) = 0;

    /// The computation of the kind (2, 4, 8, 16, 32, 64) over the hit list, with creation
    /// code mode ('F' through features, 'C' typed in); addReferences records the
    /// selection's ids in the new feature.
    virtual void ComputeFit(std::int16_t kind, FitMode mode, bool addReferences) = 0;

    /// During a run, a construction that cannot be built asks whether to abort the run.
    virtual void AskAbortRun() = 0;

    // The operator.
    /// The number pad's choice variant: the key ('1'..'9', 'E'), 0 when cancelled.
    virtual char AskNumberPadChoice(int preselection) = 0;
    /// The number pad's size variant: four sizes (first) or inside/outside only; the key or 0.
    virtual char AskNumberPadPlane(bool firstVariant) = 0;
    /// The "Choose Intersection Point" dialog: the chosen index 0..4, -1 when cancelled.
    virtual int ChooseIntersectionPoint(const std::string texts[5], const bool enabled[5], unsigned picture) = 0;
    /// The pierce-axis dialog: '6', '9', '8', 0 for Enter, -1 for Cancel.
    virtual int AskPierceAxis(const AxisButtonLabels& labels, const std::string& prompt) = 0;
    /// The Bisect dialog over two temporary lines or planes: 1 or 2, -2 when cancelled.
    virtual int ChooseBisector(const ent_tp& first, const ent_tp& second) = 0;
};
