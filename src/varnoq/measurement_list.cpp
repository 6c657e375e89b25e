#include "varnoq/measurement_list.h"

#include "platform/ob_list.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_object.h"

std::vector<const CVarnoqData*> MeasurementsOf(const CVarnoqObject& header)
{
    std::vector<const CVarnoqData*> list;
    if (!header.m_data)
        return list;
    list.reserve(static_cast<std::size_t>(header.m_data->GetCount()));
    for (POSITION pos = header.m_data->GetHeadPosition(); pos;)
        if (const auto* data = dynamic_cast<const CVarnoqData*>(header.m_data->GetNext(pos)))
            list.push_back(data);
    return list;
}
