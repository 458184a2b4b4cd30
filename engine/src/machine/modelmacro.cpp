#include "machine/modelmacro.h"

#include "base/lists.h"
#include "project/macros.h"

namespace zel::machine {

namespace {

// The macro being defined: the first of the list, a model macro whose closing line has not come yet.
ZelMacro* open(ZelProject* prj) {
    ZelMacro* m = prj->macros;
    return m && (m->flags & ZM_MODEL) && !m->last ? m : nullptr;
}

} // namespace

int createModelMacro(GlVar ctx, int code, const char* line) {
    ZelProject* prj = ctx->prj;
    if (!prj) return 0;
    project::MacroLists::Of(ctx);
    if (code == 1) {
        if (ZelMacro* prev = open(prj)) // an unfinished definition ends where it stopped
            prev->last = ZelListTail(prev->first);
        ZelMacro* m = project::NewMacro(line);
        m->flags = ZM_EMU | ZM_MODEL;
        m->mode = 2;
        m->next = prj->macros;
        if (prj->macros) prj->macros->prev = m;
        prj->macros = m;
        prj->modified = 1;
        return 1;
    }
    ZelMacro* m = open(prj);
    if (!m) return 0;
    ZelLine* l = project::AppendLine(m, line, code == 2 ? 2 : 0);
    if (code == 2) m->last = l;
    prj->modified = 1;
    return 1;
}

} // namespace zel::machine
