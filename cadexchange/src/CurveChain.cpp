// Wire curves of a STEP file joined end to end into one chain and sampled along its length.
#include <cmath>
#include <limits>
#include <memory>

#include "KitState.h"
#include "corvane/ZelDtk.h"

namespace corvane {

namespace {

// A caller's array larger than this is taken as a wrong count, not as memory to fill.
constexpr int32_t kMaxSamples = 10'000'000;
// Distance held by an unlinked end. A pair of ends can link only when it lies closer together than
// this.
constexpr double kNoLink = 99999999.0;

double Distance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// One wire curve of the chain. Here ends[0] is the point at the start parameter and ends[1] the
// one at the end parameter; forward tells whether the chain enters at ends[0]. The share is length
// over total length, so the shares add up to 1 apart from rounding.
struct Segment {
    std::unique_ptr<KitCurve> curve;
    Vec3 ends[2];
    bool forward = true;
    double length = 0;
    double share = 0;
};

// Open walks the component tree, then the node tree, until the curves gathered so far close into
// one chain; Evaluate then reads m_order, the shares and m_scale. Call Open first: with an empty
// m_order, Evaluate gives zeros.
class StepCurveChain {
public:
    enum Status { Ready = 0, NoKit = 2, NoFile = 3, NoChain = 4 };

    StepCurveChain(Kit& kit, int32_t units) : m_kit(kit), m_units(units) {}

    int Open(const std::string& path) {
        if (!m_kit.Running()) return m_status = NoKit;
        int status = 0;
        // The document ends with this call while the curves in m_segments live on, so a curve must
        // itself hold what it needs for evaluation.
        std::unique_ptr<KitDocument> document = m_kit.Open(path, status);
        KitComponent* root = document ? document->Root() : nullptr;
        if (status != 0 || !root) return m_status = NoFile;
        m_status = NoChain;
        WalkComponent(*root);
        return m_status;
    }

    // Point (scaled) and first derivative at x along the chain, 0 to 1.
    void Evaluate(double x, double* out) const {
        for (int i = 0; i < 6; ++i)
            out[i] = 0;
        if (m_order.empty()) return;
        // The last segment is the fallback: rounding in the subtractions can leave x slightly
        // above the last share, and the sample then lands on the end of the chain.
        size_t pick = m_order.back();
        bool found = false;
        for (size_t index : m_order) {
            const double share = m_segments[index].share;
            if (x > share) {
                x -= share;
            } else {
                pick = index;
                found = true;
                break;
            }
        }
        const Segment& segment = m_segments[pick];
        if (!found) x = segment.share;
        const double s = segment.curve->StartParameter(), e = segment.curve->EndParameter();
        // With lengths 1 and 3 the shares are 0.25 and 0.75. For x = 0.5 the loop leaves 0.25 in
        // the second segment, so t lies a third of the way through its parameter range, counted
        // from the end parameter when the segment runs backwards. The step is linear in the
        // parameter, not in arc length.
        const double t = segment.forward ? s + (e - s) * x / segment.share : e + (s - e) * x / segment.share;
        Vec3 p, d;
        if (!segment.curve->Evaluate(t, p, d)) return;
        out[0] = p.x * m_scale, out[1] = p.y * m_scale, out[2] = p.z * m_scale;
        out[3] = d.x, out[4] = d.y, out[5] = d.z;
    }

private:
    void WalkComponent(KitComponent& component) {
        // UnitScale is millimetres per unit; units 1 keeps millimetres and other values give
        // inches, so 50.8 mm becomes 2.
        m_scale = component.UnitScale() / (m_units == 1 ? 1.0 : 25.4);
        switch (component.Kind()) {
        case KitPrototype: {
            for (int i = 0; i < component.ChildCount(); ++i)
                if (KitComponent* child = component.Child(i)) WalkComponent(*child);
            int status = 0;
            KitNode* root = component.ReadContent(status);
            if (status == 0 && root) WalkNode(*root);
            // The nodes are valid only until here, so the walk over them has to be finished.
            if (root) component.EndRead();
            break;
        }
        case KitCatalog:
            if (component.ChildCount() > 0)
                if (KitComponent* child = component.Child(0)) WalkComponent(*child);
            break;
        case KitVirtual:
            for (int i = 0; i < component.ChildCount(); ++i)
                if (KitComponent* child = component.Child(i)) WalkComponent(*child);
            break;
        default:
            break;
        }
    }

    // Depth first; the first chain found ends the search. Children are visited even when the node
    // itself is hidden or is no body.
    void WalkNode(KitNode& node) {
        if (m_status == Ready) return;
        if (node.BlankedStatus() == 0 && node.Kind() == KitBodyNode && node.InfiniteGeometryFlag() == 0) {
            for (std::unique_ptr<KitCurve>& curve : m_kit.WireCurves(node)) {
                Segment segment;
                segment.length = curve->Length();
                // A segment without length holds no share of the chain.
                if (!(segment.length > 0) || !std::isfinite(segment.length)) continue;
                segment.curve = std::move(curve);
                // Segments of earlier bodies stay in the list, so wires of several bodies can form
                // one chain.
                m_segments.push_back(std::move(segment));
            }
            if (OrderSegments()) m_status = Ready;
        }
        for (int i = 0; i < node.ChildCount(); ++i)
            if (KitNode* child = node.Child(i)) WalkNode(*child);
    }

    // Pairs every segment end with an end of another segment, closest pairs winning, then follows
    // the links from one end. Fails when ends stay unpaired or the links fall into separate loops.
    bool OrderSegments() {
        const size_t n = m_segments.size();
        m_order.clear();
        if (n == 0) return false;
        for (Segment& s : m_segments) {
            Vec3 d;
            s.curve->Evaluate(s.curve->StartParameter(), s.ends[0], d);
            s.curve->Evaluate(s.curve->EndParameter(), s.ends[1], d);
        }
        struct End {
            long partner = -1; // segment * 2 + end
            double distance = kNoLink;
        };
        std::vector<End> ends(2 * n);
        // Clears both sides, so that links stay mutual when a closer end takes one of them over.
        auto unlink = [&](size_t e) {
            if (ends[e].partner >= 0) {
                ends[static_cast<size_t>(ends[e].partner)] = End{};
                ends[e] = End{};
            }
        };
        auto open = [&] {
            for (const End& e : ends)
                if (e.partner < 0) return true;
            return false;
        };
        // A pass that links nothing more will not be followed by one that does: stop there.
        bool changed = true;
        // Taking over an end frees its old partner, which may need a later pass to link again. The
        // pass limit bounds the loop in any case.
        for (size_t pass = 0; n > 1 && open() && changed && pass <= 4 * n; ++pass) {
            changed = false;
            for (size_t k = 0; k < n; ++k)
                for (size_t l = 0; l < 2; ++l)
                    for (size_t m = 0; m < n; ++m) {
                        if (m == k) continue;
                        for (size_t d = 0; d < 2; ++d) {
                            const size_t a = 2 * k + l, b = 2 * m + d;
                            const double g = Distance(m_segments[k].ends[l], m_segments[m].ends[d]);
                            // The new pair must beat the present link of both ends. For segments 0
                            // to 1 and 1 to 2 on a line, ends 0 and 1 link first at distance 1;
                            // the two ends at 1 then meet at distance 0 and break that link, and
                            // the outer ends link at distance 2.
                            if (g < ends[a].distance && g < ends[b].distance) {
                                unlink(a);
                                unlink(b);
                                ends[a] = {static_cast<long>(b), g};
                                ends[b] = {static_cast<long>(a), g};
                                changed = true;
                            }
                        }
                    }
        }
        if (n > 1 && open()) return false;

        // In an open chain the two loose ends are linked to each other, normally by the widest
        // gap, so the chain starts at one side of it. A single segment has no links and starts at
        // its end 0.
        size_t start = 0;
        for (size_t e = 1; e < 2 * n; ++e)
            if (ends[e].distance > ends[start].distance) start = e;
        std::vector<bool> placed(n, false);
        size_t segment = start / 2;
        m_segments[segment].forward = start % 2 == 0;
        m_order.push_back(segment);
        placed[segment] = true;
        while (m_order.size() < n) {
            // The end where the chain leaves this segment; its partner is the end where the next
            // one is entered, and an even number means entered at its start.
            const size_t far = 2 * segment + (m_segments[segment].forward ? 1 : 0);
            const long next = ends[far].partner;
            // Back at a placed segment before all are placed: the links form more than one loop.
            if (next < 0 || static_cast<size_t>(next) == start || placed[static_cast<size_t>(next) / 2]) {
                m_order.clear();
                return false;
            }
            segment = static_cast<size_t>(next) / 2;
            m_segments[segment].forward = next % 2 == 0;
            m_order.push_back(segment);
            placed[segment] = true;
        }
        double total = 0;
        for (const Segment& s : m_segments)
            total += s.length;
        if (!(total > 0)) {
            m_order.clear();
            return false;
        }
        for (Segment& s : m_segments)
            s.share = s.length / total;
        return true;
    }

    Kit& m_kit;
    int32_t m_units;
    int m_status = NoChain;
    std::vector<Segment> m_segments;
    std::vector<size_t> m_order;
    double m_scale = 1.0;
};

} // namespace

} // namespace corvane

using namespace corvane;

// Fills six doubles per sample, point then derivative. A count below 2 succeeds without touching
// the array, which also keeps count - 1 above zero in the division below.
extern "C" bool ZelDtkReadStepNURB(const char* path, int32_t units, int32_t count, double* samples) {
    if (count < 2) return true;
    if (!path || !samples || count > kMaxSamples) return false;
    Kit& kit = CurrentKit();
    if (!kit.EnableStepReader()) {
        ShowMessage("Step Reader could not be enabled!", "datakit readers");
        return false;
    }
    // StartKit answers true on failure.
    if (StartKit()) return false;
    bool ok = false;
    try {
        // The chain and its curves are gone before StopKit runs, and the catch keeps exceptions
        // from crossing the C interface and skipping that stop.
        StepCurveChain chain(kit, units);
        if (chain.Open(path) == 0) {
            // A count of 5 samples x at 0, 0.25, 0.5, 0.75 and 1.
            for (int32_t i = 0; i < count; ++i)
                chain.Evaluate(static_cast<double>(i) / static_cast<double>(count - 1), samples + 6 * i);
            ok = true;
        }
    } catch (...) {
        ok = false;
    }
    StopKit();
    return ok;
}
