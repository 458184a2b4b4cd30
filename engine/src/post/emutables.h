// Emulator tool and origin tables of a project: the studio's tool and origin grids write them, the
// emulator reads tool corrections and work offsets from them.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::post {

struct CeToolFields {
    int number = 0;
    const char* name = nullptr;
    int type = 0;
    double diameter = 0, radius = 0, length = 0, gaugeX = 0, gaugeY = 0;
    int lengthCorr = 0;
    double corr[3] = {0, 0, 0};
    int radiusCorr = 0;
    double offset = 0;
    double dir[3] = {0, 0, 0};
};

// Appends one tool record at the end of the tool table.
ZelCeTool* AppendCeTool(GlVar ctx, const CeToolFields& f);
void ClearCeTools(GlVar ctx);
// The tool of that number, or null.
const ZelCeTool* FindCeTool(GlVar ctx, int number);

// Appends one origin record with copies of the names and values. Every record keeps one value per
// axis of the table: a record with fewer axes than the table gets 0 for the missing ones, its axes
// that the table does not have yet are added to every record (value 0).
ZelCeOrigin* AppendCeOrigin(GlVar ctx, const char* name, int index, const char* const* axes, const double* values,
                            int count);
void ClearCeOrigins(GlVar ctx);
// The axis names are those of every record (they agree); keys compare case-insensitively.
bool CeOriginHasAxis(GlVar ctx, const char* key);
// Adds the axis (value 0) to every record; false when there is no origin data or it is there already.
bool CeOriginAddAxis(GlVar ctx, const char* key);
// Removes the axis and its values from every record; false when no record has it.
bool CeOriginDeleteAxis(GlVar ctx, const char* key);
// The origin record named name (case-insensitive), or null.
const ZelCeOrigin* FindCeOrigin(GlVar ctx, const std::string& name);

}  // namespace zel::post
