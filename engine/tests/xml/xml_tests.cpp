/*
 * Runs the C-style XML reader of the engine against files in the scene test data folder. Each test
 * gets a fresh context from the fixture, loads a document under a hold name, and reaches its nodes
 * through that name. Texts the reader returns go through take, which copies and frees them.
 * Messages the engine reports collect in one list that the fixture empties before each test, so a
 * test can also check that a call stayed silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelapi.h"

namespace {

std::vector<std::string> g_errors;
// A null message is stored as an empty text, so the list still grows by one for each report and
// counts stay right.
void recordError(const char*, const char* message) {
    g_errors.push_back(message ? message : "");
}

const std::string kDir = std::string(ZEL_TESTDATA_DIR) + "/scene/";

// An engine text handed out by the reader, taken over and released.
std::string take(char* text) {
    // The marker keeps a null result apart from an empty text, which an element without content
    // returns.
    if (!text) return "<null>";
    std::string s = text;
    // The copy has to come first, since the buffer is gone after this call. Only the local pointer
    // is passed on, so a caller that kept its own must not use it again.
    ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
    return s;
}

class Xml : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    // Looks the document up again on each call, so the result follows the current load. A node
    // kept from an earlier call does not.
    ZelXmlNode* root() { return ZelAPI_Get_Xml_Hold_Tag(ZelAPI_Get_Xml_Hold_By_Name("Start", ctx)); }
    GlVar ctx = nullptr;
};

} // namespace

TEST_F(Xml, WalksTheFixture) {
    ASSERT_NE(ZelAPI_LoadXmlFile((kDir + "machine.xml").c_str(), "Start", ctx), 0);
    ZelXmlNode* r = root();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_By_Name(r, "VcMachine"), r); // the element itself counts
    EXPECT_EQ(take(ZelAPI_Get_Xml_Tag_Name(r)), "VcMachine");
    EXPECT_EQ(take(ZelAPI_Get_Xml_Attrib_Name(r)), "VcMachine"); // an element answers its name
    EXPECT_EQ(ZelAPI_Get_Xml_Parent_Tag(r), nullptr);

    // Attributes by index.
    ASSERT_EQ(ZelAPI_Get_Xml_Attrib_Amount(r), 3);
    std::vector<std::string> attrs;
    for (int i = 0; i < 3; ++i) {
        // Attributes are handed out as nodes of the same type as elements, which is why the parent
        // call below accepts one too.
        ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(r, i);
        attrs.push_back(take(ZelAPI_Get_Xml_Attrib_Name(a)) + "=" + take(ZelAPI_Get_Xml_Attrib_Val(a)));
    }
    EXPECT_EQ(attrs, (std::vector<std::string>{"Name=Demo", "Version=2", "Unit=MILLIMETER"}));
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_Attrib(r, 3), nullptr);
    EXPECT_EQ(ZelAPI_Get_Xml_Parent_Tag(ZelAPI_Get_Xml_Tag_Attrib(r, 0)), r);

    // Children by index and by sibling walk agree; the comment is passed over.
    ASSERT_EQ(ZelAPI_Get_Xml_Child_Amount(r), 3);
    std::vector<std::string> byIndex, bySibling;
    for (int i = 0; i < 3; ++i)
        byIndex.push_back(take(ZelAPI_Get_Xml_Tag_Name(ZelAPI_Get_Xml_Tag_Child(r, i))));
    for (ZelXmlNode* c = ZelAPI_Get_Xml_Tag_Child(r, 0); c; c = ZelAPI_Get_Xml_Next_Tag(c)) {
        bySibling.push_back(take(ZelAPI_Get_Xml_Tag_Name(c)));
        EXPECT_EQ(ZelAPI_Get_Xml_Parent_Tag(c), r);
    }
    EXPECT_EQ(byIndex, (std::vector<std::string>{"Component", "Component", "toollist"}));
    EXPECT_EQ(bySibling, byIndex);
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_Child(r, 3), nullptr);
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_Child(r, -1), nullptr);

    // Element text, depth-first search, names compared exactly.
    ZelXmlNode* base = ZelAPI_Get_Xml_Tag_Child(r, 0);
    EXPECT_EQ(take(ZelAPI_Get_Xml_Tag_Val(ZelAPI_Get_Xml_Tag_By_Name(base, "Text"))), "Hello & welcome");
    EXPECT_EQ(take(ZelAPI_Get_Xml_Attrib_Val(ZelAPI_Get_Xml_Tag_By_Name(base, "Text"))), "Hello & welcome");
    // The root also carries an attribute Name=Demo; the answer T1 comes from an element further
    // down.
    EXPECT_EQ(take(ZelAPI_Get_Xml_Tag_Val(ZelAPI_Get_Xml_Tag_By_Name(r, "name"))), "T1");
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_By_Name(base, "Tool"), nullptr); // not below Base
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_By_Name(r, "component"), nullptr);
    ZelXmlNode* link = ZelAPI_Get_Xml_Tag_By_Name(r, "Link");
    EXPECT_EQ(take(ZelAPI_Get_Xml_Attrib_Val(ZelAPI_Get_Xml_Tag_Attrib(link, 1))), "X1");
    EXPECT_EQ(take(ZelAPI_Get_Xml_Tag_Val(ZelAPI_Get_Xml_Tag_Child(r, 1))), ""); // empty element
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(Xml, TextsOutliveTheReaderAndMayBeChanged) {
    ASSERT_NE(ZelAPI_LoadXmlFile((kDir + "machine.xml").c_str(), "Start", ctx), 0);
    // Kept as a raw pointer, because take would free the buffer that this test has to change and
    // read later.
    char* name = ZelAPI_Get_Xml_Tag_Name(ZelAPI_Get_Xml_Tag_Child(root(), 0));
    for (char* p = name; *p; ++p) // the importer upper-cases names in place
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // A second fetch still gives the mixed-case name, so the change above touched only the
    // caller's buffer.
    EXPECT_EQ(take(ZelAPI_Get_Xml_Tag_Name(ZelAPI_Get_Xml_Tag_Child(root(), 0))), "Component");
    // Drops the loaded documents, as the last check shows, while the text fetched earlier stays
    // readable until it is freed.
    ZelAPI_XmlInitialise(ctx);
    EXPECT_STREQ(name, "COMPONENT");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&name));
    EXPECT_EQ(ZelAPI_Get_Xml_Hold_By_Name("Start", ctx), nullptr);
}

TEST_F(Xml, LoadResults) {
    struct Case {
        std::string path;
        int loaded;
    } cases[] = {
        {kDir + "machine.xml", 1}, {kDir + "MACHINE.XML", 1}, // name found without regard to case
        {kDir + "notxml.txt", 0},  {kDir + "missing.xml", 0}, {kDir, 0},
    };
    // The order matters: the loads that succeed come first under the same name, so the later
    // failures have a document they could have displaced.
    for (const Case& c : cases) {
        EXPECT_EQ(ZelAPI_LoadXmlFile(c.path.c_str(), "Other", ctx) != 0, c.loaded != 0) << c.path;
    }
    EXPECT_EQ(g_errors,
              std::vector<std::string>{}); // failing to load is no message: it is the XML test of a file
    // A failed load keeps the document already under that name.
    EXPECT_NE(ZelAPI_Get_Xml_Hold_By_Name("Other", ctx), nullptr);
    EXPECT_EQ(ZelAPI_Get_Xml_Hold_By_Name("Start", ctx), nullptr);
}

TEST_F(Xml, EightBitTextsKeepTheirBytes) {
    ASSERT_NE(ZelAPI_LoadXmlFile((kDir + "latin1.xml").c_str(), "Start", ctx), 0);
    ZelXmlNode* r = root();
    // The escape is one byte, so the value is five bytes long; a conversion to UTF-8 would make it
    // six and fail here.
    EXPECT_EQ(take(ZelAPI_Get_Xml_Attrib_Val(ZelAPI_Get_Xml_Tag_Attrib(r, 0))), "Fr\xe9se");
    EXPECT_EQ(take(ZelAPI_Get_Xml_Tag_Val(ZelAPI_Get_Xml_Tag_Child(r, 0))), "\xc9");
}

TEST_F(Xml, NullHandlesAreArgumentErrors) {
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_Child(nullptr, 0), nullptr);
    EXPECT_EQ(ZelAPI_Get_Xml_Tag_Name(nullptr), nullptr);
    EXPECT_EQ(ZelAPI_Get_Xml_Child_Amount(nullptr), 0);
    EXPECT_EQ(ZelAPI_LoadXmlFile(nullptr, "Start", ctx), 0);
    // One message for each of the four calls above, in call order. The assertion stops the test
    // before an empty list is indexed.
    ASSERT_EQ(g_errors.size(), 4u);
    EXPECT_EQ(g_errors[0], "invalid argument in ZelAPI_Get_Xml_Tag_Child");
}
