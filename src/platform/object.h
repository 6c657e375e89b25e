// Run-time classes and the serializable object base: class names, schema numbers, a
// registry that creates objects by class name, and derivation tests.
#pragma once
#include <cstdint>
#include <string_view>

class CArchive;
class CObject;

/// Marks a schema as versionable: a reader accepts any stored schema and is told which.
inline constexpr unsigned VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_wSchema;              // with VERSIONABLE_SCHEMA where older schemas are read
    CObject* (*m_pfnCreateObject)(); // null for classes the archive cannot create
    const CRuntimeClass* m_pBaseClass;

    CRuntimeClass(const char* name, unsigned schema, CObject* (*create)(), const CRuntimeClass* base);

    [[nodiscard]] CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    [[nodiscard]] bool IsDerivedFrom(const CRuntimeClass* base) const;
    [[nodiscard]] unsigned StoredSchema() const { return m_wSchema & ~VERSIONABLE_SCHEMA; }
    [[nodiscard]] bool IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }

    /// The creatable class registered under the name, or null.
    [[nodiscard]] static const CRuntimeClass* FromName(std::string_view name);
};

class CObject {
public:
    virtual ~CObject() = default;
    [[nodiscard]] virtual const CRuntimeClass* GetRuntimeClass() const;
    /// Writes or reads the object's own data; the archive has already handled its class.
    virtual void Serialize(CArchive& ar);
    [[nodiscard]] bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    [[nodiscard]] bool IsSerializable() const { return GetRuntimeClass()->m_pfnCreateObject != nullptr; }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

/// In the class body: a run-time class without creation by name.
#define DECLARE_DYNAMIC(cls)                                       \
public:                                                            \
    static const CRuntimeClass class##cls;                         \
    static const CRuntimeClass* GetThisClass() { return &class##cls; } \
    const CRuntimeClass* GetRuntimeClass() const override;

/// In the class body: a run-time class the archive can create by name.
#define DECLARE_SERIAL(cls)                                        \
    DECLARE_DYNAMIC(cls)                                           \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base)                                                        \
    const CRuntimeClass cls::class##cls(#cls, 0xFFFFu, nullptr, RUNTIME_CLASS(base));       \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

/// In one source file: the class's name, base and schema (optionally | VERSIONABLE_SCHEMA).
#define IMPLEMENT_SERIAL(cls, base, schema)                                                 \
    CObject* cls::CreateObject() { return new cls; }                                        \
    const CRuntimeClass cls::class##cls(#cls, (schema), cls::CreateObject, RUNTIME_CLASS(base)); \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }
