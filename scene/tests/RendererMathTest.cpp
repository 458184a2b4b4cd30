// Float math of the renderer and the point arrays of the object model.
#include <cmath>

#include <gtest/gtest.h>

#include "math_3d.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dPoint.h"

namespace {

TEST(RendererMathTest, VectorsCompareNormaliseAndPickComponents)
{
    // A vector without length has no direction; Normalize leaves it at (0, 0, 0) where dividing by
    // the length would give NaN.
    Vector3f zero;
    EXPECT_EQ(zero.Normalize(), Vector3f(0, 0, 0));
    // The length is 5, as 9 + 16 = 25, so the components become 3/5 and 4/5.
    Vector3f v(0, 3, 4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    // NaN differs from itself under IEEE rules, and both vector operators have to agree with that.
    const Vector3f nan(NAN, 0, 0);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // The order is strict and lexicographic: z decides between (1, 2, 2) and (1, 2, 3), while y =
    // 3 beats y = 2 before z is looked at.
    const Vector3f a(1, 2, 3);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(Vector3f(1, 2, 2) < a);
    EXPECT_TRUE(a < Vector3f(1, 3, 0));
    Vector3f c(7, 8, 9);
    // An index past 2 falls back to x instead of reading beyond the vector.
    EXPECT_EQ(c.Component(5), 7);
    EXPECT_EQ(c.Component(2), 9);
    EXPECT_EQ(Vector3f(1, 0, 0).Cross(Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
}

TEST(RendererMathTest, MatricesTransformAsTheSceneDoes)
{
    Matrix4f t;
    t.InitTranslationTransform(1, 2, 3);
    // Vectors are columns on the right of the matrix. With w = 1 the point picks up the
    // translation; a direction has w = 0 and would not.
    const Vector4f p = t * Vector4f(0, 0, 0, 1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    EXPECT_EQ(p.w, 1);

    Matrix4f r;
    // Angles are in degrees, and a positive turn about y carries +x to +z.
    r.InitEulerRotation(0, 90, 0);
    const Vector4f q = r * Vector4f(1, 0, 0, 0);
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.z, 1, 1e-6);

    Matrix4f s;
    s.InitScaleTransform(2, 4, 8);
    // Scaling happens first, then the translation. The determinant is 2 * 4 * 8 = 64, since a
    // translation leaves volume alone.
    const Matrix4f m = t * s;
    EXPECT_NEAR(m.Determinant(), 64, 1e-4);
    const Matrix4f identity = m * m.Inverted();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(identity.m[i][j], i == j ? 1 : 0, 1e-6);

    // The sixteen doubles are read row by row: d[3] = 4 lands at row 0, column 3. Reading by
    // columns would put 13 there.
    const double d[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(Matrix4f::FromDoubles(d).m[0][3], 4);

    Matrix4f proj;
    // The tangent of half of 90 degrees is 1, so the y scale is 1 and the x scale is divided by
    // the aspect 200/100, giving 0.5. The last row copies z into w for the perspective divide.
    proj.InitPerspective(PersProjInfo(90, 200, 100, 1, 10));
    EXPECT_NEAR(proj.m[0][0], 0.5, 1e-6);
    EXPECT_NEAR(proj.m[1][1], 1, 1e-6);
    EXPECT_EQ(proj.m[3][2], 1);
    EXPECT_EQ(proj.m[3][3], 0);
}

TEST(RendererMathTest, Matrix3dInvertsOrTurnsNaNWhenSingular)
{
    Matrix3d id;
    id.InitIdentity();
    id.Invert();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(id.m[i], i % 4 == 0 ? 1 : 0);
    // Two equal triples make the determinant zero. Invert does not throw or return a status here;
    // the NaN elements are how a caller can tell.
    Matrix3d singular(1, 2, 3, 1, 2, 3, 0, 1, 5);
    singular.Invert();
    for (double e : singular.m)
        EXPECT_TRUE(std::isnan(e));
    Matrix3d a(2, 0, 0, 0, 4, 0, 1, 0, 1);
    a.Invert();
    EXPECT_DOUBLE_EQ(a.m[0], 0.5);
    EXPECT_DOUBLE_EQ(a.m[4], 0.25);
    EXPECT_DOUBLE_EQ(a.m[6], -0.5);
}

TEST(PointArrayTest, CapacityGrowsInRoundedStepsAndKeepsOldPoints)
{
    // Capacity is the count rounded to the nearest ten, halves upwards, plus ten: 4 gives 0 + 10 =
    // 10, 5 gives 10 + 10 = 20 and 25 gives 30 + 10 = 40.
    C3dPointArray a;
    EXPECT_EQ(a.Create(-1), 0);
    ASSERT_EQ(a.Create(5), 1);
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_EQ(a.GetCapacity(), 20);
    a.GetPoint(3)->SetOrigin(4, 4, 4);
    a.GetPoint(4)->SetOrigin(5, 5, 5);
    // Shrinking lowers the count and keeps the storage, so point 4 is out of reach until the size
    // grows again, and then still holds its 5.
    a.SetArraySize(3);
    EXPECT_EQ(a.GetCapacity(), 20);
    EXPECT_EQ(a.GetPoint(3), nullptr);
    a.SetArraySize(5);
    EXPECT_EQ(a.GetPoint(4)->x, 5);
    const int capacities[][2] = {{1, 10}, {4, 10}, {10, 20}, {15, 30}, {24, 30}, {25, 40}};
    for (const auto& c : capacities) {
        C3dPointArray b;
        b.Create(c[0]);
        EXPECT_EQ(b.GetCapacity(), c[1]) << c[0];
    }
    a.Create(0);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.Add(1, 2, 3), 0);
    EXPECT_EQ(a.GetPoint(0)->w, 0);
}

TEST(PointArrayTest, InsertRemoveFindAndNeighbours)
{
    C3dPointArray a;
    for (int i = 0; i < 3; ++i)
        a.Add(i, 0, 0);
    // Insert puts the new point behind the given one, so x runs 0, 0.5, 1, 2 afterwards.
    C3dPoint* inserted = a.Insert(a.GetPoint(0), 0.5, 0, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(a.GetIndex(inserted), 1);
    EXPECT_EQ(a.GetPoint(2)->x, 1);
    C3dPoint* appended = a.Insert(a.GetPoint(3), 9, 9, 9);
    EXPECT_EQ(appended, a.GetPoint(4));
    C3dPoint outside;
    // A point that is not an element of the array is refused: Insert gives null and Remove gives
    // -1, where success gives the index removed.
    EXPECT_EQ(a.Insert(&outside, 1, 1, 1), nullptr);
    EXPECT_EQ(a.Remove(&outside), -1);
    EXPECT_EQ(a.Remove(a.GetPoint(4)), 4);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.GetNextPoint(a.GetPoint(3)), nullptr);
    EXPECT_EQ(a.GetPreviousPoint(a.GetPoint(0)), nullptr);
    EXPECT_EQ(a.GetPreviousPoint(a.GetPoint(1)), a.GetPoint(0));
    // The first form accepts a difference equal to the tolerance, the second does not.
    EXPECT_EQ(a.Find(1.25, 0, 0, 0.25), a.GetPoint(2));
    // The nearest point has x = 1, and 1.25 - 1 is exactly 0.25 in binary, so the tolerance is met
    // without rounding.
    const double p[3] = {1.25, 0, 0};
    EXPECT_EQ(a.Find(p, 0.25), nullptr);
    C3dBoundingBox box;
    a.GetMinMax(&box);
    EXPECT_EQ(box.m_dMin[0], 0);
    EXPECT_EQ(box.m_dMax[0], 2);
    double x, y, z;
    ASSERT_EQ(a.ComputeBarycenter(&x, &y, &z), 1);
    EXPECT_DOUBLE_EQ(x, 3.5 / 4);
}

TEST(PointArrayTest, ArcCentreOfThreePoints)
{
    C3dPointArray a;
    a.Add(1, 0, 0);
    a.Add(0, 1, 0);
    double cx = 7, cy = 7, r = 7;
    EXPECT_EQ(a.ComputeArcCenter(&cx, &cy, &r), 0);
    // The centre is found in the xy plane; z = 5 has no influence, and the three points lie on the
    // unit circle around the origin.
    a.Add(-1, 0, 5);
    ASSERT_EQ(a.ComputeArcCenter(&cx, &cy, &r), 1);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    C3dPointArray line;
    line.Add(0, 0, 0);
    line.Add(1, 1, 0);
    line.Add(2, 2, 0);
    EXPECT_EQ(line.ComputeArcCenter(&cx, &cy, &r), 0);
}

} // namespace
