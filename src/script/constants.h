// Named constants: the built-in ones registered at start, the ones the game's extension
// packages and user constants define while the game is prepared, and how code finds them.
// The compiler replaces every such name by its value, so values never change once defined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/value.h"

namespace vrun {

struct CConstantDef;
struct CExtensionPackage;

struct BuiltinConstant {
  std::string_view name;
  double value;
};

// Every built-in constant, in registration order.
std::span<const BuiltinConstant> BuiltinConstants();

// Evaluates a constant's value text as an expression (compile it, run it with a temporary
// instance as self and other). Empty when the text does not compile or fails when run; the
// reason is not shown to the player.
using ConstantEvaluator = std::function<std::optional<RValue>(std::string_view valueText)>;
// Where the definition messages go; the game shows them in a plain message box.
using ConstantMessageSink = std::function<void(std::string_view message)>;

class CConstantTable {
 public:
  // Appends a pair; a name defined again hides its earlier definitions.
  void AddConstant(std::string_view name, RValue value);
  // Exact, case-sensitive; the latest definition of the name.
  std::optional<RValue> FindConstant(std::string_view name) const;
  // Appends every built-in constant in order.
  void AddBuiltinConstants();

  // The checked definition: trims the name, checks it, evaluates the value text and appends
  // the pair. On failure shows "Constant name <name>  is not valid." or
  // "Value for constant <name>  is not valid." and returns false.
  bool DefineConstant(std::string_view nameText, std::string_view valueText,
                      const ConstantEvaluator& evaluate, const ConstantMessageSink& show);

  // Extension constants, package by package and file by file; a failure shows its message
  // and the next constant is tried.
  void DefineExtensionConstants(const std::vector<CExtensionPackage>& packages,
                                const ConstantEvaluator& evaluate, const ConstantMessageSink& show);
  // The game's user constants in their stored order; stops at, and fails on, the first one
  // that cannot be defined.
  bool DefineUserConstants(const std::vector<CConstantDef>& constants,
                           const ConstantEvaluator& evaluate, const ConstantMessageSink& show);

  std::size_t Count() const { return entries_.size(); }
  // Removes every constant, built-in ones included.
  void Clear();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  struct Entry {
    std::string name;
    RValue value;
  };

  std::vector<Entry> entries_;
  // Name -> position of its latest definition, so a look-up never scans the list.
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> latest_;
};

// Trims spaces and control characters from both ends.
std::string_view TrimConstantName(std::string_view text);
// Non-empty, a letter or `_` first, then letters, digits and `_` only.
bool IsValidConstantName(std::string_view name);

// Looks a name up the way code sees it: a resource of that name first (the resolver returns
// its index), then the constants, newest first.
using ResourceNameLookup = std::function<std::optional<std::int32_t>(std::string_view name)>;
std::optional<RValue> FindNamedValue(std::string_view name, const ResourceNameLookup& resources,
                                     const CConstantTable& constants);

// The game's one table.
CConstantTable& Constants();

}  // namespace vrun
