// The common definition block of every scene object, the child lists inside it, the class factories
// and the object definition files.
#include <cstring>
#include <string_view>

#include "LibraryMessages.h"
#include "fw/File.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectFile.h"
#include "vexel/3dObjectCloud.h"
#include "vexel/3dObjectGrid.h"
#include "vexel/3dObjectNURB.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectSkyBox.h"
#include "vexel/3dObjectSplinePipe.h"
#include "vexel/3dObjectSplineSkin.h"
#include "vexel/3dObjectTerrain.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Texture.h"
#include "vexel/Vexel.h"

namespace {
// Reads the next line and takes the text between its "<" and last ">" (values may hold ">").
void ReadTextKey(CArchive& ar, CString& value)
{
    ReadDefinitionValue(ar, value, "the file ends inside an object block", "a text key line has no \"<\" ... \">\"");
}

// The next line that is not empty, decoded and left-trimmed; false at the end of the file.
bool ReadNonEmptyLine(CArchive& ar, CString& line)
{
    // The line returned is consumed: a caller that cannot use it has to put it back with
    // UnreadDefinitionLine.
    do {
        if (!ReadDefinitionLine(ar, line))
            return false;
    } while (line.IsEmpty());
    return true;
}

// The engine flag of an "Engin < n >" line, -1 for any other line.
int EngineLineFlag(const CString& line)
{
    // "Engin < 0 >" gives 0 and "Engin < 1 >" gives 1, while a line such as "}" converts no number
    // and gives -1. Callers can therefore tell a flag of 0 from a line that is no flag at all.
    int flag = -1;
    if (ScanDefinitionKey(line, "Engin          < %d >", &flag) != 1)
        return -1;
    return flag;
}

// Axis blocks are read by the machine world's axis classes; until they are part of the library an
// axis block is passed over whole.
void SkipAxisBlock(CArchive& ar)
{
    // Called after a flag of 1. The opener is consumed here and SkipDefinitionBlock passes over
    // the rest; a line that opens no block is put back, so the next reader still sees it.
    CString line;
    if (!ReadNonEmptyLine(ar, line))
        return;
    if (IsDefinitionBlockOpener(line))
        SkipDefinitionBlock(ar);
    else
        UnreadDefinitionLine(ar, line);
}

// Builds an object from its registered class name and hands it to the caller, who must delete or
// attach it. An unknown name gives null.
C3dObject* CreateByClassName(const char* className)
{
    // Keeps the node class (and its registration) in every link of the library.
    static const CRuntimeClass* const node = C3dObjectNode::GetThisClass();
    // Calling GetThisClass refers to each class from code that is linked anyway, so creation by
    // name can find it. A class that nothing else refers to needs such an entry here.
    static const CRuntimeClass* const surfaces[] = {C3dObjectSplinePipe::GetThisClass(),
                                                    C3dObjectSplineSkin::GetThisClass(), C3dObjectNURB::GetThisClass()};
    (void)node;
    (void)surfaces;
    // The scenery classes likewise.
    static const CRuntimeClass* const scenery[] = {
        C3dObjectGrid::GetThisClass(), C3dObjectHeightMap::GetThisClass(), C3dObjectTerrain::GetThisClass(),
        C3dObjectCloud::GetThisClass(), C3dObjectSkyBox::GetThisClass()};
    (void)scenery;
    CObject* object = CRuntimeClass::CreateObject(className);
    if (!object)
        return nullptr;
    // Creation by name may yield any registered class, so the kind is checked before the
    // static_cast; an object of another kind is deleted at once.
    if (!object->IsKindOf(C3dObject::GetThisClass())) {
        delete object;
        return nullptr;
    }
    return static_cast<C3dObject*>(object);
}
} // namespace

// ---- factories ------------------------------------------------------------------------------------

C3dObject* C3dObject::IsShapeClass(const char* line)
{
    // Despite the name this is a factory: a match returns a new object that the caller owns, and
    // null means the line is no shape opener. The object is still unread, and its Serialize must
    // follow.
    if (!line)
        return nullptr;
    // The entries are string literals, so data() ends in a zero byte and can be passed on as a C
    // string. A new shape class has to be listed here, or its blocks are skipped as unknown on
    // loading.
    static constexpr std::string_view classes[] = {
        "C3dObjectClone",        "C3dObjectCloud",       "C3dObjectCone",      "C3dObjectCube",
        "C3dObjectWire",         "C3dObjectSensor",      "C3dObjectCylinder",  "C3dObjectDisk",
        "C3dObjectGrid",         "C3dObjectHeightMap",   "C3dObjectLathe",     "C3dObjectMesh",
        "C3dObjectNURB",         "C3dObjectPlane",       "C3dObjectSkyBox",    "C3dObjectSphere",
        "C3dObjectSplineExtrude", "C3dObjectSplineLathe", "C3dObjectSplinePipe", "C3dObjectSplineSkin",
        "C3dObjectTerrain",      "C3dObjectTorus",       "C3dObjectTriangle",  "C3dObjectTTF",
        "C3dObjectPart",         "C3dObjectFixture",     "C3dObjectTool",      "C3dSplinePath",
        "C3dObjectNode"};
    // Every opener begins "C3d" and ends " {".
    if (std::strncmp(line, "C3d", 3) != 0)
        return nullptr;
    // Five is the length of "C3d" plus " {", so the prefix and the ending cannot overlap and line
    // + n - 2 stays inside the text. For "C3dObjectMesh {" n is 15 and the name compared has 13
    // characters; "C3dObjectMeshX {" has 14 and does not match it.
    const std::size_t n = std::strlen(line);
    if (n < 5 || std::strcmp(line + n - 2, " {") != 0)
        return nullptr;
    // The name before " {" whole: only names of its length are compared.
    for (const std::string_view name : classes)
        if (name.size() == n - 2 && std::memcmp(line, name.data(), n - 2) == 0)
            return CreateByClassName(name.data());
    return nullptr;
}

// Three openers lead to one class, and the object is not told here which of them was found. The
// whole line is compared, so trailing text after the brace prevents a match. A new light belongs
// to the caller.
C3dObject* C3dObject::IsLightClass(const char* line)
{
    if (!line)
        return nullptr;
    if (std::strcmp(line, "C3dObjectLight {") == 0 || std::strcmp(line, "C3dLightAmbient {") == 0 ||
        std::strcmp(line, "C3dLightDirectional {") == 0)
        return CreateByClassName("C3dObjectLight");
    return nullptr;
}

// ---- the common block -----------------------------------------------------------------------------

void C3dObject::SerializeBase(CArchive& ar, int version, C3dWorld* world) { C3dObject::Serialize(ar, version, world); }

// Writes or reads the lines shared by scene objects, without the opener and closing lines. Text
// lines are read back by position, not by key, so the order written here must agree with
// SerializeNoName. Saving leaves the closing "}" to the caller, whereas loading consumes it in
// LoadChildObjects.
void C3dObject::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (!ar.IsStoring()) {
        ReadTextKey(ar, Name);
        SerializeNoName(ar, version, world);
        return;
    }
    WriteDefinitionLine(ar, "%s\tName          < %s >\r\n", in, Name.GetString());
    WriteDefinitionLine(ar, "%s\tName_Expr     < %s >\r\n", in, NameExpr.GetString());
    if (Parent)
        WriteDefinitionLine(ar, "%s\tParent_Expr   < %s >\r\n", in, Parent->Name.GetString());
    else
        WriteDefinitionLine(ar, "%s\tParent_Expr   <  >\r\n", in);
    WriteDefinitionLine(ar, "%s\tUnit          < %d >\r\n", in, Unit);
    // Lights have no pair lines. The reader tests IsLight as well, so an object must give the same
    // answer on both sides or the following lines shift.
    if (version > 112 && !IsLight()) {
        WriteDefinitionLine(ar, "%s\tObject's Pair Compare Index Num\t< %d >\r\n", in, PairCompareIndex);
        WriteDefinitionLine(ar, "%s\tPair Marked   < %s >\r\n", in, PairMarked ? "true" : "False");
    }
    WriteDefinitionLine(ar, "%s\tFile Type < %d >\r\n", in, FileType);
    // The three file lines exist just for a nonzero type; the reader decides from the type line
    // whether to expect them.
    if (FileType != 0) {
        WriteDefinitionLine(ar, "%s\tPath Name < %s >\r\n", in, PathName.GetString());
        WriteDefinitionLine(ar, "%s\tFile Name < %s >\r\n", in, FileName.GetString());
        WriteDefinitionLine(ar, "%s\tFile Unit < %d >\r\n", in, FileUnit);
    }
    WriteDefinitionLine(ar, "%s\tColor         < %f %f %f %f > // RGBA\r\n", in, Color.m_fRed, Color.m_fGreen,
                        Color.m_fBlue, Color.m_fAlpha);
    WriteDefinitionLine(ar, "%s\tColor_Expr    < %s >\r\n", in, ColorExpr.GetString());
    const char* rows[4] = {"Matrix_X", "Matrix_Y", "Matrix_Z", "Matrix_W"};
    // Four consecutive elements make one line: Matrix_Z, with r = 2, holds WorldMatrix[8] to
    // WorldMatrix[11].
    for (int r = 0; r < 4; ++r)
        WriteDefinitionLine(ar, "%s\t%s      < %f %f %f %f >\r\n", in, rows[r], WorldMatrix[r * 4],
                            WorldMatrix[r * 4 + 1], WorldMatrix[r * 4 + 2], WorldMatrix[r * 4 + 3]);
    WriteDefinitionLine(ar, "%s\tOrigin        < %f %f %f %f >\r\n", in, Origin[0], Origin[1], Origin[2], Origin[3]);
    WriteDefinitionLine(ar, "%s\tOrigin_X_Expr < %s >\r\n", in, OriginExpr[0].GetString());
    WriteDefinitionLine(ar, "%s\tOrigin_Y_Expr < %s >\r\n", in, OriginExpr[1].GetString());
    WriteDefinitionLine(ar, "%s\tOrigin_Z_Expr < %s >\r\n", in, OriginExpr[2].GetString());
    WriteDefinitionLine(ar, "%s\tOrigin_W_Expr < %s >\r\n", in, OriginExpr[3].GetString());
    WriteDefinitionLine(ar, "%s\tRotation      < %f %f %f >\r\n", in, Rotation[0], Rotation[1], Rotation[2]);
    WriteDefinitionLine(ar, "%s\tRotation_X_Expr < %s >\r\n", in, RotationExpr[0].GetString());
    WriteDefinitionLine(ar, "%s\tRotation_Y_Expr < %s >\r\n", in, RotationExpr[1].GetString());
    WriteDefinitionLine(ar, "%s\tRotation_Z_Expr < %s >\r\n", in, RotationExpr[2].GetString());
    WriteDefinitionLine(ar, "%s\tScale         < %f %f %f >\r\n", in, Scale[0], Scale[1], Scale[2]);
    WriteDefinitionLine(ar, "%s\tScale_X_Expr  < %s >\r\n", in, ScaleExpr[0].GetString());
    WriteDefinitionLine(ar, "%s\tScale_Y_Expr  < %s >\r\n", in, ScaleExpr[1].GetString());
    WriteDefinitionLine(ar, "%s\tScale_Z_Expr  < %s >\r\n", in, ScaleExpr[2].GetString());
    WriteDefinitionLine(ar, "%s\tTranslate     < %f %f %f >\r\n", in, Translate[0], Translate[1], Translate[2]);
    WriteDefinitionLine(ar, "%s\tTranslate_X_Expr < %s >\r\n", in, TranslateExpr[0].GetString());
    WriteDefinitionLine(ar, "%s\tTranslate_Y_Expr < %s >\r\n", in, TranslateExpr[1].GetString());
    WriteDefinitionLine(ar, "%s\tTranslate_Z_Expr < %s >\r\n", in, TranslateExpr[2].GetString());
    WriteDefinitionLine(ar, "%s\tDisplayMode   < %d >\r\n", in, DisplayMode);
    WriteDefinitionLine(ar, "%s\tShowObject    < %d >\r\n", in, ShowObjectFlag);
    WriteDefinitionLine(ar, "%s\tGroupObject    < %d >\r\n", in, GroupObject);
    WriteDefinitionLine(ar, "%s\tSolid Color   < %d >\r\n", in, SolidColor);
    WriteDefinitionLine(ar, "%s\tRenderMode    < %d >\r\n", in, static_cast<int>(RenderMode));
    // "None" stands for no material; the reader treats it and an empty text alike. A material
    // really named "None" would thus not be looked up.
    WriteDefinitionLine(ar, "%s\tMaterial Name < %s >\r\n", in, Material ? Material->m_strName.GetString() : "None");
    WriteDefinitionLine(ar, "%s\tMaterial_Expr < %s >\r\n", in, MaterialExpr.GetString());
    WriteDefinitionLine(ar, "%s\tEngine Name < %s >\r\n", in, Engine ? Engine->m_Name.GetString() : "None");
    WriteDefinitionLine(ar, "%s\tEngine Channel < %s >\r\n", in, Engine ? Engine->m_Channel.GetString() : "");
    WriteDefinitionLine(ar, "%s\tEngine Index   < %d >\r\n", in, Engine ? static_cast<int>(Engine->m_Index) : 0);
    WriteDefinitionLine(ar, "%s\tNum Textures  < %d >\r\n", in, TextureMaps.GetCount());
    // Each map gives two parts, a line with the file name and then the map's own block. The reader
    // relies on the pair: it needs the name to create the map and the block to fill it.
    for (int i = 0; i < TextureMaps.GetCount(); ++i) {
        CTextureMap* map = TextureMaps.GetAt(i);
        CTexture* texture = map->GetTexture();
        WriteDefinitionLine(ar, "%s\tTexture Map   < %s >\r\n", in,
                            texture ? texture->m_strFileName.GetString() : "None");
        // Lives for one turn of the loop, so the deeper indent covers the map's block and not the
        // next "Texture Map" line.
        CDefinitionIndent deeper("\t\t");
        map->Serialize(ar, kObjectBodyVersion);
    }
    // The flag is written even if there is no solver. In that case no solver block follows, and
    // the reader copes by putting back the line it looked at.
    WriteDefinitionLine(ar, "%s\tAttachment Point < %d >\r\n", in, AttachmentPoint);
    if (AttachmentPoint && AttachSolver)
        AttachSolver->Serialize(ar, kFileReferenceVersion, world);
    // Children come last because the reader takes whatever follows as child blocks until it meets
    // the closing line.
    SaveChildObjects(ar, version, world);
}

// Reads the common block from the line after Name; when storing it does nothing. Lines are taken
// in sequence, so one that an older version lacks must not be asked for: that would use up the
// line of the next field. The version tests below keep the two in step.
void C3dObject::SerializeNoName(CArchive& ar, int version, C3dWorld* world)
{
    if (ar.IsStoring())
        return;
    ReadTextKey(ar, NameExpr);
    // Just the text is kept; this method does not turn it into a parent pointer.
    ReadTextKey(ar, ParentExpr);
    ReadDefinitionKey(ar, "Unit   < %d >", &Unit);
    // At version 115 the index is read but no marked line; above 121 both are read.
    if (version > 112 && !IsLight()) {
        ReadDefinitionKey(ar, "Object's Pair Compare Index Num\t< %d >", &PairCompareIndex);
        if (version > 121) {
            CString marked;
            ReadTextKey(ar, marked);
            // The comparison is exact: the writer's "False", like any text other than "true",
            // gives 0.
            PairMarked = marked == "true" ? 1 : 0;
        }
    }
    // At version 108 a nonzero type is followed by path and name; the unit line is expected from
    // version 110 on. Below 107 none of these lines is read and the fields keep their values.
    if (version > 106) {
        ReadDefinitionKey(ar, "File Type   < %d >", &FileType);
        if (FileType != 0) {
            ReadTextKey(ar, PathName);
            ReadTextKey(ar, FileName);
            if (version > 109)
                ReadDefinitionKey(ar, "File Unit   < %d >", &FileUnit);
        }
    }
    ReadDefinitionKey(ar, "Color         < %f %f %f %f >", &Color.m_fRed, &Color.m_fGreen, &Color.m_fBlue,
                      &Color.m_fAlpha);
    ReadTextKey(ar, ColorExpr);
    const char* rows[4] = {"Matrix_X      < %lf %lf %lf %lf >", "Matrix_Y      < %lf %lf %lf %lf >",
                           "Matrix_Z      < %lf %lf %lf %lf >", "Matrix_W      < %lf %lf %lf %lf >"};
    for (int r = 0; r < 4; ++r)
        ReadDefinitionKey(ar, rows[r], &WorldMatrix[r * 4], &WorldMatrix[r * 4 + 1], &WorldMatrix[r * 4 + 2],
                          &WorldMatrix[r * 4 + 3]);
    ReadDefinitionKey(ar, "Origin        < %lf %lf %lf %lf >", &Origin[0], &Origin[1], &Origin[2], &Origin[3]);
    for (CString& e : OriginExpr)
        ReadTextKey(ar, e);
    ReadDefinitionKey(ar, "Rotation      < %lf %lf %lf >", &Rotation[0], &Rotation[1], &Rotation[2]);
    // The angles go through SetRotation as soon as they are known, in addition to being stored in
    // Rotation.
    SetRotation(Rotation[0], Rotation[1], Rotation[2], 0, 1);
    for (CString& e : RotationExpr)
        ReadTextKey(ar, e);
    ReadDefinitionKey(ar, "Scale         < %lf %lf %lf >", &Scale[0], &Scale[1], &Scale[2]);
    for (CString& e : ScaleExpr)
        ReadTextKey(ar, e);
    ReadDefinitionKey(ar, "Translate     < %lf %lf %lf >", &Translate[0], &Translate[1], &Translate[2]);
    for (CString& e : TranslateExpr)
        ReadTextKey(ar, e);
    ReadDefinitionKey(ar, "DisplayMode   < %u >", &DisplayMode);
    ReadDefinitionKey(ar, "ShowObject    < %d >", &ShowObjectFlag);
    if (version > 120)
        ReadDefinitionKey(ar, "GroupObject    < %d >", &GroupObject);
    ReadDefinitionKey(ar, "Solid Color   < %d >", &SolidColor);
    // Read into a local and applied through SetRenderMode, so a line that cannot be read leaves
    // the present mode alone.
    int renderMode = RenderMode;
    if (ReadDefinitionKey(ar, "RenderMode    < %d >", &renderMode))
        SetRenderMode(renderMode);

    // Material names may hold blanks: the whole text between the brackets is the name.
    CString line, materialName;
    if (ReadDefinitionLine(ar, line))
        ExtractStr(line, materialName);
    // An empty name or "None" leaves the material as it is. A real name that the world does not
    // know, or a load without a world, passes null to SetMaterial instead.
    if (!materialName.IsEmpty() && materialName != "None")
        SetMaterial(world ? world->m_MaterialList.Find(materialName) : nullptr);
    ReadTextKey(ar, MaterialExpr);
    CString engineName, channel;
    ReadTextKey(ar, engineName);
    if (version > 102)
        ReadTextKey(ar, channel);
    // Files before version 106 have no index line and use 0, as does a line that cannot be read.
    int engineIndex = 0;
    if (version >= 106 && !ReadDefinitionKey(ar, "Engine Index   < %d >", &engineIndex))
        engineIndex = 0;
    if (!engineName.IsEmpty() && engineName != "None") {
        // Before version 103 there is no channel, so the name alone selects the engine. Versions
        // 103 to 105 search by name, channel and index 0, later ones by the index read. Without a
        // world the engine stays null, and SetEngine is still called.
        C3dObjectEngin* engine = nullptr;
        if (world)
            engine = version < 103 ? world->m_EngineList.Find(engineName)
                                   : world->m_EngineList.Find(engineName, channel,
                                                              static_cast<unsigned int>(engineIndex));
        SetEngine(engine);
    }

    // One map is assumed if the count cannot be read; the reset after the call guards against a
    // value left by a failed scan.
    int maps = 1;
    if (!ReadDefinitionKey(ar, "\tNum Textures  < %d >", &maps))
        maps = 1;
    // Bounds the loop against a damaged count: 4096 is accepted, while 4097 or -1 is reported and
    // treated as no maps, so reading goes on at the next line.
    if (maps < 0 || maps > 4096) {
        DefinitionReadFailure(ar, "the number of texture maps is out of range");
        maps = 0;
    }
    for (int i = 0; i < maps; ++i) {
        if (!ReadDefinitionLine(ar, line))
            break;
        // The key has 11 characters. A line with another start is dropped and still uses up one
        // turn of the loop.
        if (line.Left(11) != "Texture Map")
            continue;
        CString file;
        ExtractStr(line, file);
        CTextureMap* map = nullptr;
        if (!file.IsEmpty() && file != "None") {
            Vexel.ValidateFileName(file);
            map = AddTextureMap(world, file);
        }
        // A created map reads its own block. Without one, the code below has to step over that
        // block, or its lines would be taken for the fields that follow.
        if (map) {
            map->Serialize(ar, version);
            continue;
        }
        // The map's own block follows whether or not its texture loaded.
        CString next;
        if (!ReadNonEmptyLine(ar, next))
            break;
        // A missing block is tolerated: the line is put back and becomes the next map line or the
        // attachment line.
        if (next == "CTextureMap {")
            SkipDefinitionBlock(ar);
        else
            UnreadDefinitionLine(ar, next);
    }

    ReadDefinitionKey(ar, "Attachment Point < %d >", &AttachmentPoint);
    if (AttachmentPoint) {
        // Only a solver opener belongs to the solver: any other line is left for the next reader.
        CString next;
        if (ReadNonEmptyLine(ar, next)) {
            if (CAttachBase* solver = CAttachBase::IsAssemClass(next)) {
                // The solver is owned by this object, so an earlier one is deleted before the new
                // one takes its place. It is stored before it is read.
                delete AttachSolver;
                AttachSolver = solver;
                solver->Serialize(ar, version, world);
            } else
                UnreadDefinitionLine(ar, next);
        }
    }
    // Files before version 115 hold two more lines at this place; they are read and dropped so
    // that the child list starts at the right line.
    if (version < 115) {
        ReadDefinitionLine(ar, line);
        ReadDefinitionLine(ar, line);
    }
    // Must stay the last read, since it consumes the closing line of this object's block.
    LoadChildObjects(ar, version, world);
    // The solid colour is applied after the children are in place, although the colour itself was
    // read much earlier.
    if (SolidColor)
        SetColor4fv(&Color, 0);
}

// ---- child lists ----------------------------------------------------------------------------------

void C3dObject::SaveChildObjects(CArchive& ar, int version, C3dWorld* world)
{
    // Indents the child blocks one step deeper for the length of this method. The lines below
    // fetch DefinitionIndent afresh, because a copy taken earlier would hold the parent's indent.
    CDefinitionIndent deeper;
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        // Axis blocks are written by the axis classes of the machine world; here the line says none.
        if (world && world->m_bEngineLines)
            WriteDefinitionLine(ar, "%s\tEngin < %d >\r\n", DefinitionIndent.GetString(), 0);
        // A referenced child is written as a reference block in place of its full body;
        // ReadChildBlock recognises that block by its "C3dObjectFile {" opener.
        if (C3dObjectFile::IsReferenced(child, world))
            C3dObjectFile::WriteReference(ar, version, world, child);
        else
            child->Serialize(ar, version, world);
    }
}

// Tries the line as a file reference, a shape and a light, in that order. True means the block was
// read through its end; false means nothing beyond the line was consumed, so the caller still has
// to skip the block.
bool C3dObject::ReadChildBlock(CArchive& ar, CString& line, int version, C3dWorld* world)
{
    if (line == "C3dObjectFile {") {
        // The reference is a temporary reader: it gets this object as the parent and is gone once
        // its block is read.
        C3dObjectFile reference;
        reference.Serialize(ar, version, world, this);
        return true;
    }
    if (C3dObject* shape = IsShapeClass(line)) {
        // The child is read completely, with its own children, before it is attached to this
        // object.
        shape->Serialize(ar, version, world);
        AddChildObject(shape, world);
        return true;
    }
    if (C3dObject* light = IsLightClass(line)) {
        light->Serialize(ar, version, world);
        AddChildObject(light, world);
        return true;
    }
    return false;
}

// Reads child blocks until the "}" that ends this object. Nested objects call this method in turn
// and consume their own closing lines, so a "}" seen here belongs to this level. Lines that are
// neither a closing line, a flag nor a block opener are passed over.
void C3dObject::LoadChildObjects(CArchive& ar, int version, C3dWorld* world)
{
    CString line;
    while (ReadDefinitionLine(ar, line)) {
        if (line == "}")
            return;
        // The flag line is optional and stands before the child it belongs to. After "Engin < 0 >"
        // the next line is normally an opener such as "C3dObjectMesh {", so it is fetched here and
        // handled in the same turn.
        const int flag = EngineLineFlag(line);
        if (flag != -1) {
            if (flag == 1) {
                // An inline axis block is not read: the file must not be saved over without it.
                SkipAxisBlock(ar);
                if (world)
                    world->m_LoadIncomplete = 1;
            }
            if (!ReadNonEmptyLine(ar, line))
                return;
            // A flag line may also be the last thing in the block, so the closing line is tested
            // again.
            if (line == "}")
                return;
        }
        if (ReadChildBlock(ar, line, version, world)) {
            // The user stopped the loading at a missing file: the rest of this object is passed over.
            if (world && !world->m_ContinueLoading) {
                // The child has consumed its own closing line, so this skip runs to the end of the
                // present object. The flag stays cleared, and the enclosing levels leave their
                // loops in the same way.
                SkipDefinitionBlock(ar);
                return;
            }
            continue;
        }
        // A block no factory knows is passed over whole, so its closing line does not end this object;
        // the load counts as incomplete, so a save cannot drop it silently.
        if (IsDefinitionBlockOpener(line)) {
            CString what;
            CString opener = line;
            opener.Trim();
            // Formatted before the skip, while the line number still points at the opener. The
            // trimmed copy serves the message; line itself is not changed.
            what.Format("line %d: a block \"%s\" was skipped", CDefinitionFile::Of(ar).LineNumber(), opener.GetString());
            SkipDefinitionBlock(ar);
            if (world) {
                world->m_LoadWarnings.Add(what);
                world->m_LoadIncomplete = 1;
            }
        }
    }
    // Reached when the lines run out before a closing line was found. Children read so far remain
    // attached.
    DefinitionReadFailure(ar, "the file ends inside an object block");
}

// ---- object files ---------------------------------------------------------------------------------

C3dObject* C3dObject::LoadObject(const char* path, int* isLight, C3dWorld* world)
{
    // Returns the first shape or light of the file, which the caller then owns, or null if there
    // is none. isLight may be null and is written just when an object is found.
    if (!path)
        return nullptr;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        CString text;
        text.Format("Could not open object file '%s'!\r\n", path);
        ShowLibraryError(text);
        return nullptr;
    }
    C3dObject* result = nullptr;
    CVexelModelFolder modelFolder(path);
    try {
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        // LoadChildObjects fetches this object again through CDefinitionFile::Of(ar) to get the
        // line number, so it has to live as long as the reading does.
        CDefinitionFile definition(ar);
        CString line;
        // 102 serves when the first line cannot be read, and is the fallback given to
        // DefinitionFileVersion. With 102 the common block expects no pair, file, channel or index
        // lines, but does drop the two extra lines before the children.
        int version = 102;
        if (definition.ReadLine(line))
            version = DefinitionFileVersion(line, 102);
        // With a bad version the loop does not start, as the version decides which lines exist.
        // The report after the loop still runs and the result is null.
        const bool readable = version != kBadDefinitionVersion;
        if (!readable)
            definition.Fail("the version number is out of range");
        while (readable && ReadDefinitionLine(ar, line)) {
            const int flag = EngineLineFlag(line);
            if (flag != -1) {
                if (flag == 1)
                    SkipAxisBlock(ar);
                if (!ReadNonEmptyLine(ar, line))
                    break;
            }
            // The first object found becomes the result. Later ones are still read in full, which
            // keeps the reader at the right line, and are then deleted.
            if (C3dObject* shape = IsShapeClass(line)) {
                shape->Serialize(ar, version, world);
                // Runs once the whole tree below the shape has been read.
                shape->InitializeCloneObjects(shape);
                if (!result) {
                    result = shape;
                    if (isLight)
                        *isLight = 0;
                } else
                    delete shape;
                continue;
            }
            if (C3dObject* light = IsLightClass(line)) {
                light->Serialize(ar, version, world);
                if (!result) {
                    result = light;
                    if (isLight)
                        *isLight = 1;
                } else
                    delete light;
                continue;
            }
            // An unknown block is passed over whole, so openers nested inside it are not mistaken
            // for top-level objects.
            if (IsDefinitionBlockOpener(line))
                SkipDefinitionBlock(ar);
        }
        ReportDamagedDefinitionFile(path, definition);
        // A stop requested during this load must not carry over, or the next load would break off
        // after its first child.
        if (world)
            world->m_ContinueLoading = 1;
    } catch (const CFileException& e) {
        // An object completed before the exception is still returned below.
        ReportFileException(e);
    }
    return result;
}

// Writes this object with its children as a file that LoadObject can read. Gives 1 on success and
// 0 for a null path, a file that cannot be opened or a failed write.
int C3dObject::SaveObject(const char* path, C3dWorld* world)
{
    if (!path)
        return 0;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        CString text;
        text.Format("Could not open object file '%s'!\r\n", path);
        ShowLibraryMessage(text);
        return 0;
    }
    try {
        CArchive ar(&file, CArchive::store, 4096);
        // The indent is shared by the writing helpers. It is emptied so that the object starts at
        // the left margin whatever the caller had set, and put back afterwards.
        const CString savedIndent = DefinitionIndent;
        DefinitionIndent = "";
        // Must be the first line, because LoadObject takes the version from there. The two lines
        // after it hold plain text, which matches no flag or opener in the loading loop.
        WriteDefinitionLine(ar, "// Version: 1.25\r\n");
        WriteDefinitionLine(ar, "// Orvello Object Definition File\r\n");
        WriteDefinitionLine(ar, "// One scene object with its children, written by the scene library.\r\n");
        // Tells the loader that no axis block precedes the object; the object's opener comes next.
        WriteDefinitionLine(ar, "\tEngin < %d >\r\n", 0);
        Serialize(ar, kObjectBodyVersion, world);
        DefinitionIndent = savedIndent;
        // Closed inside the try block, archive before file, so an error while the last buffered
        // data is written still reaches the handler and gives 0.
        ar.Close();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        ReportFileException(e);
        return 0;
    }
    return 1;
}
