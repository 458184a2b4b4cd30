/*
 * Holds the studio-wide record and the choice lists, and reads direction texts. ResetStudioGlobals
 * copies the names out of the string table, and IsDirectionText compares against those copies, so
 * the texts must be registered before the reset and the reset must come before the check.
 */
#include "core/StudioState.h"

#include "core/Services.h"

#include "zelapi.h"

#include <cmath>

namespace quintar {

std::vector<CString> AxisKindNames;
std::vector<CString> DirectionNames;

// Built on the first call, so it can be used at any point of start-up.
StudioGlobals& Studio() {
    static StudioGlobals globals;
    return globals;
}

void ResetStudioGlobals() {
    StudioGlobals& s = Studio();
    s.lineDelimiters = "\r\n";
    s.projectModified = 0;
    s.projectLoaded = 0;
    s.debugRunRequested = 0;
    s.wizardActive = 0;
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    mfg->Reserved1 = nullptr;
    mfg->Reserved2 = 0;
    AxisKindNames.clear();
    for (UINT id : {33919u, 33920u, 34102u})
        AxisKindNames.push_back(LoadStudioString(id));
    DirectionNames.clear();
    for (UINT id = 33912; id <= 33917; ++id)
        DirectionNames.push_back(LoadStudioString(id));
}

namespace {

// One token of the engine's tokenizer, released after use.
struct Token {
    char* text = nullptr;
    char end = 0;
    ~Token() { ZelAPI_POST_Free(reinterpret_cast<void**>(&text)); }
};

// Frees the token's former text first, so one Token can be reused. pos carries the reading place
// from call to call, and end receives the delimiter that closed the token.
bool Next(const char* text, const char* delims, int& pos, Token& token) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&token.text));
    int len = 0;
    token.end = 0;
    token.text = ZelAPI_POST_Split(1, 0, 0, text, delims, &pos, &len, &token.end);
    return token.text != nullptr;
}

bool Number(const Token& token, double& value) {
    if (!token.text || ZelAPI_POST_InReal(token.text) != 0) return false;
    value = ZelAPI_POST_GetRel(token.text);
    return true;
}

} // namespace

// "(-)0,3,4" first yields a token ended by '(', then "-" as the sign, then 0, 3 and 4; the length
// is 5, so the result is 0, 0.6, 0.8 with sign -1. On failure x, y and z stay untouched, but sign
// may have been written.
int ParseDirectionVector(const char* text, double& x, double& y, double& z, int& sign) {
    sign = 1;
    if (!text) return 0;
    int pos = 0;
    Token token;
    if (!Next(text, "(,", pos, token)) return 0;
    if (token.end == '(') {
        Token inside;
        if (!Next(text, ")", pos, inside) || inside.end != ')') return 0;
        if (inside.text[0] != '+' && inside.text[0] != '-') return 0;
        sign = inside.text[0] == '-' ? -1 : 1;
        if (!Next(text, ",", pos, token)) return 0;
    }
    double v[3];
    if (!Number(token, v[0])) return 0;
    Token second, third;
    if (!Next(text, ",", pos, second) || !Number(second, v[1])) return 0;
    if (!Next(text, ",)", pos, third) || !Number(third, v[2])) return 0;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(length > 0)) return 0;
    x = v[0] / length;
    y = v[1] / length;
    z = v[2] / length;
    return 1;
}

int IsDirectionText(const char* text) {
    if (!text) return 0;
    for (const CString& name : DirectionNames)
        if (name == text) return 1;
    double x, y, z;
    int sign;
    return ParseDirectionVector(text, x, y, z, sign);
}

} // namespace quintar
