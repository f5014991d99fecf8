// The real clock on the steady clock and the virtual clock of headless runs.
#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace vrun {

namespace {

std::int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CRealClock::CRealClock() : originTicks_(SteadyMicros()) {}

std::int64_t CRealClock::NowMicros() {
  return SteadyMicros() - originTicks_;
}

// A 5000 µs wait sleeps (5000 − 1000) / 1000 = 4 ms, then spins for the rest. Waits under 2000 µs
// only spin.
void CRealClock::Wait(std::int64_t micros, const MessagePump& pumpMessages) {
  if (micros <= 0) return;
  const std::int64_t start = NowMicros();
  if (micros >= 2000) {
    std::this_thread::sleep_for(std::chrono::milliseconds((micros - 1000) / 1000));
  }
  std::int64_t now = start;
  // The do-while pumps messages at least once. The loop also ends if the clock reads earlier than
  // the start.
  do {
    if (pumpMessages) pumpMessages();
    now = NowMicros();
  } while (now >= start && now < start + micros);
}

std::uint32_t CRealClock::SeedFromClock() {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits of the milliseconds since the Unix epoch.
  return static_cast<std::uint32_t>(millis & 0xFFFFFFFF);
}

double CRealClock::MillisecondsSinceStartUp() {
  // Boot time counts the time the computer was suspended, as the up-time games expect.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are cut to whole milliseconds before adding. If both clocks fail, the zeroed
  // timespec gives 0.
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec / 1000000);
}

std::tm CRealClock::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

double CVirtualClock::MillisecondsSinceStartUp() {
  // Integer division drops partial milliseconds: now_ = 2500700 gives 3600000 + 2500 = 3602500.
  return kStartUpMillis + static_cast<double>(now_ / 1000);
}

std::tm CVirtualClock::LocalTime() {
  // Only whole seconds of virtual time count. gmtime_r makes the result independent of the
  // machine's time zone.
  const std::time_t now = kStartSeconds + static_cast<std::time_t>(now_ / 1000000);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc;
}

void CVirtualClock::Wait(std::int64_t micros, const MessagePump& pumpMessages) {
  if (micros <= 0) return;
  // Pumping happens before the advance, so handlers still see the time from before the wait.
  if (pumpMessages) pumpMessages();
  now_ += micros;
}

std::unique_ptr<IClock> CreateClock(bool headless) {
  if (headless) return std::make_unique<CVirtualClock>();
  return std::make_unique<CRealClock>();
}

}  // namespace vrun
