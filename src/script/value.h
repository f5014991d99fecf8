// RValue: every value game code handles, a real or an 8-bit string. Small and cheap to copy:
// the string is immutable and reference-counted, so copies share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vrun {

// An immutable 8-bit string shared by reference count. The empty string owns no memory.
// The whole engine runs on one thread, so the count is a plain integer.
class RString {
 public:
  RString() = default;
  RString(std::string_view text);  // NOLINT(google-explicit-constructor): values convert freely
  RString(const char* text) : RString(std::string_view(text)) {}  // NOLINT
  RString(const RString& other) noexcept : rep_(other.rep_) {
    if (rep_) ++rep_->references;
  }
  RString(RString&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  RString& operator=(const RString& other) noexcept {
    Rep* rep = other.rep_;  // taken first: Release() clears it when other is this string
    if (rep) ++rep->references;
    Release();
    rep_ = rep;
    return *this;
  }
  RString& operator=(RString&& other) noexcept {
    if (this != &other) {
      Release();
      rep_ = other.rep_;
      other.rep_ = nullptr;
    }
    return *this;
  }
  ~RString() { Release(); }

  // Appends `tail` (which may be this string's own text). Strings stay immutable to every other
  // holder: the text grows in place only when this string is its sole holder and has room
  // left, else it moves to a new block with room to spare, so that appending again and again
  // to one variable costs amortised constant time per character.
  void Append(std::string_view tail);
  // Whether both hold the very same text block (not merely equal texts).
  bool SharesWith(const RString& other) const { return rep_ != nullptr && rep_ == other.rep_; }

  std::string_view View() const {
    return rep_ ? std::string_view(rep_->characters, rep_->size) : std::string_view();
  }
  std::string Str() const { return std::string(View()); }
  const char* Data() const { return rep_ ? rep_->characters : ""; }
  std::size_t Size() const { return rep_ ? rep_->size : 0; }
  bool Empty() const { return Size() == 0; }

  friend bool operator==(const RString& a, const RString& b) {
    return a.rep_ == b.rep_ || a.View() == b.View();
  }

 private:
  struct Rep {
    std::uint32_t references;
    std::size_t size;
    std::size_t capacity;  // characters the block has room for, the terminating zero apart
    char characters[1];    // size characters and a terminating zero follow
  };
  static Rep* Allocate(std::size_t capacity);
  static std::size_t BlockBytes(std::size_t capacity);
  void Release() noexcept {
    if (rep_ && --rep_->references == 0) Free(rep_);
    rep_ = nullptr;
  }
  static void Free(Rep* rep) noexcept;

  Rep* rep_ = nullptr;
};

enum class ValueKind : std::int32_t { Real = 0, String = 1 };

// The kind comes last: a holder that declares its RValue [[no_unique_address]] can keep four
// bytes of its own in the padding behind it (RVariable keeps its id there).
struct RValue {
  double real = 0.0;
  RString text;
  ValueKind kind = ValueKind::Real;

  RValue() = default;
  static RValue Real(double value) {
    RValue v;
    v.real = value;
    return v;
  }
  static RValue String(RString value) {
    RValue v;
    v.kind = ValueKind::String;
    v.text = std::move(value);
    return v;
  }

  bool IsReal() const { return kind == ValueKind::Real; }
  bool IsString() const { return kind == ValueKind::String; }

  friend bool operator==(const RValue& a, const RValue& b) {
    return a.kind == b.kind && a.real == b.real && a.text == b.text;
  }
};

}  // namespace vrun
