// How a statement tells the statement around it to go on: normally, after a failure (an error
// is pending), or leaving through exit, break or continue.
#pragma once

#include <cstdint>

namespace vrun {

enum class StatementOutcome : std::uint8_t { Normal, Failed, Exit, Break, Continue };

}  // namespace vrun
