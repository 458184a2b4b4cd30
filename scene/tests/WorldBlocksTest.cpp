// The blocks that live inside a world file: variables, macros, fog; and the macro runs.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dFog.h"
#include "vexel/3dMacro.h"
#include "vexel/3dVariable.h"
#include "vexel/DefinitionText.h"
#include "vexel/PostEngineCalls.h"

namespace {

// Two routes into the readers: ReadText for hand-written, often damaged text, and RoundTrip for
// text that the blocks stored themselves. Both return the definition file's failure text, so an
// empty string means that the reading met no damage.
class WorldBlocks : public TempDirTest {
protected:
    // Reads text (plain when it begins "// Version:") with a definition file bound to the archive.
    template <class Fn>
    CString ReadText(const std::string& text, Fn fn)
    {
        WriteBytes(Path("in.txt"), text);
        CFile f;
        EXPECT_TRUE(f.Open(Path("in.txt").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        if (text.rfind("// Version:", 0) == 0) {
            CString first;
            def.ReadLine(first);
        }
        fn(ar);
        return def.Failure();
    }
    template <class Store, class Load>
    CString RoundTrip(Store store, Load load)
    {
        CString failure;
        StoreThenLoad(Path("rt.txt"), store, [&](CArchive& ar) {
            CDefinitionFile def(ar);
            load(ar);
            // Copied out here because def lives only inside this callback.
            failure = def.Failure();
        });
        return failure;
    }
};

TEST_F(WorldBlocks, VariablesRoundTripWithBracketsInValues)
{
    C3dVariableArray vars;
    vars.Add("Len", "250", "length of the bed");
    vars.Add("Expr", "a>b ? 1 : 2", "<none>");
    vars.Add("Empty", "", "");
    C3dVariableArray back;
    // An entry already in the array shows that loading appends: one old and three read make four,
    // and the read ones start at index 1.
    back.Add("Old", "1", "kept");
    // The version argument is the file's version times 100, so 125 on loading stands for the
    // "1.25" of the hand-written texts.
    EXPECT_EQ(RoundTrip([&](CArchive& ar) { vars.Serialize(ar, 330, nullptr); },
                        [&](CArchive& ar) { back.Serialize(ar, 125, nullptr); }),
              "");
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.GetItemFromIndex(1)->m_strName, "Len");
    EXPECT_EQ(back.GetItemFromIndex(1)->m_strValue, "250");
    EXPECT_EQ(back.GetItemFromIndex(1)->m_strComment, "length of the bed");
    EXPECT_EQ(back.GetItemFromIndex(2)->m_strValue, "a>b ? 1 : 2");
    EXPECT_EQ(back.GetItemFromIndex(2)->m_strComment, "<none>");
    EXPECT_EQ(back.GetItemFromIndex(3)->m_strValue, "");
    // One past the last entry gives a null pointer.
    EXPECT_EQ(back.GetItemFromIndex(4), nullptr);
}

TEST_F(WorldBlocks, VariablesDamagedBlocks)
{
    C3dVariableArray none;
    EXPECT_EQ(RoundTrip([&](CArchive& ar) { none.Serialize(ar, 330, nullptr); },
                        [&](CArchive& ar) {
                            CString line;
                            ASSERT_TRUE(ReadDefinitionLine(ar, line));
                            EXPECT_EQ(line, "Num Variables < 0 >");
                            // Nothing may follow the count line: an empty array stores that single
                            // line and no blocks.
                            EXPECT_FALSE(ReadDefinitionLine(ar, line));
                        }),
              "");

    C3dVariableArray truncated;
    CString failure = ReadText("// Version: 1.25\r\n\tNum Variables < 3 >\r\n\tC3dVariable {\r\n\t\tA      < 1 >\r\n"
                               "\t\tComment < c >\r\n",
                               [&](CArchive& ar) { truncated.Serialize(ar, 125, nullptr); });
    EXPECT_EQ(truncated.GetCount(), 1);
    EXPECT_EQ(failure, "line 5: the file ends inside the C3dVariable block");

    C3dVariableArray missing;
    CString next;
    failure = ReadText("// Version: 1.25\r\n\tNum Variables < 2 >\r\nC3dFog {\r\n", [&](CArchive& ar) {
        missing.Serialize(ar, 125, nullptr);
        ReadDefinitionLine(ar, next);
    });
    EXPECT_EQ(missing.GetCount(), 0);
    // The line that turned out not to be a variable block is handed back, so the caller can still
    // read the fog block that starts there.
    EXPECT_EQ(next, "C3dFog {");
    EXPECT_EQ(failure, "line 3: the C3dVariable block is missing");

    C3dVariableArray shortBlock;
    failure = ReadText("// Version: 1.25\r\n\tNum Variables < 3 >\r\n\tC3dVariable {\r\n\t\tA      < 1 >\r\n"
                       "\t\tComment < c >\r\n\t}\r\nAfter\r\n",
                       [&](CArchive& ar) {
                           shortBlock.Serialize(ar, 125, nullptr);
                           ReadDefinitionLine(ar, next);
                       });
    // Three variables are announced and one is present. The reader keeps that one, reports the
    // shortfall and leaves "After" for the next read.
    EXPECT_EQ(shortBlock.GetCount(), 1);
    EXPECT_EQ(next, "After");
    EXPECT_NE(failure.Find("fewer variables"), -1);
}

// Records the engine calls of a macro run; the engine's macro list is a small linked list.
class RecordingEngine : public CPostEngineCalls {
public:
    // Installs itself as the engine for its lifetime, and the destructor puts the previous one
    // back. A test therefore needs this object alive before its first macro run.
    RecordingEngine() : m_previous(SetPostEngineCalls(this)) {}
    ~RecordingEngine() override { SetPostEngineCalls(m_previous); }

    void SetEiSo2aPt(GlVar, int on) override { calls.push_back("SetEiSo2aPt " + std::to_string(on)); }
    // In the expected call lists code 1 opens a macro with its first line, 0 sends a further line
    // and 2 ends it. Only code 1 adds a list node.
    int CreateModelMacro(int code, const char* line, GlVar) override
    {
        calls.push_back("Create " + std::to_string(code) + " " + line);
        if (code == 1) { // a new macro goes to the head of the list
            // A deque leaves its elements in place when it grows at the end, so head and the next
            // pointers into earlier macros stay valid.
            defined.push_back(ZelMacro{});
            ZelMacro* m = &defined.back();
            m->next = head;
            head = m;
        }
        return 1;
    }
    int CallMacro(const char* callText, GlVar) override
    {
        calls.push_back(std::string("Call ") + callText);
        // Afterwards the list is other, then the defined macro, so a run that unloaded whatever
        // stands at the head would remove the wrong one.
        if (pushDuringCall) { // the call itself puts another macro at the head
            other.next = head;
            head = &other;
        }
        return 1;
    }
    ZelMacro* GetStPntm(GlVar) override { return head; }
    int MacUnld(GlVar, ZelMacro* m) override
    {
        calls.push_back(m == &other ? "Unload other" : "Unload defined");
        // Walking the links instead of the nodes needs no special case for the head. With other in
        // front of the defined macro, link ends at other.next, which becomes null and leaves head
        // alone. A macro not in the list changes nothing.
        ZelMacro** link = &head;
        while (*link && *link != m)
            link = &(*link)->next;
        if (*link)
            *link = m->next;
        return 1;
    }

    std::vector<std::string> calls;
    std::deque<ZelMacro> defined;
    // Held outside `defined` so that MacUnld can tell the two kinds apart by address.
    ZelMacro other{};
    ZelMacro* head = nullptr;
    bool pushDuringCall = false;

private:
    CPostEngineCalls* m_previous;
};

C3dMacroArray& ThreeMacros(C3dMacroArray& macros)
{
    macros.Add("M");
    C3dMacro* m = macros.GetItemFromIndex(0);
    m->m_BodyLines.Add("M/*");
    m->m_BodyLines.Add("A=MACHINE.X+1");
    m->m_BodyLines.Add("B=MACHINE.X2*MACHINE.X.VALUE+MACHINE.Q");
    m->m_BodyLines.Add("ENDM");
    m->m_InitLines.Add("GLOBAL.K=1");
    macros.Add("T");
    // This macro is added as T but is found as TEMP: calls are matched with the first body line up
    // to the slash.
    macros.GetItemFromIndex(1)->m_BodyLines.Add("TEMP/*");
    macros.Add("Empty");
    return macros;
}

TEST(ModelMacros, SolverRunSendsAxisValuesByWholeName)
{
    RecordingEngine engine;
    C3dMacroArray macros;
    ThreeMacros(macros);
    // MACHINE.X2 must become 7.5 and not the value of X followed by a 2. MACHINE.Q has no value in
    // the list and is sent unchanged. The init line goes out after the opening line and before the
    // rest of the body.
    macros.RunMacroSolver("M/3,4", nullptr, {{"X", 2}, {"X2", 7.5}});
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"SetEiSo2aPt 1", "Create 1 M/*", "Create 0 GLOBAL.K=1",
                                                      "Create 0 A=(2.000000)+1",
                                                      "Create 0 B=(7.500000)*(2.000000).VALUE+MACHINE.Q",
                                                      "Create 2 ENDM", "Call ZEL_MACHINE@M/3,4", "Unload defined"}));
    EXPECT_EQ(engine.head, nullptr);
}

TEST(ModelMacros, OneLineMacroIsEndedAndOnlyTheDefinedMacroIsUnloaded)
{
    RecordingEngine engine;
    engine.pushDuringCall = true;
    C3dMacroArray macros;
    ThreeMacros(macros);
    macros.RunMacro("TEMP/*", nullptr);
    // TEMP has a single body line, so the run ends the macro itself with an empty line under code
    // 2.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"SetEiSo2aPt 1", "Create 1 TEMP/*", "Create 2 ",
                                                      "Call ZEL_MACHINE@TEMP/*", "Unload defined"}));
    EXPECT_EQ(engine.head, &engine.other);

    // An unknown or empty name makes no engine call, not even the SetEiSo2aPt that opens a normal
    // run.
    engine.calls.clear();
    macros.RunMacro("NOPE", nullptr);
    macros.RunMacro("", nullptr);
    EXPECT_TRUE(engine.calls.empty());
}

TEST(ModelMacros, FindAndRemove)
{
    C3dMacroArray macros;
    ThreeMacros(macros);
    EXPECT_EQ(macros.GetMacro("PROBE"), nullptr);
    EXPECT_EQ(macros.GetMacro("TEMP/10,20"), macros.GetItemFromIndex(1));
    EXPECT_EQ(macros.GetMacro("M"), macros.GetItemFromIndex(0));
    macros.Add("Empty too");
    // Two macros without body lines: the one given is removed.
    C3dMacro* second = macros.GetItemFromIndex(3);
    EXPECT_EQ(macros.Remove(second), 1);
    ASSERT_EQ(macros.GetCount(), 3);
    // Both macros at the end have empty bodies, so a removal by content could have taken "Empty"
    // at index 2. The name left there shows that the pointer decides.
    EXPECT_EQ(macros.GetItemFromIndex(2)->m_strAptFunction, "Empty");
    C3dMacro outside;
    EXPECT_EQ(macros.Remove(&outside), 0);
}

TEST_F(WorldBlocks, MacrosRoundTripKeepBlanksAndBrackets)
{
    C3dMacroArray macros;
    ThreeMacros(macros);
    // Leading blanks and a ">" inside the value could both be mistaken for part of the "< value >"
    // layout.
    macros.GetItemFromIndex(0)->m_BodyLines.Add("  IF (A > B) THEN");
    C3dMacroArray back;
    EXPECT_EQ(RoundTrip([&](CArchive& ar) { macros.Serialize(ar, 330, nullptr); },
                        [&](CArchive& ar) { back.Serialize(ar, 125, nullptr); }),
              "");
    ASSERT_EQ(back.GetCount(), 3);
    const C3dMacro* m = back.GetItemFromIndex(0);
    EXPECT_EQ(m->m_strAptFunction, "M");
    ASSERT_EQ(m->m_BodyLines.GetSize(), 5);
    EXPECT_EQ(m->m_BodyLines[4], "  IF (A > B) THEN");
    EXPECT_EQ(m->m_InitLines[0], "GLOBAL.K=1");
    // A macro without lines still keeps its place and its block.
    EXPECT_EQ(back.GetItemFromIndex(2)->m_BodyLines.GetSize(), 0);
}

TEST_F(WorldBlocks, OldMacroFormatAndMissingBlock)
{
    C3dMacroArray old;
    CString failure = ReadText("// Version: 1.10\r\n\tNum Macros < 1 >\r\n\tC3dMacro {\r\n\t\tNum Lines < 2 >\r\n"
                               "\t\t1     <  P/* >\r\n\t\t2     < ENDM >\r\n\t}\r\n",
                               [&](CArchive& ar) { old.Serialize(ar, 110, nullptr); });
    EXPECT_EQ(failure, "");
    ASSERT_EQ(old.GetCount(), 1);
    EXPECT_EQ(old.GetItemFromIndex(0)->m_BodyLines[0], "P/*");

    C3dMacroArray missing;
    CString next;
    failure = ReadText("// Version: 1.25\r\n\tNum Macros < 2 >\r\n\tC3dFog {\r\n", [&](CArchive& ar) {
        missing.Serialize(ar, 125, nullptr);
        ReadDefinitionLine(ar, next);
    });
    EXPECT_EQ(missing.GetCount(), 0);
    // As with variables, the foreign line is returned to the caller after the failure is noted.
    EXPECT_EQ(next, "C3dFog {");
    EXPECT_EQ(failure, "line 3: a C3dMacro block is missing");
}

TEST_F(WorldBlocks, FogRoundTripAndMissingBlock)
{
    C3dFog fog;
    fog.FogMode = 2049;
    fog.EndLocation = 250;
    fog.FogColor.SetColor4f(0.5f, 0.25f, 0, 1);
    C3dFog back;
    CString before;
    EXPECT_EQ(RoundTrip(
                  [&](CArchive& ar) {
                      // Raises the indentation for this scope only; the empty DefinitionIndent
                      // checked below shows that it was taken back.
                      CDefinitionIndent indent;
                      fog.Serialize(ar, 330);
                  },
                  [&](CArchive& ar) { back.Serialize(ar, 125); }),
              "");
    EXPECT_EQ(back.FogMode, 2049);
    EXPECT_EQ(back.EndLocation, 250);
    EXPECT_EQ(back.FogColor.m_fGreen, 0.25f);
    EXPECT_EQ(DefinitionIndent, "");

    C3dFog fresh;
    EXPECT_EQ(fresh.FogHint, 4353);
    // This is the float 0.05f widened to double, so a comparison with plain 0.05 would fail.
    EXPECT_EQ(fresh.Density, 0.05000000074505806);
    C3dFog keeps;
    CString next;
    ReadText("// Version: 1.25\r\n\r\nC3dObjectCube {\r\n\tC3dFog {\r\n", [&](CArchive& ar) {
        keeps.Serialize(ar, 125);
        ReadDefinitionLine(ar, next);
    });
    // The blank line is passed over and the cube's line is given back. The fog block nested in the
    // cube is not taken for the world's fog, so FogMode stays at 2048.
    EXPECT_EQ(next, "C3dObjectCube {");
    EXPECT_EQ(keeps.FogMode, 2048);
}

} // namespace
