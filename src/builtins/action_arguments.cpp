// The comparison operations, message texts and input clearing the action functions share.
#include "builtins/action_arguments.h"

#include <cmath>

#include "script/operators.h"

namespace vrun {

namespace {

constexpr std::int32_t kEqualTo = 0;
constexpr std::int32_t kSmallerThan = 1;
constexpr std::int32_t kLargerThan = 2;

}  // namespace

// Works on the difference left minus right, so "smaller than" needs a difference below minus the
// tolerance. With left 1 and right 2 the difference is -1: true for operation 1, false for 0 and
// 2.
bool CompareByOperation(double left, double right, std::int32_t operation) {
  const double difference = left - right;
  switch (operation) {
    case kEqualTo:
      return std::fabs(difference) < kCompareTolerance;
    case kSmallerThan:
      return difference < -kCompareTolerance;
    case kLargerThan:
      return difference > kCompareTolerance;
    default:
      return false;
  }
}

// Scans once, left to right. A backslash followed by # uses up both characters and puts out only
// #, so "a#b\#c" becomes a, newline, b#c. A backslash before anything else is kept as it is.
std::string MessageText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      out += '#';
      ++i;
    } else if (text[i] == '#') {
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

void ClearInputAfterDialog() {
  if (CGameRuntime* game = RunningGame()) game->Input().Clear();
}

}  // namespace vrun
