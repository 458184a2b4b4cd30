#include "machine/toolchain.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

using namespace zel::geom;

struct ZelWheel {
    int number = 0;
    double radius = 0;
    V3 centre{};
    int sense = 1;
    ZelWheel* next = nullptr;
};

namespace {

// One piece of the belt path in the chain's plane: a straight segment or an arc on a wheel.
struct Piece {
    bool arc = false;
    V3 a{}, b{};      // segment ends
    V3 centre{};      // arc
    V3 from{};        // arc start, relative to the centre
    double sweep = 0; // signed arc angle about the normal (radians)
    double length = 0;
};

} // namespace

struct ZelToolChain {
    std::vector<ZelWheel*> wheels;
    V3 normal{}, ref{};
    bool built = false;
    std::vector<Piece> path;
    std::vector<double> cum; // path position at the start of each piece
    double length = 0;
};

namespace zel::machine {

namespace {

template <class T> std::deque<std::unique_ptr<T>>& arena() {
    static std::deque<std::unique_ptr<T>> items;
    return items;
}

template <class T> T* keep(std::unique_ptr<T> p) {
    arena<T>().push_back(std::move(p));
    return arena<T>().back().get();
}

struct Circle {
    V3 c{};
    double r = 0;
    double sigma = 1; // +1 counter-clockwise about n, -1 clockwise
};

// Left normal of d in the plane normal to n.
V3 left(const V3& n, const V3& d) {
    return cross(n, d);
}

// Tangent from circle i to circle j in running direction: the points on i and j.
void tangent(const V3& n, const Circle& ci, const Circle& cj, V3& pi, V3& pj) {
    V3 d = cj.c - ci.c;
    double dl = norm(d);
    double k = cj.sigma * cj.r - ci.sigma * ci.r;
    if (dl <= std::fabs(k) || dl == 0.0) {
        // No tangent (overlapping circles): the segment between the points facing each other.
        V3 e = dl > 0 ? (1.0 / dl) * d : unit(cross(n, std::fabs(n[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0}));
        pi = ci.c + ci.r * e;
        pj = cj.c - cj.r * e;
        return;
    }
    // d = λ·t + k·L(t): t is d turned back by β, sin β = k / |d|.
    double beta = std::asin(k / dl);
    V3 t = mul(rotAxis(n, -beta), (1.0 / dl) * d);
    V3 l = left(n, t);
    pi = ci.c - (ci.sigma * ci.r) * l;
    pj = cj.c - (cj.sigma * cj.r) * l;
}

void addSegment(ZelToolChain& ch, const V3& a, const V3& b) {
    Piece p;
    p.a = a;
    p.b = b;
    p.length = dist(a, b);
    ch.path.push_back(p);
}

void addArc(ZelToolChain& ch, const Circle& c, const V3& in, const V3& out) {
    Piece p;
    p.arc = true;
    p.centre = c.c;
    p.from = in - c.c;
    double a = angleAbout(ch.normal, in - c.c, out - c.c); // (-π, π]
    double sw = c.sigma * a;
    if (sw < 0) sw += 2 * kPi;
    if (sw >= 2 * kPi - 1e-12) sw = 0;
    p.sweep = c.sigma * sw;
    p.length = c.r * sw;
    ch.path.push_back(p);
}

void build(ZelToolChain& ch) {
    ch.path.clear();
    ch.cum.clear();
    ch.length = 0;
    ch.built = true;
    if (ch.wheels.empty() || !(norm(ch.normal) > 0) || !std::isfinite(norm(ch.normal))) return;
    const V3& n = ch.normal;
    V3 o = ch.wheels[0]->centre;
    std::vector<Circle> cs;
    for (ZelWheel* w : ch.wheels) {
        V3 c = w->centre - dot(w->centre - o, n) * n; // into the plane of wheel 1
        cs.push_back({c, std::fabs(w->radius), w->sense ? 1.0 : -1.0});
    }
    size_t k = cs.size();
    if (k == 1) {
        Piece p;
        p.arc = true;
        p.centre = cs[0].c;
        V3 e = unit(cross(n, std::fabs(n[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0}));
        p.from = cs[0].r * e;
        p.sweep = cs[0].sigma * 2 * kPi;
        p.length = cs[0].r * 2 * kPi;
        ch.path.push_back(p);
    } else {
        std::vector<V3> outPt(k), inPt(k); // tangent points leaving and reaching each wheel
        for (size_t i = 0; i < k; ++i) {
            size_t j = (i + 1) % k;
            tangent(n, cs[i], cs[j], outPt[i], inPt[j]);
        }
        for (size_t i = 0; i < k; ++i) {
            addArc(ch, cs[i], inPt[i], outPt[i]);
            addSegment(ch, outPt[i], inPt[(i + 1) % k]);
        }
    }
    for (const Piece& p : ch.path) {
        ch.cum.push_back(ch.length);
        ch.length += p.length;
    }
}

void ensureBuilt(ZelToolChain& ch) {
    if (ch.built) return;
    ch.normal = unit(ch.normal);
    build(ch);
}

// Point and unit tangent at path position s (0 <= s <= length).
void at(const ZelToolChain& ch, double s, V3& p, V3& t) {
    size_t i = static_cast<size_t>(std::upper_bound(ch.cum.begin(), ch.cum.end(), s) - ch.cum.begin());
    i = i == 0 ? 0 : i - 1;
    // Zero-length pieces have no direction: take the next piece that has one.
    while (i + 1 < ch.path.size() && ch.path[i].length == 0.0)
        ++i;
    const Piece& pc = ch.path[i];
    double f = std::clamp(s - ch.cum[i], 0.0, pc.length);
    if (pc.arc) {
        double r = norm(pc.from);
        double ang = r > 0 ? (pc.sweep >= 0 ? 1 : -1) * f / r : 0;
        V3 rel = mul(rotAxis(ch.normal, ang), pc.from);
        p = pc.centre + rel;
        t = unit((pc.sweep >= 0 ? 1.0 : -1.0) * cross(ch.normal, rel));
    } else {
        p = pc.a + (pc.length > 0 ? f / pc.length : 0.0) * (pc.b - pc.a);
        t = unit(pc.b - pc.a);
    }
}

// Path position of the point of the path nearest to q.
double project(const ZelToolChain& ch, const V3& q) {
    double best = 0, bestD = INFINITY;
    for (size_t i = 0; i < ch.path.size(); ++i) {
        const Piece& pc = ch.path[i];
        double f = 0;
        V3 p{};
        if (pc.arc) {
            double r = norm(pc.from);
            double sw = std::fabs(pc.sweep);
            double ang = angleAbout(ch.normal, pc.from, q - pc.centre) * (pc.sweep >= 0 ? 1 : -1);
            if (ang < 0) ang += 2 * kPi;
            if (ang > sw) // outside the arc: the nearer end
                ang = (ang - sw < 2 * kPi - ang) ? sw : 0;
            f = r * ang;
            p = pc.centre + mul(rotAxis(ch.normal, (pc.sweep >= 0 ? 1 : -1) * ang), pc.from);
        } else {
            V3 d = pc.b - pc.a;
            double l2 = dot(d, d);
            double u = l2 > 0 ? std::clamp(dot(q - pc.a, d) / l2, 0.0, 1.0) : 0.0;
            f = u * pc.length;
            p = pc.a + u * d;
        }
        V3 off = q - p;
        off = off - dot(off, ch.normal) * ch.normal;
        double dd = norm(off);
        if (dd < bestD - 1e-12) {
            bestD = dd;
            best = ch.cum[i] + f;
        }
    }
    return best;
}

} // namespace

ZelWheel* addWheel(ZelWheel** first, ZelWheel* prev, int number, double radius, const V3& centre, int sense) {
    auto w = std::make_unique<ZelWheel>();
    w->number = number;
    w->radius = std::isfinite(radius) ? radius : 0.0;
    w->centre = centre;
    w->sense = sense ? 1 : 0;
    ZelWheel* p = keep(std::move(w));
    if (prev)
        prev->next = p;
    else if (first)
        *first = p;
    return p;
}

ZelToolChain* createChain(ZelWheel* first, int count, const V3& normal, const V3& ref) {
    auto ch = std::make_unique<ZelToolChain>();
    for (ZelWheel* w = first; w && static_cast<int>(ch->wheels.size()) < count; w = w->next)
        ch->wheels.push_back(w);
    ch->normal = normal;
    ch->ref = ref;
    return keep(std::move(ch));
}

int prepareChain(ZelToolChain* chain) {
    double n = norm(chain->normal);
    chain->built = false;
    ensureBuilt(*chain);
    return n == 0.0 || !std::isfinite(n) ? 0 : 1;
}

double chainLength(ZelToolChain* chain) {
    ensureBuilt(*chain);
    return chain->length;
}

void placePockets(ZelToolChain* chain, double travel, const V3& ref, int count, ChainPocket* pockets,
                  double& stepLength, double& stepAngle) {
    ensureBuilt(*chain);
    double len = chain->length;
    double r1 = chain->wheels.empty() ? 0.0 : std::fabs(chain->wheels[0]->radius);
    if (!(stepLength > 0) && count > 0) stepLength = len / count;
    stepAngle = r1 > 0 ? stepLength / r1 : 0.0;
    if (chain->path.empty() || !(len > 0)) {
        for (int k = 0; k < count; ++k)
            pockets[k] = ChainPocket{ref, identity()};
        return;
    }
    double sRef = project(*chain, ref);
    V3 pRef{}, tRef{};
    at(*chain, sRef, pRef, tRef);
    V3 offset = ref - pRef; // the connection point's offset from the belt rides with the pocket
    if (!std::isfinite(travel)) travel = 0;
    for (int k = 0; k < count; ++k) {
        double s = std::fmod(sRef + k * stepLength + travel * r1, len);
        if (s < 0) s += len;
        V3 p{}, t{};
        at(*chain, s, p, t);
        M3 rot = rotAxis(chain->normal, angleAbout(chain->normal, tRef, t));
        pockets[k] = ChainPocket{p + mul(rot, offset), rot};
    }
}

} // namespace zel::machine
