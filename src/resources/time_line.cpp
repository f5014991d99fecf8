// Time lines: moment queries, edits and the record.
#include "resources/time_line.h"

#include <algorithm>

namespace vrun {

namespace {

// A moment is at least its step, the event's version and its action count.
constexpr std::size_t kMinMomentRecord = 12;

// The index is checked as a 64-bit value before any cast, so negative or very large indices are
// rejected rather than wrapped.
bool IsIndex(const CTimeLine& timeLine, std::int64_t index) {
  return index >= 0 && index < timeLine.Count();
}

}  // namespace

const CEvent* CTimeLine::EventAt(std::int64_t index) const {
  return IsIndex(*this, index) ? &moments[static_cast<std::size_t>(index)].event : nullptr;
}

CEvent* CTimeLine::EventAt(std::int64_t index) {
  return IsIndex(*this, index) ? &moments[static_cast<std::size_t>(index)].event : nullptr;
}

std::int32_t CTimeLine::StepAt(std::int64_t index) const {
  return IsIndex(*this, index) ? moments[static_cast<std::size_t>(index)].step : 0;
}

// A linear scan that returns the first moment whose step matches exactly.
std::int32_t CTimeLine::FindStep(std::int64_t step) const {
  for (std::size_t i = 0; i < moments.size(); ++i) {
    if (moments[i].step == step) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Relies on the ascending order. For steps 0, 10 and 20: x=15 gives 2, x=25 gives 3 (the count),
// and x=-1 gives 0.
std::int32_t CTimeLine::FirstAtOrAfter(double x) const {
  if (moments.empty()) return -1;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    if (moments[i].step >= x) return static_cast<std::int32_t>(i);
  }
  return Count();
}

// Scans downward; i-- > 0 stops at zero without the unsigned index wrapping. For steps 0, 10 and
// 20: x=15 gives 1 and x=-1 gives -1. An empty time line gives -1 without any special case.
std::int32_t CTimeLine::LastAtOrBefore(double x) const {
  for (std::size_t i = moments.size(); i-- > 0;) {
    if (moments[i].step <= x) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Finds the first moment whose step is at least the new one. An equal step returns the existing
// moment; otherwise a new one is inserted before it. For steps 0, 10 and 20, adding 15 inserts at
// index 2. The returned reference is invalidated by a later insert.
RMoment& CTimeLine::AddMoment(std::int32_t step) {
  auto at = std::find_if(moments.begin(), moments.end(),
                         [step](const RMoment& moment) { return moment.step >= step; });
  if (at != moments.end() && at->step == step) return *at;
  return *moments.insert(at, RMoment{step, {}});
}

bool CTimeLine::DeleteMoment(std::int32_t step) {
  const std::int32_t index = FindStep(step);
  if (index < 0) return false;
  moments.erase(moments.begin() + index);
  return true;
}

// Moments are collected in a local vector, so a failed read leaves the time line unchanged. The
// stored order is kept and never sorted.
bool ReadTimeLineRecord(CStream& stream, CTimeLine& timeLine) {
  if (stream.ReadInteger() != kTimeLineRecordVersion) return false;
  std::vector<RMoment> moments;
  bool ok = ReadItems(stream, kMinMomentRecord, moments, [](CStream& s, RMoment& moment) {
    moment.step = s.ReadInteger();
    return ReadEventRecord(s, moment.event);
  });
  if (!ok) return false;
  timeLine.moments = std::move(moments);
  return true;
}

// Writes the count, then each moment's step and event, in the order the reader expects.
void WriteTimeLineRecord(CStream& stream, const CTimeLine& timeLine) {
  stream.WriteInteger(kTimeLineRecordVersion);
  stream.WriteInteger(timeLine.Count());
  for (const RMoment& moment : timeLine.moments) {
    stream.WriteInteger(moment.step);
    WriteEventRecord(stream, moment.event);
  }
}

}  // namespace vrun
