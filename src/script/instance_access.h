// How running code reaches instances: the selectors that name instances (self, other, all, an
// object, an instance id), the variables stored on an instance and the lists `with` walks. The
// runtime implements it over its instance lists; TemporaryInstanceAccess serves code that runs
// before there is a running game (constant values, the script engine's own tests), on one
// instance of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/value.h"
#include "script/variables.h"

namespace vrun {

class CInstance;

// An instance as running code holds it: the runtime instance (null for an instance that has no
// runtime counterpart) and a key the access uses to tell instances apart (-1 means none).
struct InstanceRef {
  CInstance* instance = nullptr;
  std::int32_t key = -1;

  bool Valid() const { return key >= 0; }
  friend bool operator==(const InstanceRef&, const InstanceRef&) = default;
};

// Selectors of instance lists: every instance, or an object index with its descendants.
inline constexpr std::int32_t kAllInstancesSelector = -3;
inline constexpr std::int32_t kFirstInstanceId = 100000;

class InstanceAccess {
 public:
  virtual ~InstanceAccess() = default;

  // The instance with this id, or an invalid ref when missing or destroyed.
  virtual InstanceRef FindById(std::int32_t id) = 0;

  // Lists for `all` (kAllInstancesSelector) and for an object index (the object's family).
  // Callers take the length once, then ask for each position; InstanceAt answers an invalid
  // ref for a position past the current end or a destroyed instance, so the list may change
  // while it is walked.
  virtual std::size_t ListLength(std::int32_t selector) = 0;
  virtual InstanceRef InstanceAt(std::int32_t selector, std::size_t position) = 0;

  // A variable of an instance: built-in ids (below 10000) through the built-in variable table,
  // any other id through the instance's own variable list. Read is false when the element is
  // not stored; write is false when it is refused (a read-only built-in). Built-in variables of
  // global scope ignore the instance; running code may read and write them through the table
  // itself, handing it the instance's runtime counterpart.
  virtual bool ReadVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                            RValue& out) = 0;
  virtual bool WriteVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                             const RValue& value) = 0;

  // The list that holds variable `id` of the instance when ReadVariable and WriteVariable
  // would do nothing but GetValue and SetValue on it; null when they do more (a built-in
  // variable of a runtime instance). Running code then reads and writes the list itself,
  // remembering where each variable was found. The list must stay where it is while the
  // instance exists.
  virtual CVariableList* VariableListOf(InstanceRef /*instance*/, std::int32_t /*id*/) {
    return nullptr;
  }

  // The first instance of a list that is not destroyed, or an invalid ref.
  InstanceRef FirstOf(std::int32_t selector) {
    const std::size_t length = ListLength(selector);
    for (std::size_t i = 0; i < length; ++i) {
      const InstanceRef found = InstanceAt(selector, i);
      if (found.Valid()) return found;
    }
    return {};
  }
};

// One instance (id 0, object 0) with its own variable list, for code run with no running game
// (which has a temporary instance of its own). With no runtime instance, the built-in variables
// of an instance are kept in its list like any other; global built-in variables go to the table.
class TemporaryInstanceAccess final : public InstanceAccess {
 public:
  static constexpr std::int32_t kObjectIndex = 0;

  InstanceRef Instance() const { return InstanceRef{nullptr, 0}; }
  CVariableList& Variables() { return variables_; }

  InstanceRef FindById(std::int32_t id) override;
  std::size_t ListLength(std::int32_t selector) override;
  InstanceRef InstanceAt(std::int32_t selector, std::size_t position) override;
  bool ReadVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                    RValue& out) override;
  bool WriteVariable(InstanceRef instance, std::int32_t id, std::int32_t flatIndex,
                     const RValue& value) override;
  CVariableList* VariableListOf(InstanceRef instance, std::int32_t id) override;

 private:
  bool HoldsGlobalBuiltin(std::int32_t id) const;

  CVariableList variables_;
};

}  // namespace vrun
