// Formatting register values for NC output, and the names and texts around them.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"
#include "lang/eval.h"
#include "lang/value.h"
#include "zelrec.h"

namespace zel::post {

// Output flags of FormatValue.
enum : int {
    kNoLastValue = 0x1,  // preview: the register's last value is not updated
    kQuiet = 0x100,      // no warnings (a trial formatting)
    kLongDigits = 0x200, // digits the long way at any magnitude (what the quick way is checked against)
    kGeneralWay = 0x400, // the general steps at the common formats too (what their own way is checked against)
};

struct Formatted {
    std::string text;
    double absolute = 0;  // the value after table, formula and units (what an incremental register keeps)
    bool zero = false;    // the value is 0 after rounding
    bool warned = false;  // a warning was raised (or, with kQuiet, would have been)
};

// The output text of a number or text value by format f (null: "%.15g"), table link, register
// (incremental output) and flags; nullopt for a value that is neither. Warnings 56-59 name the
// register, else name, else the value. Without kNoLastValue an incremental register's lastValue is updated.
std::optional<Formatted> FormatValue(GlVar ctx, const lang::Value& v, const ZelFormat* f, const ZelTableLink* link,
                                     ZelRegister* reg, int flags, const char* name = nullptr);

// What FormatNumber tells besides the text (the fields of Formatted).
struct NumberForm {
    double absolute = 0;
    bool zero = false;
    bool warned = false;
};

// FormatValue for a number, the text written into text (whose storage is reused).
NumberForm FormatNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link, ZelRegister* reg,
                        int flags, const char* name, std::string& text);

// The text "%.15g" gives for v (shortest of fixed and exponent notation, 15 significant digits),
// made without the C library's formatted output.
std::string NumberText(double v);

// Step 3 of the formatting: INCH in and MM out multiplies by 25.4, MM in and INCH out divides.
double ConvertOtherUnits(const ZelFormat* f, double v);
inline double ConvertUnits(const ZelFormat* f, double v) {
    // Only INCH to MM and MM to INCH convert: units with the same first letter never do.
    if (!f->unitIn || !f->unitOut) return v;
    char in = f->unitIn[0], out = f->unitOut[0];
    if (in == out || AsciiUpper(in) == AsciiUpper(out)) return v;
    return ConvertOtherUnits(f, v);
}

// (space ? " " : "") + before + text + after; null texts are empty.
std::string FillValue(int space, const char* before, const char* after, const char* text);

// The name under which a register is written: "" for "@" names, cut at the first "#".
std::string AddressName(const char* name);

// Evaluates an expression text in the innermost running macro's environment (globals outside a
// run). False with the message to raise in err.
bool EvaluateText(GlVar ctx, const std::string& text, lang::Value& out, lang::EvalError& err);

}  // namespace zel::post
