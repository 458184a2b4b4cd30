// Lens flares: the image elements (glows, rings, beams, reflexes) laid along a light's flare axis, the
// owning list that a light carries with its two preset names, their definition blocks, and the default
// element library and presets of the library.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/ItemList.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "vexel/3dColor.h"

class CTexture;

enum FlareType { FlareGlow = 0, FlareBeam = 1, FlareReflex = 2 };

class CFlare : public CObject {
    DECLARE_DYNAMIC(CFlare)
public:
    CFlare();
    // Colour (rgb, alpha 1) scaled by factor; takes the texture over.
    CFlare(FlareType type, CTexture* texture, double scale, double axisLocation, float rgb[3], float factor);
    ~CFlare() override;
    CFlare(const CFlare&) = delete;
    CFlare& operator=(const CFlare&) = delete;

    // A new flare without texture, colour rgb with alpha 0 scaled by factor; the caller owns it.
    static CFlare* Create(FlareType type, const char* fileName, const char* name, double scale,
                          double axisLocation, float rgb[3], float factor);
    // Colour, type, location, scale, file name and name; not the texture.
    void Copy(CFlare* to);
    // Writes the block; reading starts after its opener and leaves the closing line to the list.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    FlareType m_enType = FlareGlow;
    CString m_strName;
    CString m_strFileName;
    CTexture* m_pTexture = nullptr; // owned
    C3dColor m_Color;
    double m_dScale = 1.0;
    double m_dAxisLocation = 1.0;
};

class CFlareArray : public CObArray {
    DECLARE_DYNAMIC(CFlareArray)
public:
    CFlareArray();
    ~CFlareArray() override;
    CFlareArray(const CFlareArray&) = delete;
    CFlareArray& operator=(const CFlareArray&) = delete;

    int GetCount() const { return m_nCount; }
    CFlare* GetAt(int index) const;

    void Append(CFlare* flare);
    // Takes the first slot holding the flare out without deleting it; 1 when found.
    int Remove(CFlare* flare);
    void Delete(CFlare* flare);
    void DeleteType(FlareType type);
    void DeleteAll();
    // Appends copies of the flares of that type whose textures load; the others are skipped.
    void CopyType(CFlareArray* to, FlareType type);
    // The list fields, then copies of every flare as CopyType makes them.
    void CopyAll(CFlareArray* to);
    CFlare* Find(CFlare* flare);
    // The first flare of that name, letter case ignored.
    CFlare* Find(const char* name);
    // Adds the names with the flares as item data; the list's first flare, or null.
    CFlare* LoadComboBox(fw::ItemList* box);
    CFlare* LoadComboBox(fw::ItemList* box, FlareType type);
    // Every flare's texture is uploaded again on its next use.
    void Rebuild();
    // The list block; reading appends the flares whose textures load.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    int m_nCount = 0;
    CString m_strGlowList = "Manual";
    double m_dGlowScale = 1.0;
    double m_dGlowSaturation = 1.0;
    CString m_strReflexList = "Manual";
    double m_dReflexScale = 1.0;
    double m_dReflexSaturation = 1.0;
};

// The default element library and presets that the library context keeps.
constexpr int kGlowPresetCount = 7;
constexpr int kReflexPresetCount = 6;
struct CLensFlareDefaults {
    CFlareArray m_FlareElements;
    CFlareArray m_LensFlares[kGlowPresetCount];
    CFlareArray m_LensReflexes[kReflexPresetCount];
};

// Appends a flare of the file "<installDirectory>\Luminance\<file>" (no texture is loaded).
void AddLensFlare(CFlareArray* list, const char* installDirectory, FlareType type, const char* file,
                  const char* name, double scale, double axisLocation, float r, float g, float b,
                  float factor);
void AddLensFlare(CFlareArray* list, const char* installDirectory, FlareType type, const char* file,
                  const char* name, double scale, double axisLocation, float rgb[3], float factor);
// Fills the element library, the seven glow presets and the six reflex presets.
void InitializeDefaultLensFlares(CLensFlareDefaults& defaults, const char* installDirectory);
