// The smooth surface: the plane and foot helpers, the weight's range, the
// blend reducing to the planes on the edges and at the corners (where it is
// 0/0 and the triangle's plane holds), and a plane staying a plane.
#include "terrain/tin/SmoothSurface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {
namespace {

TEST(SmoothSurfaceTest, PlaneHeightAndFoot) {
  const double a[3] = {0, 0, 1}, b[3] = {10, 0, 21}, c[3] = {0, 10, 31};  // z = 1 + 2x + 3y
  EXPECT_NEAR(plane_height_at(a, b, c, 4, 5), 24.0, 1e-12);
  const double v[3] = {10, 0, 99};  // a vertical plane through a, b
  EXPECT_EQ(plane_height_at(a, b, v, 4, 5), 0.0);
  EXPECT_EQ(plane_height_at(a, a, a, 4, 5), 0.0);

  const double p[3] = {4, 7, 0};
  double f[3];
  foot_on_line(a, b, p, f);
  EXPECT_DOUBLE_EQ(f[0], 4);
  EXPECT_DOUBLE_EQ(f[1], 0);
  EXPECT_DOUBLE_EQ(f[2], 9);  // on the line's height
  foot_on_line(a, a, p, f);
  EXPECT_DOUBLE_EQ(f[0], 0);
  EXPECT_DOUBLE_EQ(f[1], 0);
}

// Two triangles with a kink along their shared edge: T = (A, B, C) flat at
// 0, N = (C, B, D) rising towards D.
class SmoothTwoTriangles : public ::testing::Test {
 protected:
  void SetUp() override {
    set(a_, 0, 0, 0);
    set(b_, 10, 0, 0);
    set(c_, 0, 10, 0);
    set(d_, 10, 10, 20);
    t_.corners = {&a_, &b_, &c_};
    n_.corners = {&c_, &b_, &d_};
    t_.neighbours = {nullptr, &n_, nullptr};
    n_.neighbours = {&t_, nullptr, nullptr};
  }
  static void set(DtmPoint& p, double x, double y, double z) {
    p.x = x;
    p.y = y;
    p.z = z;
  }
  double height(double x, double y, double weight) {
    double p[3] = {x, y, -1};
    spline_surface_height(p, t_, weight);
    return p[2];
  }
  DtmPoint a_, b_, c_, d_;
  DtmTriangle t_, n_;
};

TEST_F(SmoothTwoTriangles, WeightZeroIsThePlaneAndOutOfRangeIsAHalf) {
  EXPECT_DOUBLE_EQ(height(2, 3, 0.0), 0.0);
  // T's own plane is 0 here, so the blend is the weight times the
  // neighbours' part (N's plane, extended, lies below 0 away from D).
  const double inside = height(3, 4, 0.5);
  EXPECT_LT(inside, 0.0);
  EXPECT_DOUBLE_EQ(height(3, 4, 1.5), inside);
  EXPECT_DOUBLE_EQ(height(3, 4, -0.1), inside);
  EXPECT_NEAR(height(3, 4, 1.0), 2 * inside, 1e-12);
}

TEST_F(SmoothTwoTriangles, EdgesAndCornersKeepThePlanes) {
  // On the shared edge both planes agree: the surface is continuous.
  EXPECT_NEAR(height(5, 5, 1.0), 0.0, 1e-12);
  // At each corner the blend is 0/0; the plane holds, never a NaN.
  for (const DtmPoint* corner : {&a_, &b_, &c_}) {
    const double z = height(corner->x, corner->y, 0.5);
    EXPECT_FALSE(std::isnan(z));
    EXPECT_DOUBLE_EQ(z, corner->z);
  }
}

TEST_F(SmoothTwoTriangles, APlaneStaysAPlane) {
  d_.z = 0;
  for (double w : {0.0, 0.3, 1.0}) EXPECT_NEAR(height(2, 6, w), 0.0, 1e-12);
}

}  // namespace
}  // namespace ov::terrain
