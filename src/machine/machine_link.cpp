/*
 * Keeps the state that the measuring, scanning and vector-point areas share through the link, and
 * connects those areas to it. Reference point 1 and the reference state serve both hand tracing
 * and the laser raster, so starting one overwrites what the other left there. Listeners are held
 * as plain pointers and must detach before they die.
 */
#include "machine/machine_link.h"

#include "machine/controller/dcc_error_dlg.h"
#include "model/services/run_progress.h"
#include "model/vector_math.h"
#include "platform/soft_assert.h"

// The motion service calls Run() on this half-built link, so m_run must stay declared before
// m_motion.
MachineLink::MachineLink(std::unique_ptr<IMachineHost> host, MachineMotion::ControllerSource controller,
                         IRunProgress& run, IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
                         IOperatorDialogs& dialogs)
    : m_host(std::move(host)), m_run(run), m_status(status), m_document(document), m_window(window), m_dialogs(dialogs),
      m_motion(*this, std::move(controller))
{
}

MachineLink::~MachineLink() = default;

MeasureCommands& MachineLink::Measure()
{
    KX_ASSERT(m_measure, std::abort());
    return *m_measure;
}

void MachineLink::ResetDirectionSum()
{
    for (double& v : m_directionSum)
        v = 0.0;
}

void MachineLink::BeginTracing(double spacing)
{
    m_tracingSpacing = spacing;
    m_probeDisabled = true;
}

// The shorter overload leaves the reference state alone, so a limit from earlier remains unless
// this one is called.
void MachineLink::BeginTracing(double spacing, int hitLimit)
{
    BeginTracing(spacing);
    m_refPointState = hitLimit;
}

void MachineLink::SetTracingOrigin(const double point[3])
{
    VecCopy(m_refPoint1, point, 3);
}

// The set-up is copied whole first, since the start point is then overwritten for a taught 2-D
// scan.
void MachineLink::BeginAnalogueScan(const AnalogueScanSetup& setup)
{
    m_analogueScan = setup;
    if (setup.twoD && !m_run.Context().IsRunning()) // taught: it starts where the probe stands
        VecCopy(m_analogueScan.start, m_rawPosition, 3);
}

void MachineLink::DetachMeasure(const MeasureCommands& measure)
{
    if (m_measure == &measure)
        m_measure = nullptr;
}

// The pass count moves towards zero from either sign: 3 becomes 2 and -3 becomes -2. Only X of the
// corners shifts.
void MachineLink::ShiftRasterPass(double shift)
{
    m_refPoint1[0] += shift;
    m_refPoint2[0] += shift;
    m_refPointState += m_refPointState > 0 ? -1 : 1;
}

void MachineLink::SetApproachVector(const double machine[3])
{
    for (int i = 0; i < 3; ++i)
        m_approachVector[i] = machine[i];
}

void MachineLink::SetCadNominal(const double pcs[3])
{
    for (int i = 0; i < 3; ++i)
        m_cadNominal[i] = pcs[i];
}

void MachineLink::ForgetTaughtPositions()
{
    for (int i = 0; i < 3; ++i) {
        m_approachVector[i] = 0.0;
        m_ipLatest[i] = 0.0;
        m_ipPrevious[i] = 0.0;
    }
    // Apart, so that IP capture measures the first positions from a line along X.
    m_ipPrevious[0] = 0.1;
}

// A dialog object can exist without being open, so both the pointer and its flag are tested.
bool MachineLink::IsDccErrorDialogOpen() const
{
    return m_dccErrorDlg && m_dccErrorDlg->m_open;
}

void MachineLink::DetachScanEvents(const IScanEvents& events)
{
    if (m_scanEvents == &events)
        m_scanEvents = nullptr;
}

void MachineLink::DetachVectorPointEvents(const IVectorPointEvents& events)
{
    if (m_vectorPointEvents == &events)
        m_vectorPointEvents = nullptr;
}
