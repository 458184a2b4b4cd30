// CObject and run-time class records: kind tests along the base chain and creation by class name.
#pragma once

#include "fw/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();       // null when the class has no dynamic creation
    CRuntimeClass* (*m_pfnGetBaseClass)(); // null for CObject

    CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    LPCSTR GetClassName() const { return m_lpszClassName; }
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // A new object of this class, or null when the class has no dynamic creation.
    CObject* CreateObject() const;

    // Registered class with that exact name, or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    // A new object of the named class, or null when the name is unknown or not creatable.
    static CObject* CreateObject(LPCSTR lpszClassName);
};

namespace fw {
// Adds a class record to the by-name registry; the IMPLEMENT_ macros call it at static initialisation.
struct ClassRegistration {
    explicit ClassRegistration(CRuntimeClass* pClass);
};
} // namespace fw

class CObject {
public:
    virtual ~CObject() = default;

    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass* GetThisClass();                                                                    \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define FW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                       \
    CRuntimeClass* class_name::GetThisClass() {                                                              \
        static CRuntimeClass rc{#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, pfnNew,           \
                                &base_class_name::GetThisClass};                                             \
        return &rc;                                                                                          \
    }                                                                                                        \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return class_name::GetThisClass();                                                                   \
    }                                                                                                        \
    static const fw::ClassRegistration fw_registration_##class_name(class_name::GetThisClass());

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    FW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    FW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
