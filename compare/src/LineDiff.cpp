/*
 * Compares two lists of lines and lays them out side by side. Each line is trimmed and filed in
 * one hash table for both texts, so that equal lines share an entry number and the later steps
 * compare ints instead of strings. CompareTexts builds a LineDifference, asks HasTextDifference
 * first and calls BuildMergedLines only when something differs; that one lets AlignSequences mark
 * the kept lines and turns the marks into rows. The filed lines are views into the caller's
 * strings, which have to outlive the LineDifference. The TextLines functions copy engine lists
 * into such strings.
 */
#include "compare/LineDiff.h"

#include <algorithm>
#include <climits>

namespace tamrel {

// Returns a view into text, not a copy, so it is valid only as long as the characters behind it. A
// line of nothing but white space gives an empty view.
std::string_view TrimmedLine(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b]))
        ++b;
    while (e > b && space(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// With mode 1, blanks outside quotes are dropped: a = 'x y' + b becomes a='x y'+b. Other modes
// only trim. Tabs inside the line stay in both cases, and a quote that is never closed keeps every
// blank up to the end of the line.
std::string NormaliseLine(std::string_view text, int mode) {
    std::string_view t = TrimmedLine(text);
    if (mode != 1) return std::string(t);
    std::string out;
    out.reserve(t.size());
    char quote = 0;
    for (char c : t) {
        // Only the character that opened the literal closes it, so an apostrophe between double
        // quotes does not end the text.
        if (quote) {
            out += c;
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// ---- symbol table

LineDifference::LineDifference(const std::vector<std::string>& lib1, const std::vector<std::string>& lib2,
                               bool ignoreComments, bool ignoreSpaces)
    : m_ignoreComments(ignoreComments), m_ignoreSpaces(ignoreSpaces) {
    // The worst case is that no line repeats, so the table is sized for the lines of both texts.
    // It never grows afterwards, which is why this has to come before the inserts.
    const size_t lines = lib1.size() + lib2.size();
    m_entries.reserve(lines);
    // The slot count stays a power of two because FileLine masks the hash instead of dividing. 100
    // lines ask for 125 slots and get 128, so some slot is always free and a search for an unknown
    // key ends there.
    size_t slots = 16;
    while (slots < lines + lines / 4) // a load of at most 0.8
        slots <<= 1;
    m_slots.assign(slots, Slot{0, 0});
    InsertLineSymbol(lib1, true);
    InsertLineSymbol(lib2, false);
}

// Returns the entry number for key and adds an entry when the key is new. An entry keeps the text
// of the first line filed under it. Slots hold the entry number plus one, since 0 marks a free
// slot.
int LineDifference::FileLine(std::string_view key, std::string_view text, bool ownKey) {
    const size_t h = std::hash<std::string_view>{}(key), mask = m_slots.size() - 1;
    // The low bits of the hash choose the slot, the high ones are kept as a tag; a different tag
    // rules an entry out without comparing strings.
    const auto tag = static_cast<uint32_t>(h >> 32);
    for (size_t k = h & mask;; k = (k + 1) & mask) {
        Slot& slot = m_slots[k];
        if (slot.entry == 0) {
            // The caller reuses its buffer for the next line, so a normalised key is copied into
            // m_keys before an entry refers to it. A key that is a view of the raw line needs no
            // copy.
            if (ownKey) key = m_keys.emplace_back(key);
            m_entries.push_back(Line_Entry{text, key, 0, 0});
            slot = Slot{tag, static_cast<int>(m_entries.size())};
            return slot.entry - 1;
        }
        if (slot.hash == tag && m_entries[static_cast<size_t>(slot.entry - 1)].key == key)
            return slot.entry - 1;
    }
}

void LineDifference::InsertLineSymbol(const std::vector<std::string>& text, bool lib1) {
    std::vector<Point_Or_Place>& lines = lib1 ? m_lines1 : m_lines2;
    lines.reserve(text.size());
    std::string normal;
    for (const std::string& raw : text) {
        Point_Or_Place p;
        p.text = TrimmedLine(raw);
        // A line without blanks is already its own normal form, so it is filed directly. It still
        // meets its spaced twin: "a=b" and "a = b" get the same entry.
        if (m_ignoreSpaces && p.text.find(' ') != std::string_view::npos) {
            normal = NormaliseLine(p.text, 1);
            p.entry = FileLine(normal, p.text, true);
        } else {
            p.entry = FileLine(p.text, p.text, false);
        }
        Line_Entry& e = m_entries[static_cast<size_t>(p.entry)];
        (lib1 ? e.lib1Count : e.lib2Count) += 1;
        // Comment lines get an entry and are counted like the others; the flag makes the
        // comparison pass over them. The star has to be the first character after trimming.
        p.comment = m_ignoreComments && !p.text.empty() && p.text[0] == '*';
        lines.push_back(p);
    }
}

namespace {

// Entry numbers of the lines that take part in the alignment (comments do not), with their
// positions in the text.
void Symbols(const std::vector<Point_Or_Place>& lines, std::vector<int>& symbols,
             std::vector<size_t>& positions) {
    symbols.reserve(lines.size());
    positions.reserve(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].comment) continue;
        symbols.push_back(lines[k].entry);
        positions.push_back(k);
    }
}

} // namespace

// Walks both texts in step, skipping comment lines, and stops at the first pair with different
// entries. No alignment is needed for a yes or no.
bool LineDifference::HasTextDifference() const {
    size_t a = 0, b = 0;
    for (;;) {
        while (a < m_lines1.size() && m_lines1[a].comment)
            ++a;
        while (b < m_lines2.size() && m_lines2[b].comment)
            ++b;
        // One text has run out of lines that count. They are equal only if the other has run out
        // as well.
        if (a == m_lines1.size() || b == m_lines2.size()) return a != m_lines1.size() || b != m_lines2.size();
        if (m_lines1[a++].entry != m_lines2[b++].entry) return true;
    }
}

// Builds the rows in text order. The alignment works on positions without comments; p1 and p2 lead
// back to the full texts, and the skipped comment lines are put in again on the way.
std::vector<Merged_Line> LineDifference::BuildMergedLines() const {
    std::vector<int> s1, s2;
    std::vector<size_t> p1, p2;
    Symbols(m_lines1, s1, p1);
    Symbols(m_lines2, s2, p2);
    LineAlignment al = AlignSequences(s1, s2);

    std::vector<Merged_Line> rows;
    rows.reserve(std::max(m_lines1.size(), m_lines2.size()));
    size_t c1 = 0, c2 = 0; // next line of each text without a row
    auto row = [&](const Point_Or_Place* l1, const Point_Or_Place* l2, const char* status) {
        Merged_Line& r = rows.emplace_back();
        if (l1) r.lib1Text = l1->text, r.hasLib1 = true;
        if (l2) r.lib2Text = l2->text, r.hasLib2 = true;
        r.status = status;
    };
    // Comment lines before the limits, side by side where both texts have one.
    auto flush = [&](size_t limit1, size_t limit2) {
        for (;;) {
            bool more1 = c1 < limit1 && m_lines1[c1].comment;
            bool more2 = c2 < limit2 && m_lines2[c2].comment;
            if (!more1 && !more2) return;
            row(more1 ? &m_lines1[c1] : nullptr, more2 ? &m_lines2[c2] : nullptr, kRowIgnoreComments);
            c1 += more1;
            c2 += more2;
        }
    };
    // Writes the comments that precede the line on each side taking part, then the line itself. A
    // null side keeps its place, so its comments wait for its next line.
    auto emit = [&](const size_t* at1, const size_t* at2, const char* status) {
        flush(at1 ? *at1 : c1, at2 ? *at2 : c2);
        row(at1 ? &m_lines1[*at1] : nullptr, at2 ? &m_lines2[*at2] : nullptr, status);
        if (at1) c1 = *at1 + 1;
        if (at2) c2 = *at2 + 1;
    };

    size_t a = 0, b = 0;
    while (a < s1.size() || b < s2.size()) {
        if (a < s1.size() && b < s2.size() && al.kept1[a] && al.kept2[b]) {
            const Point_Or_Place& l1 = m_lines1[p1[a]];
            const Point_Or_Place& l2 = m_lines2[p2[b]];
            // A kept pair shares its entry, so the texts can differ only in blanks that the
            // normalising took out.
            emit(&p1[a], &p2[b], l1.text == l2.text ? kRowUnchanged : kRowIgnoreSpaces);
            ++a, ++b;
            continue;
        }
        // One hunk: the removed lines of lib1 and the added lines of lib2 up to the next kept pair;
        // they are shown side by side as changed lines, the rest as new lines of their side.
        size_t a0 = a, b0 = b;
        // Kept lines come in pairs in the same order, so after both loops a and b stand on the
        // next pair or at the ends.
        while (a < s1.size() && !al.kept1[a])
            ++a;
        while (b < s2.size() && !al.kept2[b])
            ++b;
        // Three removed lines against one added line give one changed row and two new rows for
        // lib1.
        size_t pairs = std::min(a - a0, b - b0);
        for (size_t k = 0; k < pairs; ++k)
            emit(&p1[a0 + k], &p2[b0 + k], kRowChanged);
        for (size_t k = a0 + pairs; k < a; ++k)
            emit(&p1[k], nullptr, kRowNew);
        for (size_t k = b0 + pairs; k < b; ++k)
            emit(nullptr, &p2[k], kRowNew);
    }
    // Comments after the last line that counts have no later row to bring them out.
    flush(m_lines1.size(), m_lines2.size());
    return rows;
}

// Empty when the texts are equal under the given options, also if they differ only in ignored
// comments or blanks. An empty result therefore means "no difference", not a failure.
std::optional<std::vector<Merged_Line>> CompareTexts(const std::vector<std::string>& lib1,
                                                     const std::vector<std::string>& lib2,
                                                     bool ignoreComments, bool ignoreSpaces) {
    LineDifference diff(lib1, lib2, ignoreComments, ignoreSpaces);
    if (!diff.HasTextDifference()) return std::nullopt;
    return diff.BuildMergedLines();
}

// ---- alignment

namespace {

// Myers' difference in linear space: the middle snake of a box splits it in two, the halves are
// compared in turn. Beyond the cost limit the furthest-reaching diagonal stands in for the middle
// snake, so that very different texts still end quickly (the script is then not the shortest).
class Aligner {
public:
    Aligner(const std::vector<int>& a, const std::vector<int>& b, LineAlignment& out)
        : m_a(a), m_b(b), m_out(out) {
        // Diagonals are numbered x - y. For 3 and 2 symbols they run from -2 to 3, with one more
        // at each end for the border values: -3 to 4, which the offset of 3 maps to 0 to 7.
        size_t diags = a.size() + b.size() + 3;
        m_fd.assign(diags, 0);
        m_bd.assign(diags, 0);
        m_offset = static_cast<long>(b.size()) + 1;
        // Doubles once per factor of four, so it is about the square root of the diagonal count.
        // It passes 4096 only from 16777216 diagonals on.
        long limit = 1;
        for (size_t d = diags; d; d >>= 2)
            limit <<= 1;
        m_costLimit = std::max<long>(4096, limit);
    }

    void Run() {
        struct Box {
            long x0, x1, y0, y1;
        };
        // Boxes still to be compared, on a stack of their own instead of by recursion, so that
        // many splits do not deepen the call stack.
        std::vector<Box> todo{{0, static_cast<long>(m_a.size()), 0, static_cast<long>(m_b.size())}};
        while (!todo.empty()) {
            Box bx = todo.back();
            todo.pop_back();
            // Equal lines at both ends are kept without a search. What is left starts and ends
            // with a difference, as MiddleSnake expects.
            while (bx.x0 < bx.x1 && bx.y0 < bx.y1 && m_a[bx.x0] == m_b[bx.y0])
                Keep(bx.x0++, bx.y0++);
            while (bx.x1 > bx.x0 && bx.y1 > bx.y0 && m_a[bx.x1 - 1] == m_b[bx.y1 - 1])
                Keep(--bx.x1, --bx.y1);
            if (bx.x0 == bx.x1 || bx.y0 == bx.y1) continue; // the rest is removed or added
            long xm, ym;
            MiddleSnake(bx.x0, bx.x1, bx.y0, bx.y1, xm, ym);
            // A split at a corner would put the same box back on the stack and the loop would not
            // end.
            bool corner = (xm == bx.x0 && ym == bx.y0) || (xm == bx.x1 && ym == bx.y1);
            if (corner || xm < bx.x0 || xm > bx.x1 || ym < bx.y0 || ym > bx.y1) continue; // all changed
            todo.push_back({xm, bx.x1, ym, bx.y1});
            todo.push_back({bx.x0, xm, bx.y0, ym});
        }
    }

private:
    void Keep(long x, long y) {
        m_out.kept1[static_cast<size_t>(x)] = true;
        m_out.kept2[static_cast<size_t>(y)] = true;
    }
    long& F(long d) { return m_fd[static_cast<size_t>(d + m_offset)]; }
    long& B(long d) { return m_bd[static_cast<size_t>(d + m_offset)]; }

    // Searches from both corners at once, one more edit per side in each round. F(d) is the
    // furthest x reached forwards on diagonal d, B(d) the lowest x reached backwards, and y is
    // always x - d. The split point is where the two meet.
    void MiddleSnake(long xoff, long xlim, long yoff, long ylim, long& xmid, long& ymid) {
        const long dmin = xoff - ylim, dmax = xlim - yoff;
        const long fmid = xoff - yoff, bmid = xlim - ylim;
        long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        // The parity of the distance between the start diagonals tells which search can meet the
        // other. A box of 3 by 2 has diagonals 0 and 1, so the meeting shows in the forward pass;
        // an even distance shows in the backward pass.
        const bool odd = ((fmid - bmid) & 1) != 0;
        F(fmid) = xoff;
        B(bmid) = xlim;
        for (long c = 1;; ++c) {
            // The range widens by one diagonal, with -1 beside it so that the unset neighbour
            // never wins. At the border of the box it shrinks instead, which keeps the diagonals
            // of a round two apart.
            if (fmin > dmin)
                F(--fmin - 1) = -1;
            else
                ++fmin;
            if (fmax < dmax)
                F(++fmax + 1) = -1;
            else
                --fmax;
            for (long d = fmax; d >= fmin; d -= 2) {
                long tlo = F(d - 1), thi = F(d + 1);
                // Takes the better neighbour: a step in x from the diagonal below, or a step in y
                // from the one above, which leaves x as it is.
                long x = tlo >= thi ? tlo + 1 : thi;
                long y = x - d;
                while (x < xlim && y < ylim && m_a[x] == m_b[y])
                    ++x, ++y;
                F(d) = x;
                if (odd && bmin <= d && d <= bmax && B(d) <= x) {
                    xmid = x, ymid = y;
                    return;
                }
            }
            if (bmin > dmin)
                B(--bmin - 1) = LONG_MAX;
            else
                ++bmin;
            if (bmax < dmax)
                B(++bmax + 1) = LONG_MAX;
            else
                --bmax;
            for (long d = bmax; d >= bmin; d -= 2) {
                long tlo = B(d - 1), thi = B(d + 1);
                long x = tlo < thi ? tlo : thi - 1;
                long y = x - d;
                while (x > xoff && y > yoff && m_a[x - 1] == m_b[y - 1])
                    --x, --y;
                B(d) = x;
                if (!odd && fmin <= d && d <= fmax && x <= F(d)) {
                    xmid = x, ymid = y;
                    return;
                }
            }
            if (c >= m_costLimit) {
                // Clips each diagonal's end to the box, since x or y may have run past it, and
                // takes the one with the largest x + y.
                long fxybest = -1, fxbest = xoff;
                for (long d = fmax; d >= fmin; d -= 2) {
                    long x = std::min(F(d), xlim), y = x - d;
                    if (ylim < y) x = ylim + d, y = ylim;
                    if (fxybest < x + y) fxybest = x + y, fxbest = x;
                }
                long bxybest = LONG_MAX, bxbest = xlim;
                for (long d = bmax; d >= bmin; d -= 2) {
                    long x = std::max(xoff, B(d)), y = x - d;
                    if (y < yoff) x = yoff + d, y = yoff;
                    if (x + y < bxybest) bxybest = x + y, bxbest = x;
                }
                // The search that got further from its corner gives the split. In a box of 10 by
                // 10 with a forward sum of 12 and a backward sum of 9, the progress is 12 against
                // 11 and the forward point is used.
                if ((xlim + ylim) - bxybest < fxybest - (xoff + yoff))
                    xmid = fxbest, ymid = fxybest - fxbest;
                else
                    xmid = bxbest, ymid = bxybest - bxbest;
                return;
            }
        }
    }

    const std::vector<int>& m_a;
    const std::vector<int>& m_b;
    LineAlignment& m_out;
    std::vector<long> m_fd, m_bd;
    long m_offset = 0;
    long m_costLimit = 4096;
};

} // namespace

// Both results hold one flag per symbol. Symbols left false are the removed ones of a and the
// added ones of b.
LineAlignment AlignSequences(const std::vector<int>& a, const std::vector<int>& b) {
    LineAlignment out;
    out.kept1.assign(a.size(), false);
    out.kept2.assign(b.size(), false);
    Aligner(a, b, out).Run();
    return out;
}

// ---- line sources

std::vector<std::string> TextLines(const ZelStrNode* anyNode, size_t maxLines) {
    // Any node of the list will do: it goes back to the head first. A null text becomes an empty
    // line, so that line positions are kept.
    std::vector<std::string> lines;
    const ZelStrNode* n = anyNode;
    while (n && n->prev)
        n = n->prev;
    for (; n && lines.size() < maxLines; n = n->next)
        lines.emplace_back(n->text ? n->text : "");
    return lines;
}

std::vector<std::string> TextLines(const ZelLine* first, size_t maxLines) {
    std::vector<std::string> lines;
    for (const ZelLine* l = first; l && lines.size() < maxLines; l = l->next)
        lines.emplace_back(l->text ? l->text : "");
    return lines;
}

} // namespace tamrel
