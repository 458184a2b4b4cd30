// An instance: an object that draws another object of the world (the cloned object, not owned) at a
// place of its own. Files name the cloned object; at run time the clone holds a pointer to it.
#pragma once

#include "fw/String.h"
#include "vexel/3dObject.h"

class C3dObjectClone : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectClone)
public:
    C3dObjectClone();
    using C3dObject::Serialize;
    using C3dObject::TransformObject;
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    void DisplayObject(C3dWorld* world, C3dCamera* camera, int selectionDraw) override;
    bool GetShapeBounds(C3dBoundingBox* box) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    bool GetCloneSource(CString& name, C3dObject**& source) override;
    // The fixed-function transform of the clone (onto the current matrix).
    virtual void TransformObject(C3dWorld* world);

    // The clone's frame without its parent: T(own origin) x R x T(translate) x S, rotation, translate
    // and scale from the cloned object or the clone as the Use flags say. False without a cloned object.
    bool GetCloneMatrix(double out[16]) const;
    // The name files keep: the cloned object's current name, or the name read when unresolved.
    CString SourceName() const;
    // Drops the pointer when the cloned object is no longer in the world (deleted).
    void CheckClonedObject(C3dWorld* world);

    CString m_OriginalName;
    C3dObject* m_ClonedObject = nullptr;
    int m_UseTranslation = 1;
    int m_UseRotation = 1;
    int m_UseScale = 1;
    int m_UseColorMatl = 1;
};
