/*
 * Evaluates a linked list of named expressions that may refer to each other. solveNodes parses
 * them all, turns names into dependencies, sorts the nodes so that each is evaluated after those
 * it reads, converts each value to its node's type, and only then stores results in the caller's
 * records. Because storing comes last, a parse error, unknown name, cycle or evaluation error
 * leaves the earlier results untouched.
 */
#include "machine/solver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lang/eval.h"
#include "lang/parser.h"

namespace zel::machine {

using lang::EvalError;
using lang::Value;

namespace {

// Makes the lookup keys upper case, ASCII letters only; a null name becomes the empty key.
std::string upper(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

struct Node {
    SolverNode* rec;
    lang::ExprPtr expr;
    std::vector<size_t> deps; // nodes this one reads
    Value value;
};

// Names of an expression are node keys; their values are those already computed.
class KeyResolver : public lang::Resolver {
public:
    // Holds references, so both containers must outlive the resolver and see the values filled in
    // during evaluation.
    KeyResolver(const std::unordered_map<std::string, size_t>& keys, const std::vector<Node>& nodes)
        : keys_(keys), nodes_(nodes) {}
    bool get(const std::string& name, Value& out, EvalError& err) override {
        auto it = keys_.find(name);
        if (it == keys_.end()) {
            err = {lang::kMsgUndefined, name};
            return false;
        }
        // Correct only because of the evaluation order: a node not yet evaluated would give an
        // empty default value.
        out = nodes_[it->second].value;
        return true;
    }

private:
    const std::unordered_map<std::string, size_t>& keys_;
    const std::vector<Node>& nodes_;
};

// The node's value in its type: 0 and 1 real, 2 integer (rounded half away from zero), 3 text.
bool convert(int type, const Value& v, Value& out, std::string& reason) {
    if (type == ZSN_TEXT) {
        if (v.kind == ZV_TEXT)
            out = v;
        else if (v.kind == ZV_INT)
            out = Value::text(std::to_string(v.i));
        else if (v.kind == ZV_REAL) {
            char buf[64];
            // Keeps six significant digits, so 0.1234567 becomes 0.123457.
            std::snprintf(buf, sizeof buf, "%g", v.d);
            out = Value::text(buf);
        } else {
            reason = "text expected";
            return false;
        }
        return true;
    }
    if (!v.isNumber()) {
        reason = "number expected";
        return false;
    }
    double d = v.number();
    if (type == ZSN_INTEGER) {
        // Working on the magnitude makes both signs round alike: 2.5 gives 3 and -2.5 gives -3.
        double r = d < 0 ? -std::floor(-d + 0.5) : std::floor(d + 0.5);
        // Written as a negated comparison so that NaN is refused too. The range is symmetric,
        // which also excludes -2147483648.
        if (!(std::fabs(r) <= 2147483647.0)) {
            reason = "integer out of range";
            return false;
        }
        out = Value::integer(static_cast<int>(r));
        return true;
    }
    out = Value::real(d);
    return true;
}

// The caller owns the block and releases it with std::free, so it has to come from the C
// allocator. The extra zeroed byte ends a text.
void* newBlock(const Value& v) {
    void* p = nullptr;
    if (v.kind == ZV_TEXT) {
        p = std::calloc(v.s.size() + 1, 1);
        if (p) std::memcpy(p, v.s.data(), v.s.size());
    } else if (v.kind == ZV_INT) {
        p = std::calloc(1, sizeof(int));
        if (p) *static_cast<int*>(p) = v.i;
    } else {
        p = std::calloc(1, sizeof(double));
        if (p) *static_cast<double*>(p) = v.d;
    }
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

int solveNodes(SolverNode* first, SolveFailure& failure) {
    std::vector<Node> nodes;
    std::unordered_set<const SolverNode*> seen; // a list linked into a ring ends where it repeats
    for (SolverNode* n = first; n && seen.insert(n).second; n = n->next)
        nodes.push_back(Node{n, nullptr, {}, {}});
    // An empty list counts as solved.
    if (nodes.empty()) return 1;
    auto fail = [&](size_t k, std::string reason) {
        failure.node = nodes[k].rec;
        failure.reason = std::move(reason);
        return 0;
    };

    // With two nodes of one name, both are evaluated and can get results, but references go to the
    // later one.
    std::unordered_map<std::string, size_t> keys; // the last node of a key wins
    for (size_t k = 0; k < nodes.size(); ++k)
        keys[upper(nodes[k].rec->name)] = k;

    for (size_t k = 0; k < nodes.size(); ++k) {
        Node& n = nodes[k];
        if (n.rec->type < ZSN_MODEL_VARIABLE || n.rec->type > ZSN_TEXT) return fail(k, "unknown value type");
        if (!n.rec->expression) return fail(k, "no expression");
        lang::ParseError pe;
        n.expr = lang::parseExpression(n.rec->expression, false, pe);
        if (!n.expr) return fail(k, pe.text);
        std::vector<const lang::Expr*> paths;
        lang::collectPaths(*n.expr, paths);
        for (const lang::Expr* p : paths) {
            std::string key = lang::staticName(*p);
            // An empty static name is refused before the lookup, since it could otherwise match a
            // node without a name.
            auto it = key.empty() ? keys.end() : keys.find(key);
            if (it == keys.end()) return fail(k, "unknown name " + lang::dump(*p));
            n.deps.push_back(it->second);
        }
    }

    // Kahn's algorithm; ready nodes are taken in list order.
    std::vector<std::vector<size_t>> readers(nodes.size());
    // Counts references, not distinct nodes: an expression that names A twice adds two here and
    // two entries in A's readers, so the count still reaches zero.
    std::vector<size_t> pending(nodes.size(), 0);
    for (size_t k = 0; k < nodes.size(); ++k)
        for (size_t d : nodes[k].deps) {
            readers[d].push_back(k);
            ++pending[k];
        }
    // A min-heap of list positions, which makes the order, and so the first failure reported,
    // repeatable.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> ready;
    for (size_t k = 0; k < nodes.size(); ++k)
        if (pending[k] == 0) ready.push(k);
    std::vector<size_t> order;
    while (!ready.empty()) {
        size_t k = ready.top();
        ready.pop();
        order.push_back(k);
        for (size_t r : readers[k])
            if (--pending[r] == 0) ready.push(r);
    }
    if (order.size() != nodes.size()) {
        // Nodes left over are in a cycle or read one, directly or through others; the first in
        // list order is reported. A node that names itself ends up here as well.
        for (size_t k = 0; k < nodes.size(); ++k)
            if (pending[k] > 0) return fail(k, "cycle");
    }

    KeyResolver resolver(keys, nodes);
    lang::Evaluator ev(&resolver);
    for (size_t k : order) {
        Node& n = nodes[k];
        Value v;
        EvalError err;
        if (!ev.eval(*n.expr, v, err)) return fail(k, err.text);
        std::string reason;
        // Readers get the converted value: an integer node computing 2.6 is read as 3.
        if (!convert(n.rec->type, v, n.value, reason)) return fail(k, reason);
    }

    // Every block is made before any is stored, so a failed allocation writes nothing.
    std::vector<std::pair<SolverNode*, void*>> blocks;
    try {
        for (Node& n : nodes)
            if (n.rec->type != ZSN_MODEL_VARIABLE && !(n.rec->flags & ZSN_NO_WRITE_BACK))
                blocks.emplace_back(n.rec, newBlock(n.value));
    } catch (...) {
        for (auto& b : blocks)
            std::free(b.second);
        throw;
    }
    for (auto& [rec, block] : blocks) {
        // The old pointer must be null or a block from the C allocator, and pointers a caller kept
        // from an earlier solve become invalid here.
        std::free(rec->result); // a block left from an earlier solve
        rec->result = block;
    }
    return 1;
}

} // namespace zel::machine
