/*
 * Builds and serves one shared context object for the drawing library: default colours, the choice
 * of pixel format, checks of OpenGL version and extension texts, a search for data files, and
 * stored settings. The constructor sets the colours, then looks for the install folder, which both
 * the lens-flare setup and the file search use. A successful search remembers its folder in
 * m_strSearchDirectory, so later lookups start there. Settings are read and written through the
 * same three tables, so both directions use the same names.
 */
#include "vexel/Vexel.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "VexelSettings.h"
#include "fw/Diagnostics.h"
#include "fw/Environment.h"
#include "fw/FileSystem.h"
#include "fw/Paths.h"
#include "fw/Reporter.h"
#include "fw/Settings.h"
#include "ui/GLViewCanvas.h"

IMPLEMENT_DYNAMIC(CVexel, CObject)

namespace {

void SetRgba(C3dColor& c, float r, float g, float b, float a) { c.SetColor4f(r, g, b, a); }

// The pixel-format flag bits of a view.
constexpr int kDoubleBuffer = 0x01;
// Bit 0x01 is set in this value, so a view that passes no flags gets a double-buffered format.
constexpr int kDefaultFlags = 0x25;

} // namespace

CVexel::CVexel()
{
    SetRgba(m_AmbientColor, 0, 0, 0.3f, 1);
    SetRgba(m_BackgroundColor, 0.675f, 0.675f, 0.775f, 1);
    SetRgba(m_BoundingBoxColor, 1, 0, 0, 1);
    SetRgba(m_GridColor, 0.5f, 0.5f, 0.5f, 1);
    SetRgba(m_PolygonOutlineColor, 0.1f, 0.1f, 0.9f, 1);
    // The one default here with an alpha below 1, so a highlighted polygon can let what lies
    // behind it show through when blending is on.
    SetRgba(m_PolygonHighlightColor, 1, 1, 0.3f, 0.7f);
    SetRgba(m_PointColor, 0.8f, 0, 0, 1);
    SetRgba(m_PointHighlightColor, 0, 1, 0, 1);
    SetRgba(m_LineColor, 0.8f, 0.8f, 0.8f, 1);
    SetRgba(m_XAxisColor, 0.6f, 0, 0, 1);
    SetRgba(m_YAxisColor, 0, 0.6f, 0, 1);
    SetRgba(m_ZAxisColor, 0, 0, 0.6f, 1);
    SetRgba(m_SAxisColor, 1, 0.5f, 0.5f, 1);
    SetRgba(m_TAxisColor, 0.3f, 1, 0.3f, 1);
    SetRgba(m_RAxisColor, 0, 1, 1, 1);
    SetRgba(m_NormalsColor, 1, 1, 0.5f, 1);
    SetRgba(m_ToolPathLineColor, 1, 0.9f, 0.9f, 1);
    SetRgba(m_ToolPathArcColor, 0, 1, 0, 1);
    SetRgba(m_ToolPathLineAttributeColor, 1, 0, 0, 1);
    SetRgba(m_ToolPathArcAttributeColor, 0, 0, 1, 1);
    SetRgba(m_ToolPathOtherColor, 0, 0, 0.3f, 1);
    // Must come before the lens-flare setup, which is handed the folder found here. The result is
    // not needed: when no candidate fits, the folder member is left untouched.
    FindInstallDirectory();
    InitializeDefaultLensFlares(*this, m_strInstallDirectory);
}

// The constructor runs inside the first call, so nothing it reaches may call this function again:
// re-entering the initialisation of a local static is undefined. The lens-flare setup gets the
// object as an argument instead.
CVexel& GetVexel()
{
    // Built on first use, so code that runs during static initialisation finds it ready.
    static CVexel context;
    return context;
}

extern "C" void InitVexelExtDLL()
{
    // The library's run-time classes register themselves when it loads; what is left is to have the
    // context built before the first window.
    (void)GetVexel();
}

// ---- pixel format and version ------------------------------------------------------------------------

CGLPixelFormat CVexel::ChoosePixelFormat(int flags, int colourBits, int depthBits, int bufferFlags,
                                         int screenBits) const
{
    // Zero means "use the default", not "no flags". A caller who wants a single buffer passes a
    // non-zero value without bit 0x01; 0x04, for example, gives doubleBuffer false.
    if (flags == 0)
        flags = kDefaultFlags;
    // The colour depth is not stored in the format; below it is just the size given to the
    // accumulation and stencil buffers.
    if (colourBits == -1)
        colourBits = screenBits;
    // A request for any other depth, such as 24 or 0, is not rounded but replaced by the setting's
    // choice of 32 or 16.
    if (depthBits != 16 && depthBits != 32)
        depthBits = m_bEnable32BitZBuffer ? 32 : 16;
    int accum = 0, stencil = 0;
    // With -1 the member settings decide; any other value overrides them bit by bit, so 5 turns
    // both buffers on and 0 turns both off. With 24 colour bits, a buffer that is on gets 24 bits.
    if (bufferFlags == -1) {
        accum = m_bEnableAccumBuffer ? colourBits : 0;
        stencil = m_bEnableStencilBuffer ? colourBits : 0;
    } else {
        accum = (bufferFlags & 1) ? colourBits : 0;
        stencil = (bufferFlags & 4) ? colourBits : 0;
    }
    CGLPixelFormat format;
    format.doubleBuffer = (flags & kDoubleBuffer) != 0;
    format.depthBits = depthBits;
    format.stencilBits = stencil;
    format.accumBits = accum;
    return format;
}

// Takes the first "digits.digits" after any leading text, so "OpenGL ES 3.2" gives 3 and 2. The
// outputs are written at the very end, so a failed parse leaves the caller's values alone.
bool ParseGLVersion(const char* versionText, int& major, int& minor)
{
    if (!versionText)
        return false;
    const char* p = versionText;
    // The cast matters: isdigit is undefined for the negative values a plain char can hold.
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (!*p)
        return false;
    long ma = 0;
    // The limit stops the loop after six significant digits, before the sum can overflow. A longer
    // major number then fails below, because a digit stands where the dot must be; a longer minor
    // number is just cut off.
    while (std::isdigit(static_cast<unsigned char>(*p)) && ma < 100000)
        ma = ma * 10 + (*p++ - '0');
    // Texts such as "4" and "4." are refused. Reading p[1] stays inside the text because the
    // character at p is known to be a dot by then.
    if (*p != '.' || !std::isdigit(static_cast<unsigned char>(p[1])))
        return false;
    ++p;
    long mi = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)) && mi < 100000)
        mi = mi * 10 + (*p++ - '0');
    major = static_cast<int>(ma);
    minor = static_cast<int>(mi);
    return true;
}

// Returns 1 for version 3.3 or later. "4.0" passes on its major number alone, while "3.2" fails on
// its minor one; null or unreadable text counts as too old.
int CVexel::CheckVersionText(const char* versionText)
{
    int major = 0, minor = 0;
    // Numbers, not bytes: "10.0" is newer than "3.3".
    if (ParseGLVersion(versionText, major, minor) && (major > 3 || (major == 3 && minor >= 3)))
        return 1;
    // The setting silences the message box but not the verdict: the result is 0 either way.
    if (m_bShowErrors) {
        CString text;
        text.Format("Minimum required OpenGL version is 3.3.\n Current verion: %s \n This version is not supported.",
                    versionText ? versionText : "");
        AppMessageBox(text, "", MB_OK, 0);
    }
    return 0;
}

// Finds whole entries in a blank-separated list. Looking for "GL_EXT_texture" in "GL_EXT_texture3D
// GL_EXT_texture" rejects the first hit, which is followed by "3", and accepts the second.
int CVexel::IsExtensionInList(const char* extensions, const char* name)
{
    // An empty name would match everywhere with length 0 and the loop would never advance. A name
    // with a blank could match across two neighbouring entries.
    if (!extensions || !name || !*name || std::strchr(name, ' '))
        return 0;
    const size_t len = std::strlen(name);
    const char* start = extensions;
    // Jumping a full name length ahead loses no entry: one starting inside the current hit would
    // need a blank before it, and the name has none.
    for (const char* hit = std::strstr(start, name); hit; hit = std::strstr(hit + len, name)) {
        // The test against the list's start comes first, so hit[-1] is never read in front of the
        // text.
        const bool begins = hit == extensions || hit[-1] == ' ';
        const bool ends = hit[len] == ' ' || hit[len] == '\0';
        if (begins && ends)
            return 1;
    }
    return 0;
}

void CVexel::DisplayError(const char* caption)
{
    if (!m_bShowErrors)
        return;
    // Copied before the text and the message box are built, since those calls may change errno.
    // For the same reason, call this function directly after the operation that failed.
    const int err = errno;
    CString text = err ? fw::SystemErrorText(err) : CString("The OpenGL rendering context is not available.");
    AppMessageBox(text, caption, MB_OK, MB_ICONINFORMATION);
}

// ---- data-file search ----------------------------------------------------------------------------------

int CVexel::ValidateFileName(CString& path)
{
    // A path that opens as given is left unchanged. After that, path is rewritten only when a
    // search succeeds, so a failed call leaves the caller's text intact.
    if (fw::CanOpenForReading(path))
        return 1;
    // Only the bare name travels: what a model file stores can never point the search elsewhere.
    const CString name = fw::GetFileNamePart(path);
    if (!fw::IsPlainFileName(name))
        return 0;
    // The folder of the last successful search comes first, so a model whose textures share one
    // folder finds the rest with a single lookup. A file of that name there wins over one in the
    // three roots below.
    if (!m_strSearchDirectory.IsEmpty()) {
        const CString found = fw::SearchPath(m_strSearchDirectory, name);
        if (!found.IsEmpty()) {
            path = found;
            return 1;
        }
    }
    // The folder of the model being read, the current folder and the install folder, each with its
    // subfolders to a bounded depth and size: the current folder may be "/".
    const CString roots[] = {m_strModelDirectory, fw::GetCurrentFolder(), m_strInstallDirectory};
    // Each root is exhausted, subfolders included, before the next one is tried. A file deep below
    // the model's folder therefore wins over one lying directly in the current folder.
    for (const CString& root : roots) {
        if (root.IsEmpty())
            continue;
        const CString found = fw::SearchPath(root, name);
        if (!found.IsEmpty()) {
            path = found;
            m_strSearchDirectory = root;
            return 1;
        }
        // A copy, because a successful search turns its argument into the found path. That call
        // also records the search folder itself, so this branch does not.
        CString below = name;
        if (SearchSubDirectory(root, below)) {
            path = below;
            return 1;
        }
    }
    return 0;
}

// Sets the model folder for the lifetime of this object. The old value is saved before the body
// replaces it, so nested objects work: while a model in folder b is read from within one in folder
// a, b applies, and afterwards a is back.
CVexelModelFolder::CVexelModelFolder(const char* modelPath) : m_saved(Vexel.m_strModelDirectory)
{
    Vexel.m_strModelDirectory = modelPath ? fw::GetFolderPart(fw::GetFullPath(modelPath)) : CString();
}

CVexelModelFolder::~CVexelModelFolder()
{
    // Restoring is right only when objects end in the reverse order of their creation, as local
    // variables do.
    Vexel.m_strModelDirectory = m_saved;
}

// On success name becomes the found path and the file's folder is remembered; on failure both stay
// as they were.
int CVexel::SearchSubDirectory(const char* directory, CString& name)
{
    // The walk skips "." and ".." by name, enters each real folder once (links that loop are
    // followed no further) and stops at a fixed depth.
    const CString found = fw::FindFileBelow(directory, name, kSearchDepth, kSearchEntries);
    if (found.IsEmpty())
        return 0;
    CString folder = fw::GetFolderPart(found);
    // Trailing separators are dropped, but a length of 1 is kept so that the root folder "/" does
    // not become empty.
    while (folder.GetLength() > 1 && fw::IsPathSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Left(folder.GetLength() - 1);
    m_strSearchDirectory = folder;
    name = found;
    return 1;
}

// Collects candidate folders in order of preference and takes the first that holds the library's
// data. When none does, it returns 0 and leaves the member alone.
int CVexel::FindInstallDirectory()
{
    std::vector<CString> candidates;
    const CString program = fw::GetProgramFolder();
    if (!program.IsEmpty()) {
        candidates.push_back(program);
        // Joined without a separator, so this relies on the program folder's text ending in one.
        candidates.push_back(program + "../share/zelcorp83/");
    }
    CString dataHome = fw::GetEnv("XDG_DATA_HOME");
    if (dataHome.IsEmpty() && !fw::GetEnv("HOME").IsEmpty())
        dataHome = fw::GetEnv("HOME") + "/.local/share";
    if (!dataHome.IsEmpty())
        candidates.push_back(dataHome + "/zelcorp83/");
    CString dataDirs = fw::GetEnv("XDG_DATA_DIRS");
    if (dataDirs.IsEmpty())
        dataDirs = "/usr/local/share:/usr/share";
    // Splits the colon-separated list and skips empty parts. For "/a::/b" the parts start at 0, 3
    // and 4: the first gives "/a", the second is empty, the third gives "/b", and start 7 ends the
    // loop.
    for (int start = 0; start <= dataDirs.GetLength();) {
        int end = dataDirs.Find(':', start);
        if (end < 0)
            end = dataDirs.GetLength();
        if (end > start)
            candidates.push_back(dataDirs.Mid(start, end - start) + "/zelcorp83/");
        start = end + 1;
    }
    candidates.push_back(fw::GetCurrentFolder());
    for (const CString& folder : candidates) {
        if (folder.IsEmpty() || !fw::IsFolder(folder))
            continue;
        // One known data file serves as proof, so an existing folder without the data does not
        // hide a complete one later in the list.
        if (!fw::CanOpenForReading(fw::WithTrailingSeparator(folder) + "Luminance/Glow0.bw"))
            continue;
        m_strInstallDirectory = folder;
        while (m_strInstallDirectory.GetLength() > 1 &&
               fw::IsPathSeparator(m_strInstallDirectory[m_strInstallDirectory.GetLength() - 1]))
            m_strInstallDirectory = m_strInstallDirectory.Left(m_strInstallDirectory.GetLength() - 1);
        return 1;
    }
    return 0;
}

// ---- settings copy ---------------------------------------------------------------------------------------

namespace {

struct IntSetting {
    const char* name;
    int CVexel::*member;
};
// A function returns the address because a pointer to member cannot name a single array element,
// such as m_fGridSize[1].
struct FloatSetting {
    const char* name;
    float* (*member)(CVexel&);
};
struct ColorSetting {
    const char* name;
    C3dColor CVexel::*member;
};

// The texts are the names under which values are stored. Renaming one cuts users off from what
// they saved; a new setting needs just one more row to be both read and written.
const IntSetting kInts[] = {
    {"EnableAccumBuffer", &CVexel::m_bEnableAccumBuffer},
    {"EnableAlphaBuffer", &CVexel::m_bEnableAlphaBuffer},
    {"EnableStencilBuffer", &CVexel::m_bEnableStencilBuffer},
    {"EnableDoubleBuffer", &CVexel::m_bEnableDoubleBuffer},
    {"Enable32BitZBuffer", &CVexel::m_bEnable32BitZBuffer},
    {"Antialias Lines", &CVexel::m_bAntialiasLines},
    {"Antialias Points", &CVexel::m_bAntialiasPoints},
    {"CullBackFaces", &CVexel::m_bCullBackFaces},
    {"Frustum Culling", &CVexel::m_bFrustumCulling},
    {"TwoSidedLighting", &CVexel::m_bTwoSidedLighting},
    {"LightModelLocalViewer", &CVexel::m_bLightModelLocalViewer},
    {"DisplayAxis", &CVexel::m_bDisplayAxis},
    {"DisplayGrid", &CVexel::m_bDisplayGrid},
    {"AutoGridSize", &CVexel::m_bAutoGridSize},
    {"OutlinePolygons", &CVexel::m_bOutlinePolygons},
};

const FloatSetting kFloats[] = {
    {"Grid Size X", [](CVexel& v) { return &v.m_fGridSize[0]; }},
    {"Grid Size Y", [](CVexel& v) { return &v.m_fGridSize[1]; }},
    {"Grid Size Z", [](CVexel& v) { return &v.m_fGridSize[2]; }},
    {"Grid Spacing X", [](CVexel& v) { return &v.m_fGridSpacing[0]; }},
    {"Grid Spacing Y", [](CVexel& v) { return &v.m_fGridSpacing[1]; }},
    {"Grid Spacing Z", [](CVexel& v) { return &v.m_fGridSpacing[2]; }},
    {"Grid Line Width", [](CVexel& v) { return &v.m_fGridLineWidth; }},
    {"Point Size", [](CVexel& v) { return &v.m_fPointSize; }},
    {"Line Width", [](CVexel& v) { return &v.m_fLineWidth; }},
    {"Camera Focal Length", [](CVexel& v) { return &v.m_fCameraFocalLength; }},
    {"Normal Scale", [](CVexel& v) { return &v.m_fNormalScale; }},
};

// The tool-path colours have no row here, so they are neither stored nor restored by these tables.
const ColorSetting kColors[] = {
    {"Ambient Color", &CVexel::m_AmbientColor},
    {"Background Color", &CVexel::m_BackgroundColor},
    {"BoundingBox Color", &CVexel::m_BoundingBoxColor},
    {"Grid Color", &CVexel::m_GridColor},
    {"Point Color", &CVexel::m_PointColor},
    {"Point Highlight Color", &CVexel::m_PointHighlightColor},
    {"Line Color", &CVexel::m_LineColor},
    {"Polygon Outline Color", &CVexel::m_PolygonOutlineColor},
    {"Polygon Highlight Color", &CVexel::m_PolygonHighlightColor},
    {"X-Axis Color", &CVexel::m_XAxisColor},
    {"Y-Axis Color", &CVexel::m_YAxisColor},
    {"Z-Axis Color", &CVexel::m_ZAxisColor},
    {"S-Axis Color", &CVexel::m_SAxisColor},
    {"T-Axis Color", &CVexel::m_TAxisColor},
    {"R-Axis Color", &CVexel::m_RAxisColor},
    {"Normals Color", &CVexel::m_NormalsColor},
};

// Opens the levels from the outside in and stops at the first failure. The two outer keys are
// locals and end with this call; the caller keeps the innermost.
bool OpenSettingsKey(fw::SettingsKey& key)
{
    fw::SettingsKey software, maker;
    return software.Create("Software") && maker.Create(software, "Merrowind") && key.Create(maker, "Vexel");
}

} // namespace

// A value that is missing or unreadable keeps what the member already holds, so the constructor's
// defaults survive entry by entry. The helpers' results can therefore be ignored.
void CVexel::ReadEngineStateVariables()
{
    fw::SettingsKey key;
    if (!OpenSettingsKey(key))
        return;
    for (const IntSetting& s : kInts)
        ReadRegistryInt(key, s.name, this->*s.member);
    for (const FloatSetting& s : kFloats)
        ReadRegistryFloat(key, s.name, *s.member(*this));
    for (const ColorSetting& s : kColors) {
        C3dColor& c = this->*s.member;
        // Read into copies first, so the colour object is touched only when the complete entry,
        // name included, was understood.
        float rgba[4] = {c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha};
        CString colorName = c.m_strName;
        if (ReadRegistryColor(key, s.name, rgba, colorName)) {
            c.SetColor4fv(rgba);
            c.m_strName = colorName;
        }
    }
}

// Failures are not reported: the function returns nothing, and one entry that cannot be written
// does not stop the others.
void CVexel::WriteEngineStateVariables()
{
    fw::SettingsKey key;
    if (!OpenSettingsKey(key))
        return;
    for (const IntSetting& s : kInts)
        WriteRegistryInt(key, s.name, this->*s.member);
    for (const FloatSetting& s : kFloats)
        WriteRegistryFloat(key, s.name, *s.member(*this));
    for (const ColorSetting& s : kColors) {
        C3dColor& c = this->*s.member;
        const float rgba[4] = {c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha};
        WriteRegistryColor(key, s.name, rgba, c.m_strName);
    }
}
