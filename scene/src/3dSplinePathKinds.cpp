// Path kinds: member defaults, default names and points, and the curve points computed from the
// control points.
#include <cmath>

#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"

namespace vexel {
// Returns a reference, so the increment in InitMemberVariables moves the shared number itself. The
// counter is local to the function and hence ready even when another static initialiser calls it.
unsigned int& SplinePathCounter() {
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

namespace {
// The value has no reader; initialising it is what registers the counter, while static objects are
// being set up.
const bool registered = [] {
    vexel::AddNamingCounter(vexel::SplinePathCounter());
    return true;
}();

constexpr double kPi = 3.14159265358979323846;
// Curves of more points than this are not computed (a damaged count).
constexpr long long kMaxCurvePoints = 1 << 24;

// The table is indexed by the kind, so its order must follow the PathType values up to
// PATH_TOOLARC. Kinds outside it get an empty name. Each %u takes the path's sequence number.
const char* DefaultName(int kind) {
    static const char* const names[] = {
        "",        "CIRCLE_%u",  "ELLIPSE_%u",       "SECTOR_%u",    "SEGMENT_%u",   "RING_%u",
        "LAYER%u", "LINE_%u",    "TRIANGLE_%u",      "SQUARE_%u",    "RECTANGLE_%u", "N_SIDE_%u",
        "STAR_%u", "DIAMOND_%u", "PARALLELOGRAM_%u", "TRAPEZOID_%u", "FREEFORM_%u",  "TOOLARC_%u"};
    return kind >= 0 && kind <= PATH_TOOLARC ? names[kind] : "";
}

double Component(const C3dPoint* p, int axis) {
    return axis == 0 ? p->x : (axis == 1 ? p->y : p->z);
}

// Bernstein weight binomial(d, j) t^j (1 - t)^(d - j); through logarithms when the binomial overflows.
double Bernstein(int d, int j, double t) {
    double c = 1;
    // Multiplying before dividing makes each intermediate value a binomial itself: for d = 4 and j
    // = 2, c goes 1, 3, 6.
    for (int i = 1; i <= j; ++i)
        c = c * (d - j + i) / i;
    if (std::isfinite(c)) return c * std::pow(t, j) * std::pow(1 - t, d - j);
    // The logarithms below need 0 < t < 1. Zero is the exact weight at both ends, because the
    // binomial can overflow just for 0 < j < d, where both powers are present.
    if (t <= 0 || t >= 1) return 0;
    return std::exp(std::lgamma(d + 1.0) - std::lgamma(j + 1.0) - std::lgamma(d - j + 1.0) + j * std::log(t) +
                    (d - j) * std::log(1 - t));
}
} // namespace

// Sets the values common to the kinds. Paths are closed with method 0 unless InitDefaultSettings
// changes that. m_CCW is not set here but there.
void C3dSplinePath::InitMemberVariables(PathType kind) {
    ObjectType = 3;
    Name.Empty();
    m_SequenceNumber = vexel::SplinePathCounter()++;
    m_Type = kind;
    m_Method = 0;
    m_CloseSpline = 1;
    m_PointsPerSeg = 5;
    m_AngularInc = 5.0;
    m_Angle = m_MinorAngle = m_Height = m_Increment = m_Length = m_MinorLength = 0.0;
    m_Radius = m_MinorRadius = m_ScaleFactor = m_Width = 0.0;
    m_Sides = 0;
    m_Repeat = 0;
    // The old control list is freed and replaced by an empty one, so the pointer must be null or
    // owned on entry. Vertices is left alone.
    delete m_CtrlPoints;
    m_CtrlPoints = new C3dPointArray;
}

void C3dSplinePath::InitDefaultSettings() {
    m_CCW = 1;
    // A path without a kind gets the direction flag but no name and no dimensions.
    if (m_Type == PATH_NONE) return;
    Name.Format(DefaultName(m_Type), m_SequenceNumber);
    switch (m_Type) {
    case PATH_LINE:
        m_Length = 6.0;
        m_Increment = 4.0;
        m_Method = 0;
        m_CloseSpline = 0;
        break;
    case PATH_FREEFORM:
        m_Length = 0.0;
        m_Increment = 0.0;
        m_Method = 0;
        m_CloseSpline = 0;
        break;
    case PATH_CIRCLE:
        m_Radius = 1.0;
        m_AngularInc = 30.0;
        // Circle and ellipse are the two kinds that start as curves: InitCtrlPoints gives them
        // control points, and their linear points are computed.
        m_Method = 2;
        break;
    case PATH_ELLIPSE:
        m_Radius = 1.0;
        m_MinorRadius = 0.75;
        m_AngularInc = 30.0;
        m_Method = 2;
        break;
    case PATH_SECTOR:
        m_Radius = 1.0;
        m_Angle = 90.0;
        m_AngularInc = 5.0;
        break;
    case PATH_SEGMENT:
        m_Radius = 1.0;
        m_Angle = 90.0;
        m_MinorAngle = -90.0;
        m_AngularInc = 5.0;
        break;
    case PATH_RING:
        m_Radius = 1.0;
        m_MinorRadius = 0.75;
        m_Angle = 360.0;
        m_AngularInc = 20.0;
        break;
    case PATH_LAYER:
        m_Radius = 1.0;
        // Holds the single-precision 0.2, which is about 0.200000003 as a double.
        m_Height = static_cast<double>(0.2f);
        m_Angle = 180.0;
        m_AngularInc = 5.0;
        break;
    case PATH_TRIANGLE:
    case PATH_RECTANGLE:
    case PATH_DIAMOND:
        m_Width = 6.0;
        m_Height = 4.0;
        break;
    case PATH_SQUARE:
        m_Width = 6.0;
        break;
    case PATH_NSIDE:
        m_Sides = 8;
        m_Radius = 2.0;
        break;
    case PATH_STAR:
        m_Radius = 1.0;
        m_MinorRadius = 0.5;
        m_Increment = 5.0;
        break;
    case PATH_PARALLELOGRAM:
        m_Width = 6.0;
        m_Height = 4.0;
        m_Angle = 30.0;
        break;
    case PATH_TRAPEZOID:
        m_Length = 6.0;
        m_MinorLength = 3.0;
        break;
    case PATH_TOOLARC:
        m_AngularInc = 5.0;
        m_Method = 0;
        m_CloseSpline = 0;
        break;
    default:
        break;
    }
}

namespace {
// Loop bounds of the outlines, in single precision.
const double kTol = static_cast<double>(0.01f);
const double kFullTurn = static_cast<double>(360.01f);
const double kStarTurn = static_cast<double>(450.01f);

// A point count from a real quotient; 0 when it is below 1 or not finite (an increment of 0, a
// negative angle), so that no step divides by zero.
int CountOf(double q) {
    // The negated comparison also catches NaN. Fractions are cut off, so 2.9 gives 2, and the cap
    // is applied before the cast because converting a double beyond the int range is undefined.
    if (!(q >= 1) || !std::isfinite(q)) return 0;
    return q > kMaxCurvePoints ? static_cast<int>(kMaxCurvePoints) : static_cast<int>(q);
}

// Collects outline points in the plane y = 0, at most `most` of them.
struct Outline {
    C3dPointArray* list;
    int most;
    // Full counts what is already in the list, so the list has to be emptied before an outline is
    // collected. The list is borrowed, not owned.
    bool Full() const { return list->GetCount() >= most; }
    void Add(double x, double z) {
        if (!Full()) list->Add(x, 0, z);
    }
    void Arc(double degrees, double radius) { Arc(degrees, radius, radius); }
    // Angles run from +x towards +z, so 90 degrees gives (0, rz). Different radii make an ellipse.
    void Arc(double degrees, double rx, double rz) {
        const double t = degrees * kPi / 180.0;
        Add(rx * std::cos(t), rz * std::sin(t));
    }
};
} // namespace

void C3dSplinePath::InitCtrlPoints() {
    if (m_Type == PATH_LINE) {
        m_Method = 0;
        if (!CreateVerticeArray(0)) return;
        const int most = static_cast<int>(m_Increment) + 1;
        // m_Increment is the number of pieces here, not a distance. Length 6 and 4 pieces give a
        // step of 1.5 and the points -3, -1.5, 0, 1.5 and 3. The small addition to the end keeps
        // rounding from dropping the last one.
        const double step = m_Increment != 0 ? m_Length / m_Increment : 0;
        const double last = m_Length / 2 + static_cast<double>(0.01f);
        for (double x = -m_Length / 2; x <= last && Vertices->GetCount() < most; x += step) {
            Vertices->Add(x, 0, 0);
            // A step of 0 would not advance x, so one point is placed and the loop ends.
            if (step <= 0) break;
        }
    } else if (m_Type == PATH_FREEFORM) {
        CreateVerticeArray(0);
        if (m_CtrlPoints) m_CtrlPoints->Create(0);
        m_Method = 0;
    } else if (m_Type == PATH_CIRCLE || m_Type == PATH_ELLIPSE) {
        // Control points of a closed B-spline.
        if (!m_CtrlPoints) m_CtrlPoints = new C3dPointArray;
        m_CtrlPoints->Create(0);
        // The increment is refitted to a whole number of steps: 50 degrees gives n = 7 and a step
        // of 51.43. An increment of 0 gives n = 0 and no control points.
        const int n = CountOf(360 / m_AngularInc);
        Outline o{m_CtrlPoints, n};
        if (n > 0) {
            const double step = 360.0 / n;
            const double rz = m_Type == PATH_CIRCLE ? m_Radius : m_MinorRadius;
            // The point at 360 degrees would repeat the first one, so the loop ends a step
            // earlier: with 30 degrees it runs from 0 to 330 and gives 12 points.
            for (double t = 0; t < kFullTurn - step && !o.Full(); t += step)
                o.Arc(t, m_Radius, rz);
        }
        // Turns the 12 default control points into 60 curve points. A B-spline runs inside its
        // control points, so the default circle passes at a radius of about (4 + 2 cos 30°) / 6 =
        // 0.955 next to each of them.
        InitVertices();
    } else if (m_Type == PATH_TOOLARC) {
        // The arc is not computed here. The empty vertex list makes RenderImmediateMode call
        // InitVertices, which reads the first three of these control points.
        CreateVerticeArray(0);
        if (!m_CtrlPoints) m_CtrlPoints = new C3dPointArray;
        m_CtrlPoints->Create(4);
    } else if (m_Type != PATH_NONE && m_Type <= PATH_TRAPEZOID) {
        InitOutlinePoints();
    }
}

// The linear points of the arcs, polygons and quadrilaterals, centred on the origin.
void C3dSplinePath::InitOutlinePoints() {
    if (!CreateVerticeArray(0)) return;
    const double R = m_Radius, r = m_MinorRadius, A = m_Angle, a = m_MinorAngle, i = m_AngularInc;
    const double W = m_Width, H = m_Height;
    // The limit starts at 0, so nothing can be added until a case has set it. A case that leaves
    // early therefore yields an empty or partial outline.
    Outline o{Vertices, 0};
    switch (m_Type) {
    case PATH_SECTOR:
        // The default 90 degrees in steps of 5 gives 19 points, both ends included. An increment
        // of 0 or less gives a limit of 0, which also stops the loop from running forever.
        o.most = i > 0 ? CountOf(A / i + 1) : 0;
        for (double t = 0; t <= A && !o.Full(); t += i)
            o.Arc(t, R);
        break;
    case PATH_SEGMENT: {
        // The default span from -90 to 90 in steps of 5 gives q = 36, so the limit is 38: the
        // centre and 37 arc points. A span below one increment gives the centre and a single arc
        // point.
        const int q = i > 0 ? CountOf((A - a) / i) : -1;
        if (q < 0 || (q == 0 && !(A - a < i))) break;
        o.most = q + 2;
        o.Add(0, 0);
        if (q == 0) {
            o.Arc(a, R);
            break;
        }
        const double step = (A - a) / q;
        for (double t = a; t <= A + kTol && !o.Full(); t += step)
            o.Arc(t, R);
        break;
    }
    case PATH_RING:
        // Runs out along the outer radius and back along the inner one, so that the points form
        // one continuous outline. The default 360 degrees in steps of 20 gives 19 + 19 = 38
        // points.
        o.most = i > 0 ? CountOf(A / i * 2 + 2) : 0;
        for (double t = 0; t <= A && !o.Full(); t += i)
            o.Arc(t, R);
        for (double t = A; t >= 0 && !o.Full(); t -= i)
            o.Arc(t, r);
        break;
    case PATH_LAYER: {
        // m_AngularInc serves here as the number of steps on each side, not as degrees.
        const int m = CountOf(i);
        if (m < 1 || R == 0) break;
        // With radius 1, height 0.2 and angle 180, h is acos(0.2) = 78.46 degrees and l is 11.54.
        // The arcs from 0 to 11.54 and from 168.46 to 180 then rise from z = 0 to 0.2 and fall
        // back, with 6 points each.
        const double h = std::acos((R * R * std::sin((180 - A) / 2 * kPi / 180.0) + H) / R) * 180.0 / kPi;
        const double l = A / 2 - h, step = l / m;
        // Written as a negation so that it also leaves on NaN, which acos gives when the height is
        // too large for the radius.
        if (!(step > 0)) break;
        o.most = 2 * m + 2;
        for (double t = 0; t <= l + kTol && !o.Full(); t += step)
            o.Arc(t, R);
        for (double t = A - l; t <= A + kTol && !o.Full(); t += step)
            o.Arc(t, R);
        break;
    }
    case PATH_TRIANGLE:
        o.most = 3;
        o.Add(-W / 2, -H / 2);
        o.Add(W / 2, -H / 2);
        o.Add(0, H / 2);
        break;
    case PATH_SQUARE:
        o.most = 4;
        o.Add(-W / 2, -W / 2);
        o.Add(W / 2, -W / 2);
        o.Add(W / 2, W / 2);
        o.Add(-W / 2, W / 2);
        break;
    case PATH_RECTANGLE:
        o.most = 4;
        o.Add(-W / 2, -H / 2);
        o.Add(W / 2, -H / 2);
        o.Add(W / 2, H / 2);
        o.Add(-W / 2, H / 2);
        break;
    case PATH_NSIDE: {
        o.most = m_Sides > 0 ? m_Sides : 0;
        if (o.most == 0) break;
        const double step = 360.0 / m_Sides;
        // Stops one step before the full turn, as the closed path joins the last corner to the
        // first. 8 sides give corners at 0, 45 and so on to 315.
        for (double t = 0; t < kFullTurn - step && !o.Full(); t += step)
            o.Arc(t, R);
        break;
    }
    case PATH_STAR: {
        o.most = m_Increment > 0 ? CountOf(2 * m_Increment) : 0;
        if (o.most == 0) break;
        const double g = 360.0 / m_Increment;
        // m_Increment is the number of tips. With 5, g is 72 and t runs over 90, 162, 234, 306 and
        // 378; each pass adds a tip and the inner corner 36 degrees further on, 10 points in all.
        // Starting at 90 points the first tip along +z.
        for (double t = 90; t <= kStarTurn - g && !o.Full(); t += g) {
            o.Arc(t, R);
            o.Arc(t + g / 2, r);
        }
        break;
    }
    case PATH_DIAMOND:
        o.most = 4;
        o.Add(W / 2, 0);
        o.Add(0, H / 2);
        o.Add(-W / 2, 0);
        o.Add(0, -H / 2);
        break;
    case PATH_PARALLELOGRAM: {
        o.most = 4;
        // Half the sideways shift between the lower and the upper edge. Height 4 at 30 degrees
        // gives 3.464, so with width 6 the lower edge runs from -6.464 to -0.464 and the upper
        // from 0.464 to 6.464.
        const double e = H / std::tan(A * kPi / 180.0) / 2;
        o.Add(-W / 2 - e, -H / 2);
        o.Add(W / 2 - e, -H / 2);
        o.Add(W / 2 + e, H / 2);
        o.Add(-W / 2 + e, H / 2);
        break;
    }
    case PATH_TRAPEZOID:
        o.most = 4;
        o.Add(-m_Length / 2, -H / 2);
        o.Add(m_Length / 2, -H / 2);
        o.Add(m_MinorLength / 2, H / 2);
        o.Add(-m_MinorLength / 2, H / 2);
        break;
    default:
        break;
    }
}

// ---- curve points ----------------------------------------------------------------------------------

void C3dSplinePath::InitVertices() {
    if (m_Method == 1)
        ComputeBezier();
    else if (m_Method == 2 || m_Method == 3)
        ComputeCubic();
    else if (m_Method == 0 && m_Type == PATH_TOOLARC)
        ComputeToolArc();
}

// Evaluates one Bézier curve over all control points, so moving one of them changes the whole
// curve. m_PointsPerSeg sets how densely it is sampled.
void C3dSplinePath::ComputeBezier() {
    const int m = m_CtrlPoints ? m_CtrlPoints->GetCount() : 0;
    const int k = m_PointsPerSeg;
    if (k < 1) return;
    // A closed curve uses the first control point again as its last, which raises the degree by
    // one. With 4 control points and 5 points per segment it has degree 4 and 20 points; the open
    // curve has degree 3 and 16.
    const int d = m_CloseSpline ? m : m - 1;
    const long long count =
        m_CloseSpline ? static_cast<long long>(m) * k : static_cast<long long>(m - 1) * k + 1;
    // The product is formed in 64 bits and checked before the array is made. An open path without
    // control points can give a negative count, and the old points then stay.
    if (count < 0 || count > kMaxCurvePoints || !CreateVerticeArray(static_cast<int>(count))) return;
    const int steps = d * k;
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        double p[3] = {0, 0, 0};
        for (int j = 0; j <= d; ++j) {
            // Index m exists just for the closed curve and stands for the repeated first point.
            const C3dPoint* c = m_CtrlPoints->GetPoint(j == m ? 0 : j);
            const double b = Bernstein(d, j, t);
            p[0] += b * c->x;
            p[1] += b * c->y;
            p[2] += b * c->z;
        }
        Vertices->GetPoint(i)->SetOrigin(p[0], p[1], p[2]);
    }
    // The loop stops before t = 1, so the end of an open curve is set here, exactly on the last
    // control point. A closed curve needs no such point, as it would repeat the first.
    if (!m_CloseSpline && m > 0) {
        const C3dPoint* c = m_CtrlPoints->GetPoint(m - 1);
        Vertices->GetPoint(steps)->SetOrigin(c->x, c->y, c->z);
    }
}

// Computes m_PointsPerSeg points for each span between neighbouring control points, with the
// span's two ends and one neighbour on each side. Moving a control point thus affects nearby spans
// alone.
void C3dSplinePath::ComputeCubic() {
    const int m = m_CtrlPoints ? m_CtrlPoints->GetCount() : 0;
    const int k = m_PointsPerSeg;
    if (k < 1) return;
    const int segments = m_CloseSpline ? m : m - 1;
    const long long count = static_cast<long long>(segments) * k;
    if (count < 0 || count > kMaxCurvePoints || !CreateVerticeArray(static_cast<int>(count))) return;
    // Supplies neighbours beyond the ends. With 4 points, a closed path maps -1 to 3 and 5 to 1,
    // while an open one repeats its end points. No modulo by zero can occur, because without
    // control points the loop below does not run.
    auto control = [&](int i) -> const C3dPoint* {
        if (m_CloseSpline)
            i = ((i % m) + m) % m;
        else
            i = i < 0 ? 0 : (i > m - 1 ? m - 1 : i);
        return m_CtrlPoints->GetPoint(i);
    };
    const double sixth = static_cast<double>(1.0f / 6.0f);
    for (int s = 0; s < segments; ++s) {
        const C3dPoint* P[4] = {control(s - 1), control(s), control(s + 1), control(s + 2)};
        // The t = 0 point of a span is the t = 1 point of the one before it, so j starts at 1 and
        // the joint is stored once.
        for (int j = 1; j <= k; ++j) {
            const double t = static_cast<double>(j) / k, t2 = t * t, t3 = t2 * t;
            double out[3];
            for (int a = 0; a < 3; ++a) {
                const double p0 = Component(P[0], a), p1 = Component(P[1], a);
                const double p2 = Component(P[2], a), p3 = Component(P[3], a);
                // Method 2 weights the points so that the curve passes near them; the other
                // formula gives p1 at t = 0 and p2 at t = 1, so it goes through them.
                if (m_Method == 2)
                    out[a] = ((-p0 + 3 * p1 - 3 * p2 + p3) * t3 + (3 * p0 - 6 * p1 + 3 * p2) * t2 +
                              (-3 * p0 + 3 * p2) * t + (p0 + 4 * p1 + p2)) *
                             sixth;
                else
                    out[a] = p1 + (-0.5 * p0 + 0.5 * p2) * t + (p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3) * t2 +
                             (-0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3) * t3;
            }
            // With 5 points per segment, span 2 fills the places 10 to 14.
            Vertices->GetPoint(s * k + j - 1)->SetOrigin(out[0], out[1], out[2]);
        }
    }
}

// The arc from the first control point (start) about the second (centre) to the third (end), the short
// way round in the plane of the three points.
void C3dSplinePath::ComputeToolArc() {
    if (!m_CtrlPoints || m_CtrlPoints->GetCount() < 3) return;
    const C3dPoint* s = m_CtrlPoints->GetPoint(0);
    const C3dPoint* c = m_CtrlPoints->GetPoint(1);
    const C3dPoint* e = m_CtrlPoints->GetPoint(2);
    const double a[3] = {s->x - c->x, s->y - c->y, s->z - c->z};
    const double b[3] = {e->x - c->x, e->y - c->y, e->z - c->z};
    const double r = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double rb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The cross product vanishes when the three points lie on one line and so fix no plane. The z
    // axis is then taken as the normal.
    if (!(nl > 1e-12)) {
        n[0] = n[1] = 0;
        n[2] = nl = 1;
    }
    for (double& v : n)
        v /= nl;
    double u[3] = {1, 0, 0};
    if (r > 0)
        for (int i = 0; i < 3; ++i)
            u[i] = a[i] / r;
    // u points from the centre to the start and v is a quarter turn on, towards the end. Start (1,
    // 0, 0) and end (0, 1, 0) about the origin give v = (0, 1, 0).
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    double swept = 180.0;
    if (r > 0 && rb > 0) {
        const double cosA = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (r * rb);
        // Rounding can push the cosine slightly past 1, where acos returns NaN.
        swept = std::acos(cosA < -1 ? -1 : (cosA > 1 ? 1 : cosA)) * 180.0 / kPi;
        // Start and end in the same direction from the centre mean a full circle, not an empty
        // arc.
        if (swept < 1e-9) swept = 360.0;
    }
    // The increment is fitted to whole steps: 92 degrees at 5 gives 18 steps of about 5.11. At
    // least one step is kept, so the division below is valid and the end points have separate
    // places.
    int count = m_AngularInc > 0 ? static_cast<int>(std::lround(swept / m_AngularInc)) : 1;
    if (count < 1) count = 1;
    if (count > 100000) count = 100000;
    const double step = swept / count * kPi / 180.0;
    if (!CreateVerticeArray(count + 1)) return;
    for (int q = 0; q < count; ++q) {
        const double cq = std::cos(q * step) * r, sq = std::sin(q * step) * r;
        Vertices->GetPoint(q)->SetOrigin(c->x + cq * u[0] + sq * v[0], c->y + cq * u[1] + sq * v[1],
                                         c->z + cq * u[2] + sq * v[2]);
    }
    // Both ends are set to the control points themselves, free of rounding. The radius comes from
    // the start, so an end at another distance from the centre is reached by the last segment.
    Vertices->GetPoint(0)->SetOrigin(s->x, s->y, s->z);
    Vertices->GetPoint(count)->SetOrigin(e->x, e->y, e->z);
}
