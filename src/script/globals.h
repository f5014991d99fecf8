// The global store: the game's one list of global variables and the marks of the names declared
// with `globalvar`, which make an unqualified name mean the global variable in all code.
// The store lives for the whole run; resetting and loading change it in place, so references
// to it (and to its variable list) stay valid.
#pragma once

#include <cstdint>
#include <vector>

#include "script/variable_names.h"
#include "script/variables.h"

namespace vrun {

class CStream;

class CGlobalStore {
 public:
  static constexpr std::int32_t kStreamVersion = 700;
  static constexpr std::size_t kInitialMarks = 10000;
  // Marks added beyond the id that needed more room.
  static constexpr std::size_t kSpareMarks = 1000;

  CGlobalStore() { Reset(); }

  CVariableList& Variables() { return variables_; }
  const CVariableList& Variables() const { return variables_; }

  // Only user ids (100000 and above) can be marked; other ids are ignored.
  void MarkGlobalVar(std::int32_t id);
  bool IsGlobalVar(std::int32_t id) const {
    if (id < kFirstUserVariableId) return false;
    const auto index = static_cast<std::size_t>(id - kFirstUserVariableId);
    return index < marks_.size() && marks_[index] != 0;
  }
  std::size_t MarkCount() const { return marks_.size(); }

  // An empty list and 10000 cleared marks.
  void Reset();

  void Save(CStream& stream) const;
  // False, changing nothing, when the marker is not 700. Damaged data (a variable id outside
  // `known` among them, when given) throws StreamError and also leaves the store as it was.
  bool Load(CStream& stream, const RKnownVariableIds* known = nullptr);

 private:
  CVariableList variables_;
  std::vector<std::uint8_t> marks_;
};

// The game's one global store (inline: running code asks for it at every global variable).
inline CGlobalStore& GlobalStore() {
  static CGlobalStore store;
  return store;
}

inline CVariableList& GlobalVariables() {
  return GlobalStore().Variables();
}
inline void MarkGlobalVar(std::int32_t id) {
  GlobalStore().MarkGlobalVar(id);
}
inline bool IsGlobalVar(std::int32_t id) {
  return GlobalStore().IsGlobalVar(id);
}
inline void SaveGlobals(CStream& stream) {
  GlobalStore().Save(stream);
}
inline bool LoadGlobals(CStream& stream) {
  return GlobalStore().Load(stream);
}
inline void ResetGlobals() {
  GlobalStore().Reset();
}

}  // namespace vrun
