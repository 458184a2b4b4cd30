/*
 * Keeps named surface materials, stores them as text definition blocks and passes them to OpenGL.
 * LoadMaterials opens a file, works out its version and hands the archive to the list's Serialize,
 * which looks for the opening line of a block and lets a new material read the rest; SaveMaterials
 * sends the list back through the same pair of Serialize methods. The list owns its materials and
 * deletes them when it goes, while scene objects and list boxes hold plain pointers to them. The
 * name is the key: loading drops a second material of the same name.
 */
#include "vexel/3dMaterial.h"

#include <GL/gl.h>

#include <string>
#include <unordered_set>
#include "LibraryMessages.h"
#include "fw/File.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(C3dMaterial, CObject)
IMPLEMENT_DYNAMIC(C3dMaterialList, CObList)

namespace {

void Rgba(const C3dColor& c, float* out)
{
    out[0] = c.m_fRed;
    out[1] = c.m_fGreen;
    out[2] = c.m_fBlue;
    out[3] = c.m_fAlpha;
}

// Callers pad the key to 13 characters, as in "AmbientColor ", which lines up the values and
// matches the blanks in the templates given to ReadColorLine.
void WriteColorLine(CArchive& ar, const char* key, const C3dColor& c)
{
    WriteDefinitionLine(ar, "\t%s < %f %f %f %f >\r\n", key, c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha);
}

bool ReadColorLine(CArchive& ar, const char* keyTemplate, C3dColor& c)
{
    return ReadDefinitionKey(ar, keyTemplate, &c.m_fRed, &c.m_fGreen, &c.m_fBlue, &c.m_fAlpha);
}

} // namespace

// ---- C3dMaterial ---------------------------------------------------------------------------------

C3dMaterial::C3dMaterial()
{
    // The list's Serialize creates a material here before it reads a block, so these are the
    // colours a material has until its keys are read.
    m_AmbientColor.SetColor4f(0.3f, 0.3f, 0.3f, 1);
    m_DiffuseColor.SetColor4f(0.8f, 0.8f, 0.8f, 1);
    m_SpecularColor.SetColor4f(1, 1, 1, 1);
    m_EmissiveColor.SetColor4f(0, 0, 0, 1);
}

C3dMaterial* C3dMaterial::Create() { return new C3dMaterial; }

// The sixteen colour values come in RGBA order as ambient, diffuse, specular, emissive. All the
// numbers are floats, so the compiler does not catch two swapped arguments. The new material is in
// no list and belongs to the caller.
C3dMaterial* C3dMaterial::Create(CString name, float ambientR, float ambientG, float ambientB, float ambientA,
                                 float diffuseR, float diffuseG, float diffuseB, float diffuseA, float specularR,
                                 float specularG, float specularB, float specularA, float emissiveR,
                                 float emissiveG, float emissiveB, float emissiveA, float specularPower,
                                 float indexOfRefraction, float reflection, float translucency)
{
    C3dMaterial* m = new C3dMaterial;
    m->m_strName = name;
    m->m_AmbientColor.SetColor4f(ambientR, ambientG, ambientB, ambientA);
    m->m_DiffuseColor.SetColor4f(diffuseR, diffuseG, diffuseB, diffuseA);
    m->m_SpecularColor.SetColor4f(specularR, specularG, specularB, specularA);
    m->m_EmissiveColor.SetColor4f(emissiveR, emissiveG, emissiveB, emissiveA);
    m->m_fSpecularPower = specularPower;
    m->m_fIndexOfRefraction = indexOfRefraction;
    m->m_fReflection = reflection;
    m->m_fTranslucency = translucency;
    return m;
}

void C3dMaterial::Delete(C3dMaterial* material) { delete material; }

// Copies into this material from source, the reverse direction of C3dObject::Copy. The name goes
// along too, so a copy appended to the same list is hidden from Find(name) behind the earlier one
// until it is renamed.
void C3dMaterial::Copy(C3dMaterial* source)
{
    if (!source)
        return;
    m_strName = source->m_strName;
    source->m_AmbientColor.GetColor4fv(&m_AmbientColor);
    source->m_DiffuseColor.GetColor4fv(&m_DiffuseColor);
    source->m_SpecularColor.GetColor4fv(&m_SpecularColor);
    source->m_EmissiveColor.GetColor4fv(&m_EmissiveColor);
    m_fSpecularPower = source->m_fSpecularPower;
    m_fReflection = source->m_fReflection;
    m_fTranslucency = source->m_fTranslucency;
    m_fIndexOfRefraction = source->m_fIndexOfRefraction;
}

// The two directions are not symmetric: storing writes the "Material {" line, while loading
// expects that the list's Serialize has already consumed it. The version is not used, so the same
// keys are tried for old and new files.
void C3dMaterial::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "Material {\r\n");
        WriteDefinitionLine(ar, "\tName          < %s >\r\n", m_strName.GetString());
        WriteColorLine(ar, "AmbientColor ", m_AmbientColor);
        WriteColorLine(ar, "DiffuseColor ", m_DiffuseColor);
        WriteColorLine(ar, "SpecularColor", m_SpecularColor);
        WriteColorLine(ar, "EmissiveColor", m_EmissiveColor);
        WriteDefinitionLine(ar, "\tSpecularPower < %f >\r\n", m_fSpecularPower);
        WriteDefinitionLine(ar, "\tReflection    < %f >\r\n", m_fReflection);
        WriteDefinitionLine(ar, "\tTranslucency  < %f >\r\n", m_fTranslucency);
        WriteDefinitionLine(ar, "\tIndexOfRefraction < %f >\r\n", m_fIndexOfRefraction);
        WriteDefinitionLine(ar, "}\r\n");
        return;
    }
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    // The whole name: blanks and ">" inside it stay.
    if (!ReadDefinitionText(ar, "Name", m_strName) && file.AtEnd())
        return;
    // A key that cannot be read ends the block only when the file has also run out; otherwise the
    // next key is tried. The || chain keeps the keys in the order they are written and stops at
    // the first such end: if the file breaks off after DiffuseColor, the SpecularColor read fails
    // at the end and nothing from EmissiveColor on is tried.
    if ((!ReadColorLine(ar, "AmbientColor  < %f %f %f %f >", m_AmbientColor) && file.AtEnd()) ||
        (!ReadColorLine(ar, "DiffuseColor  < %f %f %f %f >", m_DiffuseColor) && file.AtEnd()) ||
        (!ReadColorLine(ar, "SpecularColor < %f %f %f %f >", m_SpecularColor) && file.AtEnd()) ||
        (!ReadColorLine(ar, "EmissiveColor < %f %f %f %f >", m_EmissiveColor) && file.AtEnd()) ||
        (!ReadDefinitionKey(ar, "SpecularPower < %f >", &m_fSpecularPower) && file.AtEnd()) ||
        (!ReadDefinitionKey(ar, "Reflection    < %f >", &m_fReflection) && file.AtEnd()) ||
        (!ReadDefinitionKey(ar, "Translucency  < %f >", &m_fTranslucency) && file.AtEnd()))
        return;
    ReadDefinitionKey(ar, "IndexOfRefraction < %f >", &m_fIndexOfRefraction);
}

void C3dMaterial::SetMaterialAttrib()
{
    float v[4];
    Rgba(m_AmbientColor, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
    Rgba(m_DiffuseColor, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    Rgba(m_SpecularColor, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    Rgba(m_EmissiveColor, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, v);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_fSpecularPower);
}

void C3dMaterial::ResetMaterialAttrib()
{
    // These are OpenGL's own initial material values, not those of the C3dMaterial constructor,
    // which uses an ambient of 0.3 and a white specular colour.
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

// ---- C3dMaterialList -----------------------------------------------------------------------------

C3dMaterialList::~C3dMaterialList() { DeleteAll(); }

int C3dMaterialList::LoadMaterials(CString path)
{
    if (path.IsEmpty())
        return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        CString text;
        text.Format("C3dMaterialList::LoadMaterials - Material file read error.\nCould not open file:\n\n %s",
                    path.GetString());
        ShowLibraryError(text);
        return 0;
    }
    try {
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        CDefinitionFile definition(ar);
        CString first;
        int version = 102;
        if (definition.ReadPlainHeaderLine(first))
            version = DefinitionFileVersion(first, 102);
        // With 3 materials before and 5 after, the file is accepted below even without a version
        // header. A file holding only known names leaves the count at 3 and needs the header.
        const int before = GetCount();
        if (version == kBadDefinitionVersion)
            definition.Fail("the version number is out of range");
        else
            Serialize(ar, version);
        // A path named by a model file must not make a later save overwrite some other file: only a
        // material definition file that was read becomes the file SaveMaterials replaces.
        if (first.Left(11) == "// Version:" || GetCount() > before)
            m_strFileName = path;
        ReportDamagedDefinitionFile(path, definition);
    } catch (const CFileException& e) {
        ReportFileException(e);
        return 0;
    }
    return 1;
}

int C3dMaterialList::SaveMaterials()
{
    CFile file;
    if (m_strFileName.IsEmpty() || !file.Open(m_strFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        CString text;
        text.Format("Could not open material file '%s'!\n", m_strFileName.GetString());
        ShowLibraryMessage(text);
        return 0;
    }
    try {
        CArchive ar(&file, CArchive::store, 4096);
        // The first 11 characters, "// Version:", are what LoadMaterials compares, so even a file
        // saved from an empty list is later accepted as a material file.
        WritePlainDefinitionLine(ar, "// Version: 3.30\r\n");
        WritePlainDefinitionLine(ar, "// Brantico Material Defintion File\r\n");
        WritePlainDefinitionLine(ar, "// Materials of the scene library: one Material block per material, its\r\n");
        WritePlainDefinitionLine(ar, "// ambient, diffuse, specular and emissive colours (RGBA) and its coefficients.\r\n");
        WritePlainDefinitionLine(ar, "// Written by the scene library; the blocks are read in order.\r\n");
        WritePlainDefinitionLine(ar, "\r\n");
        Serialize(ar, 330);
        // Closing the archive writes out its buffer, so a full disk throws here, inside the try
        // block, and the method returns 0. The file has to stay open until then.
        ar.Close();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        ReportFileException(e);
        return 0;
    }
    return 1;
}

C3dMaterial* C3dMaterialList::LoadComboBox(fw::ItemList* box) { return LoadListBox(box); }

C3dMaterial* C3dMaterialList::LoadListBox(fw::ItemList* box)
{
    if (!box)
        return nullptr;
    box->ResetContent();
    C3dMaterial* last = nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        last = GetNext(pos);
        // A sorted box may insert anywhere, so the index comes from AddString. The box gets the
        // bare pointer and must be refilled after a material is deleted.
        box->SetItemDataPtr(box->AddString(last->m_strName), last);
    }
    return last;
}

void C3dMaterialList::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        for (POSITION pos = GetHeadPosition(); pos;)
            GetNext(pos)->Serialize(ar, version);
        return;
    }
    // Names already in the list, so that a long file is checked for duplicates in linear time.
    std::unordered_set<std::string> names;
    for (POSITION pos = GetHeadPosition(); pos;)
        names.insert(GetNext(pos)->m_strName.GetString());
    CString line;
    while (ReadDefinitionLineAsIs(ar, line)) {
        if (line != "Material {")
            continue;
        C3dMaterial* material = C3dMaterial::Create();
        material->Serialize(ar, version);
        // The first of a name wins: with "Steel" in the list, a file with "Steel" and "Brass" adds
        // only "Brass". The comparison is case-sensitive.
        if (!names.insert(material->m_strName.GetString()).second)
            delete material;
        else
            Append(material);
    }
}

void C3dMaterialList::Remove(C3dMaterial* material)
{
    if (!material)
        return;
    // Qualified because the Find overloads of this class hide the one of CObList, which searches
    // by pointer and returns a position.
    if (POSITION pos = CObList::Find(material))
        RemoveAt(pos);
}

// Deletes the material even if the list does not hold it. Clear the pointers in the scene first
// with C3dObject::DeleteMaterial, or they dangle.
void C3dMaterialList::Delete(C3dMaterial* material)
{
    if (!material)
        return;
    Remove(material);
    delete material;
}

void C3dMaterialList::DeleteAll()
{
    while (GetCount() > 0) {
        CObject* head = GetHead();
        RemoveAt(GetHeadPosition());
        delete head;
    }
}

C3dMaterial* C3dMaterialList::Find(C3dMaterial* probe) { return probe ? Find(probe->m_strName) : nullptr; }

C3dMaterial* C3dMaterialList::Find(CString name)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dMaterial* m = GetNext(pos);
        if (m->m_strName == name)
            return m;
    }
    return nullptr;
}
