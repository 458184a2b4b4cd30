// Lights: defaults, the light block, bounds, drag handles and copying.
#include <gtest/gtest.h>

#include <memory>

#include "LightTestFiles.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dLight.h"
#include "vexel/3dPoint.h"

namespace {

// Resetting the library state before each test matters for the automatic light names, which a test
// expects to start at 0. The image written here is the texture that the tests' glow flares refer
// to.
class LightTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        WriteBytes(Path("Glow1.bw"), lighttest::LuminanceImage());
    }
    // Reads the first block of the file through the light factory.
    std::unique_ptr<C3dObject> ReadLight(const std::string& file, std::string* rest = nullptr,
                                         CString* failure = nullptr) {
        // The pointer lives outside the lambda because a failed ASSERT inside leaves only the
        // lambda. The result can then be empty, so callers check it for null before use.
        std::unique_ptr<C3dObject> light;
        CString f = lighttest::ReadDefinition(
            Path(file.c_str()),
            [&](CArchive& ar) {
                CString line;
                ASSERT_TRUE(ReadDefinitionLine(ar, line));
                // The opening line selects the class to create, so it must be consumed first.
                // Serialize then carries on from the line after it.
                light.reset(C3dObject::IsLightClass(line));
                ASSERT_NE(light, nullptr) << line.GetString();
                // The number 330 is version 3.30, the same version that the plain copy states in
                // its first line.
                light->Serialize(ar, 330, nullptr);
            },
            rest);
        if (failure) *failure = f;
        return light;
    }
};

} // namespace

TEST_F(LightTest, NewLightsAreNumberedAndDirectional) {
    C3dObjectLight a, b;
    // Both lights take the next free number when constructed, so the names depend on the order of
    // declaration and on the reset in SetUp.
    EXPECT_EQ(a.Name, "Light 0");
    EXPECT_EQ(b.Name, "Light 1");
    EXPECT_EQ(a.ObjectType, 1);
    // The direction (1, -1, 1) is held in Origin with a w of 0, which is how OpenGL marks a
    // directional light.
    EXPECT_EQ(a.Origin[0], 1);
    EXPECT_EQ(a.Origin[1], -1);
    EXPECT_EQ(a.Origin[2], 1);
    EXPECT_EQ(a.Origin[3], 0);
    EXPECT_FLOAT_EQ(a.AmbientColor.m_fRed, 0.3f);
    EXPECT_FLOAT_EQ(a.DiffuseColor.m_fGreen, 0.7f);
    EXPECT_FLOAT_EQ(a.SpecularColor.m_fBlue, 0.9f);
    EXPECT_NE(a.Quadric, nullptr);
    EXPECT_TRUE(a.IsLight());
    // Setting the type by code leaves w alone.
    a.LightType = 2;
    EXPECT_EQ(a.Origin[3], 0);
}

// A light with every field set by the test is written once and read twice, from the scrambled file
// and from its decoded copy. Both reads must give the same light.
TEST_F(LightTest, BlockRoundTripsPlainAndScrambled) {
    C3dObjectLight light;
    light.Radius = 0.75f;
    light.SetDirection(0.5, -0.25, 3);
    light.LightType = 2;
    light.SpotLight = 1;
    light.DisplayAs = 3;
    light.AmbientColor.SetColor4f(0.1f, 0.2f, 0.3f, 0.5f);
    light.DiffuseColor.SetColor4f(0.4f, 0.5f, 0.6f, 1);
    light.SpecularColor.SetColor4f(0.7f, 0.8f, 0.875f, 0.25f);
    light.SetSpecularPwr(12.5);
    light.SetSpotAngle(30);
    // These attenuations are exact in binary and fit into six decimals (0.0625 is written as
    // 0.062500), so going through text loses nothing.
    light.SetAttenuation(0.5, 0.125, 0.0625);
    light.Name = "Key light";
    light.SetOrigin(4, 5, 6, 0, 0, 1);
    float rgb[3] = {1, 0.5f, 0};
    light.Flares.m_strGlowList = "Sun";
    light.Flares.Append(CFlare::Create(FlareGlow, Path("Glow1.bw").c_str(), "Glow1", 0.8, 1, rgb, 1));
    lighttest::WriteDefinition(Path("light.txt"), [&](CArchive& ar) {
        light.Serialize(ar, 330, nullptr);
        // A second opening line follows the block, so a reader that stops too early or runs on too
        // far is noticed in the leftover lines.
        WriteDefinitionLine(ar, "C3dObjectLight {\r\n");
    });
    const std::string plain = lighttest::PlainCopy(Path("light.txt"));
    WriteBytes(Path("plain.txt"), plain);
    EXPECT_EQ(plain.find("Pair Marked"), std::string::npos);
    EXPECT_NE(plain.find("Quadratic Atenuation  < 0.062500 >"), std::string::npos);

    for (const char* file : {"light.txt", "plain.txt"}) {
        SCOPED_TRACE(file);
        std::string rest;
        CString failure;
        auto object = ReadLight(file, &rest, &failure);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(rest, "C3dObjectLight {\n"); // the next block is left for the caller
        auto* back = static_cast<C3dObjectLight*>(object.get());
        EXPECT_EQ(back->Name, "Key light");
        EXPECT_FLOAT_EQ(back->Radius, 0.75f);
        EXPECT_EQ(back->Direction[0], 0.5);
        EXPECT_EQ(back->Direction[1], -0.25);
        EXPECT_EQ(back->Direction[2], 3);
        EXPECT_EQ(back->LightType, 2);
        EXPECT_EQ(back->SpotLight, 1);
        EXPECT_EQ(back->DisplayAs, 3);
        // Each loaded colour is paired with its source and compared within 1e-6, since values such
        // as 0.1 are not exact once they have passed through decimal text.
        for (auto [a, b] : {std::pair{&back->AmbientColor, &light.AmbientColor},
                            std::pair{&back->DiffuseColor, &light.DiffuseColor},
                            std::pair{&back->SpecularColor, &light.SpecularColor}})
            EXPECT_EQ(a->Compare(b, 1e-6f), 1);
        // SetSpecularPwr ends up in SpotExponent and SetSpotAngle in CutoffAngle, so the 12.5 and
        // 30 set above are checked under these other names.
        EXPECT_FLOAT_EQ(back->SpotExponent, 12.5f);
        EXPECT_FLOAT_EQ(back->CutoffAngle, 30);
        EXPECT_FLOAT_EQ(back->ConstantAttenuation, 0.5f);
        EXPECT_FLOAT_EQ(back->LinearAttenuation, 0.125f);
        EXPECT_FLOAT_EQ(back->QuadraticAttenuation, 0.0625f);
        EXPECT_EQ(back->Origin[0], 4);
        EXPECT_EQ(back->Origin[3], 1); // a positional light's w
        EXPECT_EQ(back->Flares.m_strGlowList, "Sun");
        ASSERT_EQ(back->Flares.GetCount(), 1);
        EXPECT_EQ(back->Flares.GetAt(0)->m_strName, "Glow1");
        EXPECT_FLOAT_EQ(back->Flares.GetAt(0)->m_Color.m_fGreen, 0.5f);
    }
}

// The old text is made by editing a freshly written block: the flare list is cut out and the
// opening line replaced. The trailing After line shows whether a reader looking for the missing
// list swallows what comes next.
TEST_F(LightTest, OlderOpenersAndMissingFlareListRead) {
    // A light block as older writers left it: another opener and no flare list.
    C3dObjectLight light;
    light.Name = "Old";
    light.Radius = 2;
    light.DisplayAs = 1;
    light.QuadraticAttenuation = 0.5f;
    lighttest::WriteDefinition(Path("light.txt"), [&](CArchive& ar) {
        light.Serialize(ar, 330, nullptr);
        WriteDefinitionLine(ar, "After < 1 >\r\n");
    });
    std::string plain = lighttest::PlainCopy(Path("light.txt"));
    const auto from = plain.find("    CFlareArray {");
    // The light has no flares, so the first closing line found belongs to the list itself. With a
    // flare inside, a deeper closing line would match too, because its indentation also ends in
    // four spaces.
    const auto to = plain.find("    }\r\n", from);
    // Checking the end is enough: if the opener were not found, the search would start at npos and
    // fail as well.
    ASSERT_NE(to, std::string::npos);
    // Seven is the length of the closing line: four spaces, the brace, and the two line-end
    // characters.
    plain.erase(from, to + 7 - from);
    for (const char* opener : {"C3dLightAmbient {", "C3dLightDirectional {"}) {
        SCOPED_TRACE(opener);
        std::string text = plain;
        // Sixteen is the length of the opener being replaced, 14 letters plus a space and a brace.
        // The text is copied anew for each opener because this line removes the one it searches
        // for.
        text.replace(text.find("C3dObjectLight {"), 16, opener);
        WriteBytes(Path("old.txt"), text);
        std::string rest;
        CString failure;
        auto object = ReadLight("old.txt", &rest, &failure);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(failure, "");
        auto* back = static_cast<C3dObjectLight*>(object.get());
        EXPECT_EQ(back->Name, "Old");
        EXPECT_FLOAT_EQ(back->Radius, 2);
        EXPECT_EQ(back->DisplayAs, 1);
        EXPECT_FLOAT_EQ(back->QuadraticAttenuation, 0.5f);
        EXPECT_EQ(back->Flares.GetCount(), 0);
        EXPECT_EQ(rest, "After < 1 >\n");
    }
}

// A false result comes in two forms: type 0 still zeroes the box, while the unknown type 7 leaves
// it untouched.
TEST_F(LightTest, ShapeBounds) {
    struct Case {
        int displayAs;
        bool result;
        double lo[3], hi[3];
    } cases[] = {
        {0, false, {0, 0, 0}, {0, 0, 0}},
        {1, true, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}},
        {2, true, {-0.5, -1, -0.5}, {0.5, 1, 0.5}},
        {3, true, {-0.5, -0.5, 0}, {0.5, 0.5, 0}},
        {4, true, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}},
        {7, false, {9, 9, 9}, {9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayAs);
        C3dObjectLight light;
        light.DisplayAs = c.displayAs;
        C3dBoundingBox box;
        // The box starts at 9 everywhere, a value no shape produces, so written bounds can be told
        // from untouched ones.
        std::fill(box.m_dMin, box.m_dMin + 3, 9.0);
        std::fill(box.m_dMax, box.m_dMax + 3, 9.0);
        EXPECT_EQ(light.GetShapeBounds(&box), c.result);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(box.m_dMin[k], c.lo[k]);
            EXPECT_EQ(box.m_dMax[k], c.hi[k]);
        }
    }
}

TEST_F(LightTest, DragHandles) {
    C3dObjectLight light;
    // The x and y of this direction are added to a cone handle's offset when it is read back:
    // offset (1, 0) reads as (1.5, 0.25).
    light.SetDirection(0.5, 0.25, 1);
    double x, y, z;
    // Cone handles: the offset is kept, the cutoff follows the angle across the axis.
    struct Case {
        int handle;
        double x, y;
        float cutoff;
        double gx, gy;
    } cases[] = {
        {1, 1, 0, 45, 1.5, 0.25}, {2, 0, 0.5, 26.565051f, 0.5, 0.75}, {3, -1, 0, 45, -0.5, 0.25},
        {4, 0, 2, 0, 0.5, 2.25},  {1, -1, 0, 0, -0.5, 0.25},
    };
    // The cutoff is the arctangent of the offset over the distance 1: 1 gives 45 degrees, 0.5
    // gives 26.565. Each handle counts only its own side of the axis, so handle 1 dragged to x -1
    // and handle 4 to y 2 give 0. The offset itself is still kept in those cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        C3dPoint* h = C3dObjectLight::ConeHandle(c.handle);
        light.SetObjVerticeOrigin(h, c.x, c.y, 1);
        EXPECT_NEAR(light.CutoffAngle, c.cutoff, 1e-4);
        light.GetObjVerticeOrigin(h, &x, &y, &z);
        EXPECT_DOUBLE_EQ(x, c.gx);
        EXPECT_DOUBLE_EQ(y, c.gy);
        EXPECT_EQ(z, 1);
    }
    // The direction handle turns the light about x from the angles saved when it was picked up.
    light.Rotation[0] = 10;
    light.Rotation[1] = 20;
    // This read has a side effect the next steps need: it stores the current angles, 10 and 20, as
    // the starting point of the drag.
    light.GetObjVerticeOrigin(C3dObjectLight::DirectionHandle(), &x, &y, &z);
    EXPECT_EQ(x, 0.5);
    light.Rotation[0] = 99; // changed while dragging: the saved angles count
    light.SetObjVerticeOrigin(C3dObjectLight::DirectionHandle(), 0, 1, 2);
    // Counting from the saved 10 gives -35. Counting from the current 99 would give 54.
    EXPECT_NEAR(light.Rotation[0], 10 - 45, 1e-9);
    EXPECT_NEAR(light.Rotation[1], 20, 1e-9);
    EXPECT_EQ(light.Direction[2], 2);

    // A point that is no handle of the light must read as zeros. The outputs are preset to 7 so
    // that leaving them unwritten would fail.
    C3dPoint stranger(1, 2, 3, 0);
    x = y = z = 7;
    light.GetObjVerticeOrigin(&stranger, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0);
    light.GetObjVerticeOrigin(nullptr, &x, &y, &z);
    // A null handle changes nothing, so the direction's z stays at the 2 left by the drag above.
    light.SetObjVerticeOrigin(nullptr, 5, 5, 5);
    EXPECT_EQ(light.Direction[2], 2);
}

TEST_F(LightTest, CopyTakesLightFieldsAndReplacesFlares) {
    C3dObjectLight source;
    source.SetAttenuation(1, 2, 3);
    source.DisplayAs = 2;
    source.LightType = 0;
    source.CutoffAngle = 20;
    source.DiffuseColor.SetColor4f(0, 1, 0, 1);
    source.DiffuseColor.m_strName = "green";
    source.SetDirection(1, 1, 1);
    // A new light has 1 here and the source gets 0, so the 1 expected in the target below shows
    // that this field is not copied.
    source.FixedToViewer = 0;
    float rgb[3] = {1, 1, 1};
    source.Flares.Append(CFlare::Create(FlareGlow, Path("Glow1.bw").c_str(), "Glow1", 1, 1, rgb, 1));
    source.SetOrigin(7, 8, 9, 0, 0, 1);

    C3dObjectLight target;
    // The target begins with a flare of its own. Finding only Glow1 afterwards shows that the list
    // is replaced and not appended to.
    target.Flares.Append(CFlare::Create(FlareBeam, "", "Old", 1, 1, rgb, 1));
    // Copy runs from the object it is called on into its argument.
    source.Copy(&target, 0, 0);
    EXPECT_FLOAT_EQ(target.QuadraticAttenuation, 3);
    EXPECT_EQ(target.DisplayAs, 2);
    EXPECT_EQ(target.LightType, 0);
    EXPECT_FLOAT_EQ(target.CutoffAngle, 20);
    EXPECT_EQ(target.DiffuseColor.m_strName, "green");
    ASSERT_EQ(target.Flares.GetCount(), 1);
    EXPECT_EQ(target.Flares.GetAt(0)->m_strName, "Glow1");
    EXPECT_EQ(target.Direction[0], 0); // kept
    EXPECT_EQ(target.FixedToViewer, 1);
    EXPECT_EQ(target.Origin[0], 7); // the base copy follows

    std::unique_ptr<C3dObject> copy(source.CreateCopy(0, 0));
    // The class check comes first because the static_cast on the next line does no checking of its
    // own.
    ASSERT_TRUE(copy->IsKindOf(C3dObjectLight::GetThisClass()));
    EXPECT_EQ(static_cast<C3dObjectLight*>(copy.get())->Flares.GetCount(), 1);
    // A null target must simply be ignored, so returning without a crash is the whole check.
    source.Copy(nullptr, 0, 0);
}
