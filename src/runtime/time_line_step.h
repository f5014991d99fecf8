// The time-line stage of a game step: every instance running a time line advances its
// position by its speed and performs the moments it passed, forwards or backwards, looping
// when asked.
#pragma once

namespace vrun {

class CGameRuntime;

// For each instance of the instance list, in order, not marked destroyed. The list's length is
// taken once, so instances created by moments wait for the next step.
void RunTimeLines(CGameRuntime& game);

}  // namespace vrun
