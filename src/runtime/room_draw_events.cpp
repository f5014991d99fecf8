// The room drawing's event part, used while no renderer is connected: the instance list is
// sorted by depth as drawing sorts it, and every visible instance performs its draw event
// once per visible view (or once when views are off), with view_current telling which.
#include "runtime/game_runtime.h"

namespace vrun {

void CGameRuntime::DrawRoom() {
  if (drawRoom) {
    drawRoom();
    return;
  }
  CInstanceLists* lists = Instances();
  if (lists == nullptr) return;
  lists->SortByDepth();
  const auto drawInstances = [this, lists] {
    const std::size_t count = lists->Count();
    for (std::size_t position = 0; position < count; ++position) {
      CInstance* instance = lists->At(position);
      if (instance == nullptr || instance->destroyed || !instance->visible) continue;
      PerformEvent(instance, instance, kEventDraw, 0);
    }
  };
  if (currentRoom_->room.viewsEnabled) {
    for (std::size_t view = 0; view < kRoomViewCount; ++view) {
      viewCurrent = static_cast<std::int32_t>(view);
      if (currentRoom_ != nullptr && currentRoom_->room.views[view].visible) drawInstances();
    }
  } else {
    viewCurrent = 0;
    drawInstances();
  }
  viewCurrent = 0;
}

}  // namespace vrun
