// libFuzzer target for one record reader, built once per kind of fuzz/record_kinds.h as
// fuzz_record_NAME (the kind chosen by VRUN_FUZZ_RECORD). The input is a record as it stands
// inflated inside its framed entry, after the name: mutations reach inside the record instead
// of failing the entry's zlib check. Besides "no crash, no sanitizer report", a record that
// reads writes back to bytes that read again, use up exactly those bytes, and write the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "record_kinds.h"

namespace vrun::fuzz {
namespace {

using Kind = VRUN_FUZZ_RECORD;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken (%s record): %s\n", Kind::kName, what);
  std::abort();
}

// Short data is a refused record, as the section readers treat it.
bool Read(CStream& stream, typename Kind::Resource& resource) {
  try {
    return Kind::Read(stream, resource);
  } catch (const StreamError&) {
    return false;
  }
}

Bytes Write(const typename Kind::Resource& resource) {
  CStream out;
  Kind::Write(out, resource);
  return out.TakeContent();
}

}  // namespace
}  // namespace vrun::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vrun;
  using namespace vrun::fuzz;
  CStream input(Bytes(data, data + size));
  typename Kind::Resource read;
  if (!Read(input, read)) return 0;
  const Bytes written = Write(read);
  CStream again{Bytes(written)};
  typename Kind::Resource reread;
  if (!Read(again, reread)) Fail("the written record does not read back");
  if (again.Remaining() != 0) Fail("reading the written record leaves bytes over");
  if (Write(reread) != written) Fail("reading back and writing again gives other bytes");
  return 0;
}
