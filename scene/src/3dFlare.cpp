/*
 * Lens flares are held with their textures, read and written as definition blocks, copied between
 * arrays and built from preset tables. A flare owns its texture and an array owns its flares, so
 * destruction runs from the array down to the texture. Create and AddLensFlare, which the presets
 * use, record a file name without loading it. The texture is loaded when CopyType or CopyAll
 * duplicates a flare, or when an array is read from an archive, and a flare whose image does not
 * load is left out.
 */
#include "vexel/3dFlare.h"

#include <strings.h>

#include "vexel/DefinitionText.h"
#include "vexel/Texture.h"

IMPLEMENT_DYNAMIC(CFlare, CObject)
IMPLEMENT_DYNAMIC(CFlareArray, CObArray)

CFlare::CFlare() {
    // Alpha starts at 0 here. Create does not raise it, since it sets RGB and then scales.
    m_Color.SetColor4f(1, 1, 1, 0);
}

// Takes ownership of the texture, which the destructor deletes. Alpha starts at 1 and is scaled
// along: red with factor 0.6 ends as (0.6, 0, 0, 0.6), while the same values through Create end
// with alpha 0.
CFlare::CFlare(FlareType type, CTexture* texture, double scale, double axisLocation, float rgb[3],
               float factor)
    : m_enType(type), m_pTexture(texture), m_dScale(scale), m_dAxisLocation(axisLocation) {
    m_Color.SetColor4f(1, 1, 1, 1);
    m_Color.SetColor3fv(rgb);
    m_Color.ScaleColor(factor);
}

CFlare::~CFlare() {
    delete m_pTexture;
}

// Null names become empty strings, but rgb must point to three floats. The caller owns the result
// until it is appended to an array.
CFlare* CFlare::Create(FlareType type, const char* fileName, const char* name, double scale,
                       double axisLocation, float rgb[3], float factor) {
    auto* flare = new CFlare;
    flare->m_enType = type;
    flare->m_dScale = scale;
    flare->m_dAxisLocation = axisLocation;
    flare->m_Color.SetColor3fv(rgb);
    flare->m_Color.ScaleColor(factor);
    flare->m_strFileName = fileName ? fileName : "";
    flare->m_strName = name ? name : "";
    return flare;
}

// The texture is not copied: sharing the pointer would make both destructors delete it.
// CopyWithTexture loads a separate one for the target.
void CFlare::Copy(CFlare* to) {
    if (!to) return;
    to->m_Color.SetColor(&m_Color);
    to->m_enType = m_enType;
    to->m_dAxisLocation = m_dAxisLocation;
    to->m_dScale = m_dScale;
    to->m_strFileName = m_strFileName;
    to->m_strName = m_strName;
}

namespace {

// The value of a "Key < text >" line taken by position; unchanged when the brackets are missing.
void ReadBracketedValue(CArchive& ar, CString& value) {
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a flare block");
        return;
    }
    if (!ExtractStrToLast(line, value)) DefinitionReadFailure(ar, "a flare line holds no \"< >\" value");
}

// The next non-empty line when it equals one of the openers; otherwise it stays unread.
bool NextLineOpens(CArchive& ar, const char* opener, const char* otherOpener = nullptr) {
    CString line;
    do {
        if (!ReadDefinitionLine(ar, line)) return false;
    } while (line.IsEmpty());
    if (line == opener || (otherOpener && line == otherOpener)) return true;
    // The line goes back to the reader so the caller can still interpret it. Blank lines passed on
    // the way are not restored.
    UnreadDefinitionLine(ar, line);
    return false;
}

} // namespace

// For loading, the caller must have read the "CFlare {" line and must read the closing line
// afterwards, as CFlareArray::Serialize does. Name and file name are taken by position, so their
// order must stay the same in both directions.
void CFlare::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        const char* in = DefinitionIndent;
        WriteDefinitionLine(ar, "%sCFlare {\r\n", in);
        WriteDefinitionLine(ar, "%s\tFlare Name    < %s >\r\n", in, m_strName.GetString());
        WriteDefinitionLine(ar, "%s\tFile Name     < %s >\r\n", in, m_strFileName.GetString());
        WriteDefinitionLine(ar, "%s\tType          < %d >\r\n", in, static_cast<int>(m_enType));
        WriteDefinitionLine(ar, "%s\tAxis Location < %f >\r\n", in, m_dAxisLocation);
        WriteDefinitionLine(ar, "%s\tScale         < %f >\r\n", in, m_dScale);
        {
            CDefinitionIndent nested;
            m_Color.Serialize(ar, 330);
        }
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadBracketedValue(ar, m_strName);
    ReadBracketedValue(ar, m_strFileName);
    // The number is checked before the cast, so m_enType keeps its old value when the key is
    // unreadable or the number lies outside FlareGlow to FlareReflex.
    int type = m_enType;
    if (ReadDefinitionKey(ar, "Type          < %d >", &type) && type >= FlareGlow && type <= FlareReflex)
        m_enType = static_cast<FlareType>(type);
    ReadDefinitionKey(ar, "Axis Location < %lf >", &m_dAxisLocation);
    ReadDefinitionKey(ar, "Scale         < %lf >", &m_dScale);
    // Only the next line may open the colour: a missing colour must not consume the rest of the file.
    if (NextLineOpens(ar, "C3dColor {"))
        m_Color.Serialize(ar, version);
    else
        DefinitionReadFailure(ar, "a CFlare block has no C3dColor block");
}

CFlareArray::CFlareArray() {
    // Ten empty slots exist from the start, so GetSize is not the number of flares; m_nCount is.
    SetSize(10, 10);
}

CFlareArray::~CFlareArray() {
    DeleteAll();
}

// An index beyond m_nCount gives null even if its slot exists: with 3 flares in 10 slots, index 5
// returns null.
CFlare* CFlareArray::GetAt(int index) const {
    if (index < 0 || index >= m_nCount || index >= GetSize()) return nullptr;
    return static_cast<CFlare*>(CObArray::GetAt(index));
}

// Ignoring null keeps empty entries out of the counted range, which LoadComboBox relies on, and
// lets CopyType pass on a failed copy unchecked. The array owns the flare from here on.
void CFlareArray::Append(CFlare* flare) {
    if (!flare) return;
    SetAtGrow(m_nCount, flare);
    ++m_nCount;
}

// Detaches the flare and returns 1, leaving its deletion to the caller. Later flares move down one
// index.
int CFlareArray::Remove(CFlare* flare) {
    if (!flare) return 0;
    for (int i = 0; i < m_nCount; ++i)
        if (GetAt(i) == flare) {
            RemoveAt(i);
            --m_nCount;
            return 1;
        }
    return 0;
}

// Deletes a flare only if this array held it, so null or a flare from elsewhere has no effect.
void CFlareArray::Delete(CFlare* flare) {
    if (Remove(flare)) delete flare;
}

void CFlareArray::DeleteType(FlareType type) {
    // Runs backwards because Delete closes the gap. Going forwards, after index 2 is removed the
    // flare that moves from 3 to 2 would be skipped.
    for (int i = m_nCount - 1; i >= 0; --i) {
        CFlare* flare = GetAt(i);
        if (flare && flare->m_enType == type) Delete(flare);
    }
}

void CFlareArray::DeleteAll() {
    for (int i = 0; i < m_nCount; ++i) {
        CFlare* flare = GetAt(i);
        // Clearing the slot first means the array holds no pointer to a flare being destroyed.
        SetAt(i, nullptr);
        delete flare;
    }
    // This also drops the initial empty slots; Append grows the array again when needed.
    RemoveAll();
    m_nCount = 0;
}

namespace {

// A copy of the flare with its texture loaded from its file; null when the image does not load.
CFlare* CopyWithTexture(CFlare* source) {
    auto* copy = new CFlare;
    source->Copy(copy);
    copy->m_pTexture = CTexture::Create(copy->m_strFileName);
    if (!copy->m_pTexture) {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

void CFlareArray::CopyType(CFlareArray* to, FlareType type) {
    // Copying onto itself would append while the loop runs up to m_nCount, which would keep
    // growing, so that case is refused.
    if (!to || to == this) return;
    for (int i = 0; i < m_nCount; ++i) {
        CFlare* flare = GetAt(i);
        if (flare && flare->m_enType == type) to->Append(CopyWithTexture(flare));
    }
}

// The target's settings are replaced, but its flares stay and the copies are added behind them.
// Images that fail to load make the result shorter than the source.
void CFlareArray::CopyAll(CFlareArray* to) {
    if (!to || to == this) return;
    to->m_strGlowList = m_strGlowList;
    to->m_dGlowScale = m_dGlowScale;
    to->m_dGlowSaturation = m_dGlowSaturation;
    to->m_strReflexList = m_strReflexList;
    to->m_dReflexScale = m_dReflexScale;
    to->m_dReflexSaturation = m_dReflexSaturation;
    for (int i = 0; i < m_nCount; ++i)
        if (CFlare* flare = GetAt(i)) to->Append(CopyWithTexture(flare));
}

// A membership test by address: the pointer comes back if the array holds it, otherwise null.
CFlare* CFlareArray::Find(CFlare* flare) {
    for (int i = 0; flare && i < m_nCount; ++i)
        if (GetAt(i) == flare) return flare;
    return nullptr;
}

// Case is ignored and the first match wins, so "beam0" finds "Beam0". Reflex presets repeat names
// such as Reflex1, and the later ones cannot be reached this way.
CFlare* CFlareArray::Find(const char* name) {
    for (int i = 0; name && i < m_nCount; ++i) {
        CFlare* flare = GetAt(i);
        if (flare && strcasecmp(flare->m_strName, name) == 0) return flare;
    }
    return nullptr;
}

// Adds to whatever the box already holds, without clearing it. Entries carry raw pointers, which
// become invalid when the flares are deleted.
CFlare* CFlareArray::LoadComboBox(fw::ItemList* box) {
    if (!box || m_nCount == 0) return nullptr;
    for (int i = 0; i < m_nCount; ++i) {
        CFlare* flare = GetAt(i);
        box->SetItemDataPtr(box->AddString(flare->m_strName), flare);
    }
    return GetAt(0);
}

// The first flare added, that is the list's first flare of that type.
CFlare* CFlareArray::LoadComboBox(fw::ItemList* box, FlareType type) {
    if (!box) return nullptr;
    CFlare* first = nullptr;
    for (int i = 0; i < m_nCount; ++i) {
        CFlare* flare = GetAt(i);
        if (flare->m_enType != type) continue;
        box->SetItemDataPtr(box->AddString(flare->m_strName), flare);
        if (!first) first = flare;
    }
    return first;
}

// Marks the loaded textures through m_bNeedsUpload; nothing is uploaded here.
void CFlareArray::Rebuild() {
    for (int i = 0; i < m_nCount; ++i)
        if (CFlare* flare = GetAt(i); flare && flare->m_pTexture) flare->m_pTexture->m_bNeedsUpload = 1;
}

// Loading accepts either opener, though saving writes CFlareArray. If neither comes next, it
// returns with settings and flares unchanged and reports no failure. Flares that are read join
// those already present.
void CFlareArray::Serialize(CArchive& ar, int version) {
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tCFlareArray {\r\n", in);
        WriteDefinitionLine(ar, "%s\t\tGlow List     < %s >\r\n", in, m_strGlowList.GetString());
        WriteDefinitionLine(ar, "%s\t\tGlow Scale    < %f >\r\n", in, m_dGlowScale);
        WriteDefinitionLine(ar, "%s\t\tGlow Sat'n    < %f >\r\n", in, m_dGlowSaturation);
        WriteDefinitionLine(ar, "%s\t\tReflex List   < %s >\r\n", in, m_strReflexList.GetString());
        WriteDefinitionLine(ar, "%s\t\tReflex Scale  < %f >\r\n", in, m_dReflexScale);
        WriteDefinitionLine(ar, "%s\t\tReflex Sat'n  < %f >\r\n", in, m_dReflexSaturation);
        {
            CDefinitionIndent nested("\t\t");
            for (int i = 0; i < m_nCount; ++i)
                if (CFlare* flare = GetAt(i)) flare->Serialize(ar, version);
        }
        WriteDefinitionLine(ar, "%s\t}\r\n", in);
        return;
    }
    // Only the next line may open the list: a missing list must not consume the rest of the file.
    if (!NextLineOpens(ar, "CFlareArray {", "CFlareList {")) return;
    ReadBracketedValue(ar, m_strGlowList);
    ReadDefinitionKey(ar, "Glow Scale    < %lf >", &m_dGlowScale);
    ReadDefinitionKey(ar, "Glow Sat'n    < %lf >", &m_dGlowSaturation);
    ReadBracketedValue(ar, m_strReflexList);
    ReadDefinitionKey(ar, "Reflex Scale  < %lf >", &m_dReflexScale);
    ReadDefinitionKey(ar, "Reflex Sat'n  < %lf >", &m_dReflexSaturation);
    CString line;
    for (;;) {
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a CFlareArray block");
            return;
        }
        if (line.IsEmpty()) continue;
        if (line == "}") return;
        if (line == "CFlare {") {
            auto* flare = new CFlare;
            flare->Serialize(ar, version);
            // The texture can be loaded only now that the block has supplied the file name. A
            // flare without an image is dropped, so saving the array again will not write it.
            flare->m_pTexture = CTexture::Create(flare->m_strFileName);
            if (flare->m_pTexture)
                Append(flare);
            else
                delete flare;
            // CFlare::Serialize stops after the colour block, so the flare's own closing line is
            // consumed here. Otherwise the loop would take it for the end of the array.
            if (!NextLineOpens(ar, "}")) DefinitionReadFailure(ar, "a CFlare block is not closed by \"}\"");
            continue;
        }
        // Blocks of another kind are skipped whole, so that their closing line does not end the
        // array early.
        if (IsDefinitionBlockOpener(line)) {
            SkipDefinitionBlock(ar);
            continue;
        }
        // A key line belongs to the enclosing block: the list's closing line is missing.
        DefinitionReadFailure(ar, "a CFlareArray block is not closed by \"}\"");
        UnreadDefinitionLine(ar, line);
        return;
    }
}

// Joins directory, Luminance and file name with backslashes; a null part becomes empty. Since no
// image is loaded, a missing file goes unnoticed until the flare is copied.
void AddLensFlare(CFlareArray* list, const char* installDirectory, FlareType type, const char* file,
                  const char* name, double scale, double axisLocation, float rgb[3], float factor) {
    if (!list) return;
    CString path;
    path.Format("%s\\Luminance\\%s", installDirectory ? installDirectory : "", file ? file : "");
    list->Append(CFlare::Create(type, path, name, scale, axisLocation, rgb, factor));
}

void AddLensFlare(CFlareArray* list, const char* installDirectory, FlareType type, const char* file,
                  const char* name, double scale, double axisLocation, float r, float g, float b,
                  float factor) {
    float rgb[3] = {r, g, b};
    AddLensFlare(list, installDirectory, type, file, name, scale, axisLocation, rgb, factor);
}

namespace {

// One glow or beam of a preset. The colour is multiplied by factor when the flare is created, so
// 1, 0, 0 with 0.6 stores red 0.6.
struct PresetElement {
    const char* file;
    const char* name;
    FlareType type;
    float scale;
    float r, g, b, factor;
};

// Describes a run of kGlowElements: first is the starting index and count the length.
struct GlowPreset {
    const char* name;
    int first, count;
};

// Scales and locations are single-precision values, as the presets have always held them.
const PresetElement kGlowElements[] = {
    {"Beam0.bw", "Beam0", FlareBeam, 1.1f, 1, 1, 1, 1.0f},
    {"Ring0.bw", "Ring0", FlareGlow, 0.7f, 1, 0, 0, 0.6f},
    {"Glow1.bw", "Glow1", FlareGlow, 1.2f, 1, 0, 0, 1.0f},
    {"Beam0.bw", "Beam0", FlareBeam, 1.1f, 1, 0, 0, 1.0f},
    {"Beam4.bw", "Beam4", FlareBeam, 1.1f, 0, 1, 0, 1.0f},
    {"Beam8.bw", "Beam8", FlareBeam, 1.1f, 0, 0, 1, 1.0f},
    {"Ring0.bw", "Ring0", FlareGlow, 0.7f, 1, 1, 1, 0.6f},
    {"Glow1.bw", "Glow1", FlareGlow, 1.2f, 1, 1, 1, 0.3f},
    {"Glow1.bw", "Glow1", FlareGlow, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f},
    {"Beam0.bw", "Beam0", FlareBeam, 0.6f, 1, 1, 1, 1.0f},
    {"Glow1.bw", "Glow1", FlareGlow, 0.8f, 1.0f, 0.9f, 0.6f, 1.0f},
    {"Beam0.bw", "Beam0", FlareBeam, 0.45f, 1, 1, 1, 1.0f},
    {"Glow0.bw", "Glow1", FlareGlow, 1.0f, 0.64f, 0.67f, 1.0f, 1.0f},
    {"Beam0.bw", "Beam0", FlareBeam, 0.3f, 1, 1, 1, 1.0f},
    {"Glow0.bw", "Glow1", FlareGlow, 0.7f, 1, 1, 1, 1.0f},
    {"Glow0.bw", "Glow1", FlareGlow, 0.7f, 1, 1, 1, 1.0f},
    {"Beam0.bw", "Beam0", FlareBeam, 0.3f, 1, 1, 0, 1.0f},
    {"Glow0.bw", "Glow1", FlareGlow, 0.8f, 0.84f, 0.5f, 0, 1.0f},
    {"Ring0.bw", "Ring0", FlareGlow, 0.2f, 0.84f, 0.5f, 0, 1.0f},
    {"Beam0.bw", "Beam0", FlareBeam, 0.8f, 0.85f, 0.85f, 0.1f, 1.0f},
    {"Beam3.bw", "Beam3", FlareBeam, 0.8f, 0.85f, 0.85f, 0.1f, 1.0f},
    {"Beam6.bw", "Beam6", FlareBeam, 0.8f, 0.85f, 0.85f, 0.1f, 1.0f},
};

// The runs follow one another without gaps over 22 elements: Rainbow covers indexes 3 to 7, and
// Sun ends the table with 17 to 21. Inserting an element means raising first in the presets behind
// it.
const GlowPreset kGlowPresets[kGlowPresetCount] = {
    {"Default", 0, 3},      {"Rainbow", 3, 5}, {"Hi-8", 8, 2}, {"CamCorder", 10, 2},
    {"SearchLight", 12, 2}, {"Star", 14, 3},   {"Sun", 17, 5},
};

struct ReflexElement {
    const char* name;
    float scale, axisLocation;
};

// The reflex presets share these eight elements and differ from one another only in name and
// colour.
const ReflexElement kReflexElements[] = {
    {"Reflex0", 0.6f, 1.4f},   {"Reflex1", 0.4f, 0.5f},  {"Reflex1", 0.15f, 0.3f}, {"Reflex3", 0.05f, 0.2f},
    {"Reflex1", 0.4f, -0.05f}, {"Reflex3", 0.2f, -0.4f}, {"Reflex0", 0.5f, -0.8f}, {"Reflex2", 1.0f, -1.3f},
};

struct ReflexPreset {
    const char* name;
    float r, g, b;
};

const ReflexPreset kReflexPresets[kReflexPresetCount] = {
    {"Red Reflex", 1, 0, 0},    {"Green Reflex", 0, 1, 0},  {"Blue Reflex", 0, 0, 1},
    {"Yellow Reflex", 1, 1, 0}, {"Purple Reflex", 1, 0, 1}, {"Grey Reflex", 1, 1, 1},
};

// Numbering starts at 0 and serves both file and name: "Glow" with count 2 gives Glow0 and Glow1.
// The flares keep the constructor's white with alpha 0. installDirectory goes straight to %s, so
// it must not be null.
void AddElements(CFlareArray& list, const char* installDirectory, const char* kind, int count,
                 FlareType type) {
    for (int i = 0; i < count; ++i) {
        auto* flare = new CFlare;
        flare->m_enType = type;
        flare->m_strFileName.Format("%s\\Luminance\\%s%d.bw", installDirectory, kind, i);
        flare->m_strName.Format("%s%d", kind, i);
        list.Append(flare);
    }
}

} // namespace

// Puts 2 + 1 + 10 + 4 = 17 flares into m_FlareElements, then fills one array per preset. It
// appends without clearing, so a second call on the same defaults would add everything again.
void InitializeDefaultLensFlares(CLensFlareDefaults& defaults, const char* installDirectory) {
    const char* dir = installDirectory ? installDirectory : "";
    AddElements(defaults.m_FlareElements, dir, "Glow", 2, FlareGlow);
    AddElements(defaults.m_FlareElements, dir, "Ring", 1, FlareGlow);
    AddElements(defaults.m_FlareElements, dir, "Beam", 10, FlareBeam);
    AddElements(defaults.m_FlareElements, dir, "Reflex", 4, FlareReflex);

    for (int p = 0; p < kGlowPresetCount; ++p) {
        CFlareArray& list = defaults.m_LensFlares[p];
        list.m_strGlowList = kGlowPresets[p].name;
        for (int i = 0; i < kGlowPresets[p].count; ++i) {
            // For Hi-8, first is 8 and count is 2, so elements 8 and 9 are taken.
            const PresetElement& e = kGlowElements[kGlowPresets[p].first + i];
            // The float scale widens to double, so 0.7f arrives as about 0.699999988. Glow
            // elements all get axis location 1.0.
            AddLensFlare(&list, dir, e.type, e.file, e.name, e.scale, 1.0, e.r, e.g, e.b, e.factor);
        }
    }
    for (int p = 0; p < kReflexPresetCount; ++p) {
        CFlareArray& list = defaults.m_LensReflexes[p];
        list.m_strReflexList = kReflexPresets[p].name;
        for (const ReflexElement& e : kReflexElements) {
            CString file;
            file.Format("%s.bw", e.name);
            // The factor 0.24 dims the preset colour: yellow is stored as 0.24, 0.24, 0.
            AddLensFlare(&list, dir, FlareReflex, file, e.name, e.scale, e.axisLocation, kReflexPresets[p].r,
                         kReflexPresets[p].g, kReflexPresets[p].b, 0.24f);
        }
    }
}
