/*
 * Copies the macros of a separate project file into the open project and takes them out again.
 * LibraryFile turns the setting into a path, ReadScratch loads that file into a context of its
 * own, and LoadLibraryMacros copies each macro that has lines and is not a model, with a prefixed
 * head. The ZM_LIBRARY flag set on the copies is how UnloadLibraryMacros later tells them from the
 * project's own macros. The scratch context is deleted when loading ends, so nothing in the
 * project may point into it.
 */
#include "project/msp.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/lists.h"
#include "base/paths.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/settings.h"
#include "project/macros.h"
#include "project/prjfile.h"
#include "project/store.h"

namespace zel::project {

namespace {

std::string Real(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// file must already be resolved by Real, since this is a plain prefix comparison. The added slash
// stops "/a/proj" from matching "/a/project2/x".
bool Inside(const std::string& file, const char* folder) {
    if (!folder || !*folder) return false;
    std::string f = Real(folder);
    if (f.empty()) return false;
    if (f.back() != '/') f += '/';
    return file.compare(0, f.size(), f) == 0;
}

std::string ProjectFolder(GlVar ctx) {
    const char* name = ctx->settings->projName;
    std::string p = name ? name : "";
    size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

struct ScratchDeleter {
    void operator()(ZelContext* c) const { DeleteContext(c); }
};

}  // namespace

GlVar ReadScratch(const char* path) {
    std::unique_ptr<ZelContext, ScratchDeleter> scratch(CreateContext());
    InitialContext(scratch.get());
    if (!LoadProjectFile(scratch.get(), path).ok) return nullptr;
    return scratch.release();
}

std::string LibraryFile(GlVar ctx) {
    ZelMsp* msp = ctx->prj->msp;
    if (!msp || !msp->file || !*msp->file) return {};
    // Bits 4 and 5 of flags choose how file is read: 0x20 gives 2, an environment variable's name;
    // 0x10 gives 1, a path relative to the project's folder; 0 requires IsDirect to accept it.
    int kind = (msp->flags >> 4) & 3;
    std::string path;
    if (kind == 2) {
        // The variable must lead to a file of the projects or home folder.
        const char* value = std::getenv(msp->file);
        std::string real = value ? Real(ResolveExisting(value)) : std::string();
        if (real.empty() || !(Inside(real, Mfg().ProjDirectory) || Inside(real, Mfg().HomeDirectory))) {
            Raise(ctx, 53, {msp->file});
            return {};
        }
        return real;
    }
    path = kind == 1 ? AbsolutePath(ProjectFolder(ctx).c_str(), msp->file) : std::string(msp->file);
    if (kind == 0 && !IsDirect(msp->file)) {
        Raise(ctx, 53, {msp->file});
        return {};
    }
    return ResolveExisting(path.c_str());
}

int UnloadLibraryMacros(GlVar ctx) {
    MacroLists::Of(ctx);
    int removed = 0;
    for (ZelMacro* m = ZelListHead(ctx->prj->macros); m;) {
        // Read before the call, because unloading can free m.
        ZelMacro* next = m->next;
        if ((m->flags & ZM_LIBRARY) && UnloadMacro(ctx, m)) ++removed;
        m = next;
    }
    if (removed) ctx->prj->modified = 1;
    return removed;
}

int LoadLibraryMacros(GlVar ctx) {
    StoreState::Of(ctx);
    MacroLists::Of(ctx);
    std::string file = LibraryFile(ctx);
    if (file.empty()) return -1;
    std::unique_ptr<ZelContext, ScratchDeleter> lib(ReadScratch(file.c_str()));
    if (!lib) return -1;
    ZelMsp* msp = ctx->prj->msp;
    std::string repl = msp->replacement && *msp->replacement ? msp->replacement : "MSP@";
    unsigned extra = ZM_LIBRARY | ((msp->flags & 0x2) ? static_cast<unsigned>(ZM_HIDDEN) : 0u);
    // Build every macro first, so that a failure leaves the project as it was.
    ZelMacro* built = nullptr;
    try {
        for (ZelMacro* m = ZelListHead(lib->prj->macros); m; m = m->next) {
            if (!m->first || (m->flags & ZM_MODEL)) continue;
            ZelMacro* n = NewMacro((repl + m->first->text).c_str());
            if (built) ZelListAppend(built, n);
            else built = n;
            for (ZelLine* l = m->first->next; l; l = l->next) {
                ZelLine* copy = AppendLine(n, l->text, l->kind);
                if (l == m->last) n->last = copy;
            }
            n->flags = (m->flags & ~ZM_HIDDEN) | extra;
            n->mode = m->mode;
        }
    } catch (...) {
        for (ZelMacro* m = built; m;) {
            ZelMacro* next = m->next;
            m->next = m->prev = nullptr;
            FreeMacro(m);
            m = next;
        }
        throw;
    }
    // The earlier load goes only now, when nothing is left to build; an exception above leaves it
    // in place.
    UnloadLibraryMacros(ctx);
    int count = 0;
    for (ZelMacro* m = built; m; ++count) {
        ZelMacro* next = m->next;
        if (ctx->prj->macros) ZelListAppend(ctx->prj->macros, m);
        else {
            // The project has no macros, so m becomes the whole list and its links into the built
            // chain are cut; next already holds the rest.
            m->next = m->prev = nullptr;
            ctx->prj->macros = m;
        }
        m = next;
    }
    ctx->prj->modified = 1;
    return count;
}

}  // namespace zel::project
