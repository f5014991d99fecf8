// A small GIF writer for tests: frames of palette indices, with or without a graphic control
// block (disposal, transparent index), optionally interlaced. The LZW stream holds only literal
// codes, with a clear code before the code size would grow: valid, if not small.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runner/stream.h"

namespace vrun::test {

struct GifFrame {
  std::uint16_t left = 0, top = 0, width = 1, height = 1;
  std::vector<std::uint8_t> indices;  // width × height, rows in display order
  std::optional<int> disposal;        // a graphic control block when set
  std::optional<std::uint8_t> transparentIndex;
  bool interlaced = false;
};

class GifBuilder {
 public:
  GifBuilder(std::uint16_t width, std::uint16_t height, std::vector<std::uint32_t> rgbPalette)
      : width_(width), height_(height), palette_(std::move(rgbPalette)) {}

  GifBuilder& Add(GifFrame frame) {
    frames_.push_back(std::move(frame));
    return *this;
  }

  Bytes Build() const {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Word(out, width_);
    Word(out, height_);
    out.push_back(0x80 | 1);  // global table of 4 entries
    out.push_back(0);
    out.push_back(0);
    for (std::size_t i = 0; i < 4; ++i) {
      std::uint32_t rgb = i < palette_.size() ? palette_[i] : 0;
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));
      out.push_back(static_cast<std::uint8_t>(rgb));
    }
    for (const GifFrame& frame : frames_) {
      if (frame.disposal || frame.transparentIndex) {
        out.insert(out.end(), {0x21, 0xF9, 4});
        out.push_back(static_cast<std::uint8_t>((frame.disposal.value_or(0) << 2) |
                                                (frame.transparentIndex ? 1 : 0)));
        out.insert(out.end(), {0, 0, frame.transparentIndex.value_or(0), 0});
      }
      out.push_back(0x2C);
      Word(out, frame.left);
      Word(out, frame.top);
      Word(out, frame.width);
      Word(out, frame.height);
      out.push_back(frame.interlaced ? 0x40 : 0);
      out.push_back(2);  // minimum code size
      Bytes data = Lzw(StoredOrder(frame));
      for (std::size_t at = 0; at < data.size(); at += 255) {
        std::size_t size = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
      }
      out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
  }

 private:
  static void Word(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
  }

  static std::vector<std::uint8_t> StoredOrder(const GifFrame& frame) {
    if (!frame.interlaced) return frame.indices;
    std::vector<std::uint8_t> stored;
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = starts[pass]; y < frame.height; y += steps[pass]) {
        auto row = frame.indices.begin() + y * frame.width;
        stored.insert(stored.end(), row, row + frame.width);
      }
    }
    return stored;
  }

  // Codes of 3 bits: clear (4), at most two literals, clear again, ..., end (5).
  static Bytes Lzw(const std::vector<std::uint8_t>& indices) {
    std::vector<int> codes = {4};
    int sinceClear = 0;
    for (std::uint8_t index : indices) {
      if (sinceClear == 2) {
        codes.push_back(4);
        sinceClear = 0;
      }
      codes.push_back(index);
      ++sinceClear;
    }
    codes.push_back(5);
    Bytes out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
      buffer |= static_cast<std::uint32_t>(code) << bits;
      bits += 3;
      while (bits >= 8) {
        out.push_back(static_cast<std::uint8_t>(buffer));
        buffer >>= 8;
        bits -= 8;
      }
    }
    if (bits > 0) out.push_back(static_cast<std::uint8_t>(buffer));
    return out;
  }

  std::uint16_t width_, height_;
  std::vector<std::uint32_t> palette_;
  std::vector<GifFrame> frames_;
};

}  // namespace vrun::test
