// The global store: marks that grow on demand, and its saved form.
#include "script/globals.h"

#include "runner/stream.h"

namespace vrun {

void CGlobalStore::MarkGlobalVar(std::int32_t id) {
  if (id < kFirstUserVariableId) return;
  const auto index = static_cast<std::size_t>(id - kFirstUserVariableId);
  if (index >= marks_.size()) marks_.resize(index + kSpareMarks, 0);
  marks_[index] = 1;
}

void CGlobalStore::Reset() {
  variables_.Clear();
  marks_.assign(kInitialMarks, 0);
}

void CGlobalStore::Save(CStream& stream) const {
  stream.WriteInteger(kStreamVersion);
  variables_.SaveToStream(stream);
  stream.WriteInteger(static_cast<std::int32_t>(marks_.size()));
  for (std::uint8_t mark : marks_)
    stream.WriteBoolean(mark != 0);
}

bool CGlobalStore::Load(CStream& stream, const RKnownVariableIds* known) {
  if (stream.ReadInteger() != kStreamVersion) return false;
  CVariableList loadedVariables;
  // A list without its marker cannot be followed by the marks: the record is damaged.
  if (!loadedVariables.LoadFromStream(stream, known)) throw StreamError("global variables damaged");
  std::vector<std::uint8_t> loadedMarks;
  ReadItems(stream, 4, loadedMarks, [](CStream& source, std::uint8_t& mark) {
    mark = source.ReadBoolean() ? 1 : 0;
    return true;
  });
  variables_ = std::move(loadedVariables);
  marks_ = std::move(loadedMarks);
  return true;
}

}  // namespace vrun
