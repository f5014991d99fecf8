// The one table of built-in functions: every family registers its functions here at start-up,
// in a fixed family order, and the compiler finds them by name. Also the index spaces that
// tell built-in functions, scripts and extension functions apart in a call.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/builtin.h"

namespace vrun {

// Callable index spaces: below kScriptIndexBase a built-in function index, then script
// numbers, then extension function ids.
inline constexpr int kScriptIndexBase = 100000;
inline constexpr int kExtensionIndexBase = 500000;

inline constexpr int kAnyArgumentCount = -1;   // any number from 0 to kMaxCallArguments
inline constexpr int kNoArgumentCount = -100;  // an index that names no callable
inline constexpr std::size_t kMaxFunctionNameLength = 64;

struct BuiltinFunctionEntry {
  std::string name;
  BuiltinRoutine routine = nullptr;
  int argumentCount = 0;
};

// One line of a family's registration table.
struct BuiltinFunctionDef {
  std::string_view name;
  BuiltinRoutine routine;
  int argumentCount;
};

enum class RegisterOutcome {
  Registered,
  EmptyName,
  NameTooLong,
  DuplicateName,
  NoRoutine,
  BadArgumentCount,
  TableFull,
};

std::string_view DescribeRegisterOutcome(RegisterOutcome outcome);

class FunctionTable {
 public:
  // Appends an entry; its position is the function index. Refuses (and adds nothing for)
  // a name that is empty, too long or already there, a missing routine, or a count that is
  // neither kAnyArgumentCount nor 0..kMaxCallArguments.
  RegisterOutcome Register(std::string_view name, BuiltinRoutine routine, int argumentCount);

  // The function index of the entry with exactly this name, or -1.
  int Find(std::string_view name) const;
  // The entry's argument count, or kNoArgumentCount outside the table.
  int ArgumentCount(int index) const;
  // The entry at a function index, or nullptr outside the table.
  const BuiltinFunctionEntry* Entry(int index) const;
  int Size() const { return static_cast<int>(entries_.size()); }

  // Runs the routine with a fresh result holding the real 0. An index outside the table
  // leaves the result at 0.
  RValue Call(int index, const BuiltinCall& call) const;

  void Clear();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };

  std::vector<BuiltinFunctionEntry> entries_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> indexByName_;
};

// The program's one table.
FunctionTable& BuiltinFunctions();
RegisterOutcome RegisterFunction(std::string_view name, BuiltinRoutine routine, int argumentCount);
// For a built-in function index: its argument count, kNoArgumentCount outside the table.
// Script and extension indices are answered where those tables live.
int BuiltinArgumentCount(int index);

// The function families in their registration order; function indices follow this order.
enum class FunctionFamily {
  Actions = 1,
  MathAndStrings,
  Display,
  InstancesAndGame,
  Files,
  UserInteraction,
  Multiplayer,
  EventsAndOther,
  Resources,
  Particles,
  DataStructures,
  Sound,
  ThreeD,
};

struct FamilyTable {
  FunctionFamily family;
  std::span<const BuiltinFunctionDef> functions;
};

// Registers the tables ordered by family (tables of one family keep the order given).
// Returns one line per refused entry; empty when every entry went in.
std::vector<std::string> RegisterFamilies(FunctionTable& table,
                                          std::span<const FamilyTable> families);

}  // namespace vrun
