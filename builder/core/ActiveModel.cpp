/*
 * Keeps one shared record and hands out its document and world.
 */
#include "core/ActiveModel.h"

#include "core/ModelDocument.h"

namespace dravik {

CActiveModelRecord& ActiveModelRecord() {
    // Built on the first call; callers share this one instance by reference.
    static CActiveModelRecord record;
    return record;
}

void GetActiveDocWorld(CModelDocument** document, C3dWorld** world) {
    // Cleared first, so the early return leaves nulls.
    if (document) *document = nullptr;
    if (world) *world = nullptr;
    const CActiveModelRecord& record = ActiveModelRecord();
    if (!record.frame || !record.document) return;
    if (document) *document = record.document;
    if (world) *world = record.document->GetWorld();
}

} // namespace dravik
