// CAction: one action of an event or time line moment, as stored in the game data, and its
// record. Preparation (compiling its code and arguments) happens in the script layer, which
// hangs the compiled form on the action through an opaque handle, so this module needs no
// script engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "runner/stream.h"

namespace vrun {

inline constexpr std::int32_t kActionRecordVersion = 440;
inline constexpr int kMaxActionArguments = 8;

// Action kinds. Variable and code actions become normal actions when they are prepared.
inline constexpr std::int32_t kActionNormal = 0;
inline constexpr std::int32_t kActionBeginBlock = 1;
inline constexpr std::int32_t kActionEndBlock = 2;
inline constexpr std::int32_t kActionElse = 3;
inline constexpr std::int32_t kActionExit = 4;
inline constexpr std::int32_t kActionRepeat = 5;
inline constexpr std::int32_t kActionVariable = 6;
inline constexpr std::int32_t kActionCode = 7;

// What an action does when applied.
inline constexpr std::int32_t kExecuteNothing = 0;
inline constexpr std::int32_t kExecuteFunction = 1;
inline constexpr std::int32_t kExecuteCode = 2;

// Argument kinds that preparation reads; every other kind is compiled as an expression.
inline constexpr std::int32_t kArgumentConstant = -1;  // set by preparation
inline constexpr std::int32_t kArgumentExpression = 0;
inline constexpr std::int32_t kArgumentString = 1;
inline constexpr std::int32_t kArgumentStringOrExpression = 2;
inline constexpr std::int32_t kArgumentStringConstant = 15;

// Targets of an action besides object indices.
inline constexpr std::int32_t kAppliesToSelf = -1;
inline constexpr std::int32_t kAppliesToOther = -2;

// The compiled form of an action, defined and made by the script layer.
class CActionCode;

struct CAction {
  std::int32_t libraryId = 0;
  std::int32_t actionId = 0;
  std::int32_t kind = kActionNormal;
  bool mayBeRelative = false;
  bool isQuestion = false;
  bool showsAppliesTo = false;
  std::int32_t executionType = kExecuteNothing;
  // Kept as stored; the callable it names is found when the action is prepared.
  std::string functionName;
  // -1 while unresolved: such an action must never be called.
  std::int32_t functionIndex = -1;
  std::string codeText;
  std::int32_t argumentCount = 0;
  std::array<std::int32_t, kMaxActionArguments> argumentKinds{};
  // How many kinds and texts the record holds (at most 8 each), so it is written back alike.
  std::int32_t storedKindCount = kMaxActionArguments;
  std::int32_t appliesTo = kAppliesToSelf;
  bool relative = false;
  std::array<std::string, kMaxActionArguments> argumentTexts{};
  std::int32_t storedTextCount = kMaxActionArguments;
  bool negate = false;  // a question's answer is inverted
  // Set by preparation; shared by copies of the action, and never changed once made.
  std::shared_ptr<const CActionCode> code;

  bool operator==(const CAction&) const = default;
};

// A code action holding `code`, as one added by game code at run time: it applies to self.
CAction MakeCodeAction(std::string code);

// False when the version is wrong or a count is above 8; short data throws StreamError.
bool ReadActionRecord(CStream& stream, CAction& action);
void WriteActionRecord(CStream& stream, const CAction& action);

}  // namespace vrun
