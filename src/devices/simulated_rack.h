// The simulated stylus-change rack: six bays standing in the machine volume, each holding a
// stylus module or none. A probe that enters a full bay from its pick-up staging point takes
// the module; one that lowers its module into an empty bay from the load staging point
// leaves it there. The rack reacts to where the probe goes, not to the codes of the moves.
#pragma once
#include "devices/sim_vector.h"
#include "devices/simulated_part.h"

#include <array>
#include <optional>
#include <string>

/// A stylus module: the ball's radius and where its centre stands from the probe's
/// reference point with the head at A 0, B 0, machine axes, inches.
struct SSimStylus {
    int id = 0;              ///< what the module is, for the simulator's own reports
    double radius = 0.0;
    SSimVector offset;
    friend bool operator==(const SSimStylus&, const SSimStylus&) = default;
};

/// Where the rack stands and where its bays' points are, inches. The frame's rows are unit
/// axes in machine coordinates; the bay points are in the frame.
struct SSimulatedRackSettings {
    SSimVector origin;
    SSimVector rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::array<SSimVector, 6> bayNominal{};
    std::array<SSimVector, 6> pickUpStaging{};
    std::array<SSimVector, 6> pickUpPosition{};
    std::array<SSimVector, 6> loadStaging{};
};

/// The module the simulator keeps in a bay of its stocked rack: styli from 20 to 45 mm
/// long with balls from 2 to 4.5 mm, a longer and larger one in each higher bay.
[[nodiscard]] SSimStylus StockedRackStylus(int bay);

/// What the probe's arrival at a point did at the rack.
enum class ERackExchange { None, PickedUp, Parked, Collision };

class CSimulatedRack {
public:
    /// The rack's body is built where the settings place it.
    explicit CSimulatedRack(const SSimulatedRackSettings& settings);

    /// A six-bay rack of the first type along the frame's X axis, its bays 30 mm apart with
    /// a 35 mm gap in the middle, the probe entering from -Y.
    [[nodiscard]] static SSimulatedRackSettings StandardLayout(SSimVector origin);

    [[nodiscard]] const SSimulatedRackSettings& GetSettings() const { return m_settings; }
    /// A rack-frame point in machine coordinates.
    [[nodiscard]] SSimVector ToMachine(SSimVector rackPoint) const;

    /// The faces the probe can touch, machine coordinates: the front face and the underside
    /// of the centre block (between bays 3 and 4), the undersides of the two end blocks and
    /// the two side walls inside bay 1, where the rack's frame is measured from.
    [[nodiscard]] const std::optional<CSimulatedPart>& GetBody() const { return m_body; }
    /// Frame position of those faces, inches: the front face stands `kFrontFace` in front
    /// of the bays' line, the undersides `kUnderside` below the frame's origin, bay 1's
    /// walls `kBayHalfWidth` either side of its centre.
    static constexpr double kFrontFace = 1.35826771654;
    static constexpr double kUnderside = 0.551881102362;
    static constexpr double kBayHalfWidth = 0.3;

    /// Bays 1 to 6; outside that range nothing happens and nothing is held.
    void PutStylus(int bay, std::optional<SSimStylus> stylus);
    [[nodiscard]] std::optional<SSimStylus> GetStylus(int bay) const;

    /// The probe's reference point went from `from` to `to` (machine inches) carrying the
    /// module `onProbe` (none: an empty probe; `rackModule` false for a module fitted by
    /// hand). Takes or leaves a module as the bay's points say; entering a full bay with a
    /// rack module on the probe, or leaving a module in a full bay, is a collision and
    /// changes nothing.
    ERackExchange OnArrive(SSimVector from, SSimVector to, std::optional<SSimStylus>& onProbe, bool& rackModule);

private:
    SSimulatedRackSettings m_settings;
    std::optional<CSimulatedPart> m_body;
    std::array<std::optional<SSimStylus>, 6> m_bays{};
};
