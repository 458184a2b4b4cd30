/*
 * Picks numbers for new copies, computes where circular and matrix copies go, and renames machine
 * references in expressions. Both numbering functions take one more than the highest number found
 * after the base name, so gaps are not refilled. Nothing here changes the world or reserves a
 * number, so a second request before the copy is added gives the same answer.
 */
#include "editing/CopyNumbering.h"

#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace dravik {
namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A skipped object hides its whole subtree too, because the recursion comes after the test.
void Scan(const C3dObjectArray& objects, const CString& base, long long& best) {
    for (int i = 0; i < objects.GetSize(); ++i) {
        C3dObject* o = objects.GetAt(i);
        if (!o || o->IsLight() || o->ObjectType == 4 || o->ObjectType == 5) continue;
        best = std::max(best, CopyNumberInName(o->Name, base, 15));
        Scan(o->Children, base, best);
    }
}

} // namespace

// Returns -1 when the name isn't the base plus "_", and 0 when no digit follows. Other characters
// between digits are passed over: with base "Bolt", "Bolt_2_3" gives 23.
long long CopyNumberInName(const CString& name, const CString& base, int maxDigits) {
    const std::string n = name.GetString(), b = base.GetString();
    if (n.size() <= b.size() || n.compare(0, b.size(), b) != 0 || n[b.size()] != '_') return -1;
    std::string digits;
    for (size_t i = b.size() + 1; i < n.size() && static_cast<int>(digits.size()) < maxDigits; ++i)
        if (std::isdigit(static_cast<unsigned char>(n[i]))) digits += n[i];
    return digits.empty() ? 0 : std::stoll(digits);
}

int NextObjectCopyNumber(C3dWorld* world, const CString& base) {
    long long best = 0;
    if (world) Scan(world->m_ObjectArray, base, best);
    return static_cast<int>(std::max(0LL, best) + 1);
}

int NextEngineCopyNumber(C3dWorld* world, const CString& base, unsigned& nextIndex) {
    long long best = 0;
    if (world)
        for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
            auto* axis = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
            best = std::max(best, CopyNumberInName(axis->m_Name, base, 63));
            nextIndex = std::max(nextIndex, axis->m_Index);
        }
    // The index rises above that of every listed axis, whatever its name; the caller's value
    // serves as the lower bound.
    ++nextIndex;
    return static_cast<int>(std::max(0LL, best) + 1);
}

// The source holds angle 0 and is left out, hence count + 1 sectors: 3 copies give 90, 180 and
// 270.
std::vector<double> CircleCopyAngles(int count) {
    std::vector<double> angles;
    for (int i = 1; i <= count; ++i)
        angles.push_back(i * 360.0 / (count + 1));
    return angles;
}

std::vector<std::array<double, 3>> MatrixCopyOffsets(int rows, double rowDistance, const double rowDirection[3],
                                                     int columns, double columnDistance,
                                                     const double columnDirection[3]) {
    std::vector<std::array<double, 3>> offsets;
    for (int ci = 0; ci <= columns; ++ci)
        for (int ri = 0; ri <= rows; ++ri) {
            // Rows and columns count the copies beyond the source, whose own cell is skipped: 2
            // rows and 1 column give 3 * 2 - 1 = 5 offsets.
            if (ri == 0 && ci == 0) continue;
            std::array<double, 3> at{};
            for (int k = 0; k < 3; ++k)
                at[k] = ri * rowDistance * rowDirection[k] + ci * columnDistance * columnDirection[k];
            offsets.push_back(at);
        }
    return offsets;
}

CString RewriteMachineReference(const CString& expression, const CString& oldName, const CString& newName) {
    const std::string from = std::string("MACHINE.") + oldName.GetString();
    const std::string to = std::string("MACHINE.") + newName.GetString();
    std::string text = expression.GetString(), out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t hit = text.find(from, at);
        if (hit == std::string::npos) break;
        const size_t end = hit + from.size();
        // Renaming X must leave MACHINE.X1 alone, so the characters on both sides are checked.
        const bool whole = (hit == 0 || !IsNameChar(text[hit - 1])) && (end == text.size() || !IsNameChar(text[end]));
        out += text.substr(at, hit - at);
        out += whole ? to : from;
        // Continuing after the hit in the source text keeps inserted names from being matched
        // again.
        at = end;
    }
    out += text.substr(std::min(at, text.size()));
    return CString(out.c_str());
}

} // namespace dravik
