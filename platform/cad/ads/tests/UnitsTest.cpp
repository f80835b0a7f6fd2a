#include "platform/cad/ads/Units.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr double kPi = std::numbers::pi;
double deg(double d) { return d * kPi / 180; }

class UnitsTest : public testing::Test {
 protected:
  void SetUp() override { ov::setCurrentSysVars(&table_); }
  void TearDown() override { ov::setCurrentSysVars(nullptr); }

  void setShort(const char* name, int value) {
    ov::ResBufPtr rb(acutBuildList(RTSHORT, value, 0));
    ASSERT_EQ(acedSetVar(name, rb.get()), RTNORM) << name;
  }

  static std::string rtos(double v, int unit, int prec) {
    char buf[132];
    std::memset(buf, '#', sizeof buf);
    const int rc = acdbRToS(v, unit, prec, buf);
    return rc == RTNORM ? std::string(buf) : "rc " + std::to_string(rc);
  }
  static std::string angtos(double v, int unit, int prec) {
    char buf[132];
    const int rc = acdbAngToS(v, unit, prec, buf);
    return rc == RTNORM ? std::string(buf) : "rc " + std::to_string(rc);
  }

  ov::SysVarTable table_;
};

TEST_F(UnitsTest, DistanceToTextPerModeAndZeroRule) {
  struct Case {
    double value;
    int unit, prec, dimzin;
    const char* text;
  } cases[] = {
      {17.5, 1, 4, 8, "1.7500E+01"},
      {-0.000123, 1, 2, 0, "-1.23E-04"},
      {17.5, 2, 4, 0, "17.5000"},
      {17.5, 2, 4, 8, "17.5"},
      {12, 2, 4, 8, "12"},
      {0, 2, 4, 8, "0"},
      {0.5, 2, 2, 4, ".50"},
      {-0.5, 2, 2, 12, "-.5"},
      {-0.00001, 2, 2, 0, "0.00"},
      {-3.26, 2, 1, 0, "-3.3"},
      {17.5, 3, 2, 0, "1'-5.50\""},
      {12, 3, 2, 0, "1'"},
      {11.999, 3, 2, 0, "1'"},  // rounding carries into the feet
      {12, 3, 2, 1, "1'-0.00\""},
      {12, 3, 2, 3, "1'-0.00\""},
      {5.5, 3, 2, 0, "5.50\""},
      {5.5, 3, 2, 2, "0'-5.50\""},
      {-17.5, 3, 2, 8, "-1'-5.50\""},
      {17.5, 4, 4, 0, "1'-5 1/2\""},
      {17.3, 4, 2, 0, "1'-5 1/4\""},
      {17.99, 4, 0, 0, "1'-6\""},
      {0.5, 4, 4, 0, "1/2\""},
      {0.5, 4, 4, 1, "0'-0 1/2\""},
      {12.5, 4, 4, 0, "1'-0 1/2\""},
      {24, 4, 2, 0, "2'"},
      {24, 4, 2, 1, "2'-0\""},
      {-30, 4, 4, 8, "-2'-6\""},
      {17.5, 5, 4, 0, "17 1/2"},
      {0.25, 5, 4, 0, "1/4"},
      {3, 5, 4, 0, "3"},
      {-2.75, 5, 2, 0, "-2 3/4"},
  };
  for (const auto& c : cases) {
    setShort("DIMZIN", c.dimzin);
    EXPECT_EQ(rtos(c.value, c.unit, c.prec), c.text) << c.value << " unit " << c.unit << " prec " << c.prec;
  }
}

TEST_F(UnitsTest, DistanceDefaultsAndRefusals) {
  setShort("LUNITS", 2);
  setShort("LUPREC", 3);
  setShort("DIMZIN", 0);
  EXPECT_EQ(rtos(1.23456, -1, -1), "1.235");
  setShort("LUNITS", 4);
  EXPECT_EQ(rtos(18, -1, 1), "1'-6\"");

  EXPECT_EQ(rtos(1, 0, 2), "rc -5001");
  EXPECT_EQ(rtos(1, 6, 2), "rc -5001");
  EXPECT_EQ(rtos(1, 2, -2), "rc -5001");
  EXPECT_EQ(rtos(std::numeric_limits<double>::quiet_NaN(), 2, 2), "rc -5001");
  EXPECT_EQ(rtos(1e200, 2, 8), "rc -5001");  // would not fit the caller's 132 bytes
  EXPECT_EQ(rtos(1e300, 4, 8), "rc -5001");
  EXPECT_EQ(acdbRToS(1, 2, 2, nullptr), RTERROR);
  EXPECT_EQ(rtos(1e121, 2, 8).size(), 131u);  // the longest that fits
  EXPECT_EQ(rtos(1e122, 2, 8), "rc -5001");
}

TEST_F(UnitsTest, TextToDistanceInEveryForm) {
  struct Case {
    const char* text;
    double value;
  } good[] = {
      {"1.5E+01", 15},  {"12.5", 12.5},       {"1'-2.5\"", 14.5}, {"1'-2 1/2\"", 14.5}, {"2 1/2", 2.5},
      {"2-1/2\"", 2.5}, {"1/2", 0.5},         {"-1'-2\"", -14},   {"1'", 12},           {"1'2\"", 14},
      {"1' 2\"", 14},   {"1'-0 1/2\"", 12.5}, {" 7 ", 7},         {"-0\"", 0},          {".5", 0.5},
      {"+3", 3},        {"3/2", 1.5},         {"-2.5e-1", -0.25},
  };
  for (const auto& c : good) {
    double v = -999;
    EXPECT_EQ(acdbDisToF(c.text, 4, &v), RTNORM) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  const char* bad[] = {"", " ", "abc", "1/0", "1.5/2", "1 m", "--1", "1''", "nan", "inf", "0x10", "1e",
                       "1'-2'", "1 1/2 1/2",
                       // finite as typed, but not once feet are inches
                       "1e308'", "-1e308'", "1e308'1e308\""};
  for (const char* text : bad) {
    double v = -999;
    EXPECT_EQ(acdbDisToF(text, -1, &v), RTERROR) << text;
    EXPECT_EQ(v, -999) << text;
  }
  double v = 0;
  EXPECT_EQ(acdbDisToF("1", 7, &v), RTERROR);
  EXPECT_EQ(acdbDisToF(nullptr, 2, &v), RTERROR);
}

TEST_F(UnitsTest, DistanceRoundTrips) {
  const double values[] = {0, 0.5, 17.5, 123.25, -47.125, 1234.0625, 0.0001};
  for (int dimzin : {0, 3, 8, 12})
    for (int unit = 1; unit <= 5; ++unit)
      for (double value : values) {
        setShort("DIMZIN", dimzin);
        const std::string text = rtos(value, unit, 4);
        double back = -999;
        ASSERT_EQ(acdbDisToF(text.c_str(), unit, &back), RTNORM) << text;
        const double tolerance = unit == 1 ? std::fabs(value) * 1e-4 : unit <= 3 ? 0.5e-4 : 1.0 / 32;
        EXPECT_NEAR(back, value, tolerance + 1e-12) << text << " unit " << unit << " DIMZIN " << dimzin;
      }
}

TEST_F(UnitsTest, AngleToText) {
  const double dms = deg(45 + 30.0 / 60 + 15.0 / 3600);
  struct Case {
    double rad;
    int unit, prec, dimzin;
    const char* text;
  } cases[] = {
      {kPi / 4, 0, 0, 0, "45"},
      {kPi / 4, 0, 4, 0, "45.0000"},
      {kPi / 4, 0, 4, 8, "45"},
      {-kPi / 4, 0, 0, 0, "315"},  // reduced to one turn
      {9 * kPi, 0, 1, 0, "180.0"},
      {2 * kPi - 1e-9, 0, 2, 0, "0.00"},
      {dms, 1, 4, 0, "45d30'15\""},
      {dms, 1, 2, 0, "45d30'"},
      {dms, 1, 0, 0, "46d"},
      {dms, 1, 6, 0, "45d30'15.00\""},
      {deg(59.99999), 1, 4, 0, "60d0'0\""},
      {kPi / 4, 2, 0, 0, "50g"},
      {kPi / 4, 3, 3, 0, "0.785r"},
      {kPi / 4, 4, 2, 0, "N 45d0' E"},
      {deg(100), 4, 2, 0, "N 10d0' W"},
      {deg(200), 4, 0, 0, "S 70d W"},
      {deg(300.5), 4, 4, 0, "S 30d30'0\" E"},
      {kPi / 2, 4, 4, 0, "N"},
      {0, 4, 4, 0, "E"},
      {kPi, 4, 4, 0, "W"},
      {deg(270.0000001), 4, 4, 0, "S"},
  };
  for (const auto& c : cases) {
    setShort("DIMZIN", c.dimzin);
    EXPECT_EQ(angtos(c.rad, c.unit, c.prec), c.text) << c.rad << " unit " << c.unit << " prec " << c.prec;
  }
  setShort("AUNITS", 1);
  setShort("AUPREC", 2);
  ov::ResBufPtr base(acutBuildList(RTREAL, 1.0, 0));
  ASSERT_EQ(acedSetVar("ANGBASE", base.get()), RTNORM);  // not applied
  EXPECT_EQ(angtos(kPi / 2, -1, -1), "90d0'");
  EXPECT_EQ(angtos(1, 5, 0), "rc -5001");
  EXPECT_EQ(angtos(std::numeric_limits<double>::infinity(), 0, 0), "rc -5001");
}

TEST_F(UnitsTest, TextToAngle) {
  struct Case {
    const char* text;
    int unit;
    double rad;
  } good[] = {
      {"45", 0, kPi / 4},
      {"45d30'15\"", 1, deg(45 + 30.0 / 60 + 15.0 / 3600)},
      {"45d 30'", 0, deg(45.5)},
      {"45°", 0, kPi / 4},
      {"50g", 0, kPi / 4},
      {"50", 2, kPi / 4},
      {"0.5r", 0, 0.5},
      {"0.5", 3, 0.5},
      {"N45dE", 4, kPi / 4},
      {"N 45d0' E", 0, kPi / 4},
      {"n 10d w", 4, deg(100)},
      {"S 30d E", 4, deg(300)},
      {"S 70.5 W", 4, deg(199.5)},
      {"N", 4, kPi / 2},
      {"w", 4, kPi},
      {"S", 0, 3 * kPi / 2},
      {"-45", 0, deg(315)},
      {"400g", 2, 0},
  };
  for (const auto& c : good) {
    double v = -999;
    EXPECT_EQ(acdbAngToF(c.text, c.unit, &v), RTNORM) << c.text;
    EXPECT_NEAR(v, c.rad, 1e-12) << c.text;
  }
  const char* bad[] = {"", "abc", "N 95d E", "45x", "N45", "d", "45d30'15\"x", "1'"};
  for (const char* text : bad) {
    double v = -999;
    EXPECT_EQ(acdbAngToF(text, 0, &v), RTERROR) << text;
    EXPECT_EQ(v, -999) << text;
  }
  double v;
  EXPECT_EQ(acdbAngToF("45", 5, &v), RTERROR);
}

TEST_F(UnitsTest, AngleRoundTrips) {
  const double angles[] = {0, 0.1, 1, deg(45.123456), deg(90), deg(179.99), deg(181), deg(271.5), 6.2};
  for (int unit = 0; unit <= 4; ++unit)
    for (double a : angles) {
      const std::string text = angtos(a, unit, 8);
      double back = -999;
      ASSERT_EQ(acdbAngToF(text.c_str(), unit, &back), RTNORM) << text;
      EXPECT_NEAR(back, a, 1e-7) << text << " unit " << unit;
    }
}

TEST_F(UnitsTest, NamedUnitConversion) {
  struct Case {
    double value;
    const char* from;
    const char* to;
    double result;
  } cases[] = {
      {1, "inch", "cm", 2.54},
      {1, "Meters", "MILLIMETRES", 1000},
      {3, "feet", "inches", 36},
      {1, "mile", "yards", 1760},
      {180, "degree", "radians", kPi},
      {100, "grads", "deg", 90},
      {1, "astronomical_unit", "kilometers", 1.495978707e8},
      {1, "light  years", "parsecs", 9.4607304725808e15 / 3.0856775814913673e16},
  };
  for (const auto& c : cases) {
    double r = 0;
    EXPECT_EQ(acutCvUnit(c.value, c.from, c.to, &r), RTNORM) << c.from;
    EXPECT_NEAR(r, c.result, std::fabs(c.result) * 1e-12) << c.from << " -> " << c.to;
  }
  // Every drawing-units name the modules convert by.
  const char* drawingUnits[] = {
      "inches",      "feet",        "miles",      "millimeters",       "centimeters", "meters",  "kilometers",
      "microinches", "mils",        "yards",      "angstroms",         "nanometers",  "microns", "decimeters",
      "dekameters",  "hectometers", "gigameters", "astronomical_unit", "light_years", "parsecs"};
  for (const char* name : drawingUnits) {
    double r = 0;
    EXPECT_EQ(acutCvUnit(1, name, "meters", &r), RTNORM) << name;
    EXPECT_GT(r, 0) << name;
  }
  double r = 7;
  EXPECT_EQ(acutCvUnit(1, "inch", "degree", &r), RTERROR);
  EXPECT_EQ(acutCvUnit(1, "Undefined", "meters", &r), RTERROR);
  EXPECT_EQ(acutCvUnit(1, nullptr, "meters", &r), RTERROR);
  EXPECT_EQ(r, 7);
}

}  // namespace
