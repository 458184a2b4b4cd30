// Field comparison of record pairs: one case per rule that a compare relies on.
#include <functional>

#include "records/record_compare.h"
#include "records_fixture.h"

namespace tamrel::testing {
namespace {

// Turns the flags into the ascending list of set positions, so that a failed check names the
// fields. The length of the flags is not part of the result: an empty vector and one with no flag
// set give the same list.
std::vector<int> SetFlags(const FieldFlags& f) {
    std::vector<int> on;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i]) on.push_back(static_cast<int>(i));
    return on;
}

// Two equal, zeroed registers, each with its own format. The records point into this same object,
// so a copy would still refer to the formats of the one it was copied from; the cases therefore
// take the pair by reference.
struct RegisterPair {
    ZelRegister a{}, b{};
    ZelFormat fa{}, fb{};
    RegisterPair() {
        a.format = &fa;
        b.format = &fb;
    }
};

// One edit to an equal pair and the complete list of flags it must set, in ascending order, since
// the list is compared as a whole.
struct RegisterCase {
    const char* what;
    std::function<void(RegisterPair&)> change;
    std::vector<int> flags;
};

class RegisterFields : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterFields, SetsExactlyTheFlagsOfTheChangedField) {
    RegisterPair p;
    GetParam().change(p);
    FieldFlags flags(34, false);
    // The result is true even for the cases that expect no flag, so it does not tell whether the
    // records differ; only the flags do.
    EXPECT_TRUE(CompareRecordFields(&p.a, &p.b, flags, 1, 0, 0, false, false));
    EXPECT_EQ(SetFlags(flags), GetParam().flags) << GetParam().what;
}

// These live at namespace scope because the case lambdas capture nothing and the records keep only
// pointers to them.
char kZeroText[] = "0";
char kTableName[] = "T";
ZelCtlTable kTable{kTableName, 1, nullptr, nullptr, nullptr, nullptr};
ZelTableLink kLink{&kTable, 1};

// The two minimum cases enclose the tolerance: 1e-9 passes and 1e-7 differs. A format missing on
// one side sets the flag of every field taken from the format, even though the other format is all
// zero; missing on both sides it sets none. In the last case two property bits in one word give
// two separate flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFields,
    ::testing::Values(
        RegisterCase{"minimum 1e-9 apart", [](RegisterPair& p) { p.fb.minimum = 1e-9; }, {}},
        RegisterCase{"minimum 1e-7 apart", [](RegisterPair& p) { p.fb.minimum = 1e-7; }, {11}},
        RegisterCase{"a table on one side", [](RegisterPair& p) { p.b.table = &kLink; }, {20}},
        RegisterCase{"a zero text on one side", [](RegisterPair& p) { p.fb.zero = kZeroText; }, {21}},
        RegisterCase{"digits", [](RegisterPair& p) { p.fb.decDigits = 2; }, {3}},
        RegisterCase{"no format on one side",
                     [](RegisterPair& p) { p.b.format = nullptr; },
                     {0, 1, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 21, 22}},
        RegisterCase{
            "no format on either side", [](RegisterPair& p) { p.a.format = p.b.format = nullptr; }, {}},
        RegisterCase{
            "a program-end property only lib2 has", [](RegisterPair& p) { p.b.gramFlags1 = 0x80; }, {30}},
        RegisterCase{
            "a variable slot only lib2 fills", [](RegisterPair& p) { std::strcpy(p.b.vars[0], "V"); }, {27}},
        RegisterCase{
            "update and sort", [](RegisterPair& p) { p.b.gramFlags1 = 0x40000000 | 0x1000000; }, {23, 28}}));

// The flags start out empty here, so for this kind the compare itself has to size them.
TEST(RecordFields, AxisValuesShareOneTolerance) {
    ZelAxis a{}, b{};
    b.minimum = 1e-12;
    b.home = 1e-12;
    FieldFlags flags;
    CompareRecordFields(&a, &b, flags, 10, 0, 0, false, false);
    EXPECT_TRUE(SetFlags(flags).empty());
    // home stays 1e-12 apart and must remain without a flag. The three flags expected below come
    // from the two limits, now 1e-7 apart, and from the channel that only lib2 has.
    b.minimum = 1e-7;
    b.maximum = 1e-7;
    char channel[] = "C1";
    b.channel = channel;
    CompareRecordFields(&a, &b, flags, 10, 0, 0, false, false);
    EXPECT_EQ(SetFlags(flags), (std::vector<int>{3, 5, 7}));
}

// The property is set in the second record only. A compare that went just through the bits of the
// first record would find nothing here.
TEST(RecordFields, ElementPropertiesCountBothWays) {
    ZelGramSym a{}, b{};
    b.flags1 = 0x80; // Program End only in lib2
    FieldFlags flags;
    CompareRecordFields(&a, &b, flags, 6, 0, 0, false, false);
    EXPECT_EQ(SetFlags(flags), std::vector<int>{5});
}

// Both sides hold the number 1, once as a real and once as an integer. The kind counts as part of
// the value, so equal numbers are not enough.
TEST(RecordFields, InitialValuesOfAnotherTypeDiffer) {
    ZelValue one{}, oneInt{};
    one.kind = ZV_REAL;
    one.u.d = 1;
    oneInt.kind = ZV_INT;
    oneInt.u.i = 1;
    ZelVarDef a{}, b{};
    a.initial = &one;
    b.initial = &oneInt;
    FieldFlags flags;
    CompareRecordFields(&a, &b, flags, 7, 0, 0, false, false);
    EXPECT_EQ(SetFlags(flags), std::vector<int>{8});
}

// The chains are X, Y against X. Their common part is equal, so a walk that stopped at the end of
// the shorter chain would miss the difference.
TEST(RecordFields, ComponentMotionsOfDifferentLengthDiffer) {
    char x[] = "X", y[] = "Y";
    ZelAxis ax{}, ay{}, bx{};
    ax.name = x;
    ay.name = y;
    bx.name = x;
    ax.chainNext = &ay;
    ZelComponent a{}, b{};
    a.firstAxis = &ax;
    b.firstAxis = &bx;
    FieldFlags flags;
    CompareRecordFields(&a, &b, flags, 9, 0, 0, false, false);
    EXPECT_EQ(SetFlags(flags), std::vector<int>{2});
}

// Two shape codes with an axis each, and whether the pair must count as differently oriented.
struct Orientation {
    const char* what;
    int shape1;
    std::array<double, 3> axis1;
    int shape2;
    std::array<double, 3> axis2;
    bool differ;
};

class ComponentOrientation : public ::testing::TestWithParam<Orientation> {};

TEST_P(ComponentOrientation, ComparesClassesAndTiltedAxes) {
    const Orientation& c = GetParam();
    double g1[9] = {}, g2[9] = {};
    // The axis starts at index 3 of the geometry for shapes 3, 6 and 7 and at index 2 for the
    // others. The axis (0, 0, 1) thus puts its 1 in g[5] for shape 3 and in g[4] for shape 2, and
    // the compare must still see one direction.
    const int at1 = c.shape1 == 3 || c.shape1 == 6 || c.shape1 == 7 ? 3 : 2;
    const int at2 = c.shape2 == 3 || c.shape2 == 6 || c.shape2 == 7 ? 3 : 2;
    for (int i = 0; i < 3; ++i) {
        g1[at1 + i] = c.axis1[i];
        g2[at2 + i] = c.axis2[i];
    }
    EXPECT_EQ(CompareComponentOrientation(g1, g2, c.shape1, c.shape2), c.differ) << c.what;
}

// Direction and sign count, length does not: (1, 1, 0) equals (2, 2, 0), while (0, 0, 1) and (0,
// 0, -1) differ. Cubes have no axis, so other numbers in the same places are ignored. A node
// against shape 0 differs by its class alone, with all numbers zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentOrientation,
    ::testing::Values(Orientation{"same axis, other length", 2, {0, 0, 1}, 2, {0, 0, 5}, false},
                      Orientation{"cylinder and cone on one axis", 2, {0, 0, 1}, 3, {0, 0, 1}, false},
                      Orientation{"opposite axes", 2, {0, 0, 1}, 2, {0, 0, -1}, true},
                      Orientation{"two tilted axes of other directions", 2, {1, 1, 0}, 2, {1, 0, 1}, true},
                      Orientation{"two tilted axes of one direction", 2, {1, 1, 0}, 2, {2, 2, 0}, false},
                      Orientation{"two cubes", 1, {0, 0, 0}, 1, {1, 0, 0}, false},
                      Orientation{"two nodes", 9, {0, 0, 0}, 9, {0, 0, 0}, false},
                      Orientation{"a node and an unknown shape", 9, {0, 0, 0}, 0, {0, 0, 0}, true}));

// Being tilted on both sides is not enough to be equal. dirH is (1, 1, 0) against (1, 0, 1) and
// sets flag 4; dirI is (1, 1, 0) against (3, 3, 0), the same direction, and leaves flag 5 clear.
TEST(RecordFields, TiltedReferenceOrientationsCompareTheirVectors) {
    ZelReference r1{}, r2{};
    r1.dirH[0] = r1.dirH[1] = 1; // both tilted, in other directions
    r2.dirH[0] = r2.dirH[2] = 1;
    r1.dirI[0] = r1.dirI[1] = 1; // both tilted, one direction
    r2.dirI[0] = r2.dirI[1] = 3;
    ZelComponent a{}, b{};
    a.ref = &r1;
    b.ref = &r2;
    FieldFlags flags;
    CompareRecordFields(&a, &b, flags, 12, 0, 0, false, false);
    EXPECT_EQ(SetFlags(flags), std::vector<int>{4});
    // With a reference on one side only, all six fields count as different, including those that
    // are zero in the reference that exists.
    b.ref = nullptr;
    FieldFlags oneSided;
    CompareRecordFields(&a, &b, oneSided, 12, 0, 0, false, false);
    EXPECT_EQ(SetFlags(oneSided), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(RecordFields, HeaderLineFieldsAfterTheFirstDifference) {
    char l1[] = "\"Page\",A,B", l2[] = "\"Page\",A,C", same[] = "\"Page\",A,B";
    ZelStrNode a{}, b{}, c{};
    a.text = l1;
    b.text = l2;
    c.text = same;
    FieldFlags flags(3, false);
    // The number after the kind is the index of the last flag, 2 for three flags. Fields are
    // counted from 0 with the quoted text as the first, so B against C is flag 2.
    CompareRecordFields(&a, &b, flags, 23, 2, 0, false, false);
    EXPECT_EQ(SetFlags(flags), std::vector<int>{2});
    // Ten positions are asked for, but the lines have three fields. Positions that neither line
    // reaches are no difference.
    FieldFlags none(10, false);
    CompareRecordFields(&a, &c, none, 23, 9, 0, false, false);
    EXPECT_TRUE(SetFlags(none).empty());
}

TEST(RecordFields, BlockEntriesWalkInStep) {
    char t[] = "T", v[] = "V";
    // The copies are taken while next is still null; linking a1 first would make every copy point
    // into its chain.
    ZelListBlock a1{t, v, 8, 3, nullptr, nullptr}, a2 = a1, a3 = a1, b1 = a1, b2 = a1;
    a1.next = &a2;
    a2.next = &a3;
    b1.next = &b2;
    FieldFlags flags(6, false);
    // Three entries against two. Entry i reports at flag 2 * i, so the third entry, which has no
    // partner, sets flag 4.
    CompareRecordFields(&a1, &b1, flags, 20, 6, 0, false, false);
    EXPECT_EQ(SetFlags(flags), std::vector<int>{4});
    // Only the decimals differ: the field format still differs.
    b2.decimals = 2;
    FieldFlags format(6, false);
    CompareRecordFields(&a1, &b1, format, 22, 6, 0, false, false);
    EXPECT_EQ(SetFlags(format), (std::vector<int>{2, 4}));
    // A definition on one side only: every position differs.
    FieldFlags oneSided(6, false);
    // The second record may be null for this kind, and is then treated as a chain without entries.
    CompareRecordFields(&a1, nullptr, oneSided, 21, 6, 0, false, false);
    EXPECT_EQ(SetFlags(oneSided), (std::vector<int>{0, 2, 4}));
}

// Five values are announced for one side and three for the other, yet both point to an array of
// three. Positions 3 and 4 must be flagged from the counts alone, because reading them would run
// past the array.
TEST(RecordFields, ControllerRowValuesBeyondTheCommonOnesDiffer) {
    double v[] = {1, 2, 3};
    ZelCtlTableEntry a{}, b{};
    a.values = v;
    b.values = v;
    FieldFlags flags(5, false);
    CompareRecordFields(&a, &b, flags, 14, 5, 3, false, false);
    EXPECT_EQ(SetFlags(flags), (std::vector<int>{3, 4}));
}

// The values are X = 1, Y = 2 against Y = 2, X = 1. By position both would differ; by name none
// does.
TEST(RecordFields, OriginValuesMatchByName) {
    char x[] = "X", y[] = "Y", z[] = "Z", name[] = "G54";
    char* n1[] = {x, y};
    char* n2[] = {y, x};
    double v1[] = {1, 2}, v2[] = {2, 1};
    ZelCeOrigin a{name, 1, 2, n1, v1, nullptr, nullptr}, b{name, 1, 2, n2, v2, nullptr, nullptr};
    FieldFlags flags;
    CompareNamedValueRecords(&a, &b, flags, {"X", "Y"});
    EXPECT_TRUE(SetFlags(flags).empty());
    // A column that neither record of the pair has is no difference; one only lib2 has is.
    char* n3[] = {y, z};
    ZelCeOrigin c{name, 2, 2, n3, v2, nullptr, nullptr};
    // Flag 0 is the number, 1 against 2, and column i has flag i + 1. X is only in the first
    // record, Y is 2 in both, Z is only in the second and W is in neither, which gives 0, 1 and 3.
    CompareNamedValueRecords(&a, &c, flags, {"X", "Y", "Z", "W"});
    EXPECT_EQ(SetFlags(flags), (std::vector<int>{0, 1, 3}));
}

TEST(RecordFields, FreeVariableTextsAbsentAgainstPresentDiffer) {
    char s[] = "A";
    ZelFreeVar a{}, b{};
    b.startChars = s;
    b.mustEnd = s;
    FieldFlags flags;
    CompareRecordFields(&a, &b, flags, 27, 0, 0, false, false);
    EXPECT_EQ(SetFlags(flags), (std::vector<int>{0, 6}));
}

// Flag 1 is set beforehand to show that these kinds neither set nor clear anything and still
// return true. Every kind is handed registers, so one that began to read fields would need a
// record of its own type here.
TEST(RecordFields, KindsWithoutFieldsLeaveTheFlags) {
    ZelRegister a{}, b{};
    for (int kind : {3, 4, 5, 11, 19, 0, 28}) {
        FieldFlags flags(4, false);
        flags[1] = true;
        EXPECT_TRUE(CompareRecordFields(&a, &b, flags, kind, 0, 0, false, false)) << kind;
        EXPECT_EQ(SetFlags(flags), std::vector<int>{1}) << kind;
    }
}

// An empty text is a value and differs from no text at all. This single change sets two flags, 4
// and 8.
TEST(RecordFields, TapeTextsAbsentAndEmptyDiffer) {
    TapeFormatRecord a, b;
    b.startOfFile = "";
    FieldFlags flags(9, false);
    CompareRecordFields(&a, &b, flags, 15, 9, 0, false, true);
    EXPECT_EQ(SetFlags(flags), (std::vector<int>{4, 8}));
}

// Statement pairs: the APT text, the condition and every argument by position, however many.
TEST(RecordFields, StatementArgumentsByPosition) {
    GlVar ctx = ZelAPI_CreatGlobalVar();
    // Builds a statement whose arguments are A1, A2 and so on, with the given text as the last
    // one, each enclosed in \x01 bytes. That byte stays in a literal of its own: written directly
    // before the A, the escape would take the A as another hex digit.
    auto statement = [&](int args, const char* last) {
        std::string text = "GOTO/";
        for (int i = 1; i <= args; ++i)
            text += std::string(i > 1 ? "," : "") + "\x01" +
                    (i == args ? std::string(last) : "A" + std::to_string(i)) + "\x01";
        return ZelAPI_POST_GetFormal(ctx, text.c_str());
    };
    struct Case {
        int args1;
        const char* last1;
        int args2;
        const char* last2;
        std::vector<int> flags;
    };
    // Argument i has flag i + 1, so the second sets 3 and the thirtieth sets 31. Flag 0 is the APT
    // text and stays clear while the argument counts agree. With A1, Y against A1, A2, Y the
    // second argument differs and the third is missing on one side, which adds flags 3 and 4.
    for (const Case& k : {Case{2, "Y1", 2, "Y2", {3}}, Case{30, "Z", 30, "W", {31}},
                          Case{2, "Y", 3, "Y", {0, 3, 4}}, Case{2, "Y", 2, "Y", {}}}) {
        ZelFuncApt a{statement(k.args1, k.last1), nullptr, nullptr},
            b{statement(k.args2, k.last2), nullptr, nullptr};
        ASSERT_TRUE(a.stmt && b.stmt);
        FieldFlags flags;
        CompareRecordFields(&a, &b, flags, 13, 0, 0, false, false);
        EXPECT_EQ(SetFlags(flags), k.flags) << k.args1 << " " << k.last1;
        // The parsed statements are released here, after the flags are checked and while their
        // context still exists; the context goes last, after the loop.
        ZelAPI_POST_EnvDispFormal(a.stmt);
        ZelAPI_POST_EnvDispFormal(b.stmt);
    }
    ZelAPI_DeleteGlobalVar(ctx);
}

} // namespace
} // namespace tamrel::testing
