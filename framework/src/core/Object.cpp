/*
 * Provides run-time class information: lookup by name, creation and kind tests. Static
 * ClassRegistration objects enter classes into a name registry, and creation by name goes through
 * that registry to the factory function of the class. Kind tests instead follow the chain of base
 * classes and never touch the registry.
 */
#include "fw/Object.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// Function-local so that classes registered from any translation unit's static initialisation find it built.
std::map<std::string, CRuntimeClass*, std::less<>>& Registry() {
    static std::map<std::string, CRuntimeClass*, std::less<>> registry;
    return registry;
}

} // namespace

// Compares descriptors by address, so a class needs exactly one CRuntimeClass object. A class
// counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (!pBaseClass) return false;
    for (const CRuntimeClass* p = this; p; p = p->GetBaseClass()) {
        if (p == pBaseClass) return true;
    }
    return false;
}

CObject* CRuntimeClass::CreateObject() const {
    // A class without a factory function gives null, the same result that creation by name gives
    // for an unknown name.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName) return nullptr;
    auto& registry = Registry();
    // The transparent std::less<> comparator lets the map search with a string_view, without
    // building a std::string key.
    auto it = registry.find(std::string_view(lpszClassName));
    return it == registry.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

fw::ClassRegistration::ClassRegistration(CRuntimeClass* pClass) {
    // emplace keeps an existing entry, so the first class registered under a name wins. The map
    // stores the bare pointer, so the descriptor must outlive its use.
    if (pClass && pClass->m_lpszClassName) Registry().emplace(pClass->m_lpszClassName, pClass);
}

CRuntimeClass* CObject::GetThisClass() {
    static CRuntimeClass rc{"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
    return &rc;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return CObject::GetThisClass();
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass) ? TRUE : FALSE;
}

static const fw::ClassRegistration fw_registration_CObject(CObject::GetThisClass());
