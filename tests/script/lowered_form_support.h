// Shared by the lowered-form tests: a room of instances that lists change under, a resolver
// that knows a few scripts, and a fixture that runs one code under both execution forms from
// the same starting state and records everything a run can change.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interpreter_test_support.h"
#include "script/builtin_variables.h"
#include "script/globals.h"
#include "script/instance_access.h"
#include "script/interpreter.h"
#include "script/script_table.h"

namespace vrun::lowered_testing {

using interpreter_testing::CallLog;
using interpreter_testing::ValueText;

// Instances with ids 100000 + position, keys = positions, families = the object alone. Their
// variable lists are handed to running code (VariableListOf), unlike the plainer room of the
// interpreter tests, so both ways of reaching instance variables get run.
class ListRoom final : public InstanceAccess {
 public:
  struct Instance {
    std::int32_t object = 0;
    bool destroyed = false;
    CVariableList variables;
  };

  void Add(std::int32_t object) {
    instances_.push_back(std::make_unique<Instance>());
    instances_.back()->object = object;
  }
  void Clear() { instances_.clear(); }
  Instance& At(std::size_t i) { return *instances_[i]; }
  std::size_t Size() const { return instances_.size(); }

  InstanceRef FindById(std::int32_t id) override {
    const std::int64_t position = std::int64_t{id} - kFirstInstanceId;
    if (position < 0 || position >= static_cast<std::int64_t>(instances_.size())) return {};
    return Live(static_cast<std::size_t>(position));
  }
  std::size_t ListLength(std::int32_t) override { return instances_.size(); }
  InstanceRef InstanceAt(std::int32_t selector, std::size_t position) override {
    if (position >= instances_.size()) return {};
    if (selector != kAllInstancesSelector && instances_[position]->object != selector) return {};
    return Live(position);
  }
  // Built-in variables of global scope go to the table; every other variable, the built-in
  // ones of an instance included, lives in the instance's list.
  bool ReadVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                    RValue& out) override {
    if (GlobalBuiltin(id)) return BuiltinVariables().BuiltinGet(nullptr, id, flatIndex, out);
    return Of(instance).variables.GetValue(id, flatIndex, out);
  }
  bool WriteVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                     const RValue& value) override {
    if (GlobalBuiltin(id)) return BuiltinVariables().BuiltinSet(nullptr, id, flatIndex, value);
    return Of(instance).variables.SetValue(id, flatIndex, value);
  }
  CVariableList* VariableListOf(InstanceRef instance, std::int32_t id) override {
    return GlobalBuiltin(id) ? nullptr : &Of(instance).variables;
  }

 private:
  static bool GlobalBuiltin(std::int32_t id) {
    const BuiltinVariable* entry = BuiltinVariables().Entry(id);
    return id < kFirstNonBuiltinVariableId && entry != nullptr &&
           entry->scope == BuiltinScope::Global;
  }
  static InstanceRef Ref(std::size_t position) {
    return InstanceRef{nullptr, static_cast<std::int32_t>(position)};
  }
  InstanceRef Live(std::size_t position) {
    return instances_[position]->destroyed ? InstanceRef{} : Ref(position);
  }
  Instance& Of(InstanceRef instance) {
    return *instances_.at(static_cast<std::size_t>(instance.key));
  }

  std::vector<std::unique_ptr<Instance>> instances_;
};

// Test names plus the scripts of a table, found first as the game finds them.
class ScriptNames : public interpreter_testing::TestNames {
 public:
  ScriptNames(const FunctionTable& functions, const CScriptTable& scripts)
      : TestNames(functions), scripts_(scripts) {}
  std::optional<std::int32_t> FindCallable(std::string_view name) override {
    const int script = scripts_.Find(name);
    if (script >= 0) return kScriptIndexBase + script;
    return TestNames::FindCallable(name);
  }

 private:
  const CScriptTable& scripts_;
};

// The text form of a variable list: every variable with its plain value and rows.
inline std::string Describe(const CVariableList& list) {
  std::string text;
  for (const RVariable& variable : list.Variables()) {
    text += std::to_string(variable.id) + "=" + ValueText(variable.value);
    for (std::size_t row = 0; row < variable.rows.size(); ++row) {
      text += " [" + std::to_string(row) + ":";
      for (const RValue& element : variable.rows[row])
        text += " " + ValueText(element);
      text += "]";
    }
    text += "; ";
  }
  return text;
}

// Everything a run can change or report.
struct RunRecord {
  bool ok = false;
  std::string result;
  std::string error;
  std::int32_t position = 0;
  std::string state;  // variables of the instances, the globals and their marks, the calls

  friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RunRecord& record) {
  return out << (record.ok ? "ok" : "failed") << " result " << record.result << " error '"
             << record.error << "' at " << record.position << "\n  " << record.state;
}

}  // namespace vrun::lowered_testing
