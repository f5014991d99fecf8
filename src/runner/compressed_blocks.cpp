// Inflating a run of independent compressed blocks ahead of their reader, into a small ring of
// reused buffers, with errors kept in stream order.
#include "runner/compressed_blocks.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace vrun {

namespace {

// Below this much compressed data, threads cost more than they save.
constexpr std::size_t kParallelThreshold = std::size_t{4} << 20;
// One worker inflates ahead while the reader takes the block before (and inflates itself when it
// catches up). More workers shorten the wall-clock time a little on an idle machine but cost
// processor time: inflating on both cores at once runs each slower.
constexpr unsigned kMaxWorkers = 1;

// Workers inflate blocks in stream order into the slots of a ring, block i into slot i % ring;
// the reader takes them in the same order and reads each where it lies. A slot is filled again
// only once the reader is done with the block before, so memory stays at a few blocks however
// many there are, and the buffers, once grown, are not touched fresh again.
class InflatePipeline {
 public:
  InflatePipeline(const std::vector<std::span<const std::uint8_t>>& blocks, unsigned workers)
      : blocks_(blocks), slots_(workers + 1) {
    try {
      for (unsigned w = 0; w < workers; ++w)
        threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer workers: the reader inflates what nobody took.
    }
  }

  ~InflatePipeline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_)
      thread.join();
  }

  InflatePipeline(const InflatePipeline&) = delete;
  InflatePipeline& operator=(const InflatePipeline&) = delete;

  // Block i's content, valid until Release(i); blocks are asked for in order. Rethrows the
  // block's own error.
  std::span<std::uint8_t> Get(std::size_t i) {
    Slot& slot = slots_[i % slots_.size()];
    std::unique_lock<std::mutex> lock(mutex_);
    while (!(slot.ready && slot.index == i)) {
      if (next_ == i) {
        // Nobody has taken it yet: inflate it here rather than wait.
        ++next_;
        lock.unlock();
        Fill(slot, i);
        lock.lock();
        break;
      }
      changed_.wait(lock);
    }
    if (slot.error) std::rethrow_exception(slot.error);
    return std::span<std::uint8_t>(slot.buffer.Data(), slot.size);
  }

  void Release(std::size_t i) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slots_[i % slots_.size()].ready = false;
      released_ = i + 1;
    }
    changed_.notify_all();
  }

 private:
  struct Slot {
    InflateBuffer buffer;
    std::size_t size = 0;
    std::size_t index = 0;
    bool ready = false;
    std::exception_ptr error;
  };

  bool CanTake() const { return next_ < blocks_.size() && next_ < released_ + slots_.size(); }

  void Work() {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || CanTake() || next_ >= blocks_.size(); });
        if (stop_ || next_ >= blocks_.size()) return;
        i = next_++;
      }
      Fill(slots_[i % slots_.size()], i);
      changed_.notify_all();
    }
  }

  void Fill(Slot& slot, std::size_t i) {
    std::size_t size = 0;
    std::exception_ptr error;
    try {
      if (!blocks_[i].empty()) size = InflateZlibInto(blocks_[i], slot.buffer);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    slot.size = size;
    slot.error = error;
    slot.index = i;
    slot.ready = true;
  }

  const std::vector<std::span<const std::uint8_t>>& blocks_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;      // the first block nobody has taken
  std::size_t released_ = 0;  // blocks the reader is done with
  bool stop_ = false;
};

}  // namespace

bool ReadCompressedBlocks(CStream& stream, std::size_t count,
                          const std::function<bool(std::size_t index, CStream& block)>& consume) {
  // Find every block first, remembering where the data ran out, if it did.
  std::vector<std::span<const std::uint8_t>> blocks;
  blocks.reserve(std::min<std::size_t>(count, 1u << 16));
  std::exception_ptr shortData;
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    try {
      blocks.push_back(stream.ReadBlockView());
      total += blocks.back().size();
    } catch (const StreamError&) {
      shortData = std::current_exception();
      break;
    }
  }

  unsigned workers = 0;
  if (total >= kParallelThreshold && blocks.size() > 1)
    workers = std::min(kMaxWorkers, std::max(1u, std::thread::hardware_concurrency()));
  InflatePipeline pipeline(blocks, workers);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    CStream block = CStream::View(pipeline.Get(i));
    if (!consume(i, block)) return false;
    pipeline.Release(i);
  }
  if (shortData) std::rethrow_exception(shortData);
  return true;
}

}  // namespace vrun
