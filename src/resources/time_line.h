// CTimeLine: moments, each a step with the event performed when an instance's time line
// position passes it, kept in ascending order of step; the time line record, the moment
// queries the runtime makes and the edits game code makes.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/event.h"
#include "resources/resource_table.h"
#include "runner/stream.h"

namespace vrun {

inline constexpr const char* kTimeLineNamePrefix = "__newtimeline";
inline constexpr std::int32_t kTimeLineRecordVersion = 500;

struct RMoment {
  std::int32_t step = 0;
  CEvent event;
  bool operator==(const RMoment&) const = default;
};

class CTimeLine {
 public:
  // Ascending by step. The reader keeps the stored order; the edits keep it sorted.
  std::vector<RMoment> moments;

  std::int32_t Count() const { return static_cast<std::int32_t>(moments.size()); }
  // None and 0 outside 0..count-1.
  const CEvent* EventAt(std::int64_t index) const;
  CEvent* EventAt(std::int64_t index);
  std::int32_t StepAt(std::int64_t index) const;
  // The index of the moment at exactly this step, or -1.
  std::int32_t FindStep(std::int64_t step) const;
  // -1 without moments; the count when every step is below x; else the lowest index whose
  // step is at least x.
  std::int32_t FirstAtOrAfter(double x) const;
  // -1 without moments or when the first step is above x; else the highest index whose step
  // is at most x.
  std::int32_t LastAtOrBefore(double x) const;

  // Inserts an empty moment at the step, keeping the order; nothing when one is there. The
  // moment at that step either way.
  RMoment& AddMoment(std::int32_t step);
  // Removes the moment at that step; false when there is none.
  bool DeleteMoment(std::int32_t step);
  void Clear() { moments.clear(); }

  bool operator==(const CTimeLine&) const = default;
};

using TimeLineTable = ResourceTable<CTimeLine>;

// Reads a record (after the framing's name) into `timeLine`, replacing it on success. False
// for a wrong time line, event or action version or a rejected action; short data, including
// a moment count larger than the bytes left could hold, throws StreamError.
bool ReadTimeLineRecord(CStream& stream, CTimeLine& timeLine);
void WriteTimeLineRecord(CStream& stream, const CTimeLine& timeLine);

}  // namespace vrun
