// The operators that the lowered form computes inline for two reals, each exactly as
// ApplyBinary computes it. Arithmetic operators change the left real (the rest of the value
// stays, as ApplyBinary leaves it); Apply gives false where only ApplyBinary may answer (a zero
// divisor). Comparisons and logical operators give a truth, which replaces the whole value.
#pragma once

#include <cmath>

#include "script/operators.h"

namespace vrun::fast {

// div and mod never give a negative zero (as in ApplyBinary).
inline double WithoutNegativeZero(double real) {
  return real == 0.0 ? 0.0 : real;
}

struct AddOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = true;
  static bool Apply(double& left, double right) {
    left += right;
    return true;
  }
};
struct SubtractOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = true;
  static bool Apply(double& left, double right) {
    left -= right;
    return true;
  }
};
struct MultiplyOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = true;
  static bool Apply(double& left, double right) {
    left *= right;
    return true;
  }
};
struct DivideOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = true;
  static bool Apply(double& left, double right) {
    if (right == 0.0) return false;
    left /= right;
    return true;
  }
};
struct IntDivideOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = true;
  static bool Apply(double& left, double right) {
    if (right == 0.0) return false;
    left = WithoutNegativeZero(std::trunc(left / right));
    return true;
  }
};
struct ModuloOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = true;
  static bool Apply(double& left, double right) {
    if (right == 0.0) return false;
    const double quotient = std::trunc(left / right);
    left = WithoutNegativeZero(left - quotient * right);
    return true;
  }
};

struct LessOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return left - right < -kCompareTolerance; }
};
struct LessEqualOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return left - right <= kCompareTolerance; }
};
struct EqualOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) {
    const double difference = left - right;
    return difference > -kCompareTolerance && difference < kCompareTolerance;
  }
};
struct NotEqualOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) {
    const double difference = left - right;
    return difference < -kCompareTolerance || difference > kCompareTolerance;
  }
};
struct GreaterEqualOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return left - right >= -kCompareTolerance; }
};
struct GreaterOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return left - right > kCompareTolerance; }
};
struct AndOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return IsTrue(left) && IsTrue(right); }
};
struct OrOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return IsTrue(left) || IsTrue(right); }
};
struct XorOp {
  static constexpr bool kTruth = true;
  static constexpr bool kInline = true;
  static bool Holds(double left, double right) { return IsTrue(left) != IsTrue(right); }
};

// Operators without an inline path.
struct OtherOp {
  static constexpr bool kTruth = false;
  static constexpr bool kInline = false;
  static bool Apply(double& /*left*/, double /*right*/) { return false; }
};

}  // namespace vrun::fast
