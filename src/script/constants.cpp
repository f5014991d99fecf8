// The constant table: definition in order, look-up of the latest definition, and the checked
// definition of extension and user constants.
#include "script/constants.h"

#include "resources/extension_package.h"
#include "resources/game_data.h"

namespace vrun {
namespace {

// Every byte up to the space character (tabs, newlines and other control codes) and byte 127 count
// as trim characters. The cast to unsigned char keeps bytes above 127 from turning negative and
// being trimmed too.
bool IsTrimmed(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code <= ' ' || code == 127;
}

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNamePart(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

}  // namespace

// Every definition stays in `entries_` in order, and `latest_` points at the newest one. For
// example, defining "a" at position 0 and again at position 3 sets latest_["a"] to 3. Entry 0
// remains and still counts in Count, but look-ups no longer reach it.
void CConstantTable::AddConstant(std::string_view name, RValue value) {
  entries_.push_back(Entry{std::string(name), std::move(value)});
  const std::size_t position = entries_.size() - 1;
  // A single hash look-up either inserts the new name or finds the existing key, whose position is
  // then moved to the newest entry.
  auto [found, inserted] = latest_.try_emplace(std::string(name), position);
  if (!inserted) found->second = position;
}

std::optional<RValue> CConstantTable::FindConstant(std::string_view name) const {
  // Because NameHash and std::equal_to<> are both transparent, the string_view is looked up
  // directly, without building a std::string.
  auto found = latest_.find(name);
  if (found == latest_.end()) return std::nullopt;
  return entries_[found->second].value;
}

void CConstantTable::AddBuiltinConstants() {
  for (const BuiltinConstant& constant : BuiltinConstants()) {
    AddConstant(constant.name, RValue::Real(constant.value));
  }
}

// The name is checked before the value text is evaluated, so an invalid name never runs its value
// expression. Both messages show the trimmed name.
bool CConstantTable::DefineConstant(std::string_view nameText, std::string_view valueText,
                                    const ConstantEvaluator& evaluate,
                                    const ConstantMessageSink& show) {
  const std::string_view name = TrimConstantName(nameText);
  if (!IsValidConstantName(name)) {
    show("Constant name " + std::string(name) + "  is not valid.");
    return false;
  }
  std::optional<RValue> value = evaluate(valueText);
  if (!value) {
    show("Value for constant " + std::string(name) + "  is not valid.");
    return false;
  }
  AddConstant(name, std::move(*value));
  return true;
}

void CConstantTable::DefineExtensionConstants(const std::vector<CExtensionPackage>& packages,
                                              const ConstantEvaluator& evaluate,
                                              const ConstantMessageSink& show) {
  for (const CExtensionPackage& package : packages) {
    for (const CExtensionFile& file : package.files) {
      for (const CExtensionConstant& constant : file.constants) {
        // The result is ignored, so a failed extension constant only shows its message and the
        // loop goes on.
        DefineConstant(constant.name, constant.value, evaluate, show);
      }
    }
  }
}

bool CConstantTable::DefineUserConstants(const std::vector<CConstantDef>& constants,
                                         const ConstantEvaluator& evaluate,
                                         const ConstantMessageSink& show) {
  for (const CConstantDef& constant : constants) {
    // Constants defined before the failing one stay in the table.
    if (!DefineConstant(constant.name, constant.value, evaluate, show)) return false;
  }
  return true;
}

void CConstantTable::Clear() {
  entries_.clear();
  latest_.clear();
}

// For example, " \tMAX\n" becomes "MAX". Text made only of trim characters becomes empty, which
// IsValidConstantName then rejects.
std::string_view TrimConstantName(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back()))
    text.remove_suffix(1);
  return text;
}

// For example, "_x1" passes, while "1x" and "a-b" fail. Bytes outside ASCII letters, digits and
// `_` fail.
bool IsValidConstantName(std::string_view name) {
  if (name.empty() || !IsNameStart(name.front())) return false;
  for (char c : name) {
    if (!IsNamePart(c)) return false;
  }
  return true;
}

// A resource name wins over a constant with the same name. An empty resolver goes straight to the
// constants, and a resource index is returned as a real.
std::optional<RValue> FindNamedValue(std::string_view name, const ResourceNameLookup& resources,
                                     const CConstantTable& constants) {
  if (resources) {
    if (std::optional<std::int32_t> index = resources(name)) return RValue::Real(*index);
  }
  return constants.FindConstant(name);
}

// A function-local static, so the table is built on the first call and the same object is shared
// by every caller after that.
CConstantTable& Constants() {
  static CConstantTable table;
  return table;
}

}  // namespace vrun
