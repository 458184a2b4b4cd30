// Fixed-function drawing of a face group: strip and fan classification, display lists, client vertex
// arrays, immediate mode, texture passes and the group's overlays.
#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dTriangleGroup.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

namespace {
// Tells whether corners 0 and 1 of n repeat corners a0 and a1 of t in position, normal and colour
// index. All three must agree, because a strip or fan sends a shared vertex once, with one set of
// attributes. Texture coordinates are compared separately by AreTexCoordsSame.
bool SameLink(const C3dTriangle& t, const C3dTriangle& n, int a0, int a1)
{
    return n.m_VertexIndices[0] == t.m_VertexIndices[a0] && n.m_VertexIndices[1] == t.m_VertexIndices[a1] &&
           n.m_NormalIndices[0] == t.m_NormalIndices[a0] && n.m_NormalIndices[1] == t.m_NormalIndices[a1] &&
           n.m_ColorIndices[0] == t.m_ColorIndices[a0] && n.m_ColorIndices[1] == t.m_ColorIndices[a1];
}

// Server state such as GL_TEXTURE_2D follows the active unit, while texture coordinate arrays
// follow the client unit, so code that touches both must pass client as true. Without the
// multitexture entry points both calls are skipped and the single default unit stays selected.
void SelectUnit(unsigned u, bool client)
{
    if (Vexel.m_glActiveTextureARB)
        Vexel.m_glActiveTextureARB(GL_TEXTURE0 + u);
    if (client && Vexel.m_glClientActiveTextureARB)
        Vexel.m_glClientActiveTextureARB(GL_TEXTURE0 + u);
}

// Never returns less than 1, which RenderGroup relies on: it advances its texture loop by this
// number, and a step of 0 would not end.
int TextureUnits() { return Vexel.m_nMaxTextureUnits > 0 ? Vexel.m_nMaxTextureUnits : 1; }

// Returns null for a missing map, a map without coordinates or a negative index, so callers can
// simply leave that coordinate out.
const C3dPoint* CoordPoint(CTextureMap* map, int index)
{
    if (!map || !map->m_pTextureCoords || index < 0)
        return nullptr;
    return map->m_pTextureCoords->GetPoint(index);
}
} // namespace

// ---- build ------------------------------------------------------------------------------------------

void C3dTriangleGroup::PreBuildGroup(C3dObjectMesh* mesh)
{
    if (!mesh)
        return;
    // Has to run before Initialize, because runs are recorded only if m_DrawArrays already exists.
    // Modes 0 to 2 drop the arrays, mode 3 creates them once and keeps existing ones, and other
    // values leave them as they are.
    const int mode = mesh->RenderMode;
    if (mode >= 0 && mode <= 2)
        FreeDrawArrays();
    else if (mode == 3 && !m_DrawArrays)
        m_DrawArrays = new GroupDrawArrays();
}

// The order matters: both builders read the primitive type and strip position that the first call
// writes into the triangles, and the first call may also change RenderMode, which BuildGroup then
// acts on.
void C3dTriangleGroup::Initialize(C3dObjectMesh* mesh)
{
    OptimizeDrawingPrimitives(mesh);
    BuildGroup(mesh);
}

// Makes room for one more run, doubling from 16 to 32, 64 and so on. On failure the old block is
// untouched and still owned by d->runs, so FreeDrawArrays can release it.
bool C3dTriangleGroup::GrowRuns(GroupDrawArrays* d)
{
    if (d->runCount < d->runCapacity)
        return true;
    const uint32_t capacity = d->runCapacity ? d->runCapacity * 2 : 16;
    void* grown = std::realloc(d->runs, capacity * sizeof(PrimitiveRun));
    if (!grown)
        return false;
    d->runs = static_cast<PrimitiveRun*>(grown);
    d->runCapacity = capacity;
    return true;
}

// Texture counterpart of SameLink, checked for each unit. Two triangles without coordinates match,
// while a differing unit count, or coordinates on only one side, breaks the link. The result is 1
// or 0.
int C3dTriangleGroup::AreTexCoordsSame(const C3dTriangle* t, const C3dTriangle* next, unsigned type, int odd) const
{
    if (!t->m_TexCoordIndices && !next->m_TexCoordIndices)
        return 1;
    if (t->m_NumTexUnits != next->m_NumTexUnits || !t->m_TexCoordIndices || !next->m_TexCoordIndices)
        return 0;
    for (unsigned u = 0; u < t->m_NumTexUnits; ++u) {
        const uint32_t* a = t->m_TexCoordIndices[u];
        const uint32_t* b = next->m_TexCoordIndices[u];
        // Fans and the odd strip step share corners 0 and 2 of the current triangle. The even
        // strip step shares corners 2 and 1, in that order, because winding alternates along a
        // strip.
        if (type == 6 || (type == 5 && odd == 1)) {
            if (b[0] != a[0] || b[1] != a[2])
                return 0;
        } else if (type == 5 && odd == 0) {
            if (b[1] != a[1] || b[0] != a[2])
                return 0;
        } else
            return 0;
    }
    return 1;
}

// Walks the triangles in stored order and greedily joins neighbours, without reordering anything.
// Types 4, 5 and 6 equal GL_TRIANGLES, GL_TRIANGLE_STRIP and GL_TRIANGLE_FAN. Strip position is 0
// for the first triangle of a strip or fan, 1 for a middle one and 2 for the last; lone triangles
// also get 2. The labels are written even without draw arrays, since immediate mode depends on
// them too.
void C3dTriangleGroup::OptimizeDrawingPrimitives(C3dObjectMesh* mesh)
{
    if (!mesh)
        return;
    GroupDrawArrays* d = m_DrawArrays;
    if (d) {
        d->runCount = 0;
        d->vertexCount = 0;
    }
    bool inStrip = false, failed = false;
    int parity = 0;
    unsigned p = 0;
    // A run starts at the current vertex total, so it must be opened before grow adds that run's
    // vertices.
    auto newRun = [&](unsigned mode) {
        if (!d || failed)
            return;
        if (!GrowRuns(d)) {
            failed = true;
            return;
        }
        d->runs[d->runCount++] = PrimitiveRun{mode, d->vertexCount, 0};
    };
    // Strips and fans get their count only when their last triangle closes them. Lone triangles
    // refresh the count each time, since the run they share has no marked end.
    auto grow = [&](unsigned n, bool closeRun) {
        if (!d || failed)
            return;
        d->vertexCount += n;
        if (closeRun && d->runCount)
            d->runs[d->runCount - 1].count = d->vertexCount - d->runs[d->runCount - 1].first;
    };
    for (unsigned i = 0; i < m_NumTriangles; ++i) {
        C3dTriangle* T = TriangleAt(mesh, i);
        if (!T)
            continue;
        // A null next triangle, at the end or in a gap, leaves a at 4 below. That is what
        // guarantees that an open strip or fan is closed.
        C3dTriangle* N = i + 1 < m_NumTriangles ? TriangleAt(mesh, i + 1) : nullptr;
        unsigned a = 4;
        if (N) {
            // A fan keeps corner 0 as its hub, so (0,1,2) is followed by (0,2,3). Fans are tried
            // before strips when nothing is open.
            const bool fan = SameLink(*T, *N, 0, 2) && AreTexCoordsSame(T, N, 6, 0);
            if (!inStrip) {
                if (fan)
                    a = 6;
                else if (SameLink(*T, *N, 2, 1) && AreTexCoordsSame(T, N, 5, 0)) {
                    a = 5;
                    // Parity 1 means the next link is the odd one. For (0,1,2), (2,1,3), (2,3,4),
                    // the first link matches corners 2 and 1 of the first triangle and the second
                    // matches corners 0 and 2 of the middle one. The vertices sent are 0,1,2,3,4,
                    // which is 3 + 1 + 1 = 5.
                    parity = 1;
                }
            } else if (p == 6) {
                if (fan)
                    a = 6;
            } else if (p == 5) {
                const bool link = parity ? (SameLink(*T, *N, 0, 2) && AreTexCoordsSame(T, N, 5, 1))
                                         : (SameLink(*T, *N, 2, 1) && AreTexCoordsSame(T, N, 5, 0));
                if (link)
                    a = 5;
                parity = !parity;
            }
        }
        // The current triangle still belongs to the open strip or fan, but nothing follows it
        // there. It adds its one new vertex and closes the run. Setting a to 0 makes p differ from
        // 4, so a lone triangle coming next opens its own run.
        if (a == 4 && inStrip) {
            T->m_PrimitiveType = p;
            T->m_StripPosition = 2;
            inStrip = false;
            grow(1, true);
            a = 0;
        } else if (a == 4) {
            T->m_PrimitiveType = 4;
            T->m_StripPosition = 2;
            // Consecutive lone triangles share one GL_TRIANGLES run: three in a row give one run
            // of 9 vertices.
            if (p != 4)
                newRun(4);
            grow(3, true);
        } else if (!inStrip) {
            T->m_PrimitiveType = a;
            T->m_StripPosition = 0;
            inStrip = true;
            newRun(a);
            grow(3, false);
        } else {
            T->m_PrimitiveType = a;
            T->m_StripPosition = 1;
            grow(1, false);
        }
        p = a;
    }
    // An incomplete run table cannot be drawn, so the arrays are dropped and the mesh switches to
    // display lists. The triangle labels are complete by now, and the list is compiled from them.
    if (failed) {
        FreeDrawArrays();
        mesh->RenderMode = RenderDisplayListMode;
    }
}

// Frees only the pointer array. The texture maps stay with the lists they were gathered from.
void C3dTriangleGroup::ReleaseAllTextures()
{
    delete[] m_AllTextures;
    m_AllTextures = nullptr;
    m_NumAllTextures = 0;
}

void C3dTriangleGroup::BuildGroup(C3dObjectMesh* mesh)
{
    if (!mesh)
        return;
    // The combined table lists the mesh's maps first and the group's own after them. A map's place
    // in it is also the index passed to GetTexCoordIndex, so changing this order would pair
    // textures with the wrong coordinates.
    ReleaseAllTextures();
    const int n = mesh->TextureMaps.GetCount() + m_Textures.GetCount();
    if (n > 0) {
        m_AllTextures = new CTextureMap*[static_cast<size_t>(n)];
        int k = 0;
        for (int i = 0; i < mesh->TextureMaps.GetCount(); ++i)
            m_AllTextures[k++] = mesh->TextureMaps.GetAt(i);
        for (int i = 0; i < m_Textures.GetCount(); ++i)
            m_AllTextures[k++] = m_Textures.GetAt(i);
        m_NumAllTextures = static_cast<uint32_t>(n);
    }
    switch (mesh->RenderMode) {
    case RenderDisplayListMode:
        BuildDisplayList(mesh);
        break;
    case RenderVertexArrayMode:
        BuildVertexArray(mesh);
        break;
    default:
        break;
    }
}

void C3dTriangleGroup::BuildDisplayList(C3dObjectMesh* mesh)
{
    // The list id is created once and reused; compiling into it again replaces the earlier
    // contents.
    if (m_DisplayList == 0)
        m_DisplayList = glGenLists(1);
    glNewList(m_DisplayList, GL_COMPILE);
    const int units = TextureUnits();
    // A list can carry coordinates for no more textures than there are units, so 5 textures on 4
    // units give k = 4 and 2 textures give k = 2.
    const int k = m_NumAllTextures < static_cast<uint32_t>(units) ? static_cast<int>(m_NumAllTextures) : units;
    RenderImmediateMode(mesh, 15, 0, k);
    glEndList();
}

void C3dTriangleGroup::FreeDrawArrays()
{
    if (!m_DrawArrays)
        return;
    // The buffers come from realloc and calloc and need free, whereas the struct itself comes from
    // new. Buffers that were never filled are null, which free accepts.
    std::free(m_DrawArrays->runs);
    std::free(m_DrawArrays->positions);
    std::free(m_DrawArrays->normals);
    std::free(m_DrawArrays->texCoords);
    std::free(m_DrawArrays->colors);
    delete m_DrawArrays;
    m_DrawArrays = nullptr;
}

// Expands the indexed corners into flat arrays in exactly the order the runs were counted. It
// needs the run table from OptimizeDrawingPrimitives and the texture table from BuildGroup.
void C3dTriangleGroup::BuildVertexArray(C3dObjectMesh* mesh)
{
    GroupDrawArrays* d = m_DrawArrays;
    if (!mesh || !d || d->runCount == 0 || d->vertexCount == 0 || !mesh->Vertices)
        return;
    std::free(d->positions);
    std::free(d->normals);
    std::free(d->colors);
    std::free(d->texCoords);
    // Clearing the pointers right after the frees means that an early return below leaves no
    // dangling ones. A null positions pointer makes RenderVertexArray draw nothing.
    d->positions = d->normals = d->texCoords = nullptr;
    d->colors = nullptr;
    const size_t nv = d->vertexCount;
    d->positions = static_cast<double*>(std::calloc(nv * 3, sizeof(double)));
    if (!d->positions)
        return;
    if (mesh->m_Normals && mesh->m_Normals->GetCount() > 0) {
        d->normals = static_cast<double*>(std::calloc(nv * 3, sizeof(double)));
        if (!d->normals)
            return;
    }
    if (mesh->m_VertexColors && mesh->m_VertexColors->GetCount() > 0) {
        d->colors = static_cast<float*>(std::calloc(nv * 4, sizeof(float)));
        if (!d->colors)
            return;
    }
    if (m_AllTextures && m_NumAllTextures) {
        // One block of nv coordinates per texture, laid end to end, so that each texture can be
        // bound as a plain packed array.
        d->texCoords = static_cast<double*>(std::calloc(nv * 3 * m_NumAllTextures, sizeof(double)));
        if (!d->texCoords)
            return;
    }
    size_t cursor = 0;
    auto put = [&](const C3dTriangle& t, int corner) {
        if (cursor >= nv)
            return;
        if (const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[corner]))) {
            d->positions[cursor * 3] = p->x;
            d->positions[cursor * 3 + 1] = p->y;
            d->positions[cursor * 3 + 2] = p->z;
        }
        if (d->normals)
            if (const C3dPoint* n = mesh->m_Normals->GetPoint(static_cast<int>(t.m_NormalIndices[corner]))) {
                d->normals[cursor * 3] = n->x;
                d->normals[cursor * 3 + 1] = n->y;
                d->normals[cursor * 3 + 2] = n->z;
            }
        if (d->colors)
            if (C3dColor* c = mesh->m_VertexColors->GetAt(static_cast<int>(t.m_ColorIndices[corner]))) {
                d->colors[cursor * 4] = c->m_fRed;
                d->colors[cursor * 4 + 1] = c->m_fGreen;
                d->colors[cursor * 4 + 2] = c->m_fBlue;
                d->colors[cursor * 4 + 3] = c->m_fAlpha;
            }
        if (d->texCoords)
            for (uint32_t k = 0; k < m_NumAllTextures; ++k)
                if (const C3dPoint* q = CoordPoint(m_AllTextures[k], t.GetTexCoordIndex(k, corner))) {
                    // With nv = 4, texture 1 and cursor 2, the offset is (1 * 4 + 2) * 3 = 18
                    // doubles. RenderVertexArray uses the same layout to find the start of a
                    // texture's block.
                    double* out = d->texCoords + (k * nv + cursor) * 3;
                    out[0] = q->x;
                    out[1] = q->y;
                    out[2] = q->z;
                }
        // The cursor moves on even if a lookup returned null; that slot keeps its zeros from
        // calloc, and later vertices stay aligned with the run offsets.
        ++cursor;
    };
    for (unsigned i = 0; i < m_NumTriangles; ++i) {
        const C3dTriangle* t = TriangleAt(mesh, i);
        if (!t)
            continue;
        const unsigned type = t->m_PrimitiveType;
        // Mirrors the counting in OptimizeDrawingPrimitives: three vertices for a lone or first
        // triangle, one for each later triangle of a strip or fan. Changing one side alone would
        // shift every following run.
        if (type == 4 || ((type == 5 || type == 6) && t->m_StripPosition == 0)) {
            put(*t, 0);
            put(*t, 1);
            put(*t, 2);
        } else if (type == 5 || type == 6)
            put(*t, 2);
    }
}

// ---- render -----------------------------------------------------------------------------------------

void C3dTriangleGroup::SetAttributes(C3dObjectMesh*)
{
    // Passing the address of the red member relies on red, green, blue and alpha being four
    // consecutive floats.
    glColor4fv(&m_Color.m_fRed);
    if (m_Color.m_fAlpha < 1.0f) {
        glEnable(GL_BLEND);
        // Ordinary transparency for alpha below 1. Exactly 1 turns blending off, and a value above
        // 1 leaves the blend state as it was.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (m_Color.m_fAlpha == 1.0f)
        glDisable(GL_BLEND);
}

void C3dTriangleGroup::RenderDisplayList(unsigned list)
{
    // Id 0 means the group has no list yet, so nothing is called.
    if (list)
        glCallList(m_DisplayList);
}

// Draws the group once, or once per batch of textures when there are more textures than units.
// Flag bit 2 asks for normals, 4 for vertex colours and 8 for textures. Modes other than 0, 2 and
// 3 set up state but draw nothing.
void C3dTriangleGroup::RenderGroup(C3dObjectMesh* mesh, unsigned mode, unsigned flags)
{
    const int units = TextureUnits();
    auto draw = [&](unsigned f, int first, int used) {
        switch (mode) {
        case 0:
            RenderDisplayList(m_DisplayList);
            break;
        case 2:
            RenderImmediateMode(mesh, f, first, used);
            break;
        case 3:
            RenderVertexArray(mesh, f, first, used);
            break;
        default:
            break;
        }
    };
    // Texturing and coordinate arrays are switched off on each unit first, so state left by an
    // earlier draw cannot reach an untextured group.
    if (!m_AllTextures || m_NumAllTextures == 0 || !(flags & 8)) {
        for (int u = 0; u < units; ++u) {
            SelectUnit(static_cast<unsigned>(u), true);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
        draw(flags, 0, 0);
        return;
    }
    const bool fog = glIsEnabled(GL_FOG);
    bool blended = false;
    // Each pass handles the next batch of textures. With 5 textures and 2 units the passes start
    // at 0, 2 and 4, and the last one uses a single unit.
    for (uint32_t s = 0; s < m_NumAllTextures; s += static_cast<uint32_t>(units)) {
        unsigned f = flags;
        if (s >= static_cast<uint32_t>(units)) {
            // Later passes are added onto the colour already in the frame buffer. Fog is off for
            // them because the fog colour would otherwise be added again with each pass.
            if (fog)
                glDisable(GL_FOG);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            blended = true;
            if (units == 1) {
                // With one unit the later passes are dimmed by a constant colour, 0.05 for 5
                // textures. Clearing bit 4 keeps vertex colours from overriding it in immediate
                // and vertex array drawing.
                f &= ~4u;
                const double g = 0.25 / m_NumAllTextures;
                glColor3d(g, g, g);
            }
        }
        for (int u = 0; u < units; ++u) {
            if (Vexel.m_glActiveTextureARB)
                Vexel.m_glActiveTextureARB(GL_TEXTURE0 + u);
            if (s + u < m_NumAllTextures) {
                glEnable(GL_TEXTURE_2D);
                m_AllTextures[s + u]->LoadTextureMatrix();
                m_AllTextures[s + u]->LoadTexture();
                if (u > 0) {
                    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                    // Signed add computes a + b - 0.5, so a mid-grey texel of 0.5 leaves the
                    // previous unit's colour unchanged, while lighter or darker texels raise or
                    // lower it.
                    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD_SIGNED);
                }
            } else {
                // Units beyond the last texture must be switched off on both the server and the
                // client side, or a short final pass would still use the previous pass's texture
                // and array.
                glDisable(GL_TEXTURE_2D);
                if (Vexel.m_glClientActiveTextureARB)
                    Vexel.m_glClientActiveTextureARB(GL_TEXTURE0 + u);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
        const uint32_t left = m_NumAllTextures - s;
        const int used = left < static_cast<uint32_t>(units) ? static_cast<int>(left) : units;
        draw(f, static_cast<int>(s), used);
    }
    for (int u = 0; u < units; ++u) {
        SelectUnit(static_cast<unsigned>(u), true);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (blended)
        glDisable(GL_BLEND);
    if (fog)
        glEnable(GL_FOG);
}

// Sends texture first + k to unit k, so a later pass starts again at unit 0. A missing coordinate
// sends nothing, and that unit keeps its last value.
void C3dTriangleGroup::SetMultiTexCoord2f(int first, int units, const C3dTriangle* t, unsigned corner)
{
    if (!Vexel.m_glMultiTexCoord2fARB || !m_AllTextures)
        return;
    for (int k = 0; k < units; ++k) {
        if (static_cast<uint32_t>(first + k) >= m_NumAllTextures)
            break;
        const C3dPoint* q =
            CoordPoint(m_AllTextures[first + k], t->GetTexCoordIndex(static_cast<unsigned>(first + k), corner));
        if (q)
            Vexel.m_glMultiTexCoord2fARB(GL_TEXTURE0 + k, static_cast<float>(q->x), static_cast<float>(q->y));
    }
}

// Replays the labelled triangles through glBegin and glEnd, both for direct drawing and while a
// display list is being compiled. Textures first to first + units - 1 are used if bit 8 is set.
void C3dTriangleGroup::RenderImmediateMode(C3dObjectMesh* mesh, unsigned flags, int first, int units)
{
    if (!mesh || !mesh->Vertices)
        return;
    const bool single = (flags & 8) && units == 1;
    const bool several = (flags & 8) && units > 1;
    const bool normals = (flags & 2) && mesh->m_Normals && mesh->m_Normals->GetCount() > 0;
    // Computed face normals stand in only when normals are requested and the mesh has none.
    const bool faceNormal = (flags & 2) && !normals;
    const bool colours = (flags & 4) && mesh->m_VertexColors && mesh->m_VertexColors->GetCount() > 0;
    // Holds the last colour sent, so that repeats can be skipped. Components of -1 lie outside the
    // usual 0 to 1 range, so the first colour always goes out.
    float cache[4] = {-1, -1, -1, -1};
    // Tracks which glBegin is open, with Strip covering fans too. Starting in Triangles matches
    // the glBegin below and lets leading lone triangles be sent directly.
    enum { None, Triangles, Strip } open = Triangles;
    glBegin(GL_TRIANGLES);
    // The vertex must come last: glVertex captures the current normal, texture coordinate and
    // colour at the moment it is called.
    auto corner = [&](const C3dTriangle& t, unsigned c) {
        if (normals)
            if (const C3dPoint* n = mesh->m_Normals->GetPoint(static_cast<int>(t.m_NormalIndices[c])))
                glNormal3d(n->x, n->y, n->z);
        if (single && m_AllTextures && static_cast<uint32_t>(first) < m_NumAllTextures) {
            if (const C3dPoint* q =
                    CoordPoint(m_AllTextures[first], t.GetTexCoordIndex(static_cast<unsigned>(first), c))) {
                if (Vexel.m_glMultiTexCoord2fARB)
                    Vexel.m_glMultiTexCoord2fARB(GL_TEXTURE0, static_cast<float>(q->x), static_cast<float>(q->y));
                else
                    glTexCoord2f(static_cast<float>(q->x), static_cast<float>(q->y));
            }
        } else if (several)
            SetMultiTexCoord2f(first, units, &t, c);
        if (colours)
            if (C3dColor* col = mesh->m_VertexColors->GetAt(static_cast<int>(t.m_ColorIndices[c])))
                if (std::memcmp(cache, &col->m_fRed, sizeof(cache)) != 0) {
                    std::memcpy(cache, &col->m_fRed, sizeof(cache));
                    glColor4fv(cache);
                }
        if (const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[c])))
            glVertex3d(p->x, p->y, p->z);
    };
    // Sent before the triangle's own vertices. In a strip or fan only the new vertex picks it up;
    // shared corners keep the normal that was current when they were sent.
    auto sendFaceNormal = [&](const C3dTriangle& t) {
        if (!faceNormal)
            return;
        const C3dPoint* a = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[0]));
        const C3dPoint* b = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[1]));
        const C3dPoint* c = mesh->Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[2]));
        if (!a || !b || !c)
            return;
        const double pa[3] = {a->x, a->y, a->z}, pb[3] = {b->x, b->y, b->z}, pc[3] = {c->x, c->y, c->z};
        double n[3] = {0, 0, 0};
        PlaneNormal3Points(pa, pb, pc, n, 1);
        glNormal3dv(n);
    };
    for (unsigned i = 0; i < m_NumTriangles; ++i) {
        const C3dTriangle* t = TriangleAt(mesh, i);
        if (!t)
            continue;
        const unsigned type = t->m_PrimitiveType;
        if (type == 4) {
            // A strip or fan that ended at position 2 has already called glEnd and left the state
            // at None, so only one still open needs closing here.
            if (open == Strip)
                glEnd();
            if (open != Triangles)
                glBegin(GL_TRIANGLES);
            open = Triangles;
            sendFaceNormal(*t);
            corner(*t, 0);
            corner(*t, 1);
            corner(*t, 2);
        } else if ((type == 5 || type == 6) && t->m_StripPosition == 0) {
            // Forgetting the cached colour makes each strip or fan send its first colour afresh.
            cache[0] = cache[1] = cache[2] = cache[3] = -1;
            if (open != None)
                glEnd();
            glBegin(type == 5 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN);
            open = Strip;
            sendFaceNormal(*t);
            corner(*t, 0);
            corner(*t, 1);
            corner(*t, 2);
        } else if (type == 5 || type == 6) {
            // A continuation vertex has meaning only inside an open strip or fan. Sent among lone
            // triangles, it would shift the grouping by threes of everything after it.
            if (open != Strip)
                continue;
            sendFaceNormal(*t);
            corner(*t, 2);
            if (t->m_StripPosition == 2) {
                glEnd();
                open = None;
            }
        }
    }
    if (open != None)
        glEnd();
}

// Draws the arrays made by BuildVertexArray; flags and texture range mean the same as in immediate
// mode. Coordinate arrays enabled here are left on, and RenderGroup disables them after its last
// pass.
void C3dTriangleGroup::RenderVertexArray(C3dObjectMesh*, unsigned flags, int first, int units)
{
    GroupDrawArrays* d = m_DrawArrays;
    if (!d || !d->positions)
        return;
    // glDrawArrays reads from each enabled array, so arrays that have no data here must be off.
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, d->positions);
    if ((flags & 2) && d->normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_DOUBLE, 0, d->normals);
    } else
        glDisableClientState(GL_NORMAL_ARRAY);
    if (d->colors && (flags & 4)) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, d->colors);
    } else
        glDisableClientState(GL_COLOR_ARRAY);
    for (int k = 0; k < units; ++k) {
        if (Vexel.m_glClientActiveTextureARB)
            Vexel.m_glClientActiveTextureARB(GL_TEXTURE0 + k);
        if (d->texCoords && static_cast<uint32_t>(first + k) < m_NumAllTextures) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            // Skips whole texture blocks: with 4 vertices, texture 2 starts at 2 * 4 * 3 = 24
            // doubles.
            glTexCoordPointer(3, GL_DOUBLE, 0, d->texCoords + static_cast<size_t>(first + k) * d->vertexCount * 3);
        }
    }
    // A mesh without normals is drawn with positions (and colours) alone.
    for (uint32_t r = 0; r < d->runCount; ++r)
        glDrawArrays(d->runs[r].mode, static_cast<GLint>(d->runs[r].first), static_cast<GLsizei>(d->runs[r].count));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// ---- overlays ---------------------------------------------------------------------------------------

void C3dTriangleGroup::DisplayGroup(C3dObjectMesh* mesh, int outline, int highlight)
{
    if (!mesh)
        return;
    // With SolidColor set, the group's own colour and blending are not applied, and the caller's
    // current state stays in force.
    if (!mesh->SolidColor)
        SetAttributes(mesh);
    // Labels the group for GL selection mode; outside that mode the call has no effect.
    glLoadName(m_iName);
    if (outline || highlight)
        RenderOutline(mesh, highlight);
    // Pushes the filled faces slightly back in depth so that outlines along their edges stay
    // visible. This must follow RenderOutline, whose highlight path turns polygon offset off
    // again.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    RenderGroup(mesh, mesh->RenderMode, 15);
}

void C3dTriangleGroup::RenderOutline(C3dObject* object, int highlight)
{
    if (!object || !object->Vertices)
        return;
    if (highlight)
        DisplayFilledFaces(object, highlight);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    GLfloat colour[4] = {1, 1, 1, 1};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The outline is four times the current line width, so 1.5 becomes 6; a reported width of 0
    // falls back to 4.
    glLineWidth(width == 0 ? 4.0f : 4.0f * width);
    const C3dColor& c = highlight ? Vexel.m_PolygonHighlightColor : Vexel.m_PolygonOutlineColor;
    glColor3fv(&c.m_fRed);
    // A line strip does not close itself, so a closed outline needs the first edge index repeated
    // at the end. An index without a point is skipped, and the line joins its neighbours.
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < m_EdgeIndices.GetSize(); ++i)
        if (const C3dPoint* p = object->Vertices->GetPoint(static_cast<int>(m_EdgeIndices[i])))
            glVertex3d(p->x, p->y, p->z);
    glEnd();
    glColor4fv(colour);
    glLineWidth(width);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void C3dTriangleGroup::DisplayFilledFaces(C3dObject* object, int)
{
    // Selection exists only on meshes, so null and other object kinds draw nothing. The selected
    // triangles belong to the whole mesh rather than to this group.
    C3dObjectMesh* mesh = dynamic_cast<C3dObjectMesh*>(object);
    if (!mesh || !mesh->Vertices)
        return;
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A negative offset pulls the highlight towards the viewer, ahead of the same faces drawn in
    // their normal colour.
    glPolygonOffset(-1, -1);
    glColor4fv(&Vexel.m_PolygonHighlightColor.m_fRed);
    // Both limits apply, so a selection count larger than the array cannot read past its end.
    for (int i = 0; i < mesh->m_NumSelected && i < mesh->m_SelectedTriangles.GetSize(); ++i) {
        const C3dTriangle* t = mesh->m_SelectedTriangles[i];
        glBegin(GL_TRIANGLES);
        for (int c = 0; c < 3; ++c)
            if (const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[c])))
                glVertex3d(p->x, p->y, p->z);
        glEnd();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (lighting)
        glEnable(GL_LIGHTING);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void C3dTriangleGroup::DisplayNormals(C3dObjectMesh* mesh)
{
    if (!mesh || !mesh->m_Normals || !mesh->Vertices)
        return;
    const double s = Vexel.m_fNormalScale;
    for (unsigned i = 0; i < m_NumTriangles; ++i) {
        const C3dTriangle* t = TriangleAt(mesh, i);
        if (!t)
            continue;
        glBegin(GL_LINES);
        for (int c = 0; c < 3; ++c) {
            const C3dPoint* p = mesh->Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[c]));
            const C3dPoint* n = mesh->m_Normals->GetPoint(static_cast<int>(t->m_NormalIndices[c]));
            if (!p || !n)
                continue;
            glVertex3d(p->x, p->y, p->z);
            // The line runs from the corner along its normal, scaled by s. Corner (1,0,0) with
            // normal (0,0,1) and s = 0.5 ends at (1,0,0.5), so normals that are not unit length
            // show as longer or shorter lines.
            glVertex3d(p->x + s * n->x, p->y + s * n->y, p->z + s * n->z);
        }
        glEnd();
    }
}

void C3dTriangleGroup::DisplayBoundingVolume()
{
    // Empty bounds have no box to show.
    if (!m_Bounds.IsEmpty())
        m_Bounds.Display(0.1, 2.0, nullptr, 0);
}

void C3dTriangleGroup::DisplayAttachmentPoints(C3dWorld*, C3dCamera*, C3dObjectMesh*, double size, C3dColor*)
{
    // The size multiplies the global point size, so 2 with a global size of 3 gives 6. The setting
    // remains in GL after the return.
    glPointSize(static_cast<float>(Vexel.m_fPointSize * size));
}
