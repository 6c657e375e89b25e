/*
 * Restores the settings object member by member, in place, so the references and switch objects
 * bound to its members stay valid, and answers the automatic direction query from the current
 * option word.
 */
#include "model/global_data.h"

#include "model/lin_error_entry.h"
#include "model/option_bits.h"

void CGlobalData::Reset()
{
    m_compTableX.RemoveAll();
    m_compTableY.RemoveAll();
    m_compTableZ.RemoveAll();
    m_stylusDb.Reset();
    // Assigning a default-built object brings back the constructor's word, which need not be zero:
    // 0x80 here, 0x1002 for the options.
    m_formatFlags = Bitflags();
    m_optionFlags = CMMflags();
    m_printFlags = PEflags();
    m_scrFlags = SCRflags();
    m_kindMask = CKindMask();
    m_hitDirections = CAxisMask();
    m_reportFilter = ReportFlags();
    m_toleranceGroup = 0;
    for (bool* b : {&m_droOn, &m_cmmHealthy, &m_linkedInsert, &m_headStatusC, &m_headStatusE, &m_headStatusM,
                    &m_hardProbeSupport, &m_motorisedHead})
        *b = false;
    m_hitSideCode = 0;
    for (std::string* s : {&m_reportCompanyName, &m_inspectionDir})
        s->clear();
    m_header.Clear();
    m_print.PrintAll();
    m_display.Reset();
    m_laser.Reset();
    m_rackTip.Reset();
    m_motion.Reset();
}

bool AutoDirection()
{
    return g_optionFlags.IsBitSet(optionbit::kAutoDirection);
}
