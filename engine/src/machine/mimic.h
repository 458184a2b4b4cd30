// Motion records (MimicRecord): creation, deep copies, disposal, delivery to the mimic callback and
// mimic files.
#pragma once

#include "zelrec.h"

namespace zel::machine {

// A record of a known type with a zeroed payload of that type (none for the refresh types); null
// for an unknown type.
MimicRecord* NewMimic(int type, void* engine);
// Record and payload copied, texts as new engine texts; links and owner null. Null for an unknown
// type.
MimicRecord* CopyMimic(const MimicRecord* r);
// Frees one record with its payload and the payload's texts; links are not followed.
void FreeMimic(MimicRecord* r);

// Hands r to the mimic callback (when registered), then frees it; the callback may copy it.
void EmitMimic(MimicRecord* r);

// Reads a mimic file into a list owned by ctx (freed with the context) and returns its first record.
// Null for an empty file; null with message 50 when it cannot be opened and message 68 (69 for a
// newer version) naming the line when it is damaged: nothing of a damaged file is kept.
MimicRecord* ReadMimicFile(GlVar ctx, const char* path);
// Frees the whole list that ReadMimicFile returned first as its first record, so that a player can
// release it after its run; false (nothing freed) when first heads no list of ctx.
bool ReleaseMimicFile(GlVar ctx, MimicRecord* first);

} // namespace zel::machine
