// Defines the program-wide objects in the order they are built at start: the coordinate
// systems (the PCS table with them) first, then the settings object; they are destroyed in the reverse order at exit.
#include "model/globals.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "platform/global_resets.h"

namespace {
CoordinateSystems s_coordinateSystems;
} // namespace
CGlobalData g_globalData;

StylusDb& g_stylusDb = g_globalData.m_stylusDb;
CJostrel*& g_jostrel = g_globalData.m_stylusDb.m_machineControl;
CPivorel*& g_pivorel = g_globalData.m_stylusDb.m_headControl;
Bitflags& g_formatFlags = g_globalData.m_formatFlags;
CMMflags& g_optionFlags = g_globalData.m_optionFlags;
SCRflags& g_scrFlagsWord = g_globalData.m_scrFlags;
CAxisMask& g_hitDirectionMask = g_globalData.m_hitDirections;
ReportFlags& g_reportFilter = g_globalData.m_reportFilter;
std::int32_t& g_toleranceGroup = g_globalData.m_toleranceGroup;
bool& g_droOn = g_globalData.m_droOn;
bool& g_cmmHealthy = g_globalData.m_cmmHealthy;
bool& g_linkedInsert = g_globalData.m_linkedInsert;
bool& g_headStatusC = g_globalData.m_headStatusC;
bool& g_headStatusE = g_globalData.m_headStatusE;
bool& g_headStatusM = g_globalData.m_headStatusM;
bool& g_hardProbeSupport = g_globalData.m_hardProbeSupport;
bool& g_motorisedHead = g_globalData.m_motorisedHead;
char& g_hitSideCode = g_globalData.m_hitSideCode;
std::string& g_reportCompanyName = g_globalData.m_reportCompanyName;
std::string& g_inspectionDir = g_globalData.m_inspectionDir;

double g_machinePosition[3] = {};

CoordinateSystems& Pcs()
{
    return s_coordinateSystems;
}

namespace {

// The settings object, the coordinate systems with their table, and the scalars; a non-null hit list is freed.
void ResetModelGlobals()
{
    g_globalData.Reset();
    Pcs().Reset();
    for (double& v : g_machinePosition)
        v = 0.0;
}

[[maybe_unused]] const bool kResetRegistered = RegisterGlobalReset(1, "model", &ResetModelGlobals);

} // namespace
