/*
 * Links run-time class records to their bases for derivation tests, and lets creatable ones enter
 * themselves in a name lookup as they are constructed.
 */
#include "platform/object.h"

#include <string>
#include <unordered_map>

namespace {

std::unordered_map<std::string, const CRuntimeClass*>& Registry()
{
    // A local static is built on first use, so records constructed as globals in other source
    // files can register whatever the initialization order.
    static std::unordered_map<std::string, const CRuntimeClass*> registry;
    return registry;
}

} // namespace

CRuntimeClass::CRuntimeClass(const char* name, unsigned schema, CObject* (*create)(), const CRuntimeClass* base)
    : m_lpszClassName(name), m_wSchema(schema), m_pfnCreateObject(create), m_pBaseClass(base)
{
    if (create)
        Registry()[name] = this;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starting at this makes a class count as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name)
{
    const auto& registry = Registry();
    auto it = registry.find(std::string(name));
    return it == registry.end() ? nullptr : it->second;
}

const CRuntimeClass CObject::classCObject("CObject", 0xFFFFu, nullptr, nullptr);

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}
