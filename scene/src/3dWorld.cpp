#include "vexel/3dWorld.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectNode.h"

IMPLEMENT_DYNAMIC(C3dWorld, CObject)

C3dWorld::C3dWorld()
{
    vexel::CurrentObjectUnit() = 1;
    vexel::NodeCounter() = 0;
    m_BackgroundColor.SetColor4f(0, 0, 0, 1);
}

C3dWorld::~C3dWorld()
{
    m_LightList.SetObjectAmount(0);
    m_ObjectList.DeleteAll();
}

void C3dWorld::AddObject(C3dObject* object, C3dObject* parent)
{
    if (!object)
        return;
    if (parent) {
        parent->AddChildObject(object, this);
        return;
    }
    m_ObjectList.Append(object);
    object->Parent = nullptr;
    AddLight(object);
    object->UpdateParentExpr();
}

void C3dWorld::RemoveObject(C3dObject* object)
{
    if (!object)
        return;
    m_LightList.Remove(object);
    if (object->Parent)
        object->Parent->Children.Remove(object);
    else
        m_ObjectList.Remove(object);
}

void C3dWorld::AddLight(C3dObject* object)
{
    if (object && object->ObjectType == 1)
        m_LightList.Append(object);
}

C3dObject* C3dWorld::FindObject(CString name, C3dObject* after) { return m_ObjectList.Find(name, after, 1); }

CTexture* C3dWorld::AddTexture(const char* path)
{
    if (!path)
        return nullptr;
    if (CTexture* texture = m_TextureList.Find(CString(path)))
        return texture;
    CTexture* texture = CTexture::Create(path);
    if (!texture)
        return nullptr;
    m_TextureList.Append(texture);
    texture->m_bHeldByList = 1;
    texture->m_bNeedsUpload = 1;
    return texture;
}

void C3dWorld::DeleteMaterial(C3dMaterial* material)
{
    if (!material || !m_MaterialList.Find(material))
        return;
    for (int i = 0; i < m_ObjectList.GetCount(); ++i)
        m_ObjectList.GetAt(i)->DeleteMaterial(material);
    m_MaterialList.Delete(material);
}

void C3dWorld::Initialize(C3dCamera* camera)
{
    m_pCamera = camera;
    for (int i = 0; i < m_ObjectList.GetCount(); ++i)
        m_ObjectList.GetAt(i)->Initialize(this);
}
