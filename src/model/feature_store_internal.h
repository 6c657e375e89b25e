// Helpers the feature store's sources share; no other area includes this.
#pragma once
#include "model/ent_tp.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace featurestore {

/// The step's text, cut to maxLength characters.
inline void SetStepText(ent_tp& record, const std::string& text, std::size_t maxLength)
{
    char* field = record.m_geometry.step.text;
    const std::size_t length = std::min(text.size(), maxLength);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace featurestore
