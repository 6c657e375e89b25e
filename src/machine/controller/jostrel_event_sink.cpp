/*
 * Passes controller events on without keeping any state of its own. Hits, positions, errors and
 * buttons go to the machine link, whose result is returned as the answer, while path codes are
 * decoded and given to a replaceable handler.
 */
#include "machine/controller/jostrel_event_sink.h"

#include "devices/motion_tag.h"
#include "machine/machine_link.h"

bool CJostrelEventSink::OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag,
                                          double i, double j, double k)
{
    return m_link.OnJostrelProbeHit(x, y, z, rotaryAngle, code, tag, i, j, k);
}

bool CJostrelEventSink::OnJostrelPosition(double x, double y, double z, double rotaryAngle)
{
    return m_link.OnJostrelPosition(x, y, z, rotaryAngle);
}

bool CJostrelEventSink::OnJostrelError(short code, double tag)
{
    return m_link.OnJostrelError(code, tag);
}

bool CJostrelEventSink::OnJostrelButton(short code)
{
    return m_link.OnJostrelButton(code);
}

// Only the path code is used; the other five values are dropped. The handler is looked up at each
// event, so it may be set or cleared between events.
bool CJostrelEventSink::OnJostrelPathCode(double, double, double, double, double, double pathCode)
{
    if (!m_pathCodeHandler)
        return false;
    m_pathCodeHandler(DecodePathCode(pathCode));
    return true;
}
