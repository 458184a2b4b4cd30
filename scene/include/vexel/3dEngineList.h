// The machine axes of one world, in file order, with the slave solver. The list owns its axes.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/String.h"
#include "vexel/3dObjectEngin.h"

class C3dWorld;

class C3dEngineList : public CObList {
    DECLARE_DYNAMIC(C3dEngineList)
public:
    C3dEngineList() = default;
    ~C3dEngineList() override;
    C3dEngineList(const C3dEngineList&) = delete;
    C3dEngineList& operator=(const C3dEngineList&) = delete;

    void Append(C3dObjectEngin* engine) { AddTail(engine); }
    // Storing: numbers the axes by position and writes their blocks. Loading reads nothing (the world
    // reader makes the axes).
    void Serialize(CArchive& ar, int version, C3dWorld* world);
    using CObList::Serialize;
    // Takes the axis out without deleting it; null or a stranger is ignored.
    void Remove(C3dObjectEngin* engine);
    // Takes it out, deletes it (even when it was not listed) and renumbers.
    void Delete(C3dObjectEngin* engine);
    void DeleteAll();
    C3dObjectEngin* Find(C3dObjectEngin* engine) const;
    C3dObjectEngin* Find(CString name) const;
    C3dObjectEngin* Find(CString name, CString channel, unsigned int index) const;
    void Initialize(C3dWorld* world);
    // Numbers each axis 1 + the earlier axes of the same name and channel.
    void SetIndex();
    // Evaluates the slave axes by ascending order (list order within one); returns how many.
    int SlaveSolver(C3dWorld* world);
};
