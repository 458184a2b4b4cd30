/*
 * Gives macros their run-time statements and functions: looking ahead in the CL input, reading
 * back written blocks, frames and vector arithmetic, XML documents, list report lines and hooks.
 * RegisterRunFunctions puts them into ctx at the start of a run and takes them out again with on
 * false. The run loop draws its statements through NextInput, which empties the look-ahead queue
 * that CLREAD and GETAPT fill before it asks the reader for more, so looking ahead does not change
 * the order of the input. That queue, the statements set aside for CLRETURN and the ring of past
 * statements live in one InputState per context. RunHooks runs the macros that HOOK statements
 * attached to input statements.
 */
#include "post/runfns.h"

#include "post/geofns.h"
#include "post/outstate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/streams.h"
#include "core/context.h"
#include "core/messages.h"
#include "lang/env.h"
#include "lang/interp.h"
#include "lang/reswords.h"
#include "machine/machine.h"
#include "motion/multiaxis.h"
#include "motion/workplane.h"
#include "project/macros.h"
#include "xml/xmlreader.h"

namespace zel::post {

namespace {

using geom::V3;
using lang::EvalError;
using lang::StmtArg;
using lang::Value;
using geom::operator+;
using geom::operator-;
using geom::operator*;

// The numbers RegisterRunFunctions registers the statement handlers under.
constexpr int kStmtReport = 29, kStmtClreturn = 36, kStmtXml = 55, kStmtClread = 122, kStmtHook = 149,
              kStmtToolAlong = 61;
// GETAPT is held to the same bound, since it reads ahead through Fill too.
constexpr size_t kMaxAhead = 100000; // statements CLREAD may hold read ahead
// The ring size comes from InputCore, so Before and NextInput wrap at the same place.
constexpr size_t kHistory = InputCore::kHistory;

// Changes only the ASCII letters a to z and does not depend on the locale; other bytes, such as
// those of UTF-8 text, pass through unchanged.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

using Ahead = InputAhead;

// Owns the statements in queue, stays, history and read. A statement sits in one of the first
// three at a time: reading ahead puts it in queue, a staying CLREAD moves it to stays, CLRETURN
// moves it back, and NextInput moves it to history when it runs.
struct InputState : ContextPart, InputCore {
    ClReader* reader = nullptr;
    std::vector<std::deque<Ahead>> stays; // passed over by a staying CLREAD, for CLRETURN
    // Text of the statement k places back, null when the ring does not reach that far and "" when
    // the statement has no text.
    const char* Before(size_t k) const { // 0: the current statement
        if (k >= historyCount) return nullptr;
        // historyNext is the slot to be written next, so the current statement is one before it.
        // kHistory is added first because the numbers are unsigned. With a ring of 4 and
        // historyNext 1, k 0 gives slot 0 and k 1 gives slot 3.
        const ZelStatement* s = history[(historyNext + kHistory - 1 - k) % kHistory];
        return s && s->text ? s->text : "";
    }
    // A separate parsed copy, not a statement of the queue, so it stays valid when the queued one
    // runs and is recycled.
    ZelStatement* read = nullptr; // what ctx->run->readStmt points at

    // Drops everything read ahead or set aside, so statements of one input cannot turn up in the
    // next run.
    void Clear() {
        for (Ahead& a : queue)
            lang::FreeStatement(a.st);
        for (auto& d : stays)
            for (Ahead& a : d)
                lang::FreeStatement(a.st);
        queue.clear();
        stays.clear();
        // The records stay in the ring (the current one may still be running) until they fall out.
        historyCount = 0;
        // From here CurrentWasReadAhead answers false until NextInput takes a statement from the
        // queue again.
        currentAhead = false;
        SetRead(nullptr);
    }
    // Takes ownership of s and frees the record before it. The run's pointer is moved first, and
    // only if it still points at the old record, so it is not left on freed memory and a pointer
    // set by someone else is kept.
    void SetRead(ZelStatement* s) {
        if (ctx && ctx->run && ctx->run->readStmt == read) ctx->run->readStmt = s;
        lang::FreeStatement(read);
        read = s;
    }
    // At least n statements in the queue; false when the input ends first.
    bool Fill(size_t n) {
        // When the input ends early, the statements already read stay in the queue, and NextInput
        // still hands them to the run.
        while (queue.size() < n) {
            if (!reader || queue.size() >= kMaxAhead) return false;
            ZelStatement* s = nullptr;
            if (reader->Next(s) != ClReader::Result::Statement) return false;
            // The line is stored with the statement because the reader's own StatementLine moves
            // on with the next read.
            queue.push_back({s, reader->StatementLine()});
        }
        return true;
    }
    void OnInitial() override { Clear(); }
    // Unlike Clear, this also frees the statements in the history ring, and it does not touch
    // ctx->run.
    ~InputState() override {
        for (ZelStatement* h : history)
            lang::FreeStatement(h);
        for (Ahead& a : queue)
            lang::FreeStatement(a.st);
        for (auto& d : stays)
            for (Ahead& a : d)
                lang::FreeStatement(a.st);
        lang::FreeStatement(read);
    }
};

// A bare word in a statement becomes a text value, so statement handlers and functions can share
// code that takes plain values.
Value ArgValue(const StmtArg& a) {
    return a.word.empty() ? a.value : Value::text(a.word);
}

// Text that reads as a number counts as one, so "12" is accepted where 12 is.
bool Number(const Value& v, double& out) {
    if (v.isNumber()) {
        out = v.number();
        return true;
    }
    return v.kind == ZV_TEXT && lang::readNumber(v.s, out);
}

// Meant for optional arguments: a missing one and one that is not a number both give dflt, without
// an error.
double NumberOr(const std::vector<Value>& a, size_t k, double dflt) {
    double d = dflt;
    if (k < a.size() && !Number(a[k], d)) d = dflt;
    return d;
}

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(EvalError& err, int message, const std::string& text) {
    err = {message, text};
    return false;
}

// ---- CLREAD, CLRETURN, GETAPT ----

// CLREAD(statement, occurrence, stay, how many): the occurrence-th statement ahead whose major word
// is statement (0 or "": any), among the next `how many` (0: all), into the CLREAD* record. 1 when
// found. With stay the run goes on after it; CLRETURN takes the run back.
bool ClreadCall(GlVar ctx, const std::vector<Value>& a, Value& out, EvalError& err) {
    // Shared by the function and the statement form of CLREAD. It searches the queue first and
    // extends it only as far as the search needs.
    InputState& st = Part<InputState>(ctx);
    std::string want;
    if (!a.empty() && a[0].kind == ZV_TEXT) want = Upper(a[0].s);
    // Points, matrices and other kinds are refused here. A number leaves want empty, which matches
    // any statement, and the text "0" is brought to the same just below.
    if (!a.empty() && a[0].kind != ZV_TEXT && !a[0].isNumber())
        return Fail(err, lang::kMsgNumberExpected, "CLREAD");
    if (want == "0") want.clear();
    double occ = NumberOr(a, 1, 1), stay = NumberOr(a, 2, 0), many = NumberOr(a, 3, 0);
    // The occurrence is rounded and is at least 1, so 0 or a negative number means the first
    // match.
    long need = std::max(1L, std::lround(occ)), count = 0;
    size_t limit = many > 0 ? static_cast<size_t>(std::lround(many)) : kMaxAhead;
    size_t found = static_cast<size_t>(-1);
    // Fill is called only for an index the queue does not hold yet. Looking for the second GOTO in
    // GOTO, RAPID, GOTO counts 1 at index 0 and 2 at index 2, so found is 2.
    for (size_t i = 0; i < limit && (i < st.queue.size() || st.Fill(i + 1)); ++i) {
        const ZelStatement* s = st.queue[i].st;
        if (want.empty() || (s->major && Upper(s->major) == want)) {
            if (++count == need) {
                found = i;
                break;
            }
        }
    }
    if (found == static_cast<size_t>(-1)) {
        // A search without a match also drops the record of the CLREAD before it, so the macro
        // does not go on reading old values.
        st.SetRead(nullptr);
        out = Value::integer(0);
        return true;
    }
    const Ahead& f = st.queue[found];
    std::string problem;
    // Parsed again from the text to get a record of its own, because the queued statement will
    // still run or wait in stays. This has to come before the erase below, as f refers into the
    // queue.
    st.SetRead(ParseClStatement(f.st->text ? f.st->text : "", ClDefinition(), f.line, problem));
    // SetRead moves the run's pointer only when it pointed at the old record; after a match it
    // must point at the new one in any case.
    if (ctx->run) ctx->run->readStmt = st.read;
    if (stay != 0) {
        // The found statement goes along with those before it, hence the + 1. With found 2, three
        // statements are set aside and the run goes on with the fourth.
        std::deque<Ahead> passed(st.queue.begin(), st.queue.begin() + static_cast<long>(found) + 1);
        st.queue.erase(st.queue.begin(), st.queue.begin() + static_cast<long>(found) + 1);
        st.stays.push_back(std::move(passed));
    }
    out = Value::integer(1);
    return true;
}

bool ClreadFn(GlVar ctx, const std::string&, const std::vector<Value>& args, Value& out, EvalError& err) {
    return ClreadCall(ctx, args, out, err);
}

bool ClreadStatement(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>& args, EvalError& err) {
    std::vector<Value> a;
    for (const StmtArg& x : args)
        a.push_back(ArgValue(x));
    // The statement form has nowhere to return 1 or 0, so the result is dropped; the CLREAD record
    // still shows whether something was found.
    Value ignored;
    return ClreadCall(ctx, a, ignored, err);
}

// CLRETURN: the statements the last staying CLREAD passed over run after all, in their order.
bool ClreturnStatement(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>&, EvalError&) {
    InputState& st = Part<InputState>(ctx);
    // Without a staying CLREAD to undo, the statement does nothing and is no error.
    if (st.stays.empty()) return true;
    // stays works as a stack, so several staying CLREADs are undone from the last to the first,
    // one for each CLRETURN.
    std::deque<Ahead> back = std::move(st.stays.back());
    st.stays.pop_back();
    // Put in front of what is already queued: A, B, C set aside and D, E in the queue run as A, B,
    // C, D, E. The queue owns them again.
    st.queue.insert(st.queue.begin(), back.begin(), back.end());
    return true;
}

// GETAPT(k): the text of the input statement k ahead (0 or none: the current one; below 0: one
// run before); "" beyond the input.
bool GetaptFn(GlVar ctx, const std::string&, const std::vector<Value>& a, Value& out, EvalError&) {
    InputState& st = Part<InputState>(ctx);
    // Rounded to a whole number; an argument that is not numeric counts as 0, the current
    // statement.
    long k = std::lround(NumberOr(a, 0, 0));
    std::string text;
    if (k > 0) {
        // Statements read for this stay in the queue and still run later. Statement k ahead is at
        // index k - 1.
        if (static_cast<size_t>(k) <= st.queue.size() || st.Fill(static_cast<size_t>(k)))
            text = st.queue[static_cast<size_t>(k - 1)].st->text
                       ? st.queue[static_cast<size_t>(k - 1)].st->text
                       : "";
    } else if (const char* t = st.Before(static_cast<size_t>(-k))) {
        // For k 0 or below the history ring answers: -1 asks for Before(1), the statement run
        // before the current one. Further back than the ring reaches, the text stays empty.
        text = t;
    }
    out = Value::text(text);
    return true;
}

// ---- GETISO, GET_GRAMMAR, GET_FRAME, FEEDRATE, COORDINATE ----

std::string BlockText(const ZelBlock* b) {
    std::string t;
    for (const ZelWord* w = b ? b->first : nullptr; w; w = w->next) {
        // Words with flag 0x40 are set off by a space, except at the start of the block; the
        // others follow directly.
        if (!t.empty() && (w->flags & 0x40)) t += ' ';
        if (w->address) t += w->address;
        if (w->value) t += w->value;
    }
    return t;
}

// GETISO(k): the k-th block written last (1 or none: the last one); "" before the run wrote it.
bool GetisoFn(GlVar ctx, const std::string&, const std::vector<Value>& a, Value& out, EvalError&) {
    // Numbers below 1 are raised to 1, so 0 also gives the last block.
    long k = std::max(1L, std::lround(NumberOr(a, 0, 1)));
    // The output list runs from oldest to newest and holds other records too, so the blocks are
    // collected first and counted from the end: with 5 blocks, k 2 takes index 3. Each call walks
    // the whole list.
    std::vector<const ZelOutRec*> blocks;
    for (const ZelOutRec* r = ctx->output ? ctx->output->first : nullptr; r; r = r->next)
        if (r->type == 1 && r->block) blocks.push_back(r);
    out = Value::text(static_cast<size_t>(k) <= blocks.size()
                          ? BlockText(blocks[blocks.size() - static_cast<size_t>(k)]->block)
                          : std::string());
    return true;
}

// GET_GRAMMAR(symbol): the control's symbol the grammar gives for the system symbol; "" when none.
bool GetGrammarFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out,
                  EvalError& err) {
    if (a.size() != 1 || a[0].kind != ZV_TEXT) return Fail(err, lang::kMsgArgCount, name);
    std::string want = Upper(a[0].s);
    // The first entry whose system symbol matches, ignoring case, decides. An entry without a
    // control symbol gives "", just as no entry does.
    for (const ZelGramSym* g = ctx->prj ? ZelListHead(ctx->prj->grammar) : nullptr; g; g = g->next)
        if (g->sysSymbol && Upper(g->sysSymbol) == want) {
            out = Value::text(g->ctlSymbol ? g->ctlSymbol : "");
            return true;
        }
    out = Value::text("");
    return true;
}

// Values hold a matrix as three rows of four: the rotation in columns 0 to 2 and the translation
// at indexes 3, 7 and 11. FrameOf reads the same layout back, so the two must change together.
Value MatrixOf(const machine::Frame& f) {
    Value m;
    m.kind = ZV_MATRIX;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m.v[static_cast<size_t>(r * 4 + c)] = f.r[static_cast<size_t>(r)][static_cast<size_t>(c)];
        m.v[static_cast<size_t>(r * 4 + 3)] = f.t[static_cast<size_t>(r)];
    }
    return m;
}

// GET_FRAME(): the tool's frame in the part frame at the machine's axis values (axes as columns,
// the tool point as origin in the fourth); GET_FRAME(component): that component's frame in the machine's.
bool GetFrameFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    if (!ctx->mach) return Fail(err, lang::kMsgUndefined, name);
    // The machine's frames are built on first use, so a macro can ask for a frame before anything
    // else has needed them. It must come before way is read below.
    if (!ctx->mach->built || !ctx->mach->way) machine::Build(ctx);
    if (!a.empty()) {
        if (a[0].kind != ZV_TEXT) return Fail(err, lang::kMsgArgCount, name);
        ZelComponent* c = machine::FindComponent(ctx, a[0].s.c_str());
        if (!c) return Fail(err, lang::kMsgUndefined, a[0].s);
        out = MatrixOf(machine::WorldOf(ctx, c));
        return true;
    }
    const auto* way = static_cast<const machine::WayData*>(ctx->mach->way);
    if (!way || !way->tool) return Fail(err, lang::kMsgUndefined, name);
    // Both frames are known in the machine's frame. The inverse of the part's leads from the
    // machine to the part, and multiplying by the tool's gives the tool as the part sees it.
    // Without a part component, a default Frame stands in.
    machine::Frame toPart = way->part ? machine::Inverse(machine::WorldOf(ctx, way->part)) : machine::Frame{};
    machine::Frame f = toPart * machine::WorldOf(ctx, way->tool);
    geom::V3 tip{0, 0, 0}, dir{0, 0, -1};
    // Only the origin is replaced; the axes stay those of the tool component, and dir is not used.
    // If ToolInPart returns false, the component's own origin stays.
    if (machine::ToolInPart(ctx, tip, dir)) f.t = tip; // at the tool point CL points mean
    out = MatrixOf(f);
    return true;
}

// FEEDRATE(): the current feed; FEEDRATE(length): the inverse-time number of a move of that length
// at the current feed (moves a minute).
bool FeedrateFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    Value f;
    // A feed that is not set, or is no number, counts as 0 and not as an error.
    double feed = lang::GetVar(lang::GlobalEnv(ctx), "SYSTEM.FEED", f) && f.isNumber() ? f.number() : 0;
    if (a.empty()) {
        out = Value::real(feed);
        return true;
    }
    double d = 0;
    if (!Number(a[0], d)) return Fail(err, lang::kMsgNumberExpected, name);
    // Zero is refused because the length is the divisor below.
    if (d <= 0) return Fail(err, lang::kMsgNumberExpected, name + ": a length above 0");
    // At a feed of 200, a length of 50 gives 4: the move could be made four times in a minute.
    out = Value::real(feed / d);
    return true;
}

// COORDINATE(point, matrix[, back]): the point (or vector, without the translation) in the frame the
// matrix maps from: R·p + t; with back non-zero the other way: Rᵀ·(p − t).
bool CoordinateFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    if (a.size() < 2 || a.size() > 3 || (a[0].kind != ZV_POINT && a[0].kind != ZV_VECTOR) ||
        a[1].kind != ZV_MATRIX)
        return Fail(err, lang::kMsgArgCount, name);
    // A vector is a direction, so the translation is left out for it both ways.
    bool back = NumberOr(a, 2, 0) != 0, vector = a[0].kind == ZV_VECTOR;
    const auto& m = a[1].v;
    double p[3] = {a[0].v[0], a[0].v[1], a[0].v[2]}, r[3];
    for (int i = 0; i < 3; ++i) {
        if (!back) {
            // Row i times p. For a turn of 90 degrees about Z with translation (10, 0, 0), the
            // point (1, 0, 0) becomes (10, 1, 0), and the vector (1, 0, 0) becomes (0, 1, 0).
            r[i] = m[static_cast<size_t>(i * 4)] * p[0] + m[static_cast<size_t>(i * 4 + 1)] * p[1] +
                   m[static_cast<size_t>(i * 4 + 2)] * p[2] +
                   (vector ? 0 : m[static_cast<size_t>(i * 4 + 3)]);
        } else {
            // Reads column i instead of row i, which is the transpose. It undoes the forward way
            // only when the 3 by 3 part is a pure rotation. In the example above, (10, 1, 0) less
            // the translation is (0, 1, 0) and comes back as (1, 0, 0).
            r[i] = 0;
            for (int j = 0; j < 3; ++j)
                r[i] += m[static_cast<size_t>(j * 4 + i)] *
                        (p[j] - (vector ? 0 : m[static_cast<size_t>(j * 4 + 3)]));
        }
    }
    // The result keeps the kind of the input, so a point stays a point and a vector a vector.
    out = Value::triple(a[0].kind, r[0], r[1], r[2]);
    return true;
}

// ---- matrices, quaternions, vectors ----

bool Triple(const Value& v, V3& out) {
    // Points and vectors are taken alike; a caller that has to tell them apart must look at the
    // kind itself.
    if (v.kind != ZV_POINT && v.kind != ZV_VECTOR) return false;
    out = {v.v[0], v.v[1], v.v[2]};
    return true;
}

// Reads the value's numbers without checking its kind, so the caller must have made sure it is a
// matrix.
machine::Frame FrameOf(const Value& m) {
    machine::Frame f;
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 3; ++c)
            f.r[r][c] = m.v[r * 4 + c];
        f.t[r] = m.v[r * 4 + 3];
    }
    return f;
}

// MATRIX(a1, ..., a12): rows of four; MATRIX(origin, x, z): the frame of those axes (z made unit, x
// laid normal to it, y = z × x).
bool MatrixFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    // Twelve numbers are stored as they come, with the fourth, eighth and twelfth as the
    // translation.
    if (a.size() == 12) {
        out = Value();
        out.kind = ZV_MATRIX;
        for (size_t k = 0; k < 12; ++k)
            if (!Number(a[k], out.v[k])) return Fail(err, lang::kMsgNumberExpected, name);
        return true;
    }
    V3 o, x, z;
    if (a.size() != 3 || !Triple(a[0], o) || !Triple(a[1], x) || !Triple(a[2], z))
        return Fail(err, lang::kMsgArgCount, name);
    z = geom::unit(z);
    // Takes away the part of x that lies along z, which needs z to be of length 1 already. With x
    // (1, 0, 1) and z (0, 0, 2), z becomes (0, 0, 1) and x becomes (1, 0, 0).
    x = geom::unit(x - geom::dot(x, z) * z);
    // A vector brought to unit length has length 1, so one below 0.5 had no direction to take: z
    // was zero, or x was zero or lay along z.
    if (geom::norm(z) < 0.5 || geom::norm(x) < 0.5)
        return Fail(err, lang::kMsgNumberExpected, name + ": parallel axes");
    machine::Frame f;
    // z × x in this order makes the frame right-handed; x × z would turn y round.
    f.r = geom::fromColumns(x, geom::cross(z, x), z);
    f.t = o;
    out = MatrixOf(f);
    return true;
}

// MATROT(axis, angle[, point]): the turn by angle degrees about the axis through point (the origin).
bool MatrotFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 d, p{0, 0, 0};
    double angle = 0;
    // An axis of practically no length is refused, as it gives no direction to turn about.
    if (a.size() < 2 || a.size() > 3 || !Triple(a[0], d) || !Number(a[1], angle) ||
        (a.size() == 3 && !Triple(a[2], p)) || geom::norm(d) < 1e-12)
        return Fail(err, lang::kMsgArgCount, name);
    machine::Frame f;
    f.r = geom::rotAxis(geom::unit(d), angle * geom::kDeg);
    // Chosen so that p stays where it is: R·p + (p - R·p) = p. For 90 degrees about Z through (10,
    // 0, 0), R·p is (0, 10, 0) and the translation (10, -10, 0).
    f.t = p - geom::mul(f.r, p);
    out = MatrixOf(f);
    return true;
}

// MATPNTVEC(point, vector): the frame at the point whose Z is the vector and whose X is the part's X
// laid into its plane (the part's Y when the vector lies along X).
bool MatpntvecFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 p, v;
    if (a.size() != 2 || !Triple(a[0], p) || !Triple(a[1], v) || geom::norm(v) < 1e-12)
        return Fail(err, lang::kMsgArgCount, name);
    machine::Frame f;
    // VECPERVEC with one vector uses the same PlaneOfAxis, so its result is the X axis of this
    // frame for the same vector.
    f.r = motion::PlaneOfAxis(geom::unit(v));
    f.t = p;
    out = MatrixOf(f);
    return true;
}

// BACKMAT(matrix): the inverse frame.
bool BackmatFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    if (a.size() != 1 || a[0].kind != ZV_MATRIX) return Fail(err, lang::kMsgArgCount, name);
    // With this matrix, COORDINATE goes the opposite way from the one it goes with the matrix
    // given.
    out = MatrixOf(machine::Inverse(FrameOf(a[0])));
    return true;
}

// QUATERNION(w, x, y, z); QUATERNION(axis, angle): the turn; QUATERNION(matrix): its rotation.
bool QuaternionFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    out = Value();
    out.kind = ZV_QUATERNION;
    V3 d;
    double angle = 0;
    if (a.size() == 4) {
        for (size_t k = 0; k < 4; ++k)
            if (!Number(a[k], out.v[k])) return Fail(err, lang::kMsgNumberExpected, name);
    } else if (a.size() == 2 && Triple(a[0], d) && Number(a[1], angle) && geom::norm(d) > 1e-12) {
        d = geom::unit(d);
        // A quaternion holds half the angle. For 90 degrees about Z the half is 45 degrees, which
        // gives (0.7071, 0, 0, 0.7071).
        double h = angle * geom::kDeg / 2, s = std::sin(h);
        out.v[0] = std::cos(h), out.v[1] = d[0] * s, out.v[2] = d[1] * s, out.v[3] = d[2] * s;
    } else if (a.size() == 1 && a[0].kind == ZV_MATRIX) {
        const auto& m = a[0].v;
        double r[3][3];
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                r[i][j] = m[i * 4 + j];
        // The diagonal of the rotation gives the size of each part. The limit at 0 keeps a tiny
        // negative sum from rounding out of the square root. For 90 degrees about Z the diagonal
        // is 0, 0, 1, so w and z are the square root of 2 over 2, about 0.7071, and x and y are 0.
        double w = std::sqrt(std::max(0.0, 1 + r[0][0] + r[1][1] + r[2][2])) / 2;
        double x = std::sqrt(std::max(0.0, 1 + r[0][0] - r[1][1] - r[2][2])) / 2;
        double y = std::sqrt(std::max(0.0, 1 - r[0][0] + r[1][1] - r[2][2])) / 2;
        double z = std::sqrt(std::max(0.0, 1 - r[0][0] - r[1][1] + r[2][2])) / 2;
        // The square roots lose the signs, so they are taken from the differences across the
        // diagonal, with w kept at 0 or above. In the 90 degree example r[1][0] - r[0][1] is 1 -
        // (-1) = 2, so z is positive.
        x = std::copysign(x, r[2][1] - r[1][2]);
        y = std::copysign(y, r[0][2] - r[2][0]);
        z = std::copysign(z, r[1][0] - r[0][1]);
        out.v[0] = w, out.v[1] = x, out.v[2] = y, out.v[3] = z;
    } else {
        return Fail(err, lang::kMsgArgCount, name);
    }
    return true;
}

// PERPTO(v, n): the part of v normal to n. VECPERVEC(u, v): the unit vector normal to both;
// VECPERVEC(v): a unit vector normal to v (the part's X laid into its plane, Y along X).
bool PerptoFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    V3 u, v;
    // PERPTO and VECPERVEC are both registered with this function, and the name tells them apart.
    // Only VECPERVEC has a form with one argument.
    if (name == "VECPERVEC" && a.size() == 1 && Triple(a[0], v) && geom::norm(v) > 1e-12) {
        geom::M3 r = motion::PlaneOfAxis(geom::unit(v));
        // The first column of the rotation is its X axis, which lies normal to v.
        V3 x{r[0][0], r[1][0], r[2][0]};
        out = Value::triple(ZV_VECTOR, x[0], x[1], x[2]);
        return true;
    }
    if (a.size() != 2 || !Triple(a[0], u) || !Triple(a[1], v) || geom::norm(v) < 1e-12)
        return Fail(err, lang::kMsgArgCount, name);
    V3 w;
    if (name == "PERPTO") {
        V3 n = geom::unit(v);
        // Takes away the part of u along v; the length of v does not matter, as n is made unit.
        // With u (3, 4, 0) and v (2, 0, 0), what is left is (0, 4, 0).
        w = u - geom::dot(u, n) * n;
    } else {
        w = geom::unit(geom::cross(u, v));
        // The cross product of parallel vectors, or with a zero one, is zero and has no direction
        // to bring to length 1.
        if (geom::norm(w) < 0.5) return Fail(err, lang::kMsgNumberExpected, name + ": parallel vectors");
    }
    out = Value::triple(ZV_VECTOR, w[0], w[1], w[2]);
    return true;
}

// GETAT(text, k): the k-th character of the text (1-based; "" outside it); GETATINT(text, k): its
// code (0 outside).
bool GetatFn(GlVar, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    double k = 0;
    if (a.size() != 2 || a[0].kind != ZV_TEXT || !Number(a[1], k)) return Fail(err, lang::kMsgArgCount, name);
    long i = std::lround(k);
    // The lower bound is tested first, so the cast to an unsigned size sees only positive numbers.
    // Positions count bytes, so a character of several UTF-8 bytes takes several positions.
    bool inside = i >= 1 && static_cast<size_t>(i) <= a[0].s.size();
    // Goes through unsigned char so that codes above 127 come out as 128 to 255 and not as
    // negative numbers. For "ABC" and 2, GETAT gives "B" and GETATINT 66.
    unsigned char c = inside ? static_cast<unsigned char>(a[0].s[static_cast<size_t>(i - 1)]) : 0;
    out = name == "GETATINT" ? Value::integer(c)
                             : Value::text(inside ? std::string(1, static_cast<char>(c)) : "");
    return true;
}

// ---- XML ----

// Element handles of the macro language: numbers 1, 2, ... into this table, valid until a document
// is opened, made or dropped again.
struct XmlHandles : ContextPart {
    // Handle k is at index k - 1; ids is the reverse lookup, and both have to be filled and
    // cleared together.
    std::vector<ZelXmlNode*> nodes;
    std::map<ZelXmlNode*, int> ids;
    std::map<std::string, std::string> paths; // document name -> its file
    std::map<const void*, std::string> names; // document record -> its name
    // The store's generation that nodes and ids belong to.
    unsigned long generation = 0;
    // Has to run before a handle is looked up or given out: when the store's generation has
    // changed, the node pointers may no longer be valid. The paths and names of documents are
    // kept.
    void Check(xml::XmlStore& s) {
        if (s.generation() == generation) return;
        nodes.clear();
        ids.clear();
        generation = s.generation();
    }
    // Gives an element the same number each time it is asked for, so macros can compare handles. 0
    // stands for no element.
    int Id(ZelXmlNode* n) {
        if (!n) return 0;
        auto it = ids.find(n);
        if (it != ids.end()) return it->second;
        nodes.push_back(n);
        // The size after the push is the new number: the first element gets 1 and lies at index 0.
        return ids[n] = static_cast<int>(nodes.size());
    }
    void OnInitial() override {
        nodes.clear();
        ids.clear();
        paths.clear();
        names.clear();
    }
};

bool Node(GlVar ctx, const std::string& fn, const std::vector<Value>& a, size_t k, ZelXmlNode*& out,
          EvalError& err) {
    xml::XmlStore& store = Part<xml::XmlStore>(ctx);
    XmlHandles& h = Part<XmlHandles>(ctx);
    h.Check(store);
    double id = 0;
    if (k >= a.size() || !Number(a[k], id)) return Fail(err, lang::kMsgArgCount, fn);
    long i = std::lround(id);
    // Refuses 0, the handle for no element, and numbers beyond the table, such as old handles
    // after Check has emptied it.
    if (i < 1 || static_cast<size_t>(i) > h.nodes.size()) return Fail(err, lang::kMsgIndexRange, fn);
    out = h.nodes[static_cast<size_t>(i - 1)];
    return true;
}

Value Handle(GlVar ctx, ZelXmlNode* n) {
    return Value::integer(Part<XmlHandles>(ctx).Id(n));
}

std::string DocName(GlVar ctx, ZelXmlNode* n) {
    auto& names = Part<XmlHandles>(ctx).names;
    auto it = n ? names.find(n->doc) : names.end();
    return it == names.end() ? std::string() : it->second;
}

// Finds the attribute by name, or by place counted from 1. If there is none, the result is an
// empty attribute, whose name and value pugixml gives as "".
pugi::xml_attribute AttributeOf(pugi::xml_node e, const Value& which) {
    if (which.kind == ZV_TEXT) return e.attribute(which.s.c_str());
    double k = 0;
    if (!Number(which, k)) return {};
    long i = std::lround(k);
    // Counts i down to 0: for 2 the first attribute leaves 1 and the second is returned. Starting
    // at 0 or below, it never meets 0.
    for (pugi::xml_attribute at = e.first_attribute(); at; at = at.next_attribute())
        if (--i == 0) return at;
    return {};
}

bool XmlFn(GlVar ctx, const std::string& name, const std::vector<Value>& a, Value& out, EvalError& err) {
    xml::XmlStore& store = Part<xml::XmlStore>(ctx);
    // Needed here as well as in Node, because the next branch gives out a handle without going
    // through Node.
    Part<XmlHandles>(ctx).Check(store);
    // The only one of these functions that takes a document name instead of a handle, so it comes
    // before the handle is read.
    if (name == "XML_GET_HOLDER_TAG") {
        if (a.size() != 1 || a[0].kind != ZV_TEXT) return Fail(err, lang::kMsgArgCount, name);
        ZelXmlNode* doc = store.document(a[0].s);
        out = Handle(ctx, doc ? xml::XmlStore::root(doc) : nullptr);
        return true;
    }
    ZelXmlNode* n = nullptr;
    if (!Node(ctx, name, a, 0, n, err)) return false;
    pugi::xml_node e = n->node;
    auto text = [&](const std::string& t) {
        out = Value::text(t);
        return true;
    };
    auto handle = [&](ZelXmlNode* x) {
        out = Handle(ctx, x);
        return true;
    };
    if (name == "XML_GET_TAG_NAME") return text(e.name());
    if (name == "XML_GET_TAG_VAL") return text(e.text().get());
    if (name == "XML_GET_TAG_CHILD_AMOUNT") return (out = Value::integer(xml::XmlStore::childCount(n)), true);
    if (name == "XML_GET_TAG_ATTRIB_AMOUNT")
        return (out = Value::integer(xml::XmlStore::attributeCount(n)), true);
    if (name == "XML_GET_TAG_PARENT") return handle(xml::XmlStore::parent(n));
    if (name == "XML_GET_NEXT_TAG") return handle(xml::XmlStore::next(n));
    if (name == "XML_GET_PRV_TAG") return handle(xml::XmlStore::previous(n));
    if (name == "XML_GET_HOLDER_FILE_NAME" || name == "XML_GET_HOLDER_FILE_TITLE") {
        std::string path;
        // The element leads to its document, the document to its name and the name to its file. A
        // document made by XML(NEW) has an empty path until it is saved.
        auto it = Part<XmlHandles>(ctx).paths.find(DocName(ctx, n));
        if (it != Part<XmlHandles>(ctx).paths.end()) path = it->second;
        if (name == "XML_GET_HOLDER_FILE_NAME") return text(path);
        size_t slash = path.find_last_of("/\\");
        std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
        // Cuts only the last extension: "dir/part.v2.xml" gives "part.v2". Without a dot, rfind
        // gives npos and the whole name stays.
        return text(title.substr(0, title.rfind('.')));
    }
    if (a.size() < 2) return Fail(err, lang::kMsgArgCount, name);
    if (name == "XML_GET_CHILD_BY_PLACE") {
        double k = 0;
        if (!Number(a[1], k)) return Fail(err, lang::kMsgNumberExpected, name);
        // Places count from 1 in macros and from 0 in the store.
        return handle(xml::XmlStore::child(n, static_cast<int>(std::lround(k)) - 1));
    }
    if (a[1].kind == ZV_TEXT && name == "XML_GET_CHILD_BY_NAME") {
        // The children include text and comments, so the type is tested before the name. The first
        // element with exactly this name is taken, upper and lower case being distinct.
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && a[1].s == c.name())
                return handle(xml::XmlStore::wrap(n, c));
        return handle(nullptr);
    }
    if (name == "XML_GET_ATTRIB_NAME") return text(AttributeOf(e, a[1]).name());
    if (name == "XML_GET_ATTRIB_VAL") return text(AttributeOf(e, a[1]).value());
    // What is left are the functions that add an element, and they need a name for it.
    if (a[1].kind != ZV_TEXT || a[1].s.empty()) return Fail(err, lang::kMsgArgCount, name);
    // XML_ADD_TAG(h, name[, text]) a last child; XML_ADD_NXT_TAG / XML_ADD_PRV_TAG a sibling after
    // or before h. The new element's handle.
    pugi::xml_node made;
    // A child can go under the element itself. A sibling needs a parent that is an element, so for
    // the root element the sibling functions give handle 0, which keeps the document to one root.
    if (name == "XML_ADD_TAG")
        made = e.append_child(a[1].s.c_str());
    else if (!e.parent() || e.parent().type() != pugi::node_element)
        return handle(nullptr);
    else if (name == "XML_ADD_NXT_TAG")
        made = e.parent().insert_child_after(a[1].s.c_str(), e);
    else if (name == "XML_ADD_PRV_TAG")
        made = e.parent().insert_child_before(a[1].s.c_str(), e);
    else
        return Fail(err, lang::kMsgUndefined, name);
    if (made && a.size() > 2) made.text().set(lang::textForm(a[2]).c_str());
    return handle(xml::XmlStore::wrap(n, made));
}

// XML(OPEN, "file"[, "name"]) reads a document (its name: the file's title unless given);
// XML(NEW, "name", "root") makes one; XML(SAVE, "name"[, "file"]) writes it (to its own file unless
// given); XML(CLOSE) drops every document.
bool XmlStatement(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>& args, EvalError& err) {
    if (args.empty()) return Fail(err, lang::kMsgArgCount, "XML");
    std::string what = Upper(lang::textForm(ArgValue(args[0])));
    // Arguments that are missing read as "", so the branches below test for empty text instead of
    // counting.
    auto arg = [&](size_t k) { return k < args.size() ? lang::textForm(ArgValue(args[k])) : std::string(); };
    xml::XmlStore& store = Part<xml::XmlStore>(ctx);
    XmlHandles& h = Part<XmlHandles>(ctx);
    if (what == "CLOSE") {
        // The element handles are not cleared here; Check drops them once it sees another
        // generation of the store.
        store.reset();
        h.paths.clear();
        h.names.clear();
        return true;
    }
    std::string path = arg(1), name = arg(2);
    if (what == "OPEN") {
        if (name.empty()) {
            size_t slash = path.find_last_of("/\\");
            name = slash == std::string::npos ? path : path.substr(slash + 1);
            // The default name is the file name without its folder and last extension:
            // "data/tools.xml" becomes "tools".
            name = name.substr(0, name.rfind('.'));
        }
        if (store.load(path, name) != xml::XmlStore::Load::Ok) {
            // Told through Raise and not as an evaluation error, so the statement itself counts as
            // carried out.
            Raise(ctx, kMsgCannotOpen, {path});
            return true;
        }
        h.paths[name] = path;
        // Keyed by the document record, so that DocName can get from an element to the name.
        if (ZelXmlNode* d = store.document(name)) h.names[d->doc] = name;
        return true;
    }
    if (what == "NEW") {
        name = arg(1);
        ZelXmlNode* d = name.empty() || arg(2).empty() ? nullptr : store.create(name, arg(2));
        if (!d) return Fail(err, lang::kMsgArgCount, "XML");
        // No file belongs to the document yet, so its first SAVE has to name one.
        h.paths[name] = "";
        h.names[d->doc] = name;
        return true;
    }
    if (what == "SAVE") {
        name = arg(1);
        std::string file = args.size() > 2 ? arg(2) : h.paths[name];
        ZelXmlNode* d = store.document(name);
        if (!d || file.empty()) return Fail(err, lang::kMsgUndefined, name);
        // The whole text is built in memory first, then written through AtomicFile, whose Commit
        // is reached only when opening and writing succeeded.
        std::ostringstream text;
        d->node.print(text, "  ");
        AtomicFile f;
        if (!f.Open(file) || !f.Write(text.str()) || !f.Commit()) {
            Raise(ctx, kMsgCannotWrite, {file});
            return true;
        }
        // Later calls of SAVE without a file write to this one, and the XML_GET_HOLDER_FILE
        // functions answer with it.
        h.paths[name] = file;
        return true;
    }
    return Fail(err, lang::kMsgUndefined, "XML(" + what + ")");
}

// ---- REPORT ----

// REPORT(LINE) writes the list report's line of the current values now; REPORT(OFF) and REPORT(ON)
// stop and start the line each block writes; REPORT(PAGE) ends the page; any other items make one
// list line, joined as PRINT joins them.
bool ReportStatement(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>& args, EvalError&) {
    OutState& st = OutState::Of(ctx);
    std::string text;
    bool any = false;
    // The key words act at once in their order, while the text of other items is gathered and
    // written after the loop. REPORT('A', LINE, 'B') therefore writes the report line first and
    // then one line with both texts.
    for (const StmtArg& a : args) {
        std::string w = Upper(a.word);
        if (w == "LINE")
            ListReportLine(ctx);
        else if (w == "OFF")
            st.listOff = true;
        else if (w == "ON")
            st.listOff = false;
        else if (w == "PAGE")
            ListPageEnd(ctx);
        else {
            // The word goes out as it was written; the upper-case copy is only for comparing.
            text += a.word.empty() ? lang::textForm(a.value) : a.word;
            any = true;
        }
    }
    if (any) ListLine(ctx, text);
    return true;
}

// ---- HOOK ----

enum HookPlace {
    kBefore = 0,
    kAfter = 1,
    kInclude = 2,
    kBeforeGoto = 10,
    kAfterGoto = 11,
    kBeforeCircle = 20,
    kAfterCircle = 21,
    kCycle = 22
};

void FreeHooks(GlVar ctx) {
    if (!ctx->work) return;
    for (ZelHook* h = ctx->work->hooks; h;) {
        // next is read before the record is freed, as it lies inside it.
        ZelHook* n = h->next;
        std::free(h->name);
        std::free(h->macro);
        std::free(h->condition);
        std::free(h);
        h = n;
    }
    ctx->work->hooks = nullptr;
}

// HOOK (NAME='name', MACRO='head', CONDITION='expression', place, state): place BEFORE, AFTER,
// INCLUDE (in place of the statement's macro), BGOTO, AGOTO, BCIRCLE, ACIRCLE, CYCLE; state ON, OFF,
// ONCE. A hook of a name already made takes the new values given.
bool HookStatement(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>& args, EvalError& err) {
    if (!ctx->work) return Fail(err, lang::kMsgUndefined, "HOOK");
    std::string name, macro, condition;
    // -1 means not given, so a statement that changes an existing hook leaves its place or state
    // alone.
    int place = -1, state = -1;
    bool haveMacro = false, haveCondition = false;
    static const std::pair<const char*, int> places[] = {
        {"BEFORE", kBefore},   {"AFTER", kAfter},          {"INCLUDE", kInclude},     {"BGOTO", kBeforeGoto},
        {"AGOTO", kAfterGoto}, {"BCIRCLE", kBeforeCircle}, {"ACIRCLE", kAfterCircle}, {"CYCLE", kCycle}};
    // All items are read before a hook is touched, so a statement refused in this loop changes
    // nothing.
    for (const StmtArg& a : args) {
        std::string key = Upper(a.key), word = Upper(a.word);
        if (key == "NAME")
            name = lang::textForm(a.value);
        else if (key == "MACRO")
            macro = lang::textForm(a.value), haveMacro = true;
        else if (key == "CONDITION")
            condition = lang::textForm(a.value), haveCondition = true;
        else if (!key.empty())
            return Fail(err, lang::kMsgUndefined, "HOOK " + key);
        else if (word == "ON")
            state = 1;
        else if (word == "OFF")
            state = 0;
        else if (word == "ONCE")
            state = 2;
        else {
            bool known = false;
            for (const auto& p : places)
                if (word == p.first) place = p.second, known = true;
            if (!known)
                return Fail(err, lang::kMsgUndefined,
                            "HOOK " + (word.empty() ? lang::textForm(a.value) : word));
        }
    }
    if (name.empty()) return Fail(err, lang::kMsgArgCount, "HOOK: NAME");
    ZelHook* h = ctx->work->hooks;
    ZelHook* last = nullptr;
    // Names are compared without regard to case. If none matches, last ends on the final hook, and
    // the new one is linked behind it; RunHooks therefore fires hooks in the order they were made.
    for (; h && !(h->name && Upper(h->name) == Upper(name)); h = h->next)
        last = h;
    if (!h) {
        if (!haveMacro || macro.empty()) return Fail(err, lang::kMsgArgCount, "HOOK: MACRO");
        // Zeroed memory matters here: next ends the list, and the empty macro and condition
        // pointers can be passed to free below.
        h = static_cast<ZelHook*>(std::calloc(1, sizeof(ZelHook)));
        h->name = TextDup(name);
        // A new hook is on and fires before its statement unless the HOOK statement says
        // otherwise.
        h->state = 1;
        h->place = kBefore;
        (last ? last->next : ctx->work->hooks) = h;
    }
    // The old text is freed first; the hook owns its strings, and FreeHooks releases them.
    if (haveMacro) std::free(h->macro), h->macro = TextDup(macro);
    if (haveCondition) std::free(h->condition), h->condition = TextDup(condition);
    if (place >= 0) h->place = place;
    if (state >= 0) h->state = state;
    return true;
}

bool HookApplies(const ZelHook* h, const std::string& major, bool after) {
    // after tells which side of the input statement RunHooks was called for. INCLUDE and CYCLE
    // count as before, so a CYCLE hook fires only for a CYCLE statement and only on the first
    // side. A place not listed never fires.
    switch (h->place) {
    case kBefore:
    case kInclude:
        return !after;
    case kAfter:
        return after;
    case kBeforeGoto:
        return !after && major == "GOTO";
    case kAfterGoto:
        return after && major == "GOTO";
    case kBeforeCircle:
        return !after && major == "CIRCLE";
    case kAfterCircle:
        return after && major == "CIRCLE";
    case kCycle:
        return !after && major == "CYCLE";
    default:
        return false;
    }
}

// The condition of a hook, evaluated as a macro's RETURN value with the input statement's CLDATA*.
bool ConditionHolds(GlVar ctx, const char* text, const ZelStatement* s) {
    // A hook without a condition applies each time its place does.
    if (!text || !*text) return true;
    // The expression is wrapped in a small macro of its own, so it is evaluated with the same
    // rules and the same input statement as ordinary macro code. The macro is built and freed for
    // each test.
    ZelMacro* m = project::NewMacro("HOOK@CONDITION/*");
    std::string line = std::string("RETURN (") + text + ")";
    project::AppendLine(m, line.c_str(), 2);
    project::AppendLine(m, "RETURN", 5);
    lang::RunResult r = lang::RunMacro(ctx, m, const_cast<ZelStatement*>(s));
    project::FreeMacro(m);
    // Only a normal return with a true value counts; an ending of any other kind means the hook
    // does not fire.
    return r.status == lang::RunStatus::Returned && r.hasValue && lang::truthy(r.value);
}

struct HookState : ContextPart {
    int depth = 0; // a hook macro runs: its own statements fire no hooks
};

// These names are all registered with XmlFn, which tells them apart by name, so a new one needs an
// entry here and a branch there.
const char* const kXmlFunctions[] = {
    "XML_ADD_NXT_TAG",           "XML_ADD_PRV_TAG",          "XML_ADD_TAG",
    "XML_GET_ATTRIB_NAME",       "XML_GET_ATTRIB_VAL",       "XML_GET_CHILD_BY_NAME",
    "XML_GET_CHILD_BY_PLACE",    "XML_GET_HOLDER_FILE_NAME", "XML_GET_HOLDER_FILE_TITLE",
    "XML_GET_HOLDER_TAG",        "XML_GET_NEXT_TAG",         "XML_GET_PRV_TAG",
    "XML_GET_TAG_ATTRIB_AMOUNT", "XML_GET_TAG_CHILD_AMOUNT", "XML_GET_TAG_NAME",
    "XML_GET_TAG_PARENT",        "XML_GET_TAG_VAL"};

} // namespace

void RegisterRunFunctions(GlVar ctx, ClReader* reader, bool on) {
    if (on) FreeHooks(ctx); // a run keeps its hooks for the examine tools until the next one
    lang::RegisterStatement(ctx, kStmtHook, on ? HookStatement : nullptr);
    lang::RegisterStatement(ctx, kStmtReport, on ? ReportStatement : nullptr);
    lang::RegisterStatement(ctx, kStmtToolAlong, on ? motion::ToolAlongStatement : nullptr);
    InputState& st = Part<InputState>(ctx);
    // Empties the queue before the reader is changed, so nothing read ahead from the old input
    // reaches the new one.
    st.Clear();
    // The old reader lets go of this state before the new one gets it; otherwise it would still
    // hand it to NextInput.
    if (st.reader) st.reader->SetRunInput(nullptr);
    st.reader = on ? reader : nullptr;
    // The cast to InputCore has to come before the pointer becomes void, because NextInput casts
    // it back to InputCore. InputCore is the second base of InputState, so the two addresses need
    // not be equal.
    if (st.reader) st.reader->SetRunInput(static_cast<InputCore*>(&st));  // NextInputHere reads it so
    lang::RegisterStatement(ctx, kStmtClread, on ? ClreadStatement : nullptr);
    lang::RegisterStatement(ctx, kStmtClreturn, on ? ClreturnStatement : nullptr);
    lang::RegisterStatement(ctx, kStmtXml, on ? XmlStatement : nullptr);
    const std::pair<const char*, lang::FunctionFn> fns[] = {
        {"CLREAD", ClreadFn},          {"GETAPT", GetaptFn},      {"GETISO", GetisoFn},
        {"GET_GRAMMAR", GetGrammarFn}, {"GET_FRAME", GetFrameFn}, {"FEEDRATE", FeedrateFn},
        {"COORDINATE", CoordinateFn},  {"MATRIX", MatrixFn},      {"MATROT", MatrotFn},
        {"MATPNTVEC", MatpntvecFn},    {"BACKMAT", BackmatFn},    {"QUATERNION", QuaternionFn},
        {"PERPTO", PerptoFn},          {"VECPERVEC", PerptoFn},   {"GETAT", GetatFn},
        {"GETATINT", GetatFn}};
    // Passing a null function takes the name out again when on is false.
    for (const auto& f : fns)
        lang::RegisterFunction(ctx, f.first, on ? f.second : nullptr);
    for (const char* n : kXmlFunctions)
        lang::RegisterFunction(ctx, n, on ? XmlFn : nullptr);
    RegisterGeometryFunctions(ctx, on);
}

ClReader::Result NextInput(GlVar ctx, ClReader& reader, ZelStatement*& out, int& line) {
    // The reader carries the state set by RegisterRunFunctions, which spares looking it up in the
    // context for each statement. A reader without one falls back to the lookup.
    void* kept = reader.RunInput();
    InputState& st = kept ? static_cast<InputState&>(*static_cast<InputCore*>(kept)) : Part<InputState>(ctx);
    ClReader::Result r = ClReader::Result::Statement;
    // Mostly nothing is read ahead: the reader's statement is the next.
    if (!st.queue.empty()) [[unlikely]] {
        // What was read ahead comes before anything new from the reader, which keeps the input in
        // order.
        out = st.queue.front().st;
        line = st.queue.front().line;
        st.queue.pop_front();
        st.currentAhead = true;
    } else {
        r = reader.Next(out);
        line = reader.StatementLine();
        st.currentAhead = false;
    }
    if (r == ClReader::Result::Statement) {
        // The ring takes ownership of out, so the caller must not free it. A statement goes back
        // to the reader only when kHistory further statements have come, and GETAPT can read its
        // text until then.
        ZelStatement*& slot = st.history[st.historyNext];
        ZelStatement* gone = slot;
        slot = out;
        if (++st.historyNext == kHistory) st.historyNext = 0;
        if (st.historyCount < kHistory) ++st.historyCount;
        // The slot is empty until the ring has gone round once, so there is nothing to recycle
        // before that.
        if (gone) reader.Recycle(gone);  // its memory holds a statement to come
    }
    return r;
}

bool CurrentWasReadAhead(GlVar ctx) {
    return Part<InputState>(ctx).currentAhead;
}

lang::RunStatus RunHooks(GlVar ctx, const ZelStatement* s, bool after, bool& replaced) {
    // Set before the early returns, so the caller can rely on it in each case.
    replaced = false;
    if (!ctx->work || !ctx->work->hooks) return lang::RunStatus::Returned;
    HookState& hs = Part<HookState>(ctx);
    // Statements raised while a hook macro runs fire no hooks, which keeps a hook from setting
    // itself off without end.
    if (hs.depth > 0) return lang::RunStatus::Returned;
    std::string major = s->major ? Upper(s->major) : "";
    lang::MacroProvider* p = lang::GetMacroProvider(ctx);
    for (ZelHook* h = ctx->work->hooks; h; h = h->next) {
        // The condition is tested last because it runs a macro; hooks that are off or meant for
        // another place cost almost nothing.
        if (h->state == 0 || !HookApplies(h, major, after) || !ConditionHolds(ctx, h->condition, s)) continue;
        // The hook's macro is named by a statement head, parsed here and matched like an input
        // statement. The pointer frees it at the end of each pass, also on the early ways out.
        std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> head(
            lang::ParseStatement(h->macro ? h->macro : ""), lang::FreeStatement);
        ZelMacro* m = head && p ? p->Match(ctx, head.get()) : nullptr;
        if (!m) {
            Raise(ctx, 26, {h->macro ? h->macro : ""});
            h->state = 0; // said once: the hook goes off
            continue;
        }
        // ONCE is turned off before the macro runs and only when a macro was found, so a condition
        // that fails does not use it up.
        if (h->state == 2) h->state = 0;
        // Tells the caller that an INCLUDE hook has taken the place of the statement's own macro.
        // Later hooks in the list still run.
        if (h->place == kInclude) replaced = true;
        ++hs.depth;
        lang::RunResult r = lang::RunMacro(ctx, m, const_cast<ZelStatement*>(s));
        --hs.depth;
        // Only a stop ends the round early and is passed to the caller; after another ending the
        // next hook has its turn.
        if (r.status == lang::RunStatus::Stopped) return r.status;
    }
    return lang::RunStatus::Returned;
}

} // namespace zel::post
