// The view's pick dispatcher against recording tools, and what a button release rewrites.
#include "BuilderTestSupport.h"

#include "core/PickRouting.h"

#include "vexel/3dObjectPart.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace dravik;

using Log = std::vector<std::string>;

// Plays a tool that answers from its public fields and writes each call into a log shared with the
// other tools. The shared log makes the order between two tools testable. It is held by reference,
// so it has to outlive the tool.
class RecordingTool : public PickTargetProtocol {
public:
    RecordingTool(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void GetPickRequest(PickRequest& r) override {
        log.push_back(name + ".request");
        r = request;
    }
    // Refuses null as well as the listed objects.
    int CanPickObject(C3dObject* o) override {
        log.push_back(name + ".can");
        return o && !refused.count(o);
    }
    // The router reads the stop value after this call; a nonzero one ends the delivery to this
    // tool.
    void OnObjectPicked(C3dObject* o, int& s) override {
        log.push_back(name + ".object " + std::string(o->Name.GetString()));
        s = stop;
    }
    void OnFacePicked(int face, const CString&) override { log.push_back(name + ".face " + std::to_string(face)); }
    void OnPointPicked(int point, int face, const CString&) override {
        log.push_back(name + ".point " + std::to_string(point) + "/" + std::to_string(face));
    }
    void AdvancePickStep() override { log.push_back(name + ".advance"); }
    void AfterPagePick() override { log.push_back(name + ".afterpage"); }
    void RefreshAfterPick() override { log.push_back(name + ".refresh"); }
    bool TakesFacePicks() const override { return takesFace; }
    int ShownTab() const override { return tab; }

    std::string name;
    Log& log;
    PickRequest request;
    std::set<C3dObject*> refused;
    int stop = 0;
    bool takesFace = true;
    int tab = -1;
};

class Targets : public PickTargets {
public:
    // A tool that is not registered gives null. The map only borrows its pointers; the fixture
    // owns the tools.
    PickTargetProtocol* TargetFor(PickTool tool) override {
        auto it = tools.find(tool);
        return it == tools.end() ? nullptr : it->second;
    }
    std::map<PickTool, RecordingTool*> tools;
};

class Scene : public PickScene {
public:
    bool MakeCurrent() override { return current; }
    void Release() override {}
    // The position is ignored and the fields decide the answer, so a test moves the mouse by
    // changing pickFace or object. Depth and face are optional outputs.
    C3dObject* PickAt(int, int, int, float* depth, int* face, bool) override {
        if (depth) *depth = 0.5f;
        if (face) *face = pickFace;
        return object;
    }
    int FindFacePoint(C3dObject*, int, int, int) override { return facePoint; }
    int FindVertex(C3dObject*, int, int) override { return vertex; }
    bool current = true;
    C3dObject* object = nullptr;
    int pickFace = -1, facePoint = 2, vertex = 1;
};

class PickRouting : public ActiveDocumentTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the router is bound to the document.
        ActiveDocumentTest::SetUp();
        router = std::make_unique<CPickRouter>(*doc, targets, scene);
        cube = Add(new C3dObjectCube, "CUBE");
        scene.object = cube;
        World().m_PickToolOpen = 1;
    }
    RecordingTool& Tool(PickTool tool, const char* name, PickRequest request) {
        // Each tool lives on the heap, so the returned reference stays valid when the vector
        // grows.
        owned.push_back(std::make_unique<RecordingTool>(name, log));
        RecordingTool& t = *owned.back();
        t.request = request;
        targets.tools[tool] = &t;
        return t;
    }
    // Hover then press as the view does: request, pick, delivery.
    bool Click() {
        // The request is read before the pick and handed on to the delivery, so that both work
        // from the same step of the tool.
        const PickRequest request = router->PressRequest();
        int face = -1;
        float depth = 0;
        router->PressPick(false, 10, 10, face, depth);
        return router->DeliverToTools(request, face, 10, 10);
    }
    // Leaves out the questions (.request and .can) and keeps the deliveries, so the expected lists
    // do not depend on how often the router asks.
    Log Calls(const char* prefix) const {
        Log out;
        for (const auto& s : log)
            if (s.rfind(prefix, 0) == 0 && s.find(".request") == std::string::npos && s.find(".can") == std::string::npos)
                out.push_back(s);
        return out;
    }

    // Members are destroyed in reverse order: the router goes before the scene and targets it
    // refers to, and the tools go before this log.
    Log log;
    Targets targets;
    Scene scene;
    std::vector<std::unique_ptr<RecordingTool>> owned;
    std::unique_ptr<CPickRouter> router;
    C3dObject* cube = nullptr;
};

TEST_F(PickRouting, CallOrderPerTool) {
    struct Case {
        PickTool tool;
        // A member pointer lets each row switch on the flag of its own tool.
        int CModelDocument::*flag;
        Log expected;
    };
    const Case cases[] = {
        {PickTool::Chain, &CModelDocument::ChainPicking,
         {"t.object CUBE", "t.face 4", "t.point 2/4", "t.advance"}},
        {PickTool::Motion, &CModelDocument::MotionPicking,
         {"t.object CUBE", "t.point 2/4", "t.afterpage", "t.face 4", "t.afterpage", "t.advance", "t.refresh"}},
    };
    for (const Case& c : cases) {
        log.clear();
        targets.tools.clear();
        // Both flags are cleared first, otherwise the tool of the previous row would still count
        // as picking.
        doc->ChainPicking = doc->MotionPicking = 0;
        (*doc).*c.flag = 1;
        // Asks for an object, a face and a point on the face. The chain gets the face before the
        // point, while the motion tool gets the point first and an extra call after each of the
        // two.
        Tool(c.tool, "t", {1, 1, 0, 1});
        scene.pickFace = 4;
        router->HoverPickForTool(c.tool, 10, 10);
        EXPECT_EQ(World().m_HoverFace, 4);
        EXPECT_TRUE(Click());
        EXPECT_EQ(Calls("t."), c.expected);
    }
    EXPECT_FALSE(doc->IsModelModified()); // hovering changes nothing in the model
}

TEST_F(PickRouting, FaceOnlyStepTakesTheHoverFaceAndObeysTheLock) {
    doc->TurretPicking = 1;
    Tool(PickTool::Turret, "t", {0, 1, 0, 0});
    scene.pickFace = 3;
    // The hover comes first because a face-only step delivers the face that was highlighted, here
    // 3, whatever lies under the press.
    router->HoverPickForTool(PickTool::Turret, 10, 10);
    EXPECT_EQ(cube->HighlightedFace, 3);
    scene.pickFace = 7; // the press sees another face: the hover's counts
    EXPECT_TRUE(Click());
    EXPECT_EQ(Calls("t."), (Log{"t.face 3", "t.advance"}));

    // Locked: the first face seen is kept, a click on another face does nothing at all.
    log.clear();
    World().m_FaceLock = 1;
    // The scene still shows face 7, so this first hover under the lock fixes 7. Moving on to 8
    // leaves the lock alone, and the click there returns false.
    router->HoverPickForTool(PickTool::Turret, 10, 10);
    EXPECT_EQ(World().m_LockedFace, 7);
    scene.pickFace = 8;
    router->HoverPickForTool(PickTool::Turret, 10, 10);
    EXPECT_EQ(World().m_LockedFace, 7);
    EXPECT_FALSE(Click());
    EXPECT_TRUE(Calls("t.").empty());
}

TEST_F(PickRouting, IncompletePickRaisesHintAndRetry) {
    doc->CopyPicking = 1;
    Tool(PickTool::Copy, "t", {1, 1, 0, 1});
    // On empty space: nothing delivered, flags untouched.
    scene.object = nullptr;
    EXPECT_TRUE(Click());
    EXPECT_EQ(World().m_PickRetry, 0);
    // On the object without a face point.
    scene.object = cube;
    scene.pickFace = 5;
    // The object and face are found but the point is not. Nothing may be delivered in part, so the
    // tool receives no call and the selection is dropped for another try.
    scene.facePoint = -1;
    router->HoverPickForTool(PickTool::Copy, 10, 10);
    // Cleared after the hover, so that a 1 below can only come from the click.
    World().m_PickHint = 0;
    EXPECT_TRUE(Click());
    EXPECT_TRUE(Calls("t.").empty());
    EXPECT_EQ(World().m_PickHint, 1);
    EXPECT_EQ(World().m_PickRetry, 1);
    EXPECT_EQ(World().m_SelectedObject, nullptr);
}

TEST_F(PickRouting, AssemblyTabsFilterPartsAndMayStop) {
    doc->AssemblyPicking = 1;
    RecordingTool& tab = Tool(PickTool::Assembly, "a", {1, 1, 0, 0});
    C3dObject* part = Add(new C3dObjectPart, "PART");
    scene.object = part;
    scene.pickFace = 1;
    for (int index : {1, 3}) { // the second tab refuses parts, the fourth asks its own filter
        log.clear();
        tab.tab = index;
        router->HoverPickForTool(PickTool::Assembly, 10, 10);
        // Tab indexes start at 0. On index 1 the part is not even selected; on index 3
        // CanPickObject accepts it and three calls follow: object, face and advance.
        EXPECT_EQ(World().m_SelectedObject, index == 3 ? part : nullptr) << index;
        Click();
        EXPECT_EQ(Calls("a.").size(), index == 3 ? 3u : 0u) << index;
    }
    log.clear();
    // With the stop set, the object call is the last one: neither the face nor the advance
    // follows.
    tab.stop = 1;
    router->HoverPickForTool(PickTool::Assembly, 10, 10);
    Click();
    EXPECT_EQ(Calls("a."), Log{"a.object PART"});
}

TEST_F(PickRouting, TwoToolsAtOnce) {
    doc->AssemblyPicking = 1;
    doc->ChainPicking = 1;
    RecordingTool& assembly = Tool(PickTool::Assembly, "a", {1, 0, 0, 0});
    RecordingTool& chain = Tool(PickTool::Chain, "c", {0, 0, 1, 0});
    // Two tools are active but one request comes back, and the later answer replaces the earlier
    // one.
    EXPECT_EQ(router->PressRequest().wantVertex, 1); // the chain's answer comes last
    chain.refused.insert(cube);                      // the chain picks first and refuses it
    log.clear();
    int face = -1;
    float depth = 0;
    router->PressPick(false, 1, 1, face, depth);
    // The refusal settles the press: the assembly tool is not asked, although it would have
    // accepted the cube.
    EXPECT_EQ(log, Log{"c.can"});
    EXPECT_EQ(World().m_SelectedObject, nullptr);
    chain.refused.clear();
    (void)assembly;
    log.clear();
    router->PressPick(false, 1, 1, face, depth);
    ASSERT_EQ(World().m_SelectedObject, cube);
    // Built by hand because PressRequest would return the chain's vertex request, and this part is
    // about delivering an object to both tools.
    PickRequest request;
    request.wantObject = 1;
    router->DeliverToTools(request, face, 1, 1);
    // Delivery in hover order to each: chain first, then the assembly.
    EXPECT_EQ(Calls("c."), (Log{"c.object CUBE", "c.advance"}));
    EXPECT_EQ(Calls("a."), (Log{"a.object CUBE", "a.advance"}));
    EXPECT_LT(std::find(log.begin(), log.end(), "c.advance"), std::find(log.begin(), log.end(), "a.object CUBE"));
}

// The expression texts would be lost if a plain click rewrote them as numbers. Only a release
// after NoteObjectDragged may replace them, and only then does the model count as modified.
TEST_F(PickRouting, AReleaseRewritesTextsOnlyAfterAnObjectDrag) {
    cube->RotationExpr[2] = "ANGLE+1";
    cube->OriginExpr[0] = "X0*2";
    World().SetSelectedObject(cube);
    doc->FinishLeftRelease();
    doc->FinishRightRelease();
    EXPECT_EQ(cube->RotationExpr[2], "ANGLE+1");
    EXPECT_EQ(cube->OriginExpr[0], "X0*2");
    EXPECT_FALSE(doc->IsModelModified());
    doc->NoteObjectDragged();
    doc->FinishRightRelease();
    EXPECT_NE(cube->OriginExpr[0], "X0*2");
    EXPECT_TRUE(doc->IsModelModified());
}

} // namespace
