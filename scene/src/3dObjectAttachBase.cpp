/*
 * Passes an attachment's three offsets and its angle to a solver and back: the expressions go out
 * through an object's SolverParameters, and solved numbers return one key at a time into Offset
 * and Angle.
 */
#include <cstring>

#include "vexel/3dObject.h"
#include "vexel/AttachBase.h"

IMPLEMENT_DYNAMIC(CAttachBase, CObject)

CAttachBase* CAttachBase::IsAssemClass(const char*)
{
    // No solver class is part of the library yet: every line is "no solver opener".
    return nullptr;
}

void CAttachBase::SolverPutObject(C3dObject* object, CString prefix)
{
    if (!object)
        return;
    const CString* exprs[4] = {&Offset_X_Expr, &Offset_Y_Expr, &Offset_Z_Expr, &Angle_Expr};
    const char* keys[4] = {"_OFFSET_X", "_OFFSET_Y", "_OFFSET_Z", "_ANGLE"};
    for (int i = 0; i < 4; ++i) {
        // Three consecutive entries make one parameter: prefix "ARM" gives "ARM_OFFSET_X", its
        // expression, then "1".
        object->SolverParameters.Add(prefix + keys[i]);
        object->SolverParameters.Add(*exprs[i]);
        object->SolverParameters.Add("1");
    }
}

void CAttachBase::SolverSetObject(char* key, void* value, int type, C3dWorld*)
{
    // With type 1 the value is read as a double; keys arrive here without prefix or leading
    // underscore.
    if (!key || !value || type != 1)
        return;
    const double v = *static_cast<const double*>(value);
    if (std::strcmp(key, "OFFSET_X") == 0)
        Offset[0] = v;
    else if (std::strcmp(key, "OFFSET_Y") == 0)
        Offset[1] = v;
    else if (std::strcmp(key, "OFFSET_Z") == 0)
        Offset[2] = v;
    else if (std::strcmp(key, "ANGLE") == 0)
        Angle = v;
}
