#pragma once
// Routing of view picks to the modeless tools that wait for them. A tool's current step tells what it
// wants (object, face, attachment point, face point); the view highlights it while the mouse moves
// and hands the picked object, face and point to the tool in a fixed order on a click.

#include "fw/String.h"

class C3dObject;
class C3dWorld;

namespace dravik {

class CModelDocument;

struct PickRequest {
    int wantObject = 0;
    int wantFace = 0;
    int wantVertex = 0;
    int wantFacePoint = 0;
    bool WantsPoint() const { return wantVertex || wantFacePoint; }
};

// What every pick target offers.
class PickTargetProtocol {
public:
    virtual ~PickTargetProtocol() = default;
    virtual void GetPickRequest(PickRequest& request) = 0;
    // 0 refuses the object (null included).
    virtual int CanPickObject(C3dObject* object) = 0;
    // A target may set stop: nothing more of this pick is delivered.
    virtual void OnObjectPicked(C3dObject* object, int& stop) = 0;
    virtual void OnFacePicked(int face, const CString& objectName) = 0;
    virtual void OnPointPicked(int point, int face, const CString& objectName) = 0;
    virtual void AdvancePickStep() = 0;
    // Targets without face or point picks drop them.
    virtual bool TakesFacePicks() const { return true; }
    virtual bool TakesPointPicks() const { return true; }
    // Motion pages: after a face or point, and after the whole pick.
    virtual void AfterPagePick() {}
    virtual void RefreshAfterPick() {}
    // The shown tab of a tab host (-1: none); the assembly tool refuses parts and tools except on
    // its tab index 3.
    virtual int ShownTab() const { return -1; }
};

enum class PickTool { Chain, Turret, Copy, Assembly, Motion, Measure };

// The targets of the open tools, by tool; null when the tool has none.
class PickTargets {
public:
    virtual ~PickTargets() = default;
    virtual PickTargetProtocol* TargetFor(PickTool tool) = 0;
    // The object list of the machine functions tool takes plain objects.
    virtual void MachineFunctionPicked(C3dObject*) {}
};

// The picking pass of the view with its context; tests give a scripted one.
class PickScene {
public:
    virtual ~PickScene() = default;
    // False when the rendering context cannot be made current.
    virtual bool MakeCurrent() = 0;
    virtual void Release() = 0;
    // The object under the window point (face index and depth when asked).
    virtual C3dObject* PickAt(int x, int y, int objectMode, float* depth, int* face, bool hint) = 0;
    virtual int FindFacePoint(C3dObject* object, int face, int x, int y) = 0;
    virtual int FindVertex(C3dObject* object, int x, int y) = 0;
};

// The document's flag of a tool.
int PickFlagOf(const CModelDocument& doc, PickTool tool);

// Hover order and delivery order: chain, turret, copy, assembly, motion, measure.
extern const PickTool kHoverOrder[6];

class CPickRouter {
public:
    CPickRouter(CModelDocument& doc, PickTargets& targets, PickScene& scene)
        : m_doc(doc), m_targets(targets), m_scene(scene) {}

    // One hover step for the tool: highlights what its step wants under the cursor and makes the
    // object the selection (the model is not marked modified).
    void HoverPickForTool(PickTool tool, int x, int y);
    // The request of the press: asked of each flagged tool in the order assembly, motion, measure,
    // turret, copy, chain, the last answer kept.
    PickRequest PressRequest();
    // The pick of the press for the first flagged tool in the order copy, chain, turret, assembly,
    // motion, measure (or for the machine functions alone). False when the context could not be
    // made current. Sets face (initially -1) and depth.
    bool PressPick(bool ctrl, int x, int y, int& face, float& depth);
    // Delivers to every flagged tool in hover order; false when the press ends here (a face-only
    // click off the locked face).
    bool DeliverToTools(const PickRequest& request, int face, int x, int y);
    // One tool; false when the press ends.
    bool DeliverPickToTool(PickTool tool, const PickRequest& request, C3dObject* object, int face, int x,
                           int y);
    // A target's filter, with the assembly tool's refusal of parts and tools.
    bool Accepts(PickTool tool, PickTargetProtocol* target, C3dObject* object);

private:
    CModelDocument& m_doc;
    PickTargets& m_targets;
    PickScene& m_scene;
};

} // namespace dravik
