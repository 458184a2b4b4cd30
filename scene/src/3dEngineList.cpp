/*
 * Keeps an owning list of engines, numbers them, writes them out and runs their slave solvers in
 * ascending order. Name, channel and m_Index together form a lookup key, so renumbering the list
 * changes what a later keyed search finds. SetIndex and Serialize number by different rules.
 */
#include "vexel/3dEngineList.h"

#include "vexel/3dObjectEngin.h"

IMPLEMENT_DYNAMIC(C3dEngineList, CObList)

namespace {
// Advances pos as it returns the engine. The cast is unchecked, so the list must hold nothing but
// C3dObjectEngin objects.
C3dObjectEngin* At(const C3dEngineList& list, POSITION& pos) {
    return static_cast<C3dObjectEngin*>(list.GetNext(pos));
}
} // namespace

C3dEngineList::~C3dEngineList() {
    DeleteAll();
}

// Only storing does anything. m_Index is overwritten with the list position: three engines, of
// which the first and third share name and channel, get 1, 2, 3 here but 1, 1, 2 from SetIndex.
void C3dEngineList::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (!ar.IsStoring()) return;
    unsigned int position = 1;
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dObjectEngin* e = At(*this, pos);
        e->m_Index = position++;
        e->Serialize(ar, version, world);
    }
}

void C3dEngineList::Remove(C3dObjectEngin* engine) {
    if (!engine) return;
    if (POSITION pos = CObList::Find(engine)) RemoveAt(pos);
}

// Unlike Remove, this destroys the engine and renumbers the rest.
void C3dEngineList::Delete(C3dObjectEngin* engine) {
    if (!engine) return;
    Remove(engine);
    delete engine;
    SetIndex();
}

void C3dEngineList::DeleteAll() {
    while (!IsEmpty()) {
        auto* e = static_cast<C3dObjectEngin*>(GetHead());
        RemoveAt(GetHeadPosition());
        delete e;
    }
}

// Searches by key, not by address, so another engine with the same name, channel and index can be
// returned.
C3dObjectEngin* C3dEngineList::Find(C3dObjectEngin* engine) const {
    if (!engine) return nullptr;
    return Find(engine->m_Name, engine->m_Channel, engine->m_Index);
}

C3dObjectEngin* C3dEngineList::Find(CString name) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dObjectEngin* e = At(*this, pos);
        if (e->m_Name == name) return e;
    }
    return nullptr;
}

C3dObjectEngin* C3dEngineList::Find(CString name, CString channel, unsigned int index) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dObjectEngin* e = At(*this, pos);
        if (e->m_Name == name && e->m_Index == index && e->m_Channel == channel) return e;
    }
    return nullptr;
}

void C3dEngineList::Initialize(C3dWorld* world) {
    for (POSITION pos = GetHeadPosition(); pos;)
        At(*this, pos)->Initialize(world);
}

void C3dEngineList::SetIndex() {
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dObjectEngin* e = At(*this, pos);
        unsigned int same = 0;
        for (POSITION q = GetHeadPosition(); q;) {
            C3dObjectEngin* earlier = At(*this, q);
            if (earlier == e) break;
            if (earlier->m_Name == e->m_Name && earlier->m_Channel == e->m_Channel) ++same;
        }
        e->m_Index = same + 1;
    }
}

// Each pass solves the engines at one order value and finds the next higher one in use. Orders 3,
// 1, 0, 3 take two passes, for 1 and then 3, and return 3; order 0 is not solved. Ties run in list
// order.
int C3dEngineList::SlaveSolver(C3dWorld* world) {
    int count = 0;
    unsigned int order = 1;
    for (;;) {
        bool more = false;
        unsigned int next = 0;
        for (POSITION pos = GetHeadPosition(); pos;) {
            C3dObjectEngin* e = At(*this, pos);
            if (!e->m_Slave) continue;
            const auto own = static_cast<unsigned int>(e->m_SlaveOrder);
            if (own == order) {
                e->SlaveSolver(world);
                ++count;
            } else if (own != 0 && own > order && (!more || own < next)) {
                next = own;
                more = true;
            }
        }
        if (!more) return count;
        order = next;
    }
}
