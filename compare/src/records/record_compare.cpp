/*
 * Compares two project records of the same kind field by field and reports each difference as a
 * flag at that field's index. CompareRecordFields takes untyped pointers and a kind number, casts
 * both and hands them to the matching Compare function, which sets flags through Set and SetIf.
 * The flag vector is the whole result: flags are only ever added, so differences from an earlier
 * pair stay visible if the caller reuses it. Helpers for statement texts, comma fields, from/to
 * texts and column titles turn linked data into strings that compare by value. Statement texts
 * depend on one piece of shared state, the context in gTextContext.
 */
#include "record_compare.h"

#include <cmath>
#include <cstring>

namespace tamrel {

namespace {

// Flag bits of the grammar flag words.
constexpr unsigned kMotionBit = 0x20;
constexpr unsigned kStartOfBlock = 0x1000000;
constexpr unsigned kEndOfBlock = 0x2000000;
constexpr unsigned kRegisterUpdate = 0x40000000;
constexpr unsigned kRegisterString = 0x4000000;
// These bits are tested on the second flag word, so their values may coincide with bits of the
// first: kVnc and kFunction are both 0x4. Keep each constant paired with its own word.
constexpr unsigned kCaseSensitive = 0x1, kParser = 0x2, kVnc = 0x4;

constexpr unsigned kProgramStart = 0x40, kProgramEnd = 0x80, kOptionalSkip = 0x200, kOptionalStop = 0x400;
constexpr unsigned kCondition = 0x4000, kDefineVariable = 0x8000, kLoopStart = 0x80000, kLoopEnd = 0x100000;
constexpr unsigned kOpenMessage = 0x8, kCloseMessage = 0x10, kProgramCall = 0x20000000;
constexpr unsigned kFunction = 0x4, kExpression = 0x2000, kOpenExpression = 0x800, kCloseExpression = 0x1000;
constexpr unsigned kDelimiter = 0x20000, kDecimal = 0x800000, kVariable = 0x10000, kVariableIndex = 0x8000000;

// The three type masks are nested: the function mask contains the register mask, and the syntax
// mask contains both. A bit added here therefore also affects flag 30 of registers, flag 14 of
// functions and flag 5 of syntax records.
constexpr unsigned kRegisterTypeProps = kProgramStart | kProgramEnd | kOptionalSkip | kOptionalStop;
constexpr unsigned kFunctionTypeProps = kRegisterTypeProps | kCondition | kDefineVariable | kLoopStart |
                                        kLoopEnd | kOpenMessage | kCloseMessage | kProgramCall;
constexpr unsigned kSyntaxTypeProps = kFunctionTypeProps | kFunction | kExpression | kOpenExpression |
                                      kCloseExpression | kDelimiter | kDecimal | kVariable | kVariableIndex;

// Axis flag bits (flagsA).
constexpr unsigned Bit(int n) {
    // The shift count has to stay within 0 to 31, and the unsigned literal keeps bit 31 well
    // defined. Bit(30) gives 0x40000000.
    return 1u << n;
}

// Borrowed handle, set by SetStatementTextContext and read by StatementText. Nothing here deletes
// it, so it has to stay valid for as long as it is set.
GlVar gTextContext = nullptr;

// Grows the vector only when a flag is really set, so its size tells the highest differing index
// and not the number of fields. Readers must treat an index past the end as "same", as AnyFlag
// does.
void Set(FieldFlags& flags, size_t i) {
    if (flags.size() <= i) flags.resize(i + 1, false);
    flags[i] = true;
}

void SetIf(FieldFlags& flags, size_t i, bool differs) {
    if (differs) Set(flags, i);
}

// Bits outside the mask are ignored, and one differing bit inside it is enough. With mask 0xC0,
// 0x40 against 0x80 differs, while 0x140 against 0x40 does not.
bool BitsDiffer(unsigned a, unsigned b, unsigned mask) {
    return (a & mask) != (b & mask);
}
bool YesNoDiffer(bool a, bool b) {
    return a != b;
}

// The kind is checked before u.s is read, because the string member only means something for a
// text value. Null and non-text values both come back as null.
const char* ValueText(const ZelValue* v) {
    return v && v->kind == ZV_TEXT ? v->u.s : nullptr;
}

// Accepts a pointer to any node of the list, since it walks back through prev to the head. The
// prev chain must end in null, or the walk does not finish.
const char* FirstText(const ZelStrNode* n) {
    n = n ? n : nullptr;
    while (n && n->prev)
        n = n->prev;
    return n ? n->text : nullptr;
}

// Present-or-absent reference names: a reference without a name counts as none.
bool NamedRefsDiffer(const char* a, const char* b) {
    const bool ha = a && *a, hb = b && *b;
    if (ha != hb) return true;
    // Both sides agree on having a name here, so testing ha alone keeps strcmp away from null on
    // either side. Two unnamed references compare as equal.
    return ha && std::strcmp(a, b) != 0;
}

// Returns the names in chain order, so the same axes in another order make CompareComponent report
// a difference. A null component gives an empty list.
std::vector<std::string> ComponentMotions(const ZelComponent* c) {
    std::vector<std::string> names;
    for (const ZelAxis* a = c ? c->firstAxis : nullptr; a; a = a->chainNext) {
        // An unnamed axis still takes a place as an empty string, which keeps the names after it
        // at their positions and the list length equal to the axis count.
        names.emplace_back(a->name ? a->name : "");
        if (names.size() > 100000) break; // a damaged chain must not run forever
    }
    return names;
}

// The direction index decides first. Below 6 an equal index is enough; from 6 on, the index does
// not settle the direction and the vectors themselves are compared.
bool DirectionIndexesDiffer(const double* v1, const double* v2) {
    const int i1 = ClassifyDirection(v1[0], v1[1], v1[2], 1), i2 = ClassifyDirection(v2[0], v2[1], v2[2], 1);
    if (i1 != i2) return true;
    return i1 >= 6 && TiltedDirectionsDiffer(v1, v2);
}

// Works on two sources: the register itself and its optional format. Both registers must be
// non-null, but either format may be missing.
void CompareRegister(const ZelRegister* r1, const ZelRegister* r2, FieldFlags& f) {
    const ZelFormat* a = r1->format;
    const ZelFormat* b = r2->format;
    // Must list exactly the indexes set from a and b in the branch below. A new format field needs
    // its index in both places, or a format present on one side only would not flag it.
    static constexpr int kFormatFlags[] = {0, 1, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 21, 22};
    if (!a != !b) {
        // A format on one side only: every format field differs.
        for (int i : kFormatFlags)
            Set(f, i);
    } else if (a && b) {
        SetIf(f, 0, TextsDiffer(a->unitOut, b->unitOut));
        SetIf(f, 1, TextsDiffer(a->unitIn, b->unitIn));
        // Digits before and after the decimal point share one flag, so 3.4 against 3.5 and 3.4
        // against 4.4 both set flag 3.
        SetIf(f, 3, a->intDigits != b->intDigits || a->decDigits != b->decDigits);
        SetIf(f, 4, a->decPoint != b->decPoint);
        SetIf(f, 5, a->lead != b->lead);
        SetIf(f, 6, a->trail != b->trail);
        SetIf(f, 7, a->sign != b->sign);
        SetIf(f, 9, a->incr != b->incr);
        SetIf(f, 11, NumbersDiffer(a->minimum, b->minimum));
        SetIf(f, 12, a->limitMin != b->limitMin);
        SetIf(f, 13, NumbersDiffer(a->maximum, b->maximum));
        SetIf(f, 14, a->limitMax != b->limitMax);
        SetIf(f, 15, a->decChar != b->decChar);
        SetIf(f, 16, a->intDec != b->intDec);
        SetIf(f, 21, TextsDiffer(a->zero, b->zero));
        SetIf(f, 22, TextsDiffer(a->formula, b->formula));
    }
    SetIf(f, 2, NumbersDiffer(r1->initial, r2->initial));
    SetIf(f, 8, r1->modal != r2->modal);
    SetIf(f, 10, TextsDiffer(ValueText(r1->incrName), ValueText(r2->incrName)));
    SetIf(f, 17, TextsDiffer(r1->before, r2->before));
    SetIf(f, 18, TextsDiffer(r1->after, r2->after));
    SetIf(f, 19, r1->space != r2->space);
    // Either step of the table reference may be missing, and both cases give a null name. Tables
    // are compared by name, so separately loaded projects can still match.
    const char* t1 = r1->table && r1->table->table ? r1->table->table->name : nullptr;
    const char* t2 = r2->table && r2->table->table ? r2->table->table->name : nullptr;
    SetIf(f, 20, TextsDiffer(t1, t2));
    // Start and end of block share one flag: a change in either bit, or a swap of the two, sets
    // flag 23.
    SetIf(f, 23, BitsDiffer(r1->gramFlags1, r2->gramFlags1, kStartOfBlock | kEndOfBlock));
    SetIf(f, 24, BitsDiffer(r1->gramFlags1, r2->gramFlags1, kMotionBit));
    SetIf(f, 25, TextsDiffer(r1->gramMacro, r2->gramMacro));
    SetIf(f, 26, r1->instruction != r2->instruction);
    // The name list has up to ten slots and ends at the first empty one; slots after that are
    // never looked at. For X, Y against X alone, i = 1 finds one side empty and sets flag 27.
    // Order counts, and the first difference ends the loop.
    for (int i = 0; i < 10; ++i) {
        const bool e1 = r1->vars[i][0] == '\0', e2 = r2->vars[i][0] == '\0';
        if (e1 || e2) {
            SetIf(f, 27, e1 != e2);
            break;
        }
        if (std::strncmp(r1->vars[i], r2->vars[i], sizeof r1->vars[i]) != 0) {
            Set(f, 27);
            break;
        }
    }
    SetIf(f, 28, BitsDiffer(r1->gramFlags1, r2->gramFlags1, kRegisterUpdate));
    SetIf(f, 29, BitsDiffer(r1->gramFlags1, r2->gramFlags1, kRegisterString));
    SetIf(f, 30, BitsDiffer(r1->gramFlags1, r2->gramFlags1, kRegisterTypeProps));
    SetIf(f, 31, r1->emptyKind != r2->emptyKind);
    SetIf(f, 32, NumbersDiffer(r1->emptyValue, r2->emptyValue));
    SetIf(f, 33, BitsDiffer(r1->gramFlags2, r2->gramFlags2, kCaseSensitive));
}

// Both functions must be non-null. Flag 0 covers membership, flags 2 and 3 come from a walk over
// the use lists, and the rest compare single fields or bit groups.
void CompareFunction(const ZelFunction* a, const ZelFunction* b, FieldFlags& f) {
    if (!a->member != !b->member)
        Set(f, 0);
    else if (a->member) {
        // The group name takes part because a member name alone does not identify the place: the
        // same member name under two groups counts as different.
        const char* g1 = a->group ? a->group->name : nullptr;
        const char* g2 = b->group ? b->group->name : nullptr;
        SetIf(f, 0, TextsDiffer(a->member->name, b->member->name) || TextsDiffer(g1, g2));
    }
    SetIf(f, 1, a->modal != b->modal);
    const ZelUseEntry* u1 = a->use;
    const ZelUseEntry* u2 = b->use;
    // Compares the use lists by position and stops at the first difference. The step expression
    // dereferences both pointers, which works because the body breaks as soon as one side has run
    // out.
    for (; u1 || u2; u1 = u1->next, u2 = u2->next) {
        if (!u1 || !u2) {
            Set(f, 2);
            break;
        }
        // A difference in bit 0x2 sets both flags and is tested before the names. Flag 3 therefore
        // describes only the first mismatch: if a name differs at an earlier entry, the loop ends
        // before reaching a later flag difference.
        if (BitsDiffer(u1->flags, u2->flags, 0x2)) {
            Set(f, 2);
            Set(f, 3);
            break;
        }
        if (TextsDiffer(u1->name, u2->name)) {
            Set(f, 2);
            break;
        }
    }
    SetIf(f, 4, NamedRefsDiffer(a->component, b->component));
    SetIf(f, 5, a->technology != b->technology);
    SetIf(f, 6, BitsDiffer(a->flags, b->flags, 0x1));
    SetIf(f, 7, BitsDiffer(a->flags, b->flags, 0x8));
    SetIf(f, 8, BitsDiffer(a->flags, b->flags, 0x4));
    SetIf(f, 9, BitsDiffer(a->gramFlags1, b->gramFlags1, kStartOfBlock | kEndOfBlock));
    SetIf(f, 10, BitsDiffer(a->gramFlags1, b->gramFlags1, kMotionBit));
    SetIf(f, 11, TextsDiffer(a->gramMacro, b->gramMacro));
    SetIf(f, 12, a->instruction != b->instruction);
    // Only the first text of each list counts here; FirstText rewinds to the head, so it does not
    // matter which node the functions point to.
    SetIf(f, 13, TextsDiffer(FirstText(a->activates), FirstText(b->activates)));
    SetIf(f, 14, BitsDiffer(a->gramFlags1, b->gramFlags1, kFunctionTypeProps));
    SetIf(f, 15, TextsDiffer(a->gramVariable, b->gramVariable));
    SetIf(f, 16, TextsDiffer(a->gramValue, b->gramValue));
    SetIf(f, 17, BitsDiffer(a->gramFlags2, b->gramFlags2, kCaseSensitive));
}

// Both symbols must be non-null. The type bits are folded into the single flag 5, while case,
// parser and vnc in the second word get a flag each.
void CompareSyntax(const ZelGramSym* a, const ZelGramSym* b, FieldFlags& f) {
    SetIf(f, 0, TextsDiffer(a->sysSymbol, b->sysSymbol));
    SetIf(f, 1, TextsDiffer(a->sysSyntax, b->sysSyntax));
    SetIf(f, 2, TextsDiffer(a->ctlSymbol, b->ctlSymbol));
    SetIf(f, 3, TextsDiffer(a->ctlSyntax, b->ctlSyntax));
    // Motion is reduced to zero or non-zero, so values 1 and 5 count as the same.
    SetIf(f, 4, YesNoDiffer(a->motion != 0, b->motion != 0));
    SetIf(f, 5, BitsDiffer(a->flags1, b->flags1, kSyntaxTypeProps));
    SetIf(f, 6, a->instruction != b->instruction);
    SetIf(f, 7, TextsDiffer(a->macro, b->macro));
    SetIf(f, 8, BitsDiffer(a->flags2, b->flags2, kCaseSensitive));
    SetIf(f, 9, BitsDiffer(a->flags2, b->flags2, kParser));
    SetIf(f, 10, BitsDiffer(a->flags2, b->flags2, kVnc));
}

void CompareVariable(const ZelVarDef* a, const ZelVarDef* b, FieldFlags& f) {
    SetIf(f, 0, TextsDiffer(a->name, b->name));
    SetIf(f, 1, a->type != b->type);
    SetIf(f, 2, BitsDiffer(a->flags, b->flags, 0x4));
    SetIf(f, 3, a->ndims != b->ndims);
    // The ranges are compared as the built from and to strings, not dimension by dimension. A
    // variable without dimensions yields two empty strings, so flags 4 and 5 compare against empty
    // text in that case.
    const FromToTexts t1 = VariableFromTo(a), t2 = VariableFromTo(b);
    SetIf(f, 4, t1.from != t2.from);
    SetIf(f, 5, t1.to != t2.to);
    SetIf(f, 6, BitsDiffer(a->flags, b->flags, 0x2));
    SetIf(f, 7, BitsDiffer(a->flags, b->flags, 0x8));
    SetIf(f, 8, ValuesDiffer(a->initial, b->initial));
    SetIf(f, 9, BitsDiffer(a->flags, b->flags, 0x10));
    SetIf(f, 10, NumbersDiffer(a->notExist, b->notExist));
    SetIf(f, 11, BitsDiffer(a->flags, b->flags, 0x20));
    SetIf(f, 12, NumbersDiffer(a->notExistCond, b->notExistCond));
    SetIf(f, 13, BitsDiffer(a->flags, b->flags, 0x1));
    SetIf(f, 14, TextsDiffer(a->macro, b->macro));
}

void CompareCeError(const ZelCeError* a, const ZelCeError* b, FieldFlags& f) {
    SetIf(f, 0, a->id != b->id);
    SetIf(f, 1, TextsDiffer(a->name, b->name));
    SetIf(f, 2, TextsDiffer(a->driven, b->driven));
    SetIf(f, 3, TextsDiffer(a->condition, b->condition));
    SetIf(f, 4, TextsDiffer(a->message, b->message));
    SetIf(f, 5, TextsDiffer(a->macro, b->macro));
    // Three bits belong to one field here, and three more to flag 7. Moving from 0x40 to 0x80
    // changes the masked value and sets flag 6 once.
    SetIf(f, 6, BitsDiffer(a->flags, b->flags, 0x40 | 0x80 | 0x100));
    SetIf(f, 7, BitsDiffer(a->flags, b->flags, 0x200 | 0x400 | 0x800));
}

void CompareComponent(const ZelComponent* a, const ZelComponent* b, FieldFlags& f) {
    SetIf(f, 0, a->kind != b->kind);
    SetIf(f, 1, NamedRefsDiffer(a->mount ? a->mount->name : nullptr, b->mount ? b->mount->name : nullptr));
    SetIf(f, 2, ComponentMotions(a) != ComponentMotions(b));
    SetIf(f, 3, a->shape != b->shape);
    // The shapes go along with the geometry because they decide which geometry values hold the
    // axis. For shapes 2, 3, 5, 6 and 7 the geometry pointer is read and must not be null.
    SetIf(f, 4, CompareComponentOrientation(a->geo, b->geo, a->shape, b->shape));
    SetIf(f, 5, a->unit != b->unit);
}

void CompareAxis(const ZelAxis* a, const ZelAxis* b, FieldFlags& f) {
    const char* c1 = a->component ? a->component->name : nullptr;
    const char* c2 = b->component ? b->component->name : nullptr;
    // The presence test stands beside the name test so that an axis with an unnamed component
    // still differs from an axis with none, where both names are null.
    SetIf(f, 0, !a->component != !b->component || TextsDiffer(c1, c2));
    SetIf(f, 1, a->type != b->type);
    // Sign and the three direction parts share flag 2. The parts are compared as stored, without
    // scaling to unit length as TiltedDirectionsDiffer does.
    SetIf(f, 2,
          a->sign != b->sign || NumbersDiffer(a->dir[0], b->dir[0]) || NumbersDiffer(a->dir[1], b->dir[1]) ||
              NumbersDiffer(a->dir[2], b->dir[2]));
    SetIf(f, 3, NumbersDiffer(a->minimum, b->minimum));
    SetIf(f, 4, a->limitMin != b->limitMin);
    SetIf(f, 5, NumbersDiffer(a->maximum, b->maximum));
    SetIf(f, 6, a->limitMax != b->limitMax);
    SetIf(f, 7, TextsDiffer(a->channel, b->channel));
    SetIf(f, 8, NumbersDiffer(a->horsepower, b->horsepower));
    SetIf(f, 9, NumbersDiffer(a->setupMove, b->setupMove));
    SetIf(f, 10, NumbersDiffer(a->setupStart, b->setupStart));
    SetIf(f, 11, a->spindle != b->spindle);
    SetIf(f, 12, BitsDiffer(a->flagsA, b->flagsA, Bit(30)));
    SetIf(f, 13, NumbersDiffer(a->home, b->home));
    SetIf(f, 14, BitsDiffer(a->flagsA, b->flagsA, Bit(1)));
    SetIf(f, 15, NumbersDiffer(a->feed, b->feed));
    SetIf(f, 16, NumbersDiffer(a->increment, b->increment));
    SetIf(f, 17, NumbersDiffer(a->step, b->step));
    SetIf(f, 18, NumbersDiffer(a->delta, b->delta));
    // Different counts settle the question, and the loop is then skipped, so the index stays
    // within both arrays. With equal counts the values are compared in stored order up to the
    // first difference.
    bool discrete = a->ndiscrete != b->ndiscrete;
    for (int i = 0; !discrete && i < a->ndiscrete && a->discrete && b->discrete; ++i)
        discrete = NumbersDiffer(a->discrete[i], b->discrete[i]);
    SetIf(f, 19, discrete);
    SetIf(f, 20, NumbersDiffer(a->acceleration, b->acceleration));
    SetIf(f, 21, NumbersDiffer(a->deceleration, b->deceleration));
    // Pairs of flag index and bit number in flagsA. For example {22, 3} tests mask 0x8 and sets
    // flag 22.
    static constexpr std::pair<int, int> kBits[] = {{22, 3},  {23, 4},  {24, 22}, {25, 24},
                                                    {26, 25}, {27, 28}, {28, 29}};
    for (auto [flag, bit] : kBits)
        SetIf(f, flag, BitsDiffer(a->flagsA, b->flagsA, Bit(bit)));
}

// Takes the owning components, because the reference hangs off them and may be missing. Missing on
// both sides is no difference; missing on one side marks all six fields.
void CompareReference(const ZelComponent* c1, const ZelComponent* c2, FieldFlags& f) {
    const ZelReference* a = c1->ref;
    const ZelReference* b = c2->ref;
    if (!a && !b) return;
    if (!a || !b) {
        for (int i = 0; i < 6; ++i)
            Set(f, i);
        return;
    }
    SetIf(f, 0, TextsDiffer(a->target, b->target));
    SetIf(f, 1, NumbersDiffer(a->horizontal, b->horizontal));
    SetIf(f, 2, NumbersDiffer(a->into, b->into));
    SetIf(f, 3, NumbersDiffer(a->vertical, b->vertical));
    // The two directions go through the direction index, so below index 6 vectors of different
    // length still match when they fall under the same index.
    SetIf(f, 4, DirectionIndexesDiffer(a->dirH, b->dirH));
    SetIf(f, 5, DirectionIndexesDiffer(a->dirI, b->dirI));
}

// Flags 0 and 1 are fixed; argument i uses flag 2 + i, so the flag vector grows with the longer
// argument list.
void CompareStatement(const ZelFuncApt* a, const ZelFuncApt* b, FieldFlags& f) {
    SetIf(f, 0, StatementText(a) != StatementText(b));
    SetIf(f, 1, TextsDiffer(a->condition, b->condition));
    const std::vector<std::string> x = StatementArguments(a), y = StatementArguments(b);
    // A missing argument differs even from an empty one, since the size test comes first. For A, B
    // against A alone, i = 1 is past the second list and sets flag 3.
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i)
        SetIf(f, 2 + i, i >= x.size() || i >= y.size() || x[i] != y[i]);
}

// Columns from m up to n are marked as different without reading values. With n = 5 and m = 3,
// flags 3 and 4 are set regardless, and each non-null values array needs at least three entries.
void CompareTableRow(const ZelCtlTableEntry* a, const ZelCtlTableEntry* b, FieldFlags& f, int n, int m) {
    for (int i = 0; i < n; ++i) {
        if (i >= m) {
            Set(f, i);
        } else if (!a->values || !b->values) {
            SetIf(f, i, !a->values != !b->values);
        } else {
            SetIf(f, i, a->values[i] != b->values[i]);
        }
    }
}

void CompareTape(const TapeFormatRecord* a, const TapeFormatRecord* b, FieldFlags& f, int n, bool s1,
                 bool s2) {
    // The array order is the flag order. The texts are optionals, so an absent text differs from
    // an empty one. The last entry compares the two output-space settings, which come as
    // parameters because the record does not hold them.
    const bool d[] = {a->columnNumber != b->columnNumber,
                      a->outputAtStart != b->outputAtStart,
                      a->outputAtEnd != b->outputAtEnd,
                      a->endOfBlock != b->endOfBlock,
                      a->startOfFile != b->startOfFile,
                      a->endOfFile != b->endOfFile,
                      a->maxCharacters != b->maxCharacters,
                      a->continuation != b->continuation,
                      s1 != s2};
    // The bound 9 is the size of d and has to change with it; n may only shorten the range.
    // Differences in columns past n are computed but not reported.
    for (int i = 0; i < n && i < 9; ++i)
        SetIf(f, i, d[i]);
}

// Looks only at the first function of each member. A member with functions against one without
// sets flag 0; names are compared only when both are non-null, because strcmp cannot take null.
void CompareMember(const ZelMember* a, const ZelMember* b, FieldFlags& f) {
    const ZelFunction* e1 = a->nfuncs > 0 && a->funcs ? a->funcs[0] : nullptr;
    const ZelFunction* e2 = b->nfuncs > 0 && b->funcs ? b->funcs[0] : nullptr;
    if (!e1 != !e2)
        Set(f, 0);
    else if (e1 && e1->name && e2->name)
        SetIf(f, 0, std::strcmp(e1->name, e2->name) != 0);
}

void CompareDialogLine(const ZelDlgEntity* a, const ZelDlgEntity* b, FieldFlags& f, int n) {
    // The position in this array is the flag index, so a new field belongs at the end or every
    // later flag moves. The bound in the loop below must match the size.
    const bool d[] = {a->type != b->type,
                      a->row != b->row,
                      a->column != b->column,
                      a->size != b->size,
                      TextsDiffer(a->macro, b->macro),
                      TextsDiffer(a->variable, b->variable),
                      a->varType != b->varType,
                      TextsDiffer(a->value, b->value),
                      TextsDiffer(a->label, b->label)};
    for (int i = 0; i < n && i < 9; ++i)
        SetIf(f, i, d[i]);
}

void CompareTool(const ZelCeTool* a, const ZelCeTool* b, FieldFlags& f, int n) {
    // Same scheme as the dialog line: position equals flag index, and n cuts off the trailing
    // fields. The three corr values take flags 7, 8 and 9.
    const bool d[] = {a->type != b->type,
                      NumbersDiffer(a->diameter, b->diameter),
                      NumbersDiffer(a->radius, b->radius),
                      NumbersDiffer(a->length, b->length),
                      NumbersDiffer(a->gaugeX, b->gaugeX),
                      NumbersDiffer(a->gaugeY, b->gaugeY),
                      a->lengthCorr != b->lengthCorr,
                      NumbersDiffer(a->corr[0], b->corr[0]),
                      NumbersDiffer(a->corr[1], b->corr[1]),
                      NumbersDiffer(a->corr[2], b->corr[2]),
                      a->radiusCorr != b->radiusCorr,
                      NumbersDiffer(a->offset, b->offset)};
    for (int i = 0; i < n && i < 12; ++i)
        SetIf(f, i, d[i]);
}

// Walks two lists in step, matching entries by position, and puts the result of entry k at flag 2
// * k; odd flags are not touched. With n = 5 it visits (5 + 1) / 2 = 3 entries and can set flags
// 0, 2 and 4. The differ callback is only called with two non-null entries.
template <class Entry, class Differ>
void CompareEntryLists(const Entry* a, const Entry* b, FieldFlags& f, int n, Differ differ) {
    for (int k = 0; k < (n + 1) / 2; ++k) {
        if (!a && !b) break;
        if (a && b) {
            SetIf(f, 2 * k, differ(a, b));
            a = a->next;
            b = b->next;
        } else {
            // Once one list has ended, every further entry of the other counts as a difference.
            // Only the side that still has entries moves on, so null is never dereferenced.
            Set(f, 2 * k);
            a = a ? a->next : a;
            b = b ? b->next : b;
        }
    }
}

// Identical lines leave at once without splitting. Otherwise flag k belongs to comma field k, and
// for A,B against A,C,D with n at least 2, flags 1 and 2 are set.
void CompareHeaderLine(const ZelStrNode* a, const ZelStrNode* b, FieldFlags& f, int n) {
    if (!TextsDiffer(a->text, b->text)) return;
    const std::vector<std::string> x = SplitLineFields(a->text), y = SplitLineFields(b->text);
    // Returns a pointer into the vector, or null past its end, which keeps a missing field apart
    // from an empty one. The vectors must not change while these pointers are in use.
    auto field = [](const std::vector<std::string>& v, size_t k) { return k < v.size() ? &v[k] : nullptr; };
    for (int k = 0; k <= n; ++k) {
        const std::string* p = field(x, k);
        const std::string* q = field(y, k);
        // Ends the loop once both lines have run out of fields, so n may be larger than the real
        // field count.
        if (k > 0 && !p && !q) break;
        // With a field missing on one side the pointers are compared, which gives a difference
        // unless both are null; only two existing fields are compared by content.
        SetIf(f, k, !p || !q ? p != q : *p != *q);
    }
}

void CompareFreeVariable(const ZelFreeVar* a, const ZelFreeVar* b, FieldFlags& f) {
    SetIf(f, 0, TextsDiffer(a->startChars, b->startChars));
    SetIf(f, 1, TextsDiffer(a->endChars, b->endChars));
    SetIf(f, 2, TextsDiffer(a->allowed, b->allowed));
    SetIf(f, 3, a->maxLen != b->maxLen);
    SetIf(f, 4, a->minLen != b->minLen);
    SetIf(f, 5, TextsDiffer(a->mustStart, b->mustStart));
    SetIf(f, 6, TextsDiffer(a->mustEnd, b->mustEnd));
    SetIf(f, 7, a->from != b->from);
    SetIf(f, 8, a->to != b->to);
    SetIf(f, 9, TextsDiffer(a->checkMacro, b->checkMacro));
    SetIf(f, 10, TextsDiffer(a->activeMacro, b->activeMacro));
    SetIf(f, 11, NumbersDiffer(a->notExist, b->notExist));
    SetIf(f, 12, NumbersDiffer(a->notExistCond, b->notExistCond));
    SetIf(f, 13, NumbersDiffer(a->initial, b->initial));
}

} // namespace

// Both ends of the range are included, and indexes outside the vector count as not set. With three
// flags stored, the range 2 to 10 looks only at index 2.
bool AnyFlag(const FieldFlags& flags, int first, int last) {
    for (int i = first; i <= last && i < static_cast<int>(flags.size()); ++i)
        if (i >= 0 && flags[i]) return true;
    return false;
}

TapeFormatRecord MakeTapeFormatRecord(const ZelTape* tape) {
    TapeFormatRecord r;
    // Without a tape the record keeps its defaults: zero for both numbers and no texts.
    if (!tape) return r;
    // Copies the text, so the record does not depend on the tape staying alive, and turns null
    // into an absent value rather than an empty string.
    auto text = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    r.columnNumber = tape->alignColumn;
    r.maxCharacters = tape->lineLimit;
    r.outputAtEnd = text(tape->blockEnd);
    r.outputAtStart = text(tape->blockStart);
    r.endOfBlock = text(tape->endOfBlock);
    r.startOfFile = text(tape->startOfFile);
    r.endOfFile = text(tape->endOfFile);
    r.continuation = text(tape->continuation);
    return r;
}

// Scales both vectors to length one before comparing, so only direction matters: (0, 3, 4) and (0,
// 6, 8) both become (0, 0.6, 0.8) and agree. Opposite vectors differ.
bool TiltedDirectionsDiffer(const double* v1, const double* v2) {
    const double l1 = std::sqrt(v1[0] * v1[0] + v1[1] * v1[1] + v1[2] * v1[2]);
    const double l2 = std::sqrt(v2[0] * v2[0] + v2[1] * v2[1] + v2[2] * v2[2]);
    // Catches zero length before the division below. Two zero vectors agree; a zero vector against
    // a real one differs.
    if (l1 == 0 || l2 == 0) return (l1 == 0) != (l2 == 0);
    for (int i = 0; i < 3; ++i)
        if (NumbersDiffer(v1[i] / l1, v2[i] / l2)) return true;
    return false;
}

// The shape code decides where the axis starts in the geometry: shapes 2 and 5 read values 2 to 4,
// shapes 3, 6 and 7 read values 3 to 5. The other shapes return a negative class before the
// geometry is touched, so it may be null for them.
ComponentDirection ClassifyComponentDirection(int shapeCode, const double* g) {
    ComponentDirection d;
    int first = -1;
    switch (shapeCode) {
    case 1:
        d.cls = -2;
        return d;
    case 4:
        d.cls = -3;
        return d;
    case 8:
        d.cls = -4;
        return d;
    case 2:
    case 5:
        first = 2;
        break;
    case 3:
    case 6:
    case 7:
        first = 3;
        break;
    default:
        d.cls = -1;
        return d;
    }
    // Every case that reaches this line has set first to 2 or 3; the rest have returned, so the
    // initial -1 is never used as an index.
    d.axis = {g[first], g[first + 1], g[first + 2]};
    d.hasAxis = true;
    d.cls = ClassifyDirection(d.axis[0], d.axis[1], d.axis[2], 1);
    return d;
}

bool CompareComponentOrientation(const double* g1, const double* g2, int shape1, int shape2) {
    const ComponentDirection a = ClassifyComponentDirection(shape1, g1);
    const ComponentDirection b = ClassifyComponentDirection(shape2, g2);
    if (a.cls != b.cls) return true;
    // Shapes without an axis of the catch-all class agree only when they are the same shape.
    if (a.cls == -1) return shape1 != shape2;
    // Class 6 covers more than one direction, so equal classes are not enough and the axes are
    // compared as unit vectors. Both axes are filled in here, because a non-negative class is only
    // assigned after the axis has been read.
    if (a.cls == 6) return TiltedDirectionsDiffer(a.axis.data(), b.axis.data());
    return false;
}

// The entries for word 1 cover the same bits as kSyntaxTypeProps, so a bit added to that mask also
// needs a line here to get a name. The list is built on the first call, and the returned reference
// stays valid afterwards.
const std::vector<ElementProperty>& PrimaryElementProperties() {
    static const std::vector<ElementProperty> props = {{1, kCondition, "Condition,"},
                                                       {1, kDefineVariable, "Define Variable,"},
                                                       {1, kLoopStart, "Loop Start,"},
                                                       {1, kLoopEnd, "Loop End,"},
                                                       {1, kOpenMessage, "Open Message,"},
                                                       {1, kCloseMessage, "Close Message,"},
                                                       {1, kProgramStart, "Program Start,"},
                                                       {1, kProgramEnd, "Program End,"},
                                                       {1, kProgramCall, "Program Call,"},
                                                       {1, kOptionalSkip, "Optional Skip,"},
                                                       {1, kOptionalStop, "Optional Stop,"},
                                                       {1, kFunction, "Function,"},
                                                       {1, kExpression, "Expression,"},
                                                       {1, kOpenExpression, "Open Expression,"},
                                                       {1, kCloseExpression, "Close Expression,"},
                                                       {1, kDelimiter, "Delimiter,"},
                                                       {1, kDecimal, "Decimal,"},
                                                       {1, kVariable, "Variable,"},
                                                       {1, kVariableIndex, "Variable Index,"},
                                                       {2, 0x40, "data type,"},
                                                       {2, 0x80, "progdef,"},
                                                       {2, 0x100, "argu start,"},
                                                       {2, 0x200, "argu end,"}};
    return props;
}

std::string ReportColumnTitle(const ZelRptColumn* c) {
    std::string t;
    // The first part is recognised by its address, so the separator depends on position and not on
    // content. Parts Tool and No give "Tool|No", and a part without text still gets its separator.
    for (const ZelStrNode* p = c ? c->title : nullptr; p; p = p->next)
        t += (p == c->title ? "" : "|") + std::string(p->text ? p->text : "");
    return t;
}

// Stores the handle without taking ownership. Passing null makes StatementText go back to a
// context of its own, which should be done before the stored one is deleted.
void SetStatementTextContext(GlVar ctx) {
    gTextContext = ctx;
}

// A missing statement gives an empty string, so it compares equal to a statement whose text is
// empty. With a shared context set, no context is created or deleted per call.
std::string StatementText(const ZelFuncApt* statement) {
    if (!statement || !statement->stmt) return {};
    if (gTextContext) {
        const char* t = ZelAPI_POST_BuildApt(gTextContext, statement->stmt, 0);
        return t ? std::string(t) : std::string();
    }
    // Outside a compare run: a context of its own for this one text.
    GlVar ctx = ZelAPI_CreatGlobalVar();
    const char* t = ctx ? ZelAPI_POST_BuildApt(ctx, statement->stmt, 0) : nullptr;
    // The text is copied into a string before the context is deleted, so the result never relies
    // on memory tied to that context.
    std::string text = t ? t : "";
    if (ctx) ZelAPI_DeleteGlobalVar(ctx);
    return text;
}

// Keeps one entry per expression node, with an empty string for a node without text, so that
// argument positions match between two statements.
std::vector<std::string> StatementArguments(const ZelFuncApt* statement) {
    std::vector<std::string> args;
    if (!statement || !statement->stmt) return args;
    for (const ZelStrNode* n = statement->stmt->exprs; n; n = n->next)
        args.emplace_back(n->text ? n->text : "");
    return args;
}

std::vector<std::string> SplitLineFields(const char* line) {
    std::vector<std::string> fields;
    if (!line) return fields;
    // These are declared outside the loop because the splitter receives their addresses on every
    // call; resetting them inside would lose the position reached in the line.
    int pos = 0, len = 0;
    char more = 0;
    for (;;) {
        char* token = ZelAPI_POST_Split(1, 0, 0, line, ",", &pos, &len, &more);
        if (!token) break;
        fields.emplace_back(token);
        // Each token is handed back to the engine after its text has been copied; skipping this
        // would leak one token per field.
        ZelAPI_POST_Free(reinterpret_cast<void**>(&token));
    }
    return fields;
}

// Returns two empty strings when there are no dimensions, without calling the engine.
FromToTexts VariableFromTo(const ZelVarDef* v) {
    FromToTexts t;
    if (!v || v->ndims <= 0 || !v->dims) return t;
    char* from = nullptr;
    char* to = nullptr;
    ZelAPI_BuildFromToString(v->dims, v->ndims, &from, &to);
    if (from) t.from = from;
    if (to) t.to = to;
    // Both buffers are released only after their contents have been copied into t.
    ZelAPI_POST_Free(reinterpret_cast<void**>(&from));
    ZelAPI_POST_Free(reinterpret_cast<void**>(&to));
    return t;
}

// Picks the comparison by kind. The return value is true on every path, so the outcome has to be
// read from the flags, and an unknown kind leaves them as they were.
bool CompareRecordFields(const void* record1, const void* record2, FieldFlags& flags, int kind, int n, int m,
                         bool spaces1, bool spaces2) {
    if (!record1 || !record2) {
        // The entry kinds walk lists from possibly missing first entries; the others need both records.
        if (kind < 20 || kind > 26 || kind == 23) return true;
    }
    // The casts are unchecked: kind must name the real type behind both pointers. The parameters
    // n, m and the space settings are passed on only to the kinds that use them.
    switch (kind) {
    case 1:
        CompareRegister(static_cast<const ZelRegister*>(record1), static_cast<const ZelRegister*>(record2),
                        flags);
        break;
    case 2:
        CompareFunction(static_cast<const ZelFunction*>(record1), static_cast<const ZelFunction*>(record2),
                        flags);
        break;
    case 6:
        CompareSyntax(static_cast<const ZelGramSym*>(record1), static_cast<const ZelGramSym*>(record2),
                      flags);
        break;
    case 7:
        CompareVariable(static_cast<const ZelVarDef*>(record1), static_cast<const ZelVarDef*>(record2),
                        flags);
        break;
    case 8:
        CompareCeError(static_cast<const ZelCeError*>(record1), static_cast<const ZelCeError*>(record2),
                       flags);
        break;
    case 9:
        CompareComponent(static_cast<const ZelComponent*>(record1), static_cast<const ZelComponent*>(record2),
                         flags);
        break;
    case 10:
        CompareAxis(static_cast<const ZelAxis*>(record1), static_cast<const ZelAxis*>(record2), flags);
        break;
    // The records of this kind are components, not references; CompareReference fetches the
    // reference from each.
    case 12:
        CompareReference(static_cast<const ZelComponent*>(record1), static_cast<const ZelComponent*>(record2),
                         flags);
        break;
    case 13:
        CompareStatement(static_cast<const ZelFuncApt*>(record1), static_cast<const ZelFuncApt*>(record2),
                         flags);
        break;
    case 14:
        CompareTableRow(static_cast<const ZelCtlTableEntry*>(record1),
                        static_cast<const ZelCtlTableEntry*>(record2), flags, n, m);
        break;
    case 15:
        CompareTape(static_cast<const TapeFormatRecord*>(record1),
                    static_cast<const TapeFormatRecord*>(record2), flags, n, spaces1, spaces2);
        break;
    case 16:
        CompareMember(static_cast<const ZelMember*>(record1), static_cast<const ZelMember*>(record2), flags);
        break;
    case 17:
        CompareDialogLine(static_cast<const ZelDlgEntity*>(record1),
                          static_cast<const ZelDlgEntity*>(record2), flags, n);
        break;
    case 18:
        CompareTool(static_cast<const ZelCeTool*>(record1), static_cast<const ZelCeTool*>(record2), flags, n);
        break;
    // Three kinds share one list type and one walk, and differ only in the field compared: title,
    // variable, or width with decimals. The lambda captures kind to choose it.
    case 20:
    case 21:
    case 22: {
        auto a = static_cast<const ZelListBlock*>(record1);
        auto b = static_cast<const ZelListBlock*>(record2);
        CompareEntryLists(a, b, flags, n, [kind](const ZelListBlock* x, const ZelListBlock* y) {
            if (kind == 20) return TextsDiffer(x->title, y->title);
            if (kind == 21) return TextsDiffer(x->variable, y->variable);
            return x->width != y->width || x->decimals != y->decimals;
        });
        break;
    }
    case 23:
        CompareHeaderLine(static_cast<const ZelStrNode*>(record1), static_cast<const ZelStrNode*>(record2),
                          flags, n);
        break;
    // Same walk over report columns: 24 compares the joined title, 25 the variable and 26 the
    // format number. Titles are compared after joining, so splitting one title into different
    // parts counts as a change.
    case 24:
    case 25:
    case 26: {
        auto a = static_cast<const ZelRptColumn*>(record1);
        auto b = static_cast<const ZelRptColumn*>(record2);
        CompareEntryLists(a, b, flags, n, [kind](const ZelRptColumn* x, const ZelRptColumn* y) {
            if (kind == 24) return ReportColumnTitle(x) != ReportColumnTitle(y);
            if (kind == 25) return TextsDiffer(x->variable, y->variable);
            return NumbersDiffer(x->format, y->format);
        });
        break;
    }
    case 27:
        CompareFreeVariable(static_cast<const ZelFreeVar*>(record1), static_cast<const ZelFreeVar*>(record2),
                            flags);
        break;
    default:
        break;
    }
    return true;
}

bool CompareNamedValueRecords(const ZelCeOrigin* a, const ZelCeOrigin* b, FieldFlags& flags,
                              const std::vector<std::string>& unionNames) {
    if (!a || !b) return true;
    SetIf(flags, 0, a->index != b->index);
    // Gives the position of the first axis with this name, or -1. Null names are skipped, and a
    // missing axes array counts as having no names.
    auto find = [](const ZelCeOrigin* r, const std::string& name) -> int {
        for (int i = 0; i < r->count && r->axes; ++i)
            if (r->axes[i] && name == r->axes[i]) return i;
        return -1;
    };
    for (size_t c = 0; c < unionNames.size(); ++c) {
        // Values are matched by axis name, so the two records may list their axes in different
        // orders. If X is at position 0 in one and 2 in the other, values[0] is compared with
        // values[2].
        const int i = find(a, unionNames[c]), j = find(b, unionNames[c]);
        // A name found in only one record sets the flag; a name in neither leaves it alone. This
        // test also keeps -1 from being used as an index below.
        if (i < 0 || j < 0)
            SetIf(flags, 1 + c, (i < 0) != (j < 0));
        else
            SetIf(flags, 1 + c, !a->values || !b->values || NumbersDiffer(a->values[i], b->values[j]));
    }
    return true;
}

} // namespace tamrel
