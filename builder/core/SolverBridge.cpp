/*
 * Collects the variables and object parameters of a world into one linked list, has a solver fill
 * in the results and hands them back to the objects. SolveWorld runs the whole cycle: build,
 * solve, write back on success, and free in either case. SolveParametricModel applies it to the
 * active model and either redraws the views or reports the failure in the status bar. The nodes
 * and their texts belong to the list and must be released through FreeSolverList.
 */
#include "core/SolverBridge.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "fw/Reporter.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <cstdlib>
#include <cstring>

namespace dravik {

namespace {

// Null becomes an empty text. The copy comes from malloc because FreeSolverList releases it with
// free.
char* CopyText(const char* text) {
    const char* source = text ? text : "";
    const size_t n = std::strlen(source) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    std::memcpy(copy, source, n);
    return copy;
}

void AppendObjectNodes(C3dObject* object, SolverList& list) {
    // Recursing first puts each child's entries ahead of its parent's.
    for (int i = 0; i < object->Children.GetCount(); ++i)
        AppendObjectNodes(object->Children.GetAt(i), list);
    // SolverParameters serves as a scratch buffer: it is emptied, filled by SolverPutObject and
    // emptied again once the texts have been copied.
    object->SolverParameters.RemoveAll();
    object->SolverPutObject();
    const int count = object->SolverParameters.GetSize();
    // Entries come in threes: name, expression and type. An incomplete group at the end is
    // dropped, so 7 strings yield two nodes.
    for (int i = 0; i + 2 < count; i += 3)
        AppendSolverNode(list, object, object->SolverParameters[i].GetString(),
                         object->SolverParameters[i + 1].GetString(),
                         object->SolverParameters[i + 2].GetString(), 0);
    object->SolverParameters.RemoveAll();
}

} // namespace

void AppendSolverNode(SolverList& list, void* owner, const char* name, const char* expression,
                      const char* typeText, int noWriteBack) {
    auto* node = static_cast<SolverNode*>(std::calloc(1, sizeof(SolverNode)));
    node->name = CopyText(name);
    node->expression = CopyText(expression);
    node->result = nullptr;
    node->owner = owner;
    // Only the first character counts: "3" gives type 3 and "12" gives type 1. Null or empty text
    // gives 0.
    node->type = (typeText && *typeText) ? typeText[0] - '0' : 0;
    node->flags = (noWriteBack & 1) ? ZSN_NO_WRITE_BACK : 0;
    node->previous = list.last;
    node->next = nullptr;
    if (list.last)
        list.last->next = node;
    else
        list.first = node;
    list.last = node;
}

void FreeSolverList(SolverList& list) {
    for (SolverNode* node = list.first; node;) {
        // The link is read before the node that holds it is freed.
        SolverNode* next = node->next;
        std::free(node->name);
        std::free(node->expression);
        ZelAPI_POST_Free(&node->result);
        std::free(node);
        node = next;
    }
    list.first = list.last = nullptr;
}

void BuildSolverList(C3dWorld* world, SolverList& list) {
    if (!world) return;
    for (int i = 0; i < world->m_VariableArray.GetCount(); ++i) {
        C3dVariable* variable = world->m_VariableArray.GetItemFromIndex(i);
        if (!variable) continue;
        // The final 1 sets the no-write-back flag. The owner here is a variable, and SolveWorld
        // casts the owner of each unflagged node to C3dObject, so the flag must stay.
        AppendSolverNode(list, variable, variable->m_strName.GetString(), variable->m_strValue.GetString(),
                         "0", 1);
    }
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
        AppendObjectNodes(world->m_ObjectArray.GetAt(i), list);
}

// Returns a reference, so assigning to it changes the solver for later solves.
SolverFunction& ParametricSolver() {
    static SolverFunction solver = &ZelAPI_Solver;
    return solver;
}

bool SolveWorld(C3dWorld* world, SolverFunction solver) {
    if (!world || !solver) return false;
    SolverList list;
    BuildSolverList(world, list);
    const bool solved = solver(list.first, world->m_GlVar) != 0;
    // Results are written back only after the solver reports success, so a failed solve leaves the
    // objects untouched.
    if (solved) {
        for (SolverNode* node = list.first; node; node = node->next) {
            if (node->flags & ZSN_NO_WRITE_BACK) continue;
            // An entry the engine did not fill has no value to write back.
            if (!node->result || !node->owner) continue;
            static_cast<C3dObject*>(node->owner)
                ->SolverSetObject(node->name, node->result, node->type, world);
        }
        // The flags are set once all results are in, so that buffers and vertices are prepared
        // again from the new values.
        for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
            world->m_ObjectArray.GetAt(i)->SetInitFlags(kInitGpuBuffers | kInitVertices);
    }
    FreeSolverList(list);
    return solved;
}

void SolveParametricModel() {
    CModelDocument* document = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&document, &world);
    if (!world) return;
    if (SolveWorld(world, ParametricSolver())) {
        document->RedrawViews();
    } else {
        fw::GetReporter().SetStatusText(
            "The parametric model could not be solved; its values are unchanged.");
    }
}

} // namespace dravik
