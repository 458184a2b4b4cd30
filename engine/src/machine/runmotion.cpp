/*
 * Connects the running post language to the machine for the length of a run. RunMotion registers a
 * variable family and the MIMIC statement handler; from then on reads and assignments of MACHINE
 * paths reach the family's Get and Set, which both find the axis by name and share one table of
 * numeric fields. A flag per context remembers whether the family was registered here, so that
 * switching off leaves another owner's family in place.
 */
#include "machine/runmotion.h"

#include <memory>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/context.h"
#include "lang/families.h"
#include "lang/interp.h"
#include "lang/reswords.h"
#include "machine/engines.h"
#include "machine/machine.h"
#include "machine/modelmacro.h"

namespace zel::machine {

namespace {

// MACHINE.name.member in runs. VALUE and INCR move the axis (internal units: radians for rotary
// axes) and tell the move-axis callback; the other members are the axis record's fields.
class RunAxisFamily final : public lang::Family {
public:
    bool Get(GlVar ctx, const std::string& path, lang::Value& out, lang::EvalError& err) override {
        std::string member;
        ZelAxis* a = find(ctx, path, member, err);
        if (!a) return false;
        if (double* d = number(a, member)) {
            out = lang::Value::real(*d);
            return true;
        }
        if (member == "TYPE") {
            out = lang::Value::integer(a->type);
            return true;
        }
        if (member == "CHANNEL" || member == "REGISTER") {
            // An axis without a register name answers with its own name.
            const char* t = member == "CHANNEL" ? a->channel : (a->regName ? a->regName : a->name);
            out = lang::Value::text(t ? t : "");
            return true;
        }
        err = {42, path};  // "unknown member %s"
        return false;
    }
    bool Set(GlVar ctx, const std::string& path, const lang::Value& v, lang::EvalError& err) override {
        std::string member;
        ZelAxis* a = find(ctx, path, member, err);
        if (!a) return false;
        // The type is checked before the member, so text assigned to any member of a known axis is
        // reported as a missing number.
        if (!v.isNumber()) {
            err = {lang::kMsgNumberExpected, path};
            return false;
        }
        double x = v.number();
        // This has to come before the field lookup, which also knows VALUE: a plain store there
        // would bypass SetAxisValue and the callback. With the axis at 10, INCR = 2.5 moves it to
        // 12.5.
        if (member == "VALUE" || member == "INCR") {
            SetAxisValue(a, member == "INCR" ? a->value + x : x);
            InvokeVoid(Callbacks().moveAxis, a, static_cast<const char*>(nullptr), &a->displayValue);
            return true;
        }
        // TYPE, CHANNEL and REGISTER are not in the number table, so they can be read but
        // assigning them fails with message 42.
        if (double* d = number(a, member)) {
            *d = x;
            return true;
        }
        err = {42, path};
        return false;
    }
    void List(GlVar ctx, std::vector<std::string>& items) override {
        for (const ZelAxis* a = ctx->mach->axes; a; a = a->next)
            if (a->name) items.push_back(a->name);
    }

private:
    static ZelAxis* find(GlVar ctx, const std::string& path, std::string& member, lang::EvalError& err) {
        // The axis name is all that lies between the first and the last dot: MACHINE.X.HOME gives
        // X and HOME. A path with a single dot names no member and is reported as undefined.
        size_t first = path.find('.'), last = path.rfind('.');
        ZelAxis* a = nullptr;
        if (first != std::string::npos && last != first) {
            a = FirstAxis(ctx, path.substr(first + 1, last - first - 1).c_str());
            member = path.substr(last + 1);
        }
        if (!a) err = {lang::kMsgUndefined, path};
        return a;
    }
    // Returns a pointer into the axis record so that Get and Set share the lookup; null means the
    // member is not a plain numeric field.
    static double* number(ZelAxis* a, const std::string& m) {
        if (m == "VALUE") return &a->value;
        if (m == "HOME") return &a->home;
        if (m == "MINIMUM") return &a->minimum;
        if (m == "MAXIMUM") return &a->maximum;
        if (m == "FEEDRATE") return &a->feed;
        if (m == "STEP") return &a->step;
        if (m == "MINSTEP") return &a->minStep;
        if (m == "INCREMENT") return &a->increment;
        return nullptr;
    }
};

struct RunMotionState : ContextPart {
    // True while the context's MACHINE family is the one registered by RunMotion.
    bool ownFamily = false;
};

} // namespace

void RunMotion(GlVar ctx, bool on) {
    RunMotionState& st = Part<RunMotionState>(ctx);
    if (on) {
        // A second call with on finds the family already there and leaves the flag as it was, so
        // the later off still removes it.
        if (!lang::FindFamily(ctx, "MACHINE")) {
            lang::RegisterFamily(ctx, "MACHINE", std::make_unique<RunAxisFamily>());
            st.ownFamily = true;
        }
        lang::RegisterStatement(ctx, lang::kMimic, MimicStatement);
        return;
    }
    lang::RegisterStatement(ctx, lang::kMimic, nullptr);
    if (st.ownFamily) lang::RegisterFamily(ctx, "MACHINE", nullptr);
    st.ownFamily = false;
}

} // namespace zel::machine
