/*
 * Checks how texture maps are named, looked up in their array, stored and read back, and when they
 * delete the texture they point to. The textures are made in memory with only a file name, so no
 * image is loaded. A map deletes its texture unless a texture list holds it, which lets several
 * maps share one. The storing tests also check where the archive stands after a read, because the
 * map block may be absent and the next line then belongs to another reader.
 */
#include "vexel/TextureMap.h"

#include <string>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/DefinitionText.h"
#include "vexel/Luminance.h"
#include "vexel/Texture.h"

namespace {
// The new texture is the caller's until it goes to a map or a list.
CTexture* Named(const char* name)
{
    auto* t = new CLuminance;
    t->m_strFileName = name;
    return t;
}
class TextureMapTest : public TempDirTest {};
} // namespace

TEST_F(TextureMapTest, MapNamesAndLookup)
{
    CTextureMapArray maps;
    CTextureMap* wood = CTextureMap::Create(Named("C:\\tex\\wood.grain.bw"), 2);
    ASSERT_NE(wood, nullptr);
    // The map name drops the folder and everything from the first dot on, not the last, so
    // "wood.grain.bw" becomes "wood"; the second argument of Create gives the number.
    EXPECT_EQ(wood->m_strMapName, "wood <TextureMap No. 2>");
    EXPECT_EQ(wood->m_strTextureFileName, "C:\\tex\\wood.grain.bw");
    EXPECT_EQ(wood->m_nProjectionMap, 4);
    EXPECT_EQ(CTextureMap::Create(nullptr, 0), nullptr);

    CTextureMap* a = CTextureMap::Create(Named("a.bw"), 0);
    CTextureMap* b = CTextureMap::Create(Named("b.bw"), 1);
    maps.Append(a);
    maps.Append(b);
    EXPECT_EQ(maps.Find("b <TextureMap No. 1>"), b);
    EXPECT_EQ(maps.Find("c <TextureMap No. 1>"), nullptr);
    EXPECT_EQ(maps.Find(a->GetTexture()), a->GetTexture());
    // Destroys the map as well as taking it out of the array, so a must not be used after this.
    maps.Delete(a);
    EXPECT_EQ(maps.GetCount(), 1);
    // This map was never appended, so the test has to delete it.
    delete wood;
}

TEST_F(TextureMapTest, MapsDeleteOnlyTexturesNoListHolds)
{
    CTextureArray world;
    CTexture* shared = Named("shared.bw");
    // The list has to hold the texture before the maps are destroyed; otherwise both maps sharing
    // it would delete it.
    world.Append(shared);
    {
        CTextureMapArray maps;
        maps.Append(CTextureMap::Create(shared, 0));
        maps.Append(CTextureMap::Create(shared, 1));
        maps.Append(CTextureMap::Create(Named("own.bw"), 2)); // deleted with its map
        maps.DeleteAll();
        EXPECT_EQ(maps.GetCount(), 0);
    }
    // The list's texture is still alive (ASan reports a use after free otherwise).
    EXPECT_EQ(world.Find(CString("shared.bw")), shared);
    EXPECT_EQ(shared->m_strFileName, "shared.bw");
}

TEST_F(TextureMapTest, LengthAndWrittenText)
{
    CTextureMap map;
    map.SetLength3f(50, 100, 200);
    // A length of 100 is scale 1, so 50 gives 0.5 and 200 gives 2.
    EXPECT_DOUBLE_EQ(map.m_dScale[0], 0.5);
    EXPECT_DOUBLE_EQ(map.m_dScale[2], 2);
    double x, y, z;
    map.GetLength3f(&x, &y, &z);
    EXPECT_DOUBLE_EQ(y, 100);

    map.SetOrigin3f(1, 2, 3);
    map.SetRotation3f(10, 20, 30);
    map.SetTile3i(2, 3, 4);
    // Not the default 4, so the value read back can only have come from the file.
    map.m_nProjectionMap = 3;
    CTextureMap read;
    std::string stored;
    StoreThenLoad(
        Path("map.txt"),
        [&](CArchive& ar) {
            map.Serialize(ar, 100);
            WriteDefinitionLine(ar, "C3dNext {\r\n");
        },
        [&](CArchive& ar) {
            CDefinitionFile file(ar);
            CString first;
            ASSERT_TRUE(ReadDefinitionLine(ar, first));
            // The line is put back, so the map must start from a returned line just as it would
            // from a fresh one.
            UnreadDefinitionLine(ar, first);
            read.Serialize(ar, 100);
            EXPECT_FALSE(file.HasFailed()) << file.Failure().GetString();
            CString next;
            ASSERT_TRUE(ReadDefinitionLine(ar, next));
            EXPECT_EQ(next, "C3dNext {");
        });
    EXPECT_DOUBLE_EQ(read.m_dOrigin[2], 3);
    EXPECT_DOUBLE_EQ(read.m_dRotation[0], 10);
    EXPECT_DOUBLE_EQ(read.m_dRotation[2], 30);
    EXPECT_EQ(read.m_nTile[1], 3);
    EXPECT_EQ(read.m_nProjectionMap, 3);
}

TEST_F(TextureMapTest, MissingBlockLeavesTheNextLine)
{
    CTextureMap read;
    StoreThenLoad(
        Path("none.txt"), [&](CArchive& ar) { WriteDefinitionLine(ar, "C3dObject {\r\n"); },
        [&](CArchive& ar) {
            CDefinitionFile file(ar);
            // The line found here isn't the start of a map block. Serialize has to hand it back
            // for the next reader and leave the map's defaults alone.
            read.Serialize(ar, 100);
            CString next;
            ASSERT_TRUE(ReadDefinitionLine(ar, next));
            EXPECT_EQ(next, "C3dObject {");
        });
    EXPECT_EQ(read.m_nProjectionMap, 4);
}
