// extern "C" wrappers of the base layer: heap, text helpers, lists, paths, streams.
#include <cstdlib>
#include <cstring>

#include "api/guard.h"
#include "base/heap.h"
#include "base/lists.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/text.h"
#include "core/context.h"
#include "core/messages.h"
#include "post/outstate.h"
#include "post/run.h"
#include "zelapi.h"

using namespace zel;

namespace {

// A run in progress writes s: its tape, list or FILE stream, or the current output stream of a
// context whose run or macro is on the stack.
bool WrittenByRun(ZelStream* s) {
    for (GlVar c : zel::LiveContexts()) {
        if (!zel::post::ContextInUse(c)) continue;
        if (c->output->stream == s || c->output->stream2 == s) return true;
        const zel::post::OutState& st = zel::post::OutState::Of(c);
        if (!st.active) continue;
        if (st.tape == s || st.list == s || st.current == s) return true;
        for (ZelStream* o : st.opened)
            if (o == s) return true;
    }
    return false;
}

}  // namespace

extern "C" {

char* ZelAPI_POST_GetCharMalloc(int size) {
    if (size < 1) size = 1;
    return static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
}

void ZelAPI_POST_Free(void** p) {
    if (!p) return;
    HeapFree(*p);
    *p = nullptr;
}

/* ---- text ---- */

char* ZelAPI_POST_Split(int mode, int, int, const char* text, const char* delims, int* pos, int* len,
                        char* more) {
    if (!text || !pos) {
        if (more) *more = 0;
        return BadArgument(__func__, static_cast<char*>(nullptr));
    }
    return Guard(__func__, static_cast<char*>(nullptr),
                 [&] { return Split(mode, text, delims, pos, len, more); });
}

char* ZelAPI_POST_ChopSpace(char* text) { return ChopSpace(text); }
char* ZelAPI_POST_ChopStart(char* text) { return ChopStart(text); }
char* ZelAPI_POST_StrUcase(int mode, char* text, int, int) { return StrUcase(mode, text); }
char* ZelAPI_POST_CleanStr(char* text) { return CleanStr(text); }
int ZelAPI_POST_EmptyBuf(const char* text) { return EmptyBuf(text) ? 1 : 0; }
int ZelAPI_POST_InReal(const char* text) { return IsReal(text) ? 0 : 1; }
int ZelAPI_POST_InUnInt(const char* text) { return IsUnsignedInt(text) ? 0 : 1; }
double ZelAPI_POST_GetRel(const char* text) { return GetRel(text); }
int ZelAPI_POST_OstrCmp(const char* a, const char* b) { return OstrCmp(a, b); }

char* ZelAPI_POST_OstrCpy(char* dst, const char* src) {
    if (!dst) return BadArgument(__func__, static_cast<char*>(nullptr));
    if (!src) {
        dst[0] = '\0';
        return dst;
    }
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

char* ZelAPI_POST_Addstr(const char* a, const char* b) {
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return Addstr(a, b); });
}

int ZelAPI_POST_FldCount(const char* text) { return FldCount(text); }
int ZelAPI_POST_VarCount(const char* text) { return VarCount(text); }

/* ---- lists ---- */

ZelStrNode* ZelAPI_POST_AddToList(ZelStrNode* anyNodeOrNull, const char* text) {
    return Guard(__func__, static_cast<ZelStrNode*>(nullptr),
                 [&] { return StrListAppend(anyNodeOrNull, text); });
}

ZelStrNode* ZelAPI_POST_BuildMes(ZelStrNode* last, const char* text) {
    return Guard(__func__, static_cast<ZelStrNode*>(nullptr),
                 [&] { return StrListInsertAfter(last, text); });
}

void ZelAPI_POST_cnttlist(int* count, ZelStrNode** first, ZelStrNode* anyNode) {
    StrListCount(anyNode, count, first);
}

void ZelAPI_POST_DspModl(ZelStrNode* anyNode) { StrListFree(anyNode); }
void ZelAPI_POST_DescDisPmes(ZelStrNode* first) { StrListFree(first); }

/* ---- paths ---- */

int ZelAPI_GetAbsoluteFilename(char* out, const char* folder, const char* file) {
    if (!out) return BadArgument(__func__, 0);
    out[0] = '\0';
    return Guard(__func__, 0, [&] {
        std::string abs = AbsolutePath(folder, file);
        if (abs.empty() || abs.size() >= ZEL_PATH_BUFFER) return 0;
        std::memcpy(out, abs.c_str(), abs.size() + 1);
        return 1;
    });
}

char* ZelAPI_GetRelativeFilename(const char* folder, const char* path, GlVar) {
    return Guard(__func__, static_cast<char*>(nullptr), [&]() -> char* {
        auto rel = RelativePath(folder, path);
        return rel ? TextDup(*rel) : nullptr;
    });
}

int ZelAPI_POST_IsDirect(const char* name) { return IsDirect(name) ? 1 : 0; }

/* ---- streams ---- */

ZelStream* ZelAPI_POST_SiOpen(GlVar ctx, const char* path, const char* mode, int, int, int) {
    if (!IsContext(ctx) || !path || !*path) return BadArgument(__func__, static_cast<ZelStream*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelStream*>(nullptr), [&] {
        ZelStream* s = StreamOpen(ctx, path, mode);
        if (!s) Raise(ctx, kMsgCannotOpen, {path});
        return s;
    });
}

int ZelAPI_POST_SioWrite(ZelStream* s, const char* text, int*, const char* lineEnd, void*, int* status) {
    if (!s) {
        if (status) *status = 1;
        return BadArgument(__func__, 0);
    }
    return Guard(__func__, 0, [&] {
        bool ok = StreamWrite(s, text, text ? std::strlen(text) : 0, lineEnd);
        if (status) *status = ok ? 0 : 1;
        return ok ? 1 : 0;
    });
}

int ZelAPI_POST_SioClose(GlVar ctx, const char* path) {
    if (!path) return BadArgument(__func__, 0);
    CurrentContextScope scope(IsContext(ctx) ? ctx : nullptr);
    return Guard(__func__, 0, [&] {
        ZelStream* s = StreamFind(path);
        if (!s) return 0;
        if (WrittenByRun(s)) {
            Raise(CurrentContext(), kMsgRunInProgress);
            return 0;
        }
        if (StreamClose(path)) return 1;
        Raise(CurrentContext(), kMsgCannotWrite, {path});
        return 0;
    });
}

int ZelAPI_POST_SioExist(GlVar, const char* path) {
    return Guard(__func__, 0, [&] { return FileExists(path) ? 1 : 0; });
}

int ZelAPI_POST_FlCnt(GlVar, const char* path) {
    return Guard(__func__, 0, [&] { return FileLineCount(path); });
}

}  // extern "C"
