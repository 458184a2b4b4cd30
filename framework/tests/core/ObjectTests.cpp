/*
 * Checks the run-time class records of a small class tree under CObject, then how framework
 * exceptions are caught and described. The macros tie each test class to a record that
 * CRuntimeClass::FromName finds by its text, and Make builds the matching object for the
 * parameterised kind test. Classes declared with DYNCREATE can be made by name, those with DYNAMIC
 * cannot, and the creation test relies on that mix.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fw/Exceptions.h"
#include "fw/Object.h"

namespace {

class CTestShape : public CObject {
    DECLARE_DYNCREATE(CTestShape)
public:
    int m_sides = 0;
};

class CTestBox : public CTestShape {
    DECLARE_DYNAMIC(CTestBox)
public:
    // Set in the constructor so that a CTestCube made by name shows 6 only if its base
    // constructors ran; the CTestShape default would leave 0.
    CTestBox() { m_sides = 6; }
};

// Creatable although its direct base CTestBox is not, which shows that creation by name belongs to
// a class itself and does not depend on its base.
class CTestCube : public CTestBox {
    DECLARE_DYNCREATE(CTestCube)
};

// Shares only CObject with the CTestShape branch, so it gives the kind test a negative case
// between unrelated classes.
class CTestLight : public CObject {
    DECLARE_DYNAMIC(CTestLight)
};

IMPLEMENT_DYNCREATE(CTestShape, CObject)
IMPLEMENT_DYNAMIC(CTestBox, CTestShape)
IMPLEMENT_DYNCREATE(CTestCube, CTestBox)
IMPLEMENT_DYNAMIC(CTestLight, CObject)

struct KindCase {
    const char* object;
    const char* kind;
    bool expected;
};

class RuntimeClassKind : public ::testing::TestWithParam<KindCase> {};

// A name that is not listed falls through to CTestLight, so a new class used in KindCase needs its
// own line here.
std::unique_ptr<CObject> Make(const std::string& name) {
    if (name == "CTestShape") return std::make_unique<CTestShape>();
    if (name == "CTestBox") return std::make_unique<CTestBox>();
    if (name == "CTestCube") return std::make_unique<CTestCube>();
    return std::make_unique<CTestLight>();
}

TEST_P(RuntimeClassKind, WalksTheBaseChain) {
    const KindCase& c = GetParam();
    const std::unique_ptr<CObject> object = Make(c.object);
    const CRuntimeClass* kind = CRuntimeClass::FromName(c.kind);
    ASSERT_NE(kind, nullptr) << c.kind;
    // IsKindOf gives an integer BOOL, hence the comparison with FALSE before it is matched against
    // a bool.
    EXPECT_EQ(object->IsKindOf(kind) != FALSE, c.expected) << c.object << " kind of " << c.kind;
    EXPECT_EQ(object->GetRuntimeClass()->IsDerivedFrom(kind), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchy, RuntimeClassKind,
    ::testing::Values(KindCase{"CTestCube", "CTestCube", true}, KindCase{"CTestCube", "CTestBox", true},
                      KindCase{"CTestCube", "CTestShape", true}, KindCase{"CTestCube", "CObject", true},
                      KindCase{"CTestBox", "CTestCube", false}, KindCase{"CTestShape", "CTestBox", false},
                      KindCase{"CTestCube", "CTestLight", false}, KindCase{"CTestLight", "CTestShape", false},
                      KindCase{"CTestLight", "CObject", true}));

TEST(RuntimeClass, RecordThroughBasePointerNamesTheMostDerivedClass) {
    const std::unique_ptr<CTestShape> shape = std::make_unique<CTestCube>();
    const CRuntimeClass* rc = shape->GetRuntimeClass();
    EXPECT_EQ(rc, RUNTIME_CLASS(CTestCube));
    EXPECT_STREQ(rc->m_lpszClassName, "CTestCube");
    // Asserted because the next line calls through this pointer.
    ASSERT_EQ(rc->GetBaseClass(), CTestBox::GetThisClass());
    EXPECT_EQ(rc->GetBaseClass()->GetBaseClass(), CTestShape::GetThisClass());
    EXPECT_EQ(CObject::GetThisClass()->GetBaseClass(), nullptr);
    EXPECT_FALSE(shape->IsKindOf(nullptr));
}

TEST(RuntimeClass, CreatesByNameOnlyWhatIsCreatable) {
    std::unique_ptr<CObject> cube(CRuntimeClass::CreateObject("CTestCube"));
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsKindOf(RUNTIME_CLASS(CTestCube)));
    EXPECT_EQ(static_cast<CTestCube*>(cube.get())->m_sides, 6);

    std::unique_ptr<CObject> shape(RUNTIME_CLASS(CTestShape)->CreateObject());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetRuntimeClass(), RUNTIME_CLASS(CTestShape));

    // Known but without dynamic creation, unknown, differently cased and null names all give null.
    EXPECT_NE(CRuntimeClass::FromName("CTestBox"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestBox"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("ctestcube"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(nullptr), nullptr);
}

TEST(Exceptions, InvalidArgIsAFrameworkExceptionWithText) {
    try {
        AfxThrowInvalidArgException();
        FAIL();
    } catch (const CException& e) {
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
        // Eight bytes hold seven characters and the terminator. A longer text is cut and still
        // reported as success, so only the first seven characters of what() are compared.
        char buf[8];
        EXPECT_TRUE(e.GetErrorMessage(buf, sizeof buf));
        EXPECT_EQ(std::string(buf), std::string(e.what()).substr(0, 7));
    }
    EXPECT_THROW(AfxThrowMemoryException(), CMemoryException);
    EXPECT_THROW(fw::ThrowInvalidArg("chain without a wheel centre"), std::exception);
}

} // namespace
