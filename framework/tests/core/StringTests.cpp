/*
 * Pins down the CString and CStringArray behaviour that callers depend on: clipping of
 * out-of-range positions, searching, trimming, editing, ordering, formatting, raw buffer access
 * and string loading. Most tests build a value, apply one operation and compare the text through
 * the conversion to const char*. Two tests change process-wide state, the C locale and the
 * installed string loader, and put the earlier value back before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <map>
#include <string>

#include "fw/Exceptions.h"
#include "fw/String.h"

namespace {

TEST(CString, SubTextsClipToTheText) {
    // Fourteen characters with the dot at index 9: Mid(10) starts at "Name", Mid(14) sits exactly
    // on the end and gives an empty text. Positions and counts outside the text are clipped, not
    // rejected, so Mid(-3) starts at 0.
    const CString s("C3dObject.Name");
    struct Case {
        CString got;
        const char* expected;
    } cases[] = {
        {s.Mid(10), "Name"},
        {s.Mid(14), ""},
        {s.Mid(40), ""},
        {s.Mid(-3), "C3dObject.Name"},
        {s.Mid(10, 99), "Name"},
        {s.Mid(3, 0), ""},
        {s.Mid(3, -1), ""},
        {s.Mid(0, 3), "C3d"},
        {s.Left(3), "C3d"},
        {s.Left(99), "C3dObject.Name"},
        {s.Left(-1), ""},
        {s.Right(4), "Name"},
        {s.Right(99), "C3dObject.Name"},
        {s.Right(0), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

TEST(CString, FindFromAnIndexAndReverseFind) {
    // The dots are at 1 and 3, the backslash at 5, '<' at 7 and '>' at 9. A start index below 0
    // counts as 0, and one past the end finds nothing.
    const CString s("a.b.c\\d<e>");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find('.', 4), -1);
    EXPECT_EQ(s.Find('.', 99), -1);
    EXPECT_EQ(s.Find('.', -5), 1);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find("b.c", 3), -1);
    // An empty search text matches right at the start index.
    EXPECT_EQ(s.Find("", 4), 4);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('\\'), 5);
    EXPECT_EQ(s.ReverseFind('<'), 7);
    EXPECT_EQ(s.ReverseFind('>'), 9);
    EXPECT_EQ(s.ReverseFind(','), -1);
    EXPECT_EQ(CString().Find('a'), -1);
}

TEST(CString, TrimDefaultAndExplicitSets) {
    struct Case {
        const char* in;
        const char* set; // null: default white space
        const char* both;
        const char* left;
        const char* right;
    } cases[] = {
        {" \t\r\n\v\fword \r\n", nullptr, "word", "word \r\n", " \t\r\n\v\fword"},
        {"  ", nullptr, "", "", ""},
        {"", nullptr, "", "", ""},
        {"xxaxbxx", "x", "axb", "axbxx", "xxaxb"},
        {"<name>", "<>", "name", "name>", "<name"},
        {"\t a b \x0b", " \t\r\n\x0b\x0c", "a b", "a b \x0b", "\t a b"},
        {"keep", "", "keep", "keep", "keep"},
    };
    for (const Case& c : cases) {
        CString both(c.in), left(c.in), right(c.in);
        // Null selects the overloads without an argument. An empty set is a different case: it
        // names no characters, so "keep" comes back whole.
        if (c.set) {
            both.Trim(c.set);
            left.TrimLeft(c.set);
            right.TrimRight(c.set);
        } else {
            both.Trim();
            left.TrimLeft();
            right.TrimRight();
        }
        EXPECT_STREQ(both, c.both) << '"' << c.in << '"';
        EXPECT_STREQ(left, c.left) << '"' << c.in << '"';
        EXPECT_STREQ(right, c.right) << '"' << c.in << '"';
    }
    CString s("..a..");
    EXPECT_STREQ(s.Trim('.'), "a");
}

TEST(CString, ReplaceInsertDelete) {
    CString s("MACHINE.X+MACHINE.Y");
    EXPECT_EQ(s.Replace("MACHINE.", ""), 2);
    EXPECT_STREQ(s, "X+Y");
    // An empty search text replaces nothing and returns 0, since it would otherwise match at every
    // position.
    EXPECT_EQ(s.Replace("", "z"), 0);
    EXPECT_EQ(s.Replace("Q", "z"), 0);
    EXPECT_STREQ(s, "X+Y");

    CString aa("aaa");
    EXPECT_EQ(aa.Replace("a", "aa"), 3); // the replacement is not scanned again
    EXPECT_STREQ(aa, "aaaaaa");

    CString file("post.v1.lib");
    EXPECT_EQ(file.Replace('.', '_'), 2);
    EXPECT_STREQ(file, "post_v1_lib");

    CString e("A=$1+2");
    // Delete and Insert return the new length: 6 characters less 2 is 4, then 3 inserted makes 7.
    // An Insert position past the end appends, a Delete count past the end stops there, and a
    // Delete position past the end changes nothing. Remove differs and returns how many characters
    // it took out.
    EXPECT_EQ(e.Delete(2, 2), 4);
    EXPECT_STREQ(e, "A=+2");
    EXPECT_EQ(e.Insert(2, "X.Y"), 7);
    EXPECT_STREQ(e, "A=X.Y+2");
    EXPECT_EQ(e.Insert(99, '!'), 8);
    EXPECT_STREQ(e, "A=X.Y+2!");
    EXPECT_EQ(e.Delete(6, 99), 6);
    EXPECT_STREQ(e, "A=X.Y+");
    EXPECT_EQ(e.Delete(99), 6);
    EXPECT_EQ(e.Remove('.'), 1);
    EXPECT_STREQ(e, "A=XY+");
}

TEST(CString, CompareCaseAndOrder) {
    const CString a("Tool"), b("tool");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.CompareNoCase(b), 0);
    // The exact comparison goes by byte value, and 'T' (0x54) comes before 't' (0x74).
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    EXPECT_TRUE(a == "Tool");
    EXPECT_TRUE("Tool" == a);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE("Tool" < b);
    // Bytes at and above 0x80 sort after ASCII, as unsigned.
    EXPECT_GT(CString("\xe9").Compare("z"), 0);
    CString upper("r\xe9gle a1");
    // Only the ASCII letters change; the byte 0xe9 must stay as it is.
    EXPECT_STREQ(upper.MakeUpper(), "R\xe9GLE A1");
    // A null argument compares like an empty text.
    EXPECT_EQ(CString().Compare(nullptr), 0);

    // Inserted in reverse so that begin() yields "a" only if operator< orders the keys by their
    // text.
    std::map<CString, int> ordered{{"b", 2}, {"a", 1}};
    EXPECT_EQ(ordered.begin()->second, 1);
}

TEST(CString, ConcatenationAndIndexing) {
    CString s = "MACHINE";
    s += '.';
    s += CString("X");
    const CString t = "[" + s + "]" + 'v';
    EXPECT_STREQ(t, "[MACHINE.X]v");
    EXPECT_EQ(t.GetLength(), 12);
    EXPECT_EQ(t[1], 'M');
    EXPECT_EQ(t[std::size_t{2}], 'A');
    EXPECT_EQ(t.GetAt(11), 'v');
    // The text has 12 characters, so 11 is the last valid index. Position 12, where the terminator
    // stands, is already out of range.
    EXPECT_THROW(t.GetAt(12), CInvalidArgException);
    EXPECT_THROW(t.GetAt(-1), CInvalidArgException);
    CString u(t);
    u.SetAt(0, '(');
    EXPECT_STREQ(t, "[MACHINE.X]v"); // value semantics
    EXPECT_EQ(u[0], '(');
    // The cast picks the const char* constructor, for which null means an empty text.
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
    u.Empty();
    EXPECT_TRUE(u.IsEmpty());
}

TEST(CString, FormatConversionsAndLongOutput) {
    CString s;
    s.Format("%d %i %u %x %02x %c %s %%", -5, 7, 3000000000u, 255, 10, 'Q', "txt");
    EXPECT_STREQ(s, "-5 7 3000000000 ff 0a Q txt %");
    // 2.25 is exact in binary, so one decimal is a tie and goes to the even digit, 2.2. 1.0005 has
    // no exact binary form and its nearest double lies just below, which gives 1.000.
    s.Format("%.1f|%.3f|%.5f|%1.3f|%5.3f|%f|%lf", 2.25, 1.0005, 1.0 / 3, 2.0, 3.14159, 1.5, -0.25);
    EXPECT_STREQ(s, "2.2|1.000|0.33333|2.000|3.142|1.500000|-0.250000");
    // The '*' takes the width from the arguments, so 4 and 42 give 0042.
    s.Format("%c%0*d", 'N', 4, 42);
    EXPECT_STREQ(s, "N0042");
    CString grid;
    // Builds a format at run time: "%%" leaves one percent sign and %d becomes 5, so grid holds
    // "%.5lf" and serves as the next format.
    grid.Format("%%.%dlf", 5);
    s.Format(grid, 1.0);
    EXPECT_STREQ(s, "1.00000");
    s.Format("\"%s\" '%s' %s.%s.%s %d%%", "a", "b", "x", "y", "z", 50);
    EXPECT_STREQ(s, "\"a\" 'b' x.y.z 50%");

    const std::string big(5000, 'k');
    s.Format("<%s|%d>", big.c_str(), 12345);
    // The 8 extra characters are '<', '|', the five digits and '>'.
    ASSERT_EQ(s.GetLength(), 5000 + 8);
    EXPECT_EQ(s.Right(7), "|12345>");
    // A text formatted into itself: the argument is read before the text changes.
    s = "abc";
    s.Format("[%s]", static_cast<const char*>(s));
    EXPECT_STREQ(s, "[abc]");
    s = big.c_str();
    s.AppendFormat("%s%d", static_cast<const char*>(s), 9);
    EXPECT_EQ(s.GetLength(), 5000 + 5000 + 1);
    EXPECT_EQ(s.Right(2), "k9");
}

TEST(CString, FormatIsCLocaleUnderAGermanLocale) {
    // Copied into a std::string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char native[32];
    std::snprintf(native, sizeof native, "%.2f", 1.5);
    CString s;
    s.Format("%.2f %g %lf", 1.5, 0.25, 2.0);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_STREQ(native, "1,50"); // the locale really is active
    EXPECT_STREQ(s, "1.50 0.25 2.000000");
}

TEST(CString, BufferAccess) {
    CString s("abc");
    char* p = s.GetBuffer(256);
    EXPECT_STREQ(p, "abc"); // the old text stays in the buffer
    std::strcpy(p, "C:\\Program Files\\Zel");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "C:\\Program Files\\Zel");
    EXPECT_EQ(s.GetLength(), 20);

    p = s.GetBuffer(4);
    // Without an argument, ReleaseBuffer takes the length up to the first terminator, so this zero
    // cuts the text to "C:".
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "C:");

    p = s.GetBuffer(10);
    std::memcpy(p, "0123456789", 10);
    // memcpy wrote no terminator, so the length is passed explicitly and the first 4 of the 10
    // bytes are kept.
    s.ReleaseBuffer(4);
    EXPECT_STREQ(s, "0123");
    s.ReleaseBuffer(99); // never grows past the buffer
    EXPECT_STREQ(s, "0123");
}

// Knows a single id and leaves the text alone for others, so the test can see that a failed
// LoadString keeps the old string.
bool TestLoader(UINT id, CString& text) {
    if (id != 57345) return false;
    text = "Ready";
    return true;
}

TEST(CString, LoadStringGoesThroughTheInstalledLoader) {
    CString s("unchanged");
    // The loader is shared by the whole process, so the previous one is kept and put back at the
    // end. With none installed, LoadString fails.
    const fw::StringLoader previous = fw::SetStringLoader(nullptr);
    EXPECT_FALSE(s.LoadString(57345));
    fw::SetStringLoader(&TestLoader);
    EXPECT_TRUE(s.LoadString(57345));
    EXPECT_STREQ(s, "Ready");
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_STREQ(s, "Ready");
    fw::SetStringLoader(previous);
}

TEST(CStringArray, GrowsAndChecksIndices) {
    CStringArray a;
    a.SetSize(0, 500);
    EXPECT_EQ(a.Add("one"), 0);
    EXPECT_EQ(a.Add(CString("two")), 1);
    a.InsertAt(1, "mid");
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_STREQ(a.GetAt(1), "mid");
    // Growing from 3 to 6 elements fills the gap at 3 and 4 with empty strings.
    a.SetAtGrow(5, "six");
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_TRUE(a[4].IsEmpty());
    // Takes out "mid" and "two", which leaves "one", two empty strings and "six". With 4 elements
    // left, index 4 is out of range, and so is removing 2 from index 3.
    a.RemoveAt(1, 2);
    EXPECT_STREQ(a[1], "");
    EXPECT_THROW(a.GetAt(4), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(3, 2), CInvalidArgException);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

} // namespace
