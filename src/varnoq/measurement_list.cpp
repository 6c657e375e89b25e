/*
 * Copies the pointers in a header's measurement list to a vector; the measurements themselves are
 * not copied.
 */
#include "varnoq/measurement_list.h"

#include "platform/ob_list.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"

std::vector<const CVarnoqData*> MeasurementsOf(const CVarnoqObject& header)
{
    if (!header.m_data)
        return {};
    return {header.m_data->begin(), header.m_data->end()};
}
