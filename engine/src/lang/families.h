// Variable families: dotted paths whose first segment names a family ("REGISTER.X.VALUE",
// "MACHINE.C.VALUE"). The language resolves GLOBAL, SYSTEM, TAPE and the statement lists (CLDATAN,
// CLDATAM, CLDATA, CLREADN, CLREADM, CLREADS) itself; the families of the project, the run and the
// machine are registered on each context by the modules that own their data.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lang/eval.h"
#include "lang/value.h"
#include "zelrec.h"

namespace zel::lang {

class Family {
public:
    virtual ~Family() = default;
    // path is the whole upper-case path with indirections and subscripts resolved
    // ("REGISTER.X.VALUE", "TAPE.X[2]"). False with err set (message 40 for an unknown item).
    virtual bool Get(GlVar ctx, const std::string& path, Value& out, EvalError& err) = 0;
    // Default: read-only (message 40 naming the path).
    virtual bool Set(GlVar ctx, const std::string& path, const Value& v, EvalError& err);
    // Item names of the family in list order, for ALL (v = FAMILY); default none.
    virtual void List(GlVar ctx, std::vector<std::string>& items);

    // A path of a macro bound once, when the macro first reads or writes it: a number (0 or more)
    // the family then answers it by, without reading the path again; -1 (the default) keeps it
    // answered by Get and Set. A number stays good until RebindFamilies.
    virtual int Bind(GlVar ctx, const std::string& path);
    // Get and Set of a bound path (the path is given too); by default Get and Set.
    virtual bool GetBound(GlVar ctx, int slot, const std::string& path, Value& out, EvalError& err);
    virtual bool SetBound(GlVar ctx, int slot, const std::string& path, const Value& v, EvalError& err);
    // GetBound into an out that clearValueButText has just left as a new value but for its text
    // (a family need not clear the rest again); by default the text cleared and GetBound.
    virtual bool GetBoundCleared(GlVar ctx, int slot, const std::string& path, Value& out, EvalError& err);
};

// Registers (or, with null, removes) the family answering paths whose first segment is prefix
// (upper case, no dot). The context owns the family.
void RegisterFamily(GlVar ctx, const std::string& prefix, std::unique_ptr<Family> family);
// The family registered for prefix, or null.
Family* FindFamily(GlVar ctx, std::string_view prefix);
// Macros bind their family paths again on their next use (a family's items changed).
void RebindFamilies(GlVar ctx);

} // namespace zel::lang
