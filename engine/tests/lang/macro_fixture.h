// Macros built from source lines for the language tests, a macro provider over them and a context.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/heap.h"
#include "core/callbacks.h"
#include "core/context.h"
#include "lang/interp.h"
#include "zelapi.h"

namespace langtest {

// Each line of source becomes one node in a doubly linked list, and the first is also parsed into
// m->name. "A\nB" gives two nodes, with first at "A" and last at "B". Empty source leaves first
// and last null and parses "" for the name. The result is released with DropMacro.
inline ZelMacro* BuildMacro(const std::string& source, unsigned flags = ZM_POST) {
    std::istringstream in(source);
    std::string line;
    ZelMacro* m = zel::NewRecord<ZelMacro>();
    m->flags = flags;
    ZelLine* prev = nullptr;
    while (std::getline(in, line)) {
        ZelLine* l = zel::NewRecord<ZelLine>();
        l->text = zel::TextDup(line);
        l->prev = prev;
        (prev ? prev->next : m->first) = l;
        prev = l;
    }
    m->last = prev;
    m->name = zel::lang::ParseStatement(m->first ? m->first->text : "");
    return m;
}

// The compiled data and syntax forms go first, while the lines and name of the macro they are
// handed are still intact.
inline void DropMacro(ZelMacro* m) {
    zel::lang::FreeCompiled(m);
    zel::lang::FreeSyntaxForms(m);
    for (ZelLine* l = m->first; l;) {
        // Read before the node is freed, since l->next is gone afterwards.
        ZelLine* n = l->next;
        std::free(l->text);
        std::free(l->bkCond);
        zel::lang::FreeStatement(l->stmt);
        std::free(l);
        l = n;
    }
    zel::lang::FreeStatement(m->name);
    std::free(m);
}

// Macros matched by major word; function macros by name.
class Store : public zel::lang::MacroProvider {
public:
    // Pointers only: Store never frees them, LangFixture::TearDown does.
    std::vector<ZelMacro*> macros;
    // The first match in the order of adding wins, and only the major word is compared, so a
    // second macro with the same major word is not reached.
    ZelMacro* Match(GlVar, const ZelStatement* stmt) override {
        for (ZelMacro* m : macros)
            if (!(m->flags & ZM_FUNCTION) && std::string(m->name->major) == stmt->major) return m;
        return nullptr;
    }
    ZelMacro* Function(GlVar, const std::string& name) override {
        for (ZelMacro* m : macros)
            if ((m->flags & ZM_FUNCTION) && name == m->name->major) return m;
        return nullptr;
    }
};

class LangFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = zel::CreateContext();
        zel::lang::SetMacroProvider(ctx, &store);
        ZelAPI_LoadErrorCallback(&LangFixture::OnError);
        // The list is static and outlives each test, so messages from an earlier test would
        // otherwise still be in it.
        errors().clear();
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_LoadPostDbmainCallback(nullptr);
        // The project points at macros the fixture owns; both pointers are cleared so that
        // DeleteContext cannot follow them into memory freed by the loop below.
        ctx->prj->macros = nullptr;
        ctx->prj->work = nullptr;
        for (ZelMacro* m : store.macros) DropMacro(m);
        zel::DeleteContext(ctx);
    }
    ZelMacro* Add(const std::string& source, unsigned flags = ZM_POST) {
        ZelMacro* m = BuildMacro(source, flags);
        if (!store.macros.empty()) {
            // Macros are chained in the order of adding, matching the vector, and the project's
            // head pointer is the front of both.
            store.macros.back()->next = m;
            m->prev = store.macros.back();
        }
        store.macros.push_back(m);
        ctx->prj->macros = store.macros.front();
        return m;
    }
    static std::vector<std::string>& errors() {
        static std::vector<std::string> e;
        return e;
    }
    static void OnError(const char*, const char* text) { errors().push_back(text); }

    GlVar ctx = nullptr;
    Store store;
};

} // namespace langtest
