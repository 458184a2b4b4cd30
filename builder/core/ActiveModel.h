#pragma once
// The program-wide record of the active model: the main frame keeps it (only its refresh message
// changes it) and every tool reads it anew in each handler.

class C3dWorld;

namespace dravik {

class CModelDocument;

struct CActiveModelRecord {
    void* frame = nullptr;              // the main frame, null before it exists
    CModelDocument* document = nullptr; // the document of the active model view
};

CActiveModelRecord& ActiveModelRecord();

// Each given out-parameter is set; those without a frame or an active model stay null.
void GetActiveDocWorld(CModelDocument** document, C3dWorld** world);

} // namespace dravik
