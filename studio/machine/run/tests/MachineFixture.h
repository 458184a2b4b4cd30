// A small machine for the run tests: a scene world with a base, an X slide, a Y saddle and a Z
// head (each a cube with its linear axis), a part, and an engine context whose axis list holds the
// matching engine axes. The engine axes are the test's own; the context gets its list back at the end.
#pragma once

#include "machine/run/MachineMotion.h"

#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Vexel.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

class MachineFixture : public testing::Test {
public:
    MachineFixture() {
        showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        world = std::make_unique<C3dWorld>();
        world->m_GlVar = ctx;
        base = Add(new C3dObjectCube, "BASE", nullptr);
        slide = Add(new C3dObjectCube, "SLIDE", base);
        saddle = Add(new C3dObjectCube, "SADDLE", base);
        head = Add(new C3dObjectCube, "HEAD", base);
        part = Add(new C3dObjectPart, "PART", slide);
        x = SceneAxis(slide, "X", 1);
        y = SceneAxis(saddle, "Y", 2);
        z = SceneAxis(head, "Z", 3);
        savedAxes = ctx->mach->axes;
        quintar::MachineRun() = {[this] { return world.get(); }, [this] { return ctx; }, [] { return true; },
                                 [this] { ++redraws; }, [this] { ++pumps; }};
    }
    ~MachineFixture() override {
        quintar::MachineRun() = {};
        ctx->mach->axes = savedAxes;
        world.reset();
        ZelAPI_DeleteGlobalVar(ctx);
        Vexel.m_bShowErrors = showErrors;
    }

    C3dObject* Add(C3dObject* o, const char* name, C3dObject* parent) {
        o->Name = name;
        world->AddObject(o, parent);
        o->UpdateOriginExpr();
        o->UpDateRotMatWorld();
        return o;
    }
    C3dObjectEngin* SceneAxis(C3dObject* o, const char* name, unsigned index, const char* reg = nullptr,
                              const char* channel = "") {
        auto* e = new C3dObjectEnginLinear;
        e->m_Name = name;
        e->m_RegName = reg ? reg : name;
        e->m_Channel = channel;
        e->m_Index = index;
        e->m_Minimum = -500;
        e->m_Maximum = 500;
        if (o) o->Engine = e;
        world->m_EngineList.Append(e);
        return e;
    }
    // An engine axis appended to the context's list (moving a component unless told otherwise).
    ZelAxis* EngineAxis(const char* name, const char* reg = nullptr, const char* channel = nullptr, int type = 1) {
        ZelAxis& a = engineAxes.emplace_back();
        texts.emplace_back(name);
        a.name = texts.back().data();
        if (reg) {
            texts.emplace_back(reg);
            a.regName = texts.back().data();
        }
        if (channel) {
            texts.emplace_back(channel);
            a.channel = texts.back().data();
        }
        a.type = type;
        a.component = &component;
        a.minimum = -500;
        a.maximum = 500;
        ZelAxis** link = &ctx->mach->axes;
        if (*link == savedAxes) *link = nullptr;
        ZelAxis* prev = nullptr;
        while (*link) {
            prev = *link;
            link = &(*link)->next;
        }
        a.prev = prev;
        *link = &a;
        return &a;
    }

    int showErrors = 1;
    GlVar ctx = nullptr;
    std::unique_ptr<C3dWorld> world;
    C3dObject *base = nullptr, *slide = nullptr, *saddle = nullptr, *head = nullptr, *part = nullptr;
    C3dObjectEngin *x = nullptr, *y = nullptr, *z = nullptr;
    ZelComponent component{};
    std::deque<ZelAxis> engineAxes;
    std::deque<std::string> texts;
    ZelAxis* savedAxes = nullptr;
    int redraws = 0, pumps = 0;
};
