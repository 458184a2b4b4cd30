// Lens flares: elements, the owning list, their blocks, and the default library and presets.
#include <gtest/gtest.h>

#include <memory>

#include "LightTestFiles.h"
#include "fw/ItemList.h"
#include "vexel/3dFlare.h"
#include "vexel/Texture.h"

namespace {

// Exercises single flares made by CFlare::Create, the CFlareArray that takes ownership of them,
// and the default tables filled by InitializeDefaultLensFlares. Create leaves the texture pointer
// null, so tests of names, types and colours can use any file name. Copying a list and reading one
// back do load the images, so those tests run on the FlareFiles fixture, which writes real image
// files first. Flares go into a list by Append, and the tests then keep the raw pointers only to
// compare them.
float White[3] = {1, 1, 1};

class FlareFiles : public TempDirTest {
protected:
    // The base class runs first, because the images are written into its test folder. Only
    // Glow1.bw and Beam0.bw are created, so Missing.bw, used further down, names an image that
    // cannot load.
    void SetUp() override {
        TempDirTest::SetUp();
        WriteBytes(Path("Glow1.bw"), lighttest::LuminanceImage());
        WriteBytes(Path("Beam0.bw"), lighttest::LuminanceImage());
    }
    // Names, types and numbers of a list as one text.
    static std::string Describe(const CFlareArray& list) {
        // One string comparison covers the count, order and contents of a list. The %g format
        // drops trailing zeros, so a scale of 1.25 reads as 1.25 and a glow at 0.5 gives
        // "Glow1/0/1.25/0.5/0.5,0,0,0;".
        std::string s;
        for (int i = 0; i < list.GetCount(); ++i) {
            const CFlare* f = list.GetAt(i);
            CString one;
            one.Format("%s/%d/%g/%g/%g,%g,%g,%g;", f->m_strName.GetString(), int(f->m_enType), f->m_dScale,
                       f->m_dAxisLocation, f->m_Color.m_fRed, f->m_Color.m_fGreen, f->m_Color.m_fBlue,
                       f->m_Color.m_fAlpha);
            s += one.GetString();
        }
        return s;
    }
};

} // namespace

// Factor 0.6 turns red 1 into 0.6, while 1.5 leaves it at 1 instead of raising it to 1.5. Alpha
// comes out as 0 in each case.
TEST(Flare, CreateScalesTheColourOnlyByFactorsUpToOne) {
    struct Case {
        float rgb[3];
        float factor;
        float expected[4];
    } cases[] = {
        {{1, 0, 0}, 0.6f, {0.6f, 0, 0, 0}},
        {{1, 0, 0}, 1.5f, {1, 0, 0, 0}},
        {{0.5f, 1, 0.25f}, 1.0f, {0.5f, 1, 0.25f, 0}},
    };
    for (auto& c : cases) {
        // This flare goes into no list, so the test has to delete it itself.
        std::unique_ptr<CFlare> f(CFlare::Create(FlareBeam, "a.bw", "A", 2, 3, c.rgb, c.factor));
        EXPECT_FLOAT_EQ(f->m_Color.m_fRed, c.expected[0]);
        EXPECT_FLOAT_EQ(f->m_Color.m_fGreen, c.expected[1]);
        EXPECT_FLOAT_EQ(f->m_Color.m_fBlue, c.expected[2]);
        EXPECT_FLOAT_EQ(f->m_Color.m_fAlpha, c.expected[3]);
        EXPECT_EQ(f->m_pTexture, nullptr);
    }
    // The texture-taking constructor starts from an opaque colour.
    CFlare g(FlareGlow, nullptr, 1, 1, White, 0.5f);
    // Alpha 1 times the factor 0.5 gives 0.5, so here alpha is scaled along with the colour.
    EXPECT_FLOAT_EQ(g.m_Color.m_fAlpha, 0.5f);
}

TEST(FlareArray, ListOperations) {
    CFlareArray list;
    list.Append(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    CFlare* a = CFlare::Create(FlareGlow, "", "Glow1", 1, 1, White, 1);
    CFlare* b = CFlare::Create(FlareBeam, "", "Beam0", 1, 1, White, 1);
    CFlare* c = CFlare::Create(FlareGlow, "", "Ring0", 1, 1, White, 1);
    list.Append(a);
    list.Append(b);
    list.Append(c);
    // The search by name ignores case: "glow1" finds "Glow1".
    EXPECT_EQ(list.Find("glow1"), a);
    EXPECT_EQ(list.Find("nothing"), nullptr);
    // This flare lives on the stack and is not in the list. Remove has to report 0 for it and
    // leave both it and the list alone.
    CFlare stranger;
    EXPECT_EQ(list.Remove(&stranger), 0);
    EXPECT_EQ(list.Remove(nullptr), 0);
    EXPECT_EQ(list.GetCount(), 3);

    fw::MemoryItemList box;
    // With a type given, only matching flares are added, and the first of them is returned. The
    // item data holds the flare's own pointer, so the box refers to the list's elements and must
    // not be used after they are deleted.
    EXPECT_EQ(list.LoadComboBox(&box, FlareBeam), b);
    ASSERT_EQ(box.GetCount(), 1);
    EXPECT_EQ(box.GetItemDataPtr(0), b);
    // The box is emptied first, since otherwise the beam already in it could be counted along with
    // the three new entries.
    box.ResetContent();
    EXPECT_EQ(list.LoadComboBox(&box), a);
    EXPECT_EQ(box.GetCount(), 3);
    EXPECT_EQ(list.LoadComboBox(nullptr), nullptr);

    // Both glows go, the first and the last element, so b moves from index 1 to index 0.
    list.DeleteType(FlareGlow);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0), b);
    // This overload looks for the address itself. After DeleteType the pointer a serves only as a
    // value to compare and must not be followed.
    EXPECT_EQ(list.Find(a), nullptr);
}

TEST(FlareDefaults, LibraryAndPresets) {
    CLensFlareDefaults d;
    InitializeDefaultLensFlares(d, "/opt/vexel");
    // The order matters, because the loop below derives the type from the index: 0 to 2 are glows,
    // 3 to 12 beams and 13 to 16 reflexes, 17 in all.
    const char* names[] = {"Glow0", "Glow1",   "Ring0",   "Beam0",   "Beam1",  "Beam2",
                           "Beam3", "Beam4",   "Beam5",   "Beam6",   "Beam7",  "Beam8",
                           "Beam9", "Reflex0", "Reflex1", "Reflex2", "Reflex3"};
    ASSERT_EQ(d.m_FlareElements.GetCount(), 17);
    for (int i = 0; i < 17; ++i) {
        const CFlare* f = d.m_FlareElements.GetAt(i);
        EXPECT_EQ(f->m_strName, names[i]);
        // The folder is joined with backslashes even when the root is written with forward
        // slashes.
        EXPECT_EQ(f->m_strFileName, CString("/opt/vexel\\Luminance\\") + names[i] + ".bw");
        EXPECT_EQ(f->m_enType, i < 3 ? FlareGlow : i < 13 ? FlareBeam : FlareReflex);
    }
    const struct {
        const char* name;
        int count;
    } glows[] = {{"Default", 3},     {"Rainbow", 5}, {"Hi-8", 2}, {"CamCorder", 2},
                 {"SearchLight", 2}, {"Star", 3},    {"Sun", 5}};
    for (int p = 0; p < kGlowPresetCount; ++p) {
        EXPECT_EQ(d.m_LensFlares[p].m_strGlowList, glows[p].name);
        EXPECT_EQ(d.m_LensFlares[p].m_strReflexList, "Manual");
        EXPECT_EQ(d.m_LensFlares[p].GetCount(), glows[p].count);
    }
    // The number is 1.1f widened to double. The comparison is exact, so the double literal 1.1
    // would not match.
    EXPECT_EQ(d.m_LensFlares[0].GetAt(0)->m_dScale, 1.100000023841858);
    EXPECT_EQ(d.m_LensFlares[0].GetAt(1)->m_Color.m_fRed, 0.6f);
    EXPECT_EQ(d.m_LensFlares[4].GetAt(0)->m_strFileName, "/opt/vexel\\Luminance\\Glow0.bw");

    // This is a reference, so the deletion changes preset 6 inside d. Three of its five flares are
    // beams, which leaves two.
    CFlareArray& sun = d.m_LensFlares[6];
    sun.DeleteType(FlareBeam);
    ASSERT_EQ(sun.GetCount(), 2);
    EXPECT_EQ(sun.GetAt(0)->m_strName, "Glow1");
    EXPECT_EQ(sun.GetAt(1)->m_strName, "Ring0");

    const char* reflexes[] = {"Red Reflex",    "Green Reflex",  "Blue Reflex",
                              "Yellow Reflex", "Purple Reflex", "Grey Reflex"};
    for (int p = 0; p < kReflexPresetCount; ++p) {
        EXPECT_EQ(d.m_LensReflexes[p].m_strReflexList, reflexes[p]);
        ASSERT_EQ(d.m_LensReflexes[p].GetCount(), 8);
    }
    const CFlare* last = d.m_LensReflexes[3].GetAt(7);
    EXPECT_EQ(last->m_strFileName, "/opt/vexel\\Luminance\\Reflex2.bw");
    // The axis location also passes through float, so the expected value is cast from -1.3f to
    // match exactly.
    EXPECT_EQ(last->m_dAxisLocation, static_cast<double>(-1.3f));
    EXPECT_FLOAT_EQ(last->m_Color.m_fGreen, 0.24f);
    EXPECT_FLOAT_EQ(last->m_Color.m_fBlue, 0.0f);

    CLensFlareDefaults empty;
    InitializeDefaultLensFlares(empty, "");
    // An empty root still gets the separator, which leaves a path starting with a backslash.
    EXPECT_EQ(empty.m_FlareElements.GetAt(0)->m_strFileName, "\\Luminance\\Glow0.bw");
}

// CopyAll adds to what the target already holds and also carries over the list settings. One kept
// flare plus three copied, less the one whose image is missing, makes three.
TEST_F(FlareFiles, CopyAllKeepsTargetAndSkipsImagesThatDoNotLoad) {
    CFlareArray source;
    source.m_strGlowList = "Sun";
    source.m_dReflexSaturation = 0.5;
    source.Append(CFlare::Create(FlareGlow, Path("Glow1.bw").c_str(), "Glow1", 1.2, 1, White, 1));
    source.Append(CFlare::Create(FlareBeam, Path("Missing.bw").c_str(), "Gone", 1, 1, White, 1));
    source.Append(CFlare::Create(FlareBeam, Path("Beam0.bw").c_str(), "Beam0", 0.3, -0.4, White, 1));
    CFlareArray target;
    target.Append(CFlare::Create(FlareReflex, "", "Kept", 1, 1, White, 1));
    source.CopyAll(&target);
    EXPECT_EQ(target.m_strGlowList, "Sun");
    EXPECT_EQ(target.m_dReflexSaturation, 0.5);
    ASSERT_EQ(target.GetCount(), 3);
    EXPECT_EQ(target.GetAt(0)->m_strName, "Kept");
    EXPECT_EQ(target.GetAt(1)->m_strName, "Glow1");
    EXPECT_EQ(target.GetAt(2)->m_strName, "Beam0");
    ASSERT_NE(target.GetAt(2)->m_pTexture, nullptr);
    // The flag is cleared by hand so that the 1 seen afterwards can only come from Rebuild.
    target.GetAt(2)->m_pTexture->m_bNeedsUpload = 0;
    target.Rebuild();
    EXPECT_EQ(target.GetAt(2)->m_pTexture->m_bNeedsUpload, 1);

    CFlareArray beams;
    source.CopyType(&beams, FlareBeam);
    ASSERT_EQ(beams.GetCount(), 1);
    EXPECT_EQ(beams.GetAt(0)->m_strName, "Beam0");
}

TEST_F(FlareFiles, ListRoundTripsPlainAndScrambled) {
    CFlareArray list;
    // The blank inside the name checks that a value is read up to its closing bracket and not just
    // to the first space.
    list.m_strGlowList = "Rain bow";
    // The scales and saturations are exact binary fractions, so they can be compared for equality
    // after the trip through text.
    list.m_dGlowScale = 1.5;
    list.m_dGlowSaturation = 0.25;
    list.m_strReflexList = "Red Reflex";
    list.m_dReflexScale = 0.75;
    list.m_dReflexSaturation = 0.125;
    float red[3] = {1, 0, 0};
    list.Append(CFlare::Create(FlareGlow, Path("Glow1.bw").c_str(), "Glow1", 1.25, 0.5, red, 0.5f));
    list.Append(CFlare::Create(FlareBeam, Path("Missing.bw").c_str(), "Gone", 1, 1, White, 1));
    // The type is stored as its own number: a reflex that uses a beam image must come back as type
    // 2.
    list.Append(CFlare::Create(FlareReflex, Path("Beam0.bw").c_str(), "Odd", 0.125, -1.5, White, 1));
    lighttest::WriteDefinition(Path("list.txt"), [&](CArchive& ar) {
        list.Serialize(ar, 330);
        // This line lies outside the list. Finding it untouched in rest shows that Serialize stops
        // right after its own closing brace.
        WriteDefinitionLine(ar, "Next Key < 1 >\r\n");
    });
    WriteBytes(Path("plain.txt"), lighttest::PlainCopy(Path("list.txt")));
    EXPECT_NE(ReadBytes(Path("plain.txt")).find("    CFlareArray {\r\n        Glow List     < Rain bow >"),
              std::string::npos);
    for (const char* file : {"list.txt", "plain.txt"}) {
        SCOPED_TRACE(file);
        CFlareArray back;
        std::string rest;
        EXPECT_EQ(lighttest::ReadDefinition(
                      Path(file), [&](CArchive& ar) { back.Serialize(ar, 330); }, &rest),
                  "");
        EXPECT_EQ(rest, "Next Key < 1 >\n");
        EXPECT_EQ(back.m_strGlowList, "Rain bow");
        EXPECT_EQ(back.m_dGlowScale, 1.5);
        EXPECT_EQ(back.m_dGlowSaturation, 0.25);
        EXPECT_EQ(back.m_strReflexList, "Red Reflex");
        EXPECT_EQ(back.m_dReflexScale, 0.75);
        EXPECT_EQ(back.m_dReflexSaturation, 0.125);
        EXPECT_EQ(Describe(back), "Glow1/0/1.25/0.5/0.5,0,0,0;Odd/2/0.125/-1.5/1,1,1,0;");
        EXPECT_EQ(back.GetAt(1)->m_strFileName, Path("Beam0.bw").c_str());
    }
}

// An opener spelled CFlareList is accepted like CFlareArray. Without an opener nothing is
// consumed. A flare without a colour block is still kept, and its brace is not taken for the end
// of the list. If the list's own brace is missing, the first line that is not part of it ends the
// list and stays readable for the caller.
TEST_F(FlareFiles, DamagedAndMissingBlocksLoseNothingAfterThem) {
    // The image has to exist, since a flare whose image cannot load would be dropped and the
    // expected counts of 1 would fail.
    const std::string image = Path("Glow1.bw");
    struct Case {
        const char* name;
        std::string text;
        int flares;
        const char* rest;
    } cases[] = {
        {"old opener",
         "CFlareList {\nGlow List < G >\nGlow Scale < 2 >\nGlow Sat'n < 1 >\nReflex List < R >\n"
         "Reflex Scale < 1 >\nReflex Sat'n < 1 >\nCFlare {\nFlare Name < Glow1 >\nFile Name < " +
             image +
             " >\nType < 0 >\nAxis Location < 1 >\nScale < 1 >\nC3dColor {\nName < n >\n"
             "Color < 1 1 1 1 >\n}\n}\n}\nAfter < 1 >\n",
         1, "After < 1 >\n"},
        {"no list", "Name < Light 0 >\nUnit < 1 >\n", 0, "Name < Light 0 >\nUnit < 1 >\n"},
        {"no colour",
         "CFlareArray {\nGlow List < G >\nGlow Scale < 2 >\nGlow Sat'n < 1 >\nReflex List < R >\n"
         "Reflex Scale < 1 >\nReflex Sat'n < 1 >\nCFlare {\nFlare Name < Glow1 >\nFile Name < " +
             image + " >\nType < 0 >\nAxis Location < 1 >\nScale < 1 >\n}\n}\nAfter < 1 >\n",
         1, "After < 1 >\n"},
        {"no list end",
         "CFlareArray {\nGlow List < G >\nGlow Scale < 2 >\nGlow Sat'n < 1 >\nReflex List < R >\n"
         "Reflex Scale < 1 >\nReflex Sat'n < 1 >\nName < Light 0 >\n}\n",
         0, "Name < Light 0 >\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("in.txt"), "// Version: 3.30\n" + c.text);
        CFlareArray back;
        std::string rest;
        lighttest::ReadDefinition(
            Path("in.txt"), [&](CArchive& ar) { back.Serialize(ar, 330); }, &rest);
        EXPECT_EQ(back.GetCount(), c.flares);
        EXPECT_EQ(rest, c.rest);
    }
}
