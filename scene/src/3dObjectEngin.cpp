#include "vexel/3dObjectEngin.h"

#include <cmath>
#include <cstring>

#include "vexel/3dObject.h"

IMPLEMENT_DYNAMIC(C3dObjectEngin, CObject)
IMPLEMENT_DYNAMIC(C3dObjectEnginLinear, C3dObjectEngin)
IMPLEMENT_DYNAMIC(C3dObjectEnginRotary, C3dObjectEngin)
IMPLEMENT_DYNAMIC(C3dEngineList, CObList)

namespace {
void SignedDirection(const double* from, int reverse, double* out)
{
    for (int i = 0; i < 4; ++i) {
        double v = reverse ? -from[i] : from[i];
        out[i] = std::fabs(v) < 1e-13 ? 0.0 : v;
    }
}
void AddTriple(C3dObject* object, const CString& name, const CString& expr, const char* type)
{
    object->SolverParameters.Add(name);
    object->SolverParameters.Add(expr);
    object->SolverParameters.Add(type);
}
} // namespace

void C3dObjectEngin::GetEnginTransform(double* centre, double* direction, double& value, int&)
{
    for (int i = 0; i < 4; ++i)
        centre[i] = 0;
    direction[0] = m_Reverse ? -1 : 1;
    direction[1] = direction[2] = direction[3] = 0;
    value = m_Value;
}

void C3dObjectEngin::SolverPutObject(C3dObject* object, CString prefix)
{
    if (object)
        AddTriple(object, prefix + "_SLAVE", m_SlaveExpr, "1");
}

void C3dObjectEngin::SolverSetObject(char* key, void* value, int type, C3dWorld*)
{
    if (key && value && type == 1 && std::strcmp(key, "SLAVE") == 0)
        m_Value = *static_cast<const double*>(value);
}

void C3dObjectEnginLinear::GetEnginTransform(double* centre, double* direction, double& value, int& kind)
{
    for (int i = 0; i < 4; ++i)
        centre[i] = 0;
    SignedDirection(m_Direction, m_Reverse, direction);
    value = m_Value;
    kind = 1;
}

void C3dObjectEnginRotary::GetEnginTransform(double* centre, double* direction, double& value, int& kind)
{
    for (int i = 0; i < 4; ++i)
        centre[i] = m_Center[i];
    SignedDirection(m_Direction, m_Reverse, direction);
    value = m_Value;
    kind = 2;
}

C3dEngineList::~C3dEngineList()
{
    for (POSITION pos = GetHeadPosition(); pos;)
        delete static_cast<C3dObjectEngin*>(GetNext(pos));
    RemoveAll();
}

C3dObjectEngin* C3dEngineList::Find(CString name) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* e = static_cast<C3dObjectEngin*>(GetNext(pos));
        if (e && e->m_Name == name)
            return e;
    }
    return nullptr;
}

C3dObjectEngin* C3dEngineList::Find(CString name, CString channel, unsigned int index) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* e = static_cast<C3dObjectEngin*>(GetNext(pos));
        if (e && e->m_Name == name && e->m_Index == index && e->m_Channel == channel)
            return e;
    }
    return nullptr;
}
