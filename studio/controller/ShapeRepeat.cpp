/*
 * Loads the GET_REPEAT statement and SYSTEM.BUFFER_APT from the active project into plain fields
 * and writes both back. Open takes the switches from the statement's flag word through SetFlags
 * and the numbers and texts from its parameter list; without a statement the fields keep what they
 * held. Confirm runs Check first, then turns the fields into one line with Statement. Open must
 * have found a project before Confirm does anything, since both work on the context it stores.
 */
#include "controller/ShapeRepeat.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "settings/protocol/SettingsProtocol.h"

#include <cstdio>
#include <vector>

namespace quintar::controller {
namespace {

// Arguments beyond those the format names are ignored by snprintf, so one helper serves formats
// with one to three numbers.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// The non-empty lines of a CR LF text joined by "|".
std::string Joined(const std::string& text) {
    // CR and LF each end a line, so the second character of a pair flushes an empty line, which is
    // dropped: "A\r\n\r\nB" becomes "A|B". The last flush takes a final line that has no line end.
    std::string out, line;
    auto flush = [&] {
        if (!line.empty()) out += (out.empty() ? "" : "|") + line;
        line.clear();
    };
    for (char ch : text)
        if (ch == '\r' || ch == '\n')
            flush();
        else
            line += ch;
    flush();
    return out;
}

// Reverses Joined for display: each "|" becomes CR LF.
std::string Lines(const std::string& joined) {
    std::string out;
    for (char ch : joined)
        out += ch == '|' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

} // namespace

void CShapeRepeatModel::SetFlags(unsigned f) {
    // Bit 1 wins over bit 0, so a word with both set gives type 2. Bits 2 to 11 fill the switches
    // in array order: 0x0E gives type 2, rotX and rotY.
    type = (f & 2u) ? 2 : (f & 1u) ? 1 : 0;
    bool* bits[] = {&rotX, &rotY, &rotZ, &rotComb, &scale, &comb, &cycle, &ignoreAll, &includeCmd, &excludeCmd};
    for (int i = 0; i < 10; ++i)
        *bits[i] = (f >> (i + 2)) & 1u;
}

bool CShapeRepeatModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    std::vector<char> buf(1024, 0);
    ZelLine* line = ZelAPI_POST_GetMacroLine(ctx_, "INIT/*", "GET_REPEAT", "(", buf.data(), "MENU", "-", 0);
    if (line && line->stmt) {
        ZelStatement* s = line->stmt;
        SetFlags(s->flags);
        // The key names the option that following values belong to, and nth counts the values read
        // since it changed. In POINTS,7,TOLER,0.001,0.002 the 7 goes to points, 0.001 (nth 0) to
        // distance and 0.002 to angle.
        std::string key = "POINTS"; // option words come as word arguments before their values
        int nth = 0;
        for (int i = 0; i < s->nparams; ++i) {
            ZelParam* p = &s->params[i];
            // A word parameter only sets the key; a parameter carrying its own key sets it and is
            // then read as that key's value.
            if (p->kind == 4 || (p->key && *p->key)) {
                key = p->kind == 4 ? (p->text ? p->text : "") : p->key;
                nth = 0;
                if (p->kind == 4) continue;
            }
            double d = 0;
            int n = 0;
            char* text = nullptr;
            if (!ZelAPI_POST_IsValidTokPtr(ctx_, p, &d, &n, &text, nullptr)) continue;
            const std::string t = text ? text : (p->text ? p->text : "");
            if (key == "POINTS") points = static_cast<int>(d);
            else if (key == "TOLER") (nth == 0 ? distance : angle) = d;
            else if (key == "FROM") (p->kind == 3 ? (void)(from = t) : (void)(fromCount = static_cast<int>(d)));
            else if (key == "TO") (p->kind == 3 ? (void)(to = t) : (void)(toCount = static_cast<int>(d)));
            else if (key == "INCLUDE" && p->kind == 3) include = Lines(t);
            else if (key == "EXCLUDE" && p->kind == 3) exclude = Lines(t);
            ++nth;
        }
    }
    int buffer = 0;
    settings::ReadVariable(ctx_, settings::IntVar("SYSTEM.BUFFER_APT", &buffer, 0));
    active = buffer != 0;
    return true;
}

std::string CShapeRepeatModel::Check() const {
    if (points < 5 || points > 9999999) return "Enter an integer between 5 and 9999999.";
    if (distance < 1e-10 || distance > 99999999 || angle < 1e-10 || angle > 99999999)
        return "Enter a number between 1e-10 and 99999999.";
    if (fromCount < 1 || fromCount > 9999999) return "Enter an integer between 1 and 9999999.";
    if (toCount < 1 || toCount > 999999) return "Enter an integer between 1 and 999999.";
    return "";
}

std::string CShapeRepeatModel::Statement() const {
    std::string s = "   GET_REPEAT(POINTS," + std::to_string(points) + Format(",TOLER,%f,%f", distance, angle);
    // A count is written only along with its text; with an empty text the whole option is left
    // out.
    if (!from.empty()) s += ",FROM," + settings::DoubleQuoted(from) + "," + std::to_string(fromCount);
    if (!to.empty()) s += ",TO," + settings::DoubleQuoted(to) + "," + std::to_string(toCount);
    if (type == 1) s += ",SAME";
    if (type == 2) s += ",SAME,TRANS";
    // Keep this order in step with the bit array in SetFlags.
    const std::pair<bool, const char*> words[] = {{rotX, ",ROTX"},     {rotY, ",ROTY"},       {rotZ, ",ROTZ"},
                                                  {rotComb, ",ROTCOMB"}, {scale, ",SCALE"},   {comb, ",COMB"},
                                                  {cycle, ",CYCLE"},   {ignoreAll, ",STRING"}, {includeCmd, ",IGNORE"},
                                                  {excludeCmd, ",ALL"}};
    for (const auto& [on, word] : words)
        if (on) s += word;
    if (const std::string in = Joined(include); !in.empty()) s += ",INCLUDE," + settings::DoubleQuoted(in);
    if (const std::string ex = Joined(exclude); !ex.empty()) s += ",EXCLUDE," + settings::DoubleQuoted(ex);
    return s + ")";
}

bool CShapeRepeatModel::Confirm() {
    if (!ctx_) return false;
    // Checked before either write, so a bad field leaves both the variable and the statement
    // untouched.
    if (const std::string problem = Check(); !problem.empty()) {
        AppMessageBox(problem.c_str(), nullptr, 0, 0x30);
        return false;
    }
    ZelAPI_POST_SetInit(ctx_, "SYSTEM.BUFFER_APT", active ? "1" : "0", 0);
    const std::string line = Statement();
    ZelAPI_POST_SetAdMaLine(ctx_, "INIT/*", "GET_REPEAT", line.c_str(), "(", "MENU", "-");
    return true;
}

} // namespace quintar::controller
