/*
 * Exercises material lists as they go to definition files and back, and as they fill a list box.
 * Most file tests bind a list to a file by loading it, append materials, save, and read the result
 * into a second list for comparison. The load has to come first, because saving takes no path and
 * writes to the file that was last loaded as a material file. Errors shown to the user are caught
 * by the fixture's reporter, so a test can count them and read their text.
 */
#include "vexel/3dMaterial.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/DefinitionText.h"

namespace {

class MaterialFiles : public TempDirTest {
protected:
    // A list whose save file is an (empty) material definition file at name.
    void BindToNewFile(C3dMaterialList& list, const char* name)
    {
        // A version line alone is enough for the file to be accepted, so the list starts out empty
        // but has somewhere to save.
        WriteBytes(Path(name), "// Version: 3.30\r\n");
        ASSERT_EQ(list.LoadMaterials(Path(name)), 1);
    }
    fw::RecordingReporter reporter;
};

// Names in list order, so a comparison also catches materials that were swapped, lost or added.
std::vector<std::string> Names(C3dMaterialList& list)
{
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(list.GetNext(pos)->m_strName.str());
    return names;
}

TEST(Material, DefaultsAndCreateArgumentOrder)
{
    C3dMaterial d;
    EXPECT_EQ(d.m_strName, "Shiny");
    EXPECT_FLOAT_EQ(d.m_AmbientColor.m_fRed, 0.3f);
    EXPECT_FLOAT_EQ(d.m_DiffuseColor.m_fGreen, 0.8f);
    EXPECT_FLOAT_EQ(d.m_EmissiveColor.m_fAlpha, 1);
    EXPECT_FLOAT_EQ(d.m_fSpecularPower, 20);

    // After the name come four colours of four values each, then specular power, index of
    // refraction, reflection and translucency. The last four differ here (50, 1.5, 0.2, 0.7), so a
    // mixed-up pair would show.
    std::unique_ptr<C3dMaterial> m(
        C3dMaterial::Create("X", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 50, 1.5f, 0.2f, 0.7f));
    EXPECT_FLOAT_EQ(m->m_fSpecularPower, 50);
    EXPECT_FLOAT_EQ(m->m_fIndexOfRefraction, 1.5f);
    EXPECT_FLOAT_EQ(m->m_fReflection, 0.2f);
    EXPECT_FLOAT_EQ(m->m_fTranslucency, 0.7f);

    C3dMaterial copy;
    copy.Copy(m.get());
    EXPECT_EQ(copy.m_strName, "X");
    EXPECT_FLOAT_EQ(copy.m_fTranslucency, 0.7f);
}

TEST_F(MaterialFiles, SaveAndLoadRoundTrip)
{
    C3dMaterialList list;
    BindToNewFile(list, "m.mtl");
    list.Append(C3dMaterial::Create("Brushed Steel", 0.1f, 0.1f, 0.1f, 1, 0.5f, 0.5f, 0.5f, 1, 1.5f, 0.6f, 0.6f, 1,
                                    0, 0, 0, 0, 6, 0, 0.25f, 0));
    list.Append(C3dMaterial::Create("Glass", 0, 0, 0, 1, 0, 0, 0, 1, 0.2f, 0.2f, 0.2f, 1, 0, 0, 0, 0, 6, 1.56f, 0.15f,
                                    1));
    // The name contains the character that closes a value in the file, and it must still come back
    // whole.
    list.Append(C3dMaterial::Create("a > b", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0));
    ASSERT_EQ(list.SaveMaterials(), 1);
    const std::string bytes = ReadBytes(Path("m.mtl"));
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the file begins with these two lines.
    EXPECT_EQ(bytes.rfind("// Version: 3.30\r\n// Brantico Material Defintion File\r\n", 0), 0u);

    C3dMaterialList back;
    ASSERT_EQ(back.LoadMaterials(Path("m.mtl")), 1);
    EXPECT_EQ(Names(back), Names(list));
    C3dMaterial* steel = back.Find("Brushed Steel");
    ASSERT_NE(steel, nullptr);
    EXPECT_FLOAT_EQ(steel->m_SpecularColor.m_fRed, 1.5f); // not clamped
    EXPECT_FLOAT_EQ(steel->m_fReflection, 0.25f);
    EXPECT_FLOAT_EQ(back.Find("Glass")->m_fIndexOfRefraction, 1.56f);
    EXPECT_FLOAT_EQ(back.Find("Glass")->m_fTranslucency, 1);
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();

    // Loading the same file into a filled list leaves three materials, not six.
    ASSERT_EQ(back.LoadMaterials(Path("m.mtl")), 1);
    EXPECT_EQ(back.GetCount(), 3);
}

TEST_F(MaterialFiles, PlainFileAndNameWithoutBracket)
{
    WriteBytes(Path("plain.mtl"), "// Version: 3.30\n// hand written\n\nMaterial {\n\tName          < Matte Red >\n"
                                  "\tAmbientColor  < 0.1 0 0 1 >\n\tDiffuseColor  < 0.8 0 0 1 >\n"
                                  "\tSpecularColor < 0 0 0 1 >\n\tEmissiveColor < 0 0 0 1 >\n"
                                  "\tSpecularPower < 4 >\n\tReflection    < 0 >\n\tTranslucency  < 0 >\n"
                                  "\tIndexOfRefraction < 0 >\n}\nMaterial {\n\tName  no brackets\n}\n");
    // The first line the codec sees is line 2, so the reader sees this file as plain only when the
    // shared state is used; this reader keeps its own state and decodes: nothing is found.
    C3dMaterialList list;
    EXPECT_EQ(list.LoadMaterials(Path("plain.mtl")), 1);

    CFile f;
    ASSERT_TRUE(f.Open(Path("plain.mtl").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    // Has to exist while the list reads from the archive, since it gathers the failure text
    // checked below.
    CDefinitionFile def(ar);
    C3dMaterialList plain;
    plain.Serialize(ar, 330);
    // The block with the unreadable name is kept as a material with the default name, and the
    // problem is reported with its line.
    EXPECT_EQ(Names(plain), (std::vector<std::string>{"Matte Red", "Shiny"}));
    EXPECT_FLOAT_EQ(plain.Find("Matte Red")->m_DiffuseColor.m_fRed, 0.8f);
    EXPECT_NE(def.Failure().Find("line 16"), -1) << def.Failure().GetString();
}

TEST_F(MaterialFiles, DuplicateBlocksAndTruncation)
{
    C3dMaterialList list;
    BindToNewFile(list, "d.mtl");
    list.Append(C3dMaterial::Create("Same", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 11, 0, 0, 0));
    list.Append(C3dMaterial::Create("Same", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 22, 0, 0, 0));
    list.Append(C3dMaterial::Create("Last", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 33, 0, 0, 0));
    ASSERT_EQ(list.SaveMaterials(), 1);
    C3dMaterialList back;
    ASSERT_EQ(back.LoadMaterials(Path("d.mtl")), 1);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"Same", "Last"}));
    // Of two blocks with one name the first wins: power 11 stays and 22 is dropped.
    EXPECT_FLOAT_EQ(back.Find("Same")->m_fSpecularPower, 11);

    // cut the file right after the last "Material {"
    std::string bytes = ReadBytes(Path("d.mtl"));
    // Six lines stand before the first block and each block takes 11, so 6 + 22 + 1 = 29 lines end
    // just after the third block's opening line. Adding 2 steps over the line break that was
    // found.
    std::size_t cut = 0;
    for (int lines = 0; lines < 6 + 11 * 2 + 1; ++lines)
        cut = bytes.find("\r\n", cut) + 2;
    WriteBytes(Path("cut.mtl"), bytes.substr(0, cut));
    C3dMaterialList part;
    ASSERT_EQ(part.LoadMaterials(Path("cut.mtl")), 1);
    EXPECT_EQ(Names(part), (std::vector<std::string>{"Same", "Shiny"}));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(reporter.LastText().Find("line 29"), -1) << reporter.LastText().GetString();
}

TEST_F(MaterialFiles, AModelFileCannotChooseWhereASaveWrites)
{
    C3dMaterialList list;
    list.Append(C3dMaterial::Create());
    EXPECT_EQ(list.LoadMaterials(""), 0);
    EXPECT_EQ(list.LoadMaterials(Path("absent.mtl")), 0);
    // Two loads failed but only one box was shown, the one for the absent file.
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), CString("C3dMaterialList::LoadMaterials - Material file read error.\nCould not "
                                           "open file:\n\n ") + Path("absent.mtl").c_str());
    // A failed load leaves the list without a save file, so saving fails and does not create the
    // absent file.
    EXPECT_EQ(list.SaveMaterials(), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("absent.mtl")));

    WriteBytes(Path("notes.txt"), "precious text\n");
    // Loading a text file that holds no materials still returns 1, but the list is not bound to
    // it. The save that follows must fail and leave the text as it was.
    EXPECT_EQ(list.LoadMaterials(Path("notes.txt")), 1);
    EXPECT_EQ(list.SaveMaterials(), 0);
    EXPECT_EQ(ReadBytes(Path("notes.txt")), "precious text\n");
    EXPECT_EQ(reporter.LastText(), "Could not open material file ''!\n");
}

TEST(MaterialList, FillsBoxes)
{
    C3dMaterialList list;
    fw::MemoryItemList box;
    EXPECT_EQ(list.LoadComboBox(&box), nullptr);
    EXPECT_EQ(box.GetCount(), 0);
    list.Append(C3dMaterial::Create());
    // Returns the first material when there is one, and null for an empty list. The item data
    // points at the list's own material, and filling the box selects nothing.
    EXPECT_EQ(list.LoadComboBox(&box), list.Find("Shiny"));
    EXPECT_EQ(box.GetItemDataPtr(0), list.Find("Shiny"));
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
}

} // namespace
