// A small name world for compiler tests: a few built-in variables, callables with fixed
// argument counts, constants for the instance selectors and one object, and new names that
// get variable ids from 100000 upwards. Trees print with the names, not the ids.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "script/code_tree.h"
#include "script/compiled_code.h"

namespace vrun::testing {

class FakeCodeNames : public TokenNameResolver, public CallableArgumentCounts {
 public:
  FakeCodeNames() {
    for (const char* builtin : {"x", "y", "speed"})
      AddVariable(builtin);
    callables_ = {{"f", -1}, {"g", 0}, {"two", 2}, {"script0", -1}};
    constants_ = {{"self", -1},  {"other", -2},  {"all", -3},
                  {"noone", -4}, {"global", -5}, {"obj_ball", 3}};
  }

  std::optional<std::int32_t> FindCallable(std::string_view name) override {
    for (std::size_t i = 0; i < callables_.size(); ++i) {
      if (callables_[i].first == name) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
  }
  std::optional<RValue> FindConstant(std::string_view name) override {
    const auto found = constants_.find(std::string(name));
    if (found == constants_.end()) return std::nullopt;
    return RValue::Real(found->second);
  }
  std::int32_t VariableIdOf(std::string_view name) override {
    const auto found = variableIds_.find(std::string(name));
    if (found != variableIds_.end()) return found->second;
    return AddVariable(std::string(name));
  }
  int ArgumentCount(std::int32_t callableIndex) override {
    return callables_.at(static_cast<std::size_t>(callableIndex)).second;
  }

  TreeNames Names() const {
    TreeNames names;
    names.variable = [this](std::int32_t id) {
      for (const auto& [name, known] : variableIds_) {
        if (known == id) return name;
      }
      return std::to_string(id);
    };
    names.callable = [this](std::int32_t index) {
      return callables_.at(static_cast<std::size_t>(index)).first;
    };
    return names;
  }

 private:
  std::int32_t AddVariable(const std::string& name) {
    // Built-in variables take ids 0.., the game's own names 100000..
    const std::int32_t id = variableIds_.size() < 3
                                ? static_cast<std::int32_t>(variableIds_.size())
                                : 100000 + static_cast<std::int32_t>(variableIds_.size() - 3);
    variableIds_[name] = id;
    return id;
  }

  std::map<std::string, std::int32_t> variableIds_;
  std::vector<std::pair<std::string, int>> callables_;
  std::map<std::string, double> constants_;
};

struct CompileOutcome {
  bool ok = false;
  std::string tree;  // the printed tree when ok
  CompileError error;
  CodeKind kind = CodeKind::Program;
};

inline CompileOutcome CompileText(std::string_view text, bool asExpression = false) {
  FakeCodeNames names;
  CCode code(text, asExpression);
  CompileOutcome outcome;
  outcome.ok = code.Compile(names, names, outcome.error);
  outcome.kind = code.Kind();
  if (outcome.ok) outcome.tree = DescribeTree(code.Tree(), code.Root(), names.Names());
  return outcome;
}

// Source text and the printed tree it must compile to.
struct ShapeCase {
  std::string text;
  std::string tree;
};

inline void ExpectShapes(const std::vector<ShapeCase>& cases, bool asExpression) {
  for (const ShapeCase& c : cases) {
    const CompileOutcome outcome = CompileText(c.text, asExpression);
    EXPECT_TRUE(outcome.ok) << c.text << " -> " << outcome.error.message << " at "
                            << outcome.error.position;
    EXPECT_EQ(outcome.tree, c.tree) << c.text;
  }
}

}  // namespace vrun::testing
