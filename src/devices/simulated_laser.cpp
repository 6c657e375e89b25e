#include "devices/simulated_laser.h"

#include "devices/simulated_machine.h"
#include "devices/simulated_part.h"

#include <cmath>
#include <numbers>

namespace {

// The probe ball that finds the surface is made as small as the part's contact search
// allows: the depth is then the surface's to well under the simulator's noise.
constexpr double kRayRadius = 1.0e-5;

SSimVector TurnAboutZ(SSimVector p, double centreX, double centreY, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double x = p.x - centreX;
    const double y = p.y - centreY;
    return {centreX + c * x - s * y, centreY + s * x + c * y, p.z};
}

} // namespace

CSimulatedLaser::CSimulatedLaser(const CSimulatedMachine& machine)
    : m_machine(machine), m_random(machine.GetSettings().seed)
{
}

short CSimulatedLaser::Init(const std::string& configPath)
{
    m_initialised = !configPath.empty();
    return m_initialised ? 0 : -1;
}

void CSimulatedLaser::Set(short /*sensor*/, int parameter, int value)
{
    if (parameter == laserparam::kLineMode)
        m_lineMode = value;
    else if (parameter == laserparam::kHorizontal)
        m_towardMinusX = value == 2;
    else if (parameter == laserparam::kExposureA || parameter == laserparam::kExposureB)
        m_exposure = value;
}

bool CSimulatedLaser::SurfaceHeight(double x, double y, double zLow, double zHigh, double& z) const
{
    const std::optional<CSimulatedPart>& part = m_machine.GetPart();
    if (!part || zHigh <= zLow)
        return false;
    // The part turns with the table and stands where it was placed: the ray is cast in
    // the frame of its file. A vertical ray stays vertical there.
    const SSimulatedMachineSettings& s = m_machine.GetSettings();
    const SSimVector onTable = TurnAboutZ({x, y, zHigh}, s.tableCentreX, s.tableCentreY, -m_machine.GetRotaryAngle());
    const SSimVector start =
        TurnAboutZ(onTable - s.partOffset, s.tableCentreX, s.tableCentreY, -s.partRotation);
    const std::optional<SPartContact> contact =
        part->FirstContact(start, {0.0, 0.0, -1.0}, zHigh - zLow, kRayRadius);
    if (!contact)
        return false;
    z = zHigh - contact->distance - kRayRadius;
    return true;
}

int CSimulatedLaser::Read(short /*sensor*/, int& count, SLaserPoint* points)
{
    if (!m_initialised || m_readFailure || !points)
        return -1;
    ++m_reads;
    const int n = m_lineMode == 3 ? kLaserLinePoints : kLaserLinePoints / 2;
    const SSimVector p = m_machine.GetPosition();
    const double sigma = m_machine.GetSettings().noise;
    std::normal_distribution<double> noise(0.0, sigma > 0.0 ? sigma : 1.0);
    for (int i = 0; i < n; ++i) {
        // The line runs along the scanner's own lateral axis: toward -X when it is mounted
        // that way round.
        const double across = -kWindowWidth / 2 + kWindowWidth * i / (n - 1);
        const double offset = m_towardMinusX ? -across : across;
        double surface = 0.0;
        const bool seen = m_exposure >= kLeastExposure &&
                          SurfaceHeight(p.x + offset, p.y, p.z - kWindowDepth, p.z + kWindowDepth, surface);
        if (!seen) {
            points[i] = {-1.0e10, 0.0};
            continue;
        }
        const double depth = surface - p.z + (sigma > 0.0 ? noise(m_random) : 0.0);
        points[i] = {offset, depth};
    }
    count = n;
    return 0;
}
