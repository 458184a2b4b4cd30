// Path kinds: member defaults, default names and points, and the curve points computed from the
// control points.
#include <cmath>

#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"

namespace vexel {
unsigned int& SplinePathCounter()
{
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

namespace {
const bool registered = [] {
    vexel::AddNamingCounter(vexel::SplinePathCounter());
    return true;
}();

constexpr double kPi = 3.14159265358979323846;
// Curves of more points than this are not computed (a damaged count).
constexpr long long kMaxCurvePoints = 1 << 24;

const char* DefaultName(int kind)
{
    static const char* const names[] = {"",           "CIRCLE_%u",   "ELLIPSE_%u", "SECTOR_%u",
                                        "SEGMENT_%u", "RING_%u",     "LAYER%u",    "LINE_%u",
                                        "TRIANGLE_%u", "SQUARE_%u",  "RECTANGLE_%u", "N_SIDE_%u",
                                        "STAR_%u",    "DIAMOND_%u",  "PARALLELOGRAM_%u", "TRAPEZOID_%u",
                                        "FREEFORM_%u", "TOOLARC_%u"};
    return kind >= 0 && kind <= PATH_TOOLARC ? names[kind] : "";
}

double Component(const C3dPoint* p, int axis) { return axis == 0 ? p->x : (axis == 1 ? p->y : p->z); }

// Bernstein weight binomial(d, j) t^j (1 - t)^(d - j); through logarithms when the binomial overflows.
double Bernstein(int d, int j, double t)
{
    double c = 1;
    for (int i = 1; i <= j; ++i)
        c = c * (d - j + i) / i;
    if (std::isfinite(c))
        return c * std::pow(t, j) * std::pow(1 - t, d - j);
    if (t <= 0 || t >= 1)
        return 0;
    return std::exp(std::lgamma(d + 1.0) - std::lgamma(j + 1.0) - std::lgamma(d - j + 1.0) + j * std::log(t) +
                    (d - j) * std::log(1 - t));
}
} // namespace

void C3dSplinePath::InitMemberVariables(PathType kind)
{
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
    delete m_CtrlPoints;
    m_CtrlPoints = new C3dPointArray;
}

void C3dSplinePath::InitDefaultSettings()
{
    m_CCW = 1;
    if (m_Type == PATH_NONE)
        return;
    Name.Format(DefaultName(m_Type), m_SequenceNumber);
    if (m_Type == PATH_LINE) {
        m_Length = 6.0;
        m_Increment = 4.0;
        m_Method = 0;
        m_CloseSpline = 0;
    } else if (m_Type == PATH_FREEFORM) {
        m_Length = 0.0;
        m_Increment = 0.0;
        m_Method = 0;
        m_CloseSpline = 0;
    }
}

void C3dSplinePath::InitCtrlPoints()
{
    if (m_Type == PATH_LINE) {
        m_Method = 0;
        if (!CreateVerticeArray(0))
            return;
        const int most = static_cast<int>(m_Increment) + 1;
        const double step = m_Increment != 0 ? m_Length / m_Increment : 0;
        const double last = m_Length / 2 + static_cast<double>(0.01f);
        for (double x = -m_Length / 2; x <= last && Vertices->GetCount() < most; x += step) {
            Vertices->Add(x, 0, 0);
            if (step <= 0)
                break;
        }
    } else if (m_Type == PATH_FREEFORM) {
        CreateVerticeArray(0);
        if (m_CtrlPoints)
            m_CtrlPoints->Create(0);
        m_Method = 0;
    }
}

// ---- curve points ----------------------------------------------------------------------------------

void C3dSplinePath::InitVertices()
{
    if (m_Method == 1)
        ComputeBezier();
    else if (m_Method == 2 || m_Method == 3)
        ComputeCubic();
    else if (m_Method == 0 && m_Type == PATH_TOOLARC)
        ComputeToolArc();
}

void C3dSplinePath::ComputeBezier()
{
    const int m = m_CtrlPoints ? m_CtrlPoints->GetCount() : 0;
    const int k = m_PointsPerSeg;
    if (k < 1)
        return;
    const int d = m_CloseSpline ? m : m - 1;
    const long long count = m_CloseSpline ? static_cast<long long>(m) * k : static_cast<long long>(m - 1) * k + 1;
    if (count < 0 || count > kMaxCurvePoints || !CreateVerticeArray(static_cast<int>(count)))
        return;
    const int steps = d * k;
    for (int i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        double p[3] = {0, 0, 0};
        for (int j = 0; j <= d; ++j) {
            const C3dPoint* c = m_CtrlPoints->GetPoint(j == m ? 0 : j);
            const double b = Bernstein(d, j, t);
            p[0] += b * c->x;
            p[1] += b * c->y;
            p[2] += b * c->z;
        }
        Vertices->GetPoint(i)->SetOrigin(p[0], p[1], p[2]);
    }
    if (!m_CloseSpline && m > 0) {
        const C3dPoint* c = m_CtrlPoints->GetPoint(m - 1);
        Vertices->GetPoint(steps)->SetOrigin(c->x, c->y, c->z);
    }
}

void C3dSplinePath::ComputeCubic()
{
    const int m = m_CtrlPoints ? m_CtrlPoints->GetCount() : 0;
    const int k = m_PointsPerSeg;
    if (k < 1)
        return;
    const int segments = m_CloseSpline ? m : m - 1;
    const long long count = static_cast<long long>(segments) * k;
    if (count < 0 || count > kMaxCurvePoints || !CreateVerticeArray(static_cast<int>(count)))
        return;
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
        for (int j = 1; j <= k; ++j) {
            const double t = static_cast<double>(j) / k, t2 = t * t, t3 = t2 * t;
            double out[3];
            for (int a = 0; a < 3; ++a) {
                const double p0 = Component(P[0], a), p1 = Component(P[1], a);
                const double p2 = Component(P[2], a), p3 = Component(P[3], a);
                if (m_Method == 2)
                    out[a] = ((-p0 + 3 * p1 - 3 * p2 + p3) * t3 + (3 * p0 - 6 * p1 + 3 * p2) * t2 + (-3 * p0 + 3 * p2) * t +
                              (p0 + 4 * p1 + p2)) *
                             sixth;
                else
                    out[a] = p1 + (-0.5 * p0 + 0.5 * p2) * t + (p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3) * t2 +
                             (-0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3) * t3;
            }
            Vertices->GetPoint(s * k + j - 1)->SetOrigin(out[0], out[1], out[2]);
        }
    }
}

// The arc from the first control point (start) about the second (centre) to the third (end), the short
// way round in the plane of the three points.
void C3dSplinePath::ComputeToolArc()
{
    if (!m_CtrlPoints || m_CtrlPoints->GetCount() < 3)
        return;
    const C3dPoint* s = m_CtrlPoints->GetPoint(0);
    const C3dPoint* c = m_CtrlPoints->GetPoint(1);
    const C3dPoint* e = m_CtrlPoints->GetPoint(2);
    const double a[3] = {s->x - c->x, s->y - c->y, s->z - c->z};
    const double b[3] = {e->x - c->x, e->y - c->y, e->z - c->z};
    const double r = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double rb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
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
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    double swept = 180.0;
    if (r > 0 && rb > 0) {
        const double cosA = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (r * rb);
        swept = std::acos(cosA < -1 ? -1 : (cosA > 1 ? 1 : cosA)) * 180.0 / kPi;
        if (swept < 1e-9)
            swept = 360.0;
    }
    int count = m_AngularInc > 0 ? static_cast<int>(std::lround(swept / m_AngularInc)) : 1;
    if (count < 1)
        count = 1;
    if (count > 100000)
        count = 100000;
    const double step = swept / count * kPi / 180.0;
    if (!CreateVerticeArray(count + 1))
        return;
    for (int q = 0; q < count; ++q) {
        const double cq = std::cos(q * step) * r, sq = std::sin(q * step) * r;
        Vertices->GetPoint(q)->SetOrigin(c->x + cq * u[0] + sq * v[0], c->y + cq * u[1] + sq * v[1],
                                         c->z + cq * u[2] + sq * v[2]);
    }
    Vertices->GetPoint(0)->SetOrigin(s->x, s->y, s->z);
    Vertices->GetPoint(count)->SetOrigin(e->x, e->y, e->z);
}
