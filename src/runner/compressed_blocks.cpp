// Parallel inflating of independent compressed blocks, with errors kept in stream order.
#include "runner/compressed_blocks.h"

#include <atomic>
#include <exception>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace vrun {

namespace {

// Below this much compressed data, threads cost more than they save.
constexpr std::size_t kParallelThreshold = std::size_t{4} << 20;
constexpr unsigned kMaxWorkers = 4;

struct Inflated {
  Bytes content;
  bool failed = false;
  std::exception_ptr error;
};

void InflateAll(const std::vector<std::span<const std::uint8_t>>& blocks,
                std::vector<Inflated>& results) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < blocks.size(); i = next++) {
      try {
        if (!blocks[i].empty()) results[i].content = InflateZlib(blocks[i]);
      } catch (...) {
        results[i].failed = true;
        results[i].error = std::current_exception();
      }
    }
  };
  unsigned workers = std::min(kMaxWorkers, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w)
    threads.emplace_back(work);
  work();
  for (auto& thread : threads)
    thread.join();
}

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

  std::vector<Inflated> results(blocks.size());
  if (total >= kParallelThreshold && blocks.size() > 1) InflateAll(blocks, results);

  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Inflated& result = results[i];
    if (total < kParallelThreshold || blocks.size() <= 1) {
      if (!blocks[i].empty()) result.content = InflateZlib(blocks[i]);
    } else if (result.failed) {
      std::rethrow_exception(result.error);
    }
    CStream block(std::move(result.content));
    if (!consume(i, block)) return false;
  }
  if (shortData) std::rethrow_exception(shortData);
  return true;
}

}  // namespace vrun
