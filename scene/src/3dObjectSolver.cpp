// Parametric texts of the placement and the object's side of the parametric solve.
#include <cstring>
#include <string>

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "LibraryMessages.h"

// Links an object's placement texts and values with a parametric solver. SolverPutObject lists
// names and expressions, and SolverSetObject takes solved values back under the same names,
// passing assembly and engine keys on to the helpers. The type codes join the two directions: 1 is
// a number, 3 a text. The Update methods go the other way and rewrite the texts from the present
// state, while the rename and delete methods walk the child tree to keep stored object names
// current. FindNonNumericChar tells plain numbers, for which it returns 0, from formulas.
int FindNonNumericChar(const char* text)
{
    if (!text)
        return -1;
    bool point = false;
    for (int i = 0; text[i]; ++i) {
        const char c = text[i];
        if (c == '+' || c == '-') {
            // A sign counts as part of a number only in front: "-5" gives 0, while "1-2" gives 1.
            if (i == 0)
                continue;
            return i;
        }
        if (c >= '0' && c <= '9')
            continue;
        // One decimal point is allowed: "12.5" gives 0, "1.2.3" stops at the second point and
        // gives 3.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // Index 0 would look like "numeric", so a text that starts with another character gives
        // -1: "x1" gives -1, "12a" gives 2.
        return i == 0 ? -1 : i;
    }
    return 0;
}

// Tells where the first formula sits: 1 for the origin, 2 for the rotation, 0 for neither. The
// origin is tested first, so 1 does not rule out a formula in the rotation. Translation texts are
// not looked at.
int C3dObject::IsParametric()
{
    for (int i = 0; i < 3; ++i)
        if (FindNonNumericChar(OriginExpr[i]) != 0)
            return 1;
    for (int i = 0; i < 3; ++i)
        if (FindNonNumericChar(RotationExpr[i]) != 0)
            return 2;
    return 0;
}

// Gate for both solver directions: an object matching none of these names sends nothing and
// ignores incoming values.
bool C3dObject::IsSolverClass() const
{
    static const char* const classes[] = {"C3dObjectCone",  "C3dObjectCube",      "C3dObjectCylinder",
                                          "C3dObjectDisk",  "C3dObjectSphere",    "C3dObjectSpline",
                                          "C3dSplinePath",  "C3dObjectPart",      "C3dObjectFixture",
                                          "C3dObjectTool",  "C3dObjectTriangle",  "C3dObjectTorus",
                                          "C3dObjectLathe", "C3dObjectSplineLathe", "C3dObjectSplineExtrude",
                                          "C3dObjectMesh",  "C3dObjectTTF"};
    for (const char* name : classes)
        if (IsKindOfName(name))
            return true;
    return false;
}

// Adds three entries per value: name, expression, type code. An object "Arm" with the origin text
// "L/2" gives "Arm.ORIGIN_X", "L/2", "1". The key texts must equal those in SolverSetObject, or
// the solved value finds no place.
void C3dObject::SolverPutObject()
{
    if (!IsSolverClass())
        return;
    static const char* const keys[9] = {"ORIGIN_X",   "ORIGIN_Y",   "ORIGIN_Z",      "ROTATION_X",    "ROTATION_Y",
                                        "ROTATION_Z", "TRANSLATION_X", "TRANSLATION_Y", "TRANSLATION_Z"};
    const CString* exprs[9] = {&OriginExpr[0],   &OriginExpr[1],    &OriginExpr[2],
                               &RotationExpr[0], &RotationExpr[1],  &RotationExpr[2],
                               &TranslateExpr[0], &TranslateExpr[1], &TranslateExpr[2]};
    for (int i = 0; i < 9; ++i) {
        CString name;
        name.Format("%s.%s", Name.GetString(), keys[i]);
        SolverParameters.Add(name);
        SolverParameters.Add(*exprs[i]);
        SolverParameters.Add("1");
    }
    if (!ParentExpr.IsEmpty()) {
        CString name, text;
        name.Format("%s.PARENT", Name.GetString());
        // The quotes mark the name as a text; SolverSetObject strips them again.
        text.Format("\"%s\"", ParentExpr.GetString());
        SolverParameters.Add(name);
        SolverParameters.Add(text);
        SolverParameters.Add("3");
    }
    CString prefix;
    if (AttachmentPoint && AttachSolver) {
        prefix.Format("%s.ASSEM", Name.GetString());
        AttachSolver->SolverPutObject(this, prefix);
    }
    if (Engine) {
        prefix.Format("%s.ENGINE", Name.GetString());
        Engine->SolverPutObject(this, prefix);
    }
}

void C3dObject::SolverSetObject(char* name, void* value, int type, C3dWorld* world)
{
    if (!name || !value || !IsSolverClass())
        return;
    // The key follows the object's own name: names may hold full stops themselves.
    const std::string full(name);
    // Cutting at the first full stop would fail for an object "Arm.1": "Arm.1.ORIGIN_X" has to
    // give "ORIGIN_X", not "1.ORIGIN_X". That simpler cut serves only names that do not begin with
    // this object's name.
    const std::string own = std::string(Name.GetString()) + ".";
    std::string key;
    if (!Name.IsEmpty() && full.compare(0, own.size(), own) == 0)
        key = full.substr(own.size());
    else {
        const auto dot = full.find('.');
        if (dot == std::string::npos)
            return;
        key = full.substr(dot + 1);
    }
    // The type decides what the pointer refers to, so it is read as a double only for type 1.
    const double d = type == 1 ? *static_cast<const double*>(value) : 0;
    static const char* const placement[9] = {"ORIGIN_X",   "ORIGIN_Y",      "ORIGIN_Z",
                                             "ROTATION_X", "ROTATION_Y",    "ROTATION_Z",
                                             "TRANSLATION_X", "TRANSLATION_Y", "TRANSLATION_Z"};
    for (int i = 0; i < 9; ++i)
        if (key == placement[i]) {
            if (type != 1)
                return;
            if (i < 3)
                Origin[i] = d;
            else if (i < 6) {
                Rotation[i - 3] = d;
                // The rotation is set from all three angles, so each arriving axis is combined
                // with the present values of the other two.
                SetRotation(Rotation[0], Rotation[1], Rotation[2], 0, 0);
            } else
                Translate[i - 6] = d;
            return;
        }
    std::string rest;
    if (key.compare(0, 6, "ASSEM_") == 0) {
        if (AttachmentPoint && AttachSolver) {
            // The helper takes a writable char pointer, so the remainder lives in a local string
            // that lasts through the call.
            rest = key.substr(6);
            AttachSolver->SolverSetObject(rest.data(), value, type, world);
        }
        return;
    }
    if (key.compare(0, 7, "ENGINE_") == 0) {
        if (Engine) {
            rest = key.substr(7);
            Engine->SolverSetObject(rest.data(), value, type, world);
        }
        return;
    }
    if (key == "PARENT" && type == 3 && world) {
        CString parentName(static_cast<const char*>(value));
        // Spaces go first so that the quotes are outermost when they are trimmed.
        parentName.Trim();
        parentName.Trim('"');
        // An empty name detaches the object from its parent.
        if (parentName.IsEmpty()) {
            ChangeParent(nullptr, world);
            return;
        }
        // An unknown name or one inside the object's own tree keeps the present parent.
        C3dObject* parent = world->FindObject(parentName, nullptr);
        if (!parent) {
            CString text;
            text.Format("Parent object '%s' of '%s' could not be found.", parentName.GetString(), Name.GetString());
            ShowLibraryError(text);
            return;
        }
        if (!ChangeParent(parent, world)) {
            CString text;
            text.Format("'%s' cannot be placed under '%s', which lies below it.", Name.GetString(),
                        parentName.GetString());
            ShowLibraryError(text);
        }
    }
}

// Replaces any formula with the present number in six decimals, after which IsParametric finds no
// formula in the origin.
void C3dObject::UpdateOriginExpr()
{
    for (int i = 0; i < 3; ++i)
        OriginExpr[i].Format("%f", Origin[i]);
}

void C3dObject::UpdateRotationExpr()
{
    double a[3];
    // Read back from the object and stored in both places, so that the texts and the Rotation
    // array agree.
    GetRotation(&a[0], &a[1], &a[2], 0);
    for (int i = 0; i < 3; ++i) {
        RotationExpr[i].Format("%f", a[i]);
        Rotation[i] = a[i];
    }
}

// Without a parent the text becomes empty, and SolverPutObject then sends no PARENT entry.
void C3dObject::UpdateParentExpr() { ParentExpr = Parent ? Parent->Name : CString(); }

void C3dObject::RenameAttachObjectNames(CString oldName, CString newName)
{
    if (AttachSolver)
        AttachSolver->ReplaceObjectNames(oldName, newName);
    if (Engine)
        Engine->ReplaceObjectNames(oldName, newName);
    // Compares with the new name, so the parent must already carry it when this runs.
    if (Parent && Parent->Name == newName)
        ParentExpr = newName;
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->RenameAttachObjectNames(oldName, newName);
}

// Covers the whole subtree below this object, each with its own assembly and engine helpers.
void C3dObject::DeleteAttachObjectNames(C3dWorld* world)
{
    if (AttachSolver)
        AttachSolver->DeleteObjectNames(world);
    if (Engine)
        Engine->DeleteAttachObjectNames(world);
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->DeleteAttachObjectNames(world);
}
