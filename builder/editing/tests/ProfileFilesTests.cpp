// Profiles saved to their files and read back, and the names of imported objects.
#include "BuilderTestSupport.h"

#include "editing/ProfileFiles.h"

#include "core/ImportDispatch.h"

#include "modelio/MWZelProfile.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace dravik;

using ProfileFiles = ActiveDocumentTest;

// Both signs are run because the height has to come back with its sign, not just as a size.
TEST_F(ProfileFiles, SaveThenReadGivesTheSameSegmentsAndHeight) {
    for (double height : {5.0, -5.0}) {
        CMWZelExtrude profile;
        profile.AddPoint(0, 0, 0);
        profile.AddPoint(10, 0, 0);
        // The arc runs from (10,0) about (10,5) to (10,10), with type 3. It is the third segment,
        // so it is read back at index 2, and its end is checked in m_Points[2].
        profile.AddArc(10, 5, 0, 10, 10, 0, 3);
        profile.AddPoint(0, 0, 0);
        CString path;
        const std::string chosen = Path("square");  // no extension
        std::vector<std::string> messages;
        ProfileSaveRequest request{&profile, false, height,
                                   [&](CString& p) { p = chosen.c_str(); return true; },
                                   [&](const CString& m) { messages.push_back(m.GetString()); }};
        ASSERT_TRUE(SaveProfileToFile(request, path));
        // The chosen name has no extension, so saving adds the one for an extrude profile and
        // reports the completed path to the caller.
        EXPECT_EQ(std::string(path.GetString()), chosen + ".xtr");
        CMWZelExtrude back;
        ASSERT_TRUE(back.ResadFile(path.GetString(), 0));
        ASSERT_EQ(back.GetCount(), 4);
        EXPECT_EQ(back.GetAt(2)->m_IOenumType, 3);
        EXPECT_EQ(back.GetAt(2)->m_Points[2][1], 10.0);
        double low = 0, high = 0;
        back.GetZValues(low, high);
        if (height > 0) {
            EXPECT_EQ(low, 0.0);
            EXPECT_EQ(high, 5.0);
        }
        // The height is worked out from the profile that was read, so this fails if the file lost
        // the direction of the extrusion.
        EXPECT_EQ(ZHeightOf(back), height);
        EXPECT_TRUE(messages.empty());
    }
}

// A cancelled choice and a failed write both return false; only the failure gives a message.
TEST_F(ProfileFiles, CancelledSaveAsWritesNothingAndAFailureIsTold) {
    CMWZelSweep profile;
    profile.AddPoint(1, 0, 0);
    profile.AddPoint(1, 4, 0);
    CString path = Path("kept.sor").c_str();
    std::vector<std::string> messages;
    ProfileSaveRequest cancelled{&profile, true, 0, [](CString&) { return false; },
                                 [&](const CString& m) { messages.push_back(m.GetString()); }};
    EXPECT_FALSE(SaveProfileToFile(cancelled, path));
    EXPECT_FALSE(std::filesystem::exists(Path("kept.sor")));
    EXPECT_TRUE(messages.empty());

    // The chosen directory does not exist, so the file cannot be created.
    ProfileSaveRequest nowhere{&profile, true, 0, [&](CString& p) { p = Path("missing/dir/x").c_str(); return true; },
                               [&](const CString& m) { messages.push_back(m.GetString()); }};
    EXPECT_FALSE(SaveProfileToFile(nowhere, path));
    EXPECT_EQ(messages, std::vector<std::string>{"Could not save sor file to given path"});
    // The caller's path changes only on success. After the failure it still names the earlier
    // file, not the one that could not be written.
    EXPECT_EQ(std::string(path.GetString()), Path("kept.sor"));
    // Only a dot in the last part of the path counts as an extension: the one in the directory a.b
    // does not stop .sor from being added. An existing extension is not doubled.
    EXPECT_EQ(std::string(ProfilePathWithExtension("a.b/part", true).GetString()), "a.b/part.sor");
    EXPECT_EQ(std::string(ProfilePathWithExtension("part.xtr", false).GetString()), "part.xtr");
}

// The plain name is used while it is free, then suffixes are tried from _0 upwards, unlike copies,
// which start at _1. Characters such as < and > each become an underscore.
TEST_F(ProfileFiles, ImportedNamesStepPastTakenOnes) {
    EXPECT_EQ(std::string(ImportedObjectName(&World(), "bracket").GetString()), "bracket");
    Add(new C3dObjectCube, "bracket");
    EXPECT_EQ(std::string(ImportedObjectName(&World(), "bracket").GetString()), "bracket_0");
    Add(new C3dObjectCube, "bracket_0");
    EXPECT_EQ(std::string(ImportedObjectName(&World(), "bracket").GetString()), "bracket_1");
    EXPECT_EQ(std::string(ImportedObjectName(&World(), "a<b>").GetString()), "a_b_");
}

TEST_F(ProfileFiles, ImportFiltersMakeNamedProfileObjectsFromTheFiles) {
    CMWZelExtrude extrude;
    extrude.AddPoint(0, 0, 0);
    extrude.AddPoint(10, 0, 0);
    extrude.AddPoint(10, 10, 0);
    extrude.AddPoint(0, 0, 0);
    ASSERT_TRUE(extrude.WriteFile(Path("bracket.xtr").c_str(), 0, 5));
    CMWZelSweep sweep;
    sweep.AddPoint(1, 0, 0);
    sweep.AddPoint(1, 4, 0);
    sweep.AddPoint(3, 4, 0);
    ASSERT_TRUE(sweep.WriteFile(Path("knob.sor").c_str()));
    // With both bracket and bracket_0 taken, the imported object has to become bracket_1.
    Add(new C3dObjectCube, "bracket");
    Add(new C3dObjectCube, "bracket_0");
    // The importer list is shared beyond this test, so it is emptied again right after the
    // imports. No assertion stands in between that could return early and leave it filled.
    ProfileFileImporters() = {&ImportExtrudeProfileFile, &ImportLatheProfileFile};
    ImportCalls calls;
    // The second file was never written. Its failure must not undo or block the first one in the
    // same call.
    ImportFiles(*doc, ImportType::ExtrudeProfile, {Path("bracket.xtr").c_str(), Path("missing.xtr").c_str()}, 1, calls);
    ImportFiles(*doc, ImportType::LatheProfile, {Path("knob.sor").c_str()}, 1, calls);
    ProfileFileImporters() = {};
    struct Case {
        const char* name;
        const char* kind;
        int fileType;
        const char* file;
    };
    for (const Case& c : {Case{"bracket_1", "C3dObjectSplineExtrude", 12, "bracket.xtr"},
                          Case{"knob", "C3dObjectSplineLathe", 11, "knob.sor"}}) {
        C3dObject* o = World().FindObject(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_TRUE(o->IsKindOfName(c.kind)) << c.name;
        EXPECT_EQ(o->FileType, c.fileType);
        // The object keeps the bare file name and the full path separately.
        EXPECT_EQ(std::string(o->FileName.GetString()), c.file);
        EXPECT_EQ(std::string(o->PathName.GetString()), Path(c.file));
    }
    // The missing file added nothing.
    EXPECT_EQ(World().FindObject("bracket_2"), nullptr);
    EXPECT_EQ(World().FindObject("missing"), nullptr);
}
