// Message boxes of the library's file readers and writers.
#pragma once

#include "fw/String.h"

class CDefinitionFile;

// A box the user always sees (a file that cannot be opened for writing).
void ShowLibraryMessage(const CString& text);
// An error box of a reader (a file that cannot be opened or is damaged), shown only while
// Vexel.m_bShowErrors is set.
void ShowLibraryError(const CString& text);
// Tells where a damaged definition file stopped matching; what was read before is kept.
void ReportDamagedDefinitionFile(const char* path, const CDefinitionFile& file);
// The status text after a model file was read and centred: scale is what C3dObjectMesh::Unitize
// returned (1: only centred, 0: nothing to centre); more, when not empty, follows as a sentence.
void ReportImportStatus(const CString& name, double scale, const CString& more);
