// The clock: "now" in microseconds and the wait that the game loop and `sleep` use, and the
// computer's up-time and local date and time that games read. The real clock reads the
// system's clocks and sleeps; the virtual clock (headless) never sleeps, each wait advances its
// time by exactly the wait, and its up-time and date start from fixed values and advance with
// it, so runs are repeatable.
#pragma once

#include <ctime>
#include <cstdint>
#include <functional>
#include <memory>

namespace vrun {

// Called while a wait spins, so that window input keeps arriving during the wait.
using MessagePump = std::function<void()>;

class IClock {
 public:
  virtual ~IClock() = default;

  // Microseconds since the clock was made; never goes backwards.
  virtual std::int64_t NowMicros() = 0;

  // Returns after `micros` microseconds (at once when micros <= 0), calling pumpMessages at
  // least once when it waits at all.
  virtual void Wait(std::int64_t micros, const MessagePump& pumpMessages) = 0;

  // The seed the random generator takes from the clock; fixed on the virtual clock.
  virtual std::uint32_t SeedFromClock() = 0;

  // Whole milliseconds since the computer started.
  virtual double MillisecondsSinceStartUp() = 0;
  // The local date and time, to the second.
  virtual std::tm LocalTime() = 0;
};

class CRealClock : public IClock {
 public:
  CRealClock();
  std::int64_t NowMicros() override;
  // Sleeps all but the last millisecond of waits of 2 ms or more, then spins on the clock,
  // pumping messages, until the wait is over (or the clock was seen to jump backwards).
  void Wait(std::int64_t micros, const MessagePump& pumpMessages) override;
  std::uint32_t SeedFromClock() override;
  double MillisecondsSinceStartUp() override;
  std::tm LocalTime() override;

 private:
  std::int64_t originTicks_;
};

class CVirtualClock : public IClock {
 public:
  static constexpr std::uint32_t kSeed = 0;
  // The virtual computer started an hour before the run, which began at noon on Saturday
  // 1 January 2000.
  static constexpr double kStartUpMillis = 3600000;
  static constexpr std::time_t kStartSeconds = 946728000;  // 2000-01-01 12:00:00 UTC

  std::int64_t NowMicros() override { return now_; }
  // Pumps messages once, then advances time by exactly the wait.
  void Wait(std::int64_t micros, const MessagePump& pumpMessages) override;
  std::uint32_t SeedFromClock() override { return kSeed; }
  double MillisecondsSinceStartUp() override;
  // The virtual date, read as if the machine kept UTC: the same on every machine.
  std::tm LocalTime() override;

  // Lets time pass without a wait, as work that takes time would.
  void Advance(std::int64_t micros) { now_ += micros > 0 ? micros : 0; }

 private:
  std::int64_t now_ = 0;
};

std::unique_ptr<IClock> CreateClock(bool headless);

}  // namespace vrun
