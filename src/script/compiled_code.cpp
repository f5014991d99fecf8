// CCode's text storage and the compile pipeline.
#include "script/compiled_code.h"

#include <array>
#include <vector>

#include "script/code_position.h"
#include "script/constant_folding.h"
#include "script/lexer.h"
#include "script/lowered_code.h"

namespace vrun {

namespace {

// An affine map with an odd factor is a permutation of the byte values; the inverse factor
// is its multiplicative inverse modulo 256. Both tables exist before any code is made.
constexpr unsigned kScrambleFactor = 167;
constexpr unsigned kScrambleOffset = 91;

// Each table entry is the map applied to its index. Because the function is constexpr, kScramble
// is built at compile time.
constexpr std::array<unsigned char, 256> MakeScrambleTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = static_cast<unsigned char>((byte * kScrambleFactor + kScrambleOffset) & 0xFFu);
  }
  return table;
}

// Each byte is written at the slot of its image. This fills every slot exactly once only when the
// forward table is a permutation.
constexpr std::array<unsigned char, 256> Invert(const std::array<unsigned char, 256>& table) {
  std::array<unsigned char, 256> inverse{};
  for (unsigned byte = 0; byte < 256; ++byte)
    inverse[table[byte]] = static_cast<unsigned char>(byte);
  return inverse;
}

constexpr std::array<unsigned char, 256> kScramble = MakeScrambleTable();
constexpr std::array<unsigned char, 256> kUnscramble = Invert(kScramble);

constexpr bool IsPermutationPair() {
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (kUnscramble[kScramble[byte]] != byte) return false;
  }
  return true;
}
// The build stops if any byte fails to come back through the pair. An even factor, for example,
// maps two bytes to the same value, so the assertion fails.
static_assert(IsPermutationPair());

}  // namespace

unsigned char ScrambleCodeByte(unsigned char byte) {
  return kScramble[byte];
}

unsigned char UnscrambleCodeByte(unsigned char byte) {
  return kUnscramble[byte];
}

// The text is kept only in scrambled form. GetText unscrambles a fresh copy on each call.
CCode::CCode(std::string_view text, bool asExpression)
    : kind_(asExpression ? CodeKind::Expression : CodeKind::Program) {
  scrambledText_.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    scrambledText_[i] = static_cast<char>(ScrambleCodeByte(static_cast<unsigned char>(text[i])));
  }
}

CCode::~CCode() = default;
CCode::CCode(CCode&&) noexcept = default;
CCode& CCode::operator=(CCode&&) noexcept = default;

const lowered::LoweredCode* CCode::MakeLowered() const {
  // A constant expression is answered by ConstantValue and never gets a lowered form. The result
  // goes into the mutable `lowered_`, so the const accessor builds it only once.
  if (!compiled_ || kind_ == CodeKind::ConstantExpression) return nullptr;
  if (!lowered_) lowered_ = LowerCode(*this);
  return lowered_.get();
}

std::string CCode::GetText() const {
  std::string text(scrambledText_.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>(UnscrambleCodeByte(static_cast<unsigned char>(scrambledText_[i])));
  }
  return text;
}

std::string CCode::FormatError(const CompileError& error) const {
  // Only kind 1 (Program) gets the line and caret form. Expression and ConstantExpression both get
  // the one-line form.
  return FormatCodeError(GetText(), error.position, static_cast<std::int32_t>(kind_),
                         error.message);
}

bool CCode::Compile(TokenNameResolver& names, CallableArgumentCounts& counts, CompileError& error) {
  // A second compile is refused without calling `fail`, so the existing tree and constant stay
  // intact.
  if (compiled_) {
    error.position = 0;
    error.message = "Internal Error: Recompiling compiled code.";
    return false;
  }
  // Every failure after this point clears the tree, so a code that failed to compile holds no
  // partial tree.
  const auto fail = [&](std::int32_t position, std::string message) {
    error.position = position;
    error.message = std::move(message);
    tree_.Clear();
    return false;
  };

  LexError lexError;
  std::vector<Token> tokens;
  {
    RawTokenList raw;
    if (!Tokenize(GetText(), raw, lexError)) return fail(lexError.position, lexError.message);
    if (!Resolve(raw, names, tokens, lexError)) return fail(lexError.position, lexError.message);
  }
  tree_.Clear();
  const ParseRule rule = kind_ == CodeKind::Program ? ParseRule::Program : ParseRule::Expression;
  // The tree pass runs only after a successful parse. Either phase fills `error`, which `fail`
  // then copies onto itself before clearing the tree.
  if (!ParseTokens(tokens, rule, counts, tree_, error) || !RunTreePass(tree_, error)) {
    return fail(error.position, error.message);
  }
  // Only expressions can become constants. For example, "2+3" folds to 5, the kind becomes
  // ConstantExpression, Lowered() then returns null and ConstantValue() gives 5. The tree is kept.
  if (kind_ == CodeKind::Expression && tree_.Node(tree_.Root()).kind == NodeKind::Constant) {
    constant_ = tree_.Node(tree_.Root()).value;
    kind_ = CodeKind::ConstantExpression;
  }
  // This is set last, so a failure at any earlier step leaves the code uncompiled.
  compiled_ = true;
  return true;
}

}  // namespace vrun
