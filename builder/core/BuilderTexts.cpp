/*
 * Turns plain values into the short texts shown to the user, with no state kept between calls.
 * Each function builds and returns its own CString, so the calls are independent of one another.
 */
#include "core/BuilderTexts.h"

namespace dravik {

CString UnitsText(int unitFlag) {
    const char* value = unitFlag == 1 ? "MM" : unitFlag == 2 ? "INCH" : "Undefined";
    CString text;
    text.Format("%s : %s", "Units", value);
    return text;
}

CString CoordinatesText(double x, double y, double z) {
    CString text;
    text.Format("X = %5.3f Y = %5.3f Z = %5.3f", x, y, z);
    return text;
}

CString MainCaption(bool hasWorld, const CString& pathName) {
    if (!hasWorld) return "Dravik";
    CString text;
    // Format takes its arguments as C varargs, so the path goes in as a plain character pointer to
    // match %s.
    text.Format("Dravik - %s", pathName.GetString());
    return text;
}

CString ViewSuffix(int viewType) {
    switch (viewType) {
    case 0:
        return " (ISO View)";
    case 1:
        return " (FRONT View)";
    case 2:
        return " (SIDE View)";
    case 3:
        return " (TOP View)";
    default:
        return CString();
    }
}

CString ReadingStatus(const CString& path) {
    CString text;
    text.Format("Reading Data File : '%s'", path.GetString());
    return text;
}

CString SavingStatus(const CString& name) {
    CString text;
    text.Format("Saving Data File '%s'", name.GetString());
    return text;
}

CString FirstLine(const CString& text) {
    // Starting from the full length returns a text without a line break whole; "A\r\nB" stops at
    // index 1 and gives "A".
    int end = text.GetLength();
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            end = i;
            break;
        }
    return text.Left(end);
}

} // namespace dravik
