// Materials of the fixed-function drawing path and the world's material list with its file.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/ItemList.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "vexel/3dColor.h"

class C3dMaterial : public CObject {
    DECLARE_DYNAMIC(C3dMaterial)
public:
    C3dMaterial();
    ~C3dMaterial() override = default;

    static C3dMaterial* Create();
    // Note the order of the last four: specular power, index of refraction, reflection, translucency.
    static C3dMaterial* Create(CString name, float ambientR, float ambientG, float ambientB, float ambientA,
                               float diffuseR, float diffuseG, float diffuseB, float diffuseA, float specularR,
                               float specularG, float specularB, float specularA, float emissiveR, float emissiveG,
                               float emissiveB, float emissiveA, float specularPower, float indexOfRefraction,
                               float reflection, float translucency);
    static void Delete(C3dMaterial* material);

    virtual void Copy(C3dMaterial* source);
    // Writes or reads a material block; the opener has been read by the list.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    // Applies the material to OpenGL (both faces); needs a current rendering context.
    void SetMaterialAttrib();
    static void ResetMaterialAttrib();

    CString m_strName = "Shiny";
    C3dColor m_AmbientColor, m_DiffuseColor, m_SpecularColor, m_EmissiveColor;
    float m_fSpecularPower = 20;
    float m_fReflection = 0;
    float m_fTranslucency = 0;
    float m_fIndexOfRefraction = 0;
};

class C3dMaterialList : public CObList {
    DECLARE_DYNAMIC(C3dMaterialList)
public:
    C3dMaterialList() = default;
    ~C3dMaterialList() override;

    void Append(C3dMaterial* material) { AddTail(material); }
    C3dMaterial* GetAt(POSITION& pos) { return static_cast<C3dMaterial*>(CObList::GetAt(pos)); }
    C3dMaterial* GetNext(POSITION& pos) { return static_cast<C3dMaterial*>(CObList::GetNext(pos)); }

    // Reads a material definition file into the list; 1 when it was read. A file that was read and is
    // a material definition file becomes the file of SaveMaterials.
    int LoadMaterials(CString path);
    // Writes the list to the material file it was last loaded from.
    int SaveMaterials();

    C3dMaterial* LoadComboBox(fw::ItemList* box);
    C3dMaterial* LoadListBox(fw::ItemList* box);
    void Serialize(CArchive& ar, int version);
    using CObList::Serialize;

    void Remove(C3dMaterial* material);
    void Delete(C3dMaterial* material);
    void DeleteAll();
    C3dMaterial* Find(C3dMaterial* probe);
    C3dMaterial* Find(CString name);
    // The material file the list was loaded from (empty when none).
    const CString& GetFileName() const { return m_strFileName; }

private:
    CString m_strFileName;
};
