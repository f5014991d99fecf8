// Entering and leaving rooms: the run-time room table, persistent rooms and instances, the
// creation codes with their create events, the Game Start, Room Start, Room End and Game End
// events in their order, and the requests that change rooms.
#include <string>

#include "runtime/game_runtime.h"
#include "runtime/instance_variables.h"
#include "script/runtime_errors.h"

namespace vrun {

// Records the target room in loop_.pendingCode, with its transition kind, for the main loop to act
// on; nothing changes rooms here. An index the room table lacks is reported as fatal, the pending
// code becomes kPendingFatalError, and the call returns false.
bool CGameRuntime::RequestRoom(std::int64_t index, std::int32_t transitionKind) {
  if (!game_.rooms.Exists(index)) {
    ReportRuntimeError("Unexisting room number: " + std::to_string(index), true);
    loop_.pendingCode = kPendingFatalError;
    return false;
  }
  loop_.pendingCode = static_cast<std::int32_t>(index);
  loop_.transitionKind = transitionKind;
  return true;
}

// Searching from the second entry means the first room in roomOrder has no predecessor. A room
// absent from the order also gives -1. For example, with order {4, 2, 7}, PreviousRoom(2) is 4 and
// PreviousRoom(4) is -1.
std::int32_t CGameRuntime::PreviousRoom(std::int64_t index) const {
  const auto& order = game_.roomOrder;
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (order[i] == index) return order[i - 1];
  }
  return -1;
}

// The loop stops before the last entry, so the last room gives -1. With order {4, 2, 7},
// NextRoom(2) is 7 and NextRoom(7) is -1.
std::int32_t CGameRuntime::NextRoom(std::int64_t index) const {
  const auto& order = game_.roomOrder;
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    if (order[i] == index) return order[i + 1];
  }
  return -1;
}

void CGameRuntime::RequestPreviousRoom(std::int32_t transitionKind) {
  const std::int32_t previous = PreviousRoom(CurrentRoomIndex());
  // -1 means the current room is first in the order or not in it at all. Either way the game ends
  // with a fatal error rather than requesting room -1.
  if (previous < 0) {
    ReportRuntimeError("Moving to previous room before the first room.", true);
    loop_.pendingCode = kPendingFatalError;
    return;
  }
  RequestRoom(previous, transitionKind);
}

void CGameRuntime::RequestNextRoom(std::int32_t transitionKind) {
  const std::int32_t next = NextRoom(CurrentRoomIndex());
  if (next < 0) {
    ReportRuntimeError("Moving to next room after the last room.", true);
    loop_.pendingCode = kPendingFatalError;
    return;
  }
  RequestRoom(next, transitionKind);
}

// The current room, the access object used by running code and the variable module's lists are
// switched together. Passing null detaches all three.
void CGameRuntime::UseRoom(CRunRoom* room) {
  currentRoom_ = room;
  CInstanceLists* lists = room != nullptr ? room->instances.get() : nullptr;
  access_.SetLists(lists);
  SetVariableInstanceLists(lists);
}

void CGameRuntime::ResetRunRooms() {
  // carried_ is also emptied, so no persistent instance from an earlier run reaches the next room
  // started.
  FreeRunRooms();
  carried_.clear();
}

void CGameRuntime::FreeRunRooms() {
  // Detaching comes before clearing runRooms_, so neither access_ nor the variable lists keep a
  // pointer into instance lists being freed.
  UseRoom(nullptr);
  runRooms_.clear();
}

// Needs currentRoom_ set. Each carried persistent instance replaces every live instance with its
// id. The while loop ends only because an instance marked destroyed is no longer returned by
// FindById. A copy is then added with lastInstanceId_ and given the carried state. carried_ is
// emptied so the next room does not receive the same instances again.
void CGameRuntime::CarryPersistentInstancesIn() {
  CInstanceLists& lists = *currentRoom_->instances;
  for (std::unique_ptr<CInstance>& carried : carried_) {
    while (CInstance* same = lists.FindById(carried->id()))
      same->destroyed = true;
    CInstance* added =
        lists.Add(carried->object_index(), carried->x(), carried->y(), lastInstanceId_);
    lists.CopyState(*added, *carried);
  }
  carried_.clear();
}

// The creation code is compiled on every call. Without a compileProgram hook the code is null and
// is reported as a compilation error with an empty message. Both kinds of error are non-fatal.
// After an execution error the pending error is cleared so it does not carry over to later code.
void CGameRuntime::RunCreationCode(CInstance& instance, const std::string& roomName) {
  const std::string place =
      " in creation code for instance " + std::to_string(instance.id()) + " in room " + roomName;
  std::string error;
  std::unique_ptr<CCode> code =
      compileProgram ? compileProgram(instance.creation_code.Str(), error) : nullptr;
  if (!code) {
    ReportRuntimeError("COMPILATION ERROR" + place + "\r" + error, false);
    return;
  }
  RValue result;
  if (!interpreter_.RunCode(RoomInstanceAccess::RefOf(&instance),
                            RoomInstanceAccess::RefOf(&instance), *code, result)) {
    ReportRuntimeError("EXECUTION ERROR" + place + "\r" + interpreter_.Pending().Format(), false);
    interpreter_.ClearPending();
  }
}

bool CGameRuntime::RunOnTemporaryInstance(const CCode& code, RValue& result) {
  // Room creation code has no instance of its own, so it runs as self and other on a temporary
  // instance that is gone when the call returns.
  CInstance temporary(tables_, 0, 0, 0, 0);
  const InstanceRef self = RoomInstanceAccess::RefOf(&temporary);
  return interpreter_.RunCode(self, self, code, result);
}

void CGameRuntime::RunRoomCreationCode(const CRoom& room, const std::string& roomName) {
  std::string error;
  std::unique_ptr<CCode> code = compileProgram ? compileProgram(room.creationCode, error) : nullptr;
  if (!code) {
    ReportRuntimeError("COMPILATION ERROR in creation code of room " + roomName + "\r" + error,
                       false);
    return;
  }
  RValue result;
  if (!RunOnTemporaryInstance(*code, result)) {
    ReportRuntimeError("EXECUTION ERROR in creation code of room " + roomName + "\r" +
                           interpreter_.Pending().Format(),
                       false);
    interpreter_.ClearPending();
  }
}

void CGameRuntime::RoomStart(std::int32_t index, bool first) {
  // The pending code and input are reset first, so a request made in the previous room does not
  // affect this one.
  loop_.pendingCode = kPendingNone;
  input_.Clear();
  const CRoom* definition = game_.rooms.Get(index);
  if (definition == nullptr) {
    ReportRuntimeError("Unexisting room number: " + std::to_string(index), true);
    loop_.pendingCode = kPendingFatalError;
    return;
  }
  // runRooms_ is indexed by room number and grows on demand. Index 5 with 3 slots gives 6 slots,
  // the new ones null.
  if (static_cast<std::size_t>(index) >= runRooms_.size()) {
    runRooms_.resize(static_cast<std::size_t>(index) + 1);
  }
  currentRoomIndex_ = index;
  std::unique_ptr<CRunRoom>& slot = runRooms_[static_cast<std::size_t>(index)];
  const bool isNew = slot == nullptr;
  std::size_t definitionCount = 0;
  // Only a first visit, or a visit after a non-persistent room was dropped, builds the room from
  // its definition. A kept persistent room leaves definitionCount at 0, so its instances get no
  // creation code or create event again.
  if (isNew) {
    slot = std::make_unique<CRunRoom>(index, *definition, tables_);
    for (const RRoomInstance& placed : definition->instances) {
      CInstance* instance =
          slot->instances->AddWithId(placed.id, placed.objectIndex, placed.x, placed.y);
      instance->creation_code = RString(placed.creationCode);
    }
    definitionCount = definition->instances.size();
  }
  UseRoom(slot.get());
  if (onRoomSized) onRoomSized();

  CarryPersistentInstancesIn();
  const std::string roomName = game_.rooms.Name(index);
  CInstanceLists& lists = *currentRoom_->instances;
  // Positions below definitionCount are read as the placed instances. One destroyed because a
  // carried instance has its id gets neither creation code nor create event.
  for (std::size_t position = 0; position < definitionCount; ++position) {
    CInstance* instance = lists.At(position);
    if (instance == nullptr || instance->destroyed) continue;
    if (!instance->creation_code.Empty()) RunCreationCode(*instance, roomName);
    PerformEvent(instance, instance, kEventCreate, 0);
  }
  // Game Start runs only for the first room: after the create events, before the room creation
  // code and Room Start.
  if (first) PerformEventOnAll(kEventOther, kOtherGameStart);
  if (isNew && !currentRoom_->room.creationCode.empty()) {
    RunRoomCreationCode(currentRoom_->room, roomName);
  }
  PerformEventOnAll(kEventOther, kOtherRoomStart);
  // Drawing happens only when no room change or error was requested during these events and
  // automatic drawing is on. The transition hook is told whether it did, and the transition kind
  // is cleared only after a drawn start.
  const bool drawn = loop_.pendingCode == kPendingNone && loop_.automaticDraw;
  if (drawn) DrawRoom();
  if (performTransition) performTransition(drawn);
  if (drawn) loop_.transitionKind = 0;
}

void CGameRuntime::RoomEnd(bool gameEnd) {
  if (currentRoom_ == nullptr) return;
  if (prepareTransition) prepareTransition();
  CInstanceLists& lists = *currentRoom_->instances;
  // Purge runs before the end events, so those events see the list without whatever Purge removes.
  lists.Purge();

  // The end events run even though a request is pending; the request is kept, unless one of
  // them ended the game with a fatal error.
  const std::int32_t pending = loop_.pendingCode;
  loop_.pendingCode = kPendingNone;
  PerformEventOnAll(kEventOther, kOtherRoomEnd);
  if (gameEnd) PerformEventOnAll(kEventOther, kOtherGameEnd);
  if (loop_.pendingCode != kPendingFatalError) loop_.pendingCode = pending;

  // Persistent instances are copied after the end events, so the copies keep what those events
  // did. They are destroyed here, and CarryPersistentInstancesIn adds them to the next room.
  carried_.clear();
  for (std::size_t position = 0; position < lists.Count(); ++position) {
    CInstance* instance = lists.At(position);
    if (instance == nullptr || instance->destroyed || !instance->persistent) continue;
    carried_.push_back(std::make_unique<CInstance>(*instance));
    instance->destroyed = true;
  }

  // A non-persistent room's run copy is dropped, so its next start rebuilds it from the
  // definition. A persistent room keeps its instances in runRooms_.
  if (!currentRoom_->room.persistent) {
    const auto index = static_cast<std::size_t>(currentRoom_->index);
    UseRoom(nullptr);
    if (index < runRooms_.size()) runRooms_[index].reset();
  }
}

void CGameRuntime::ChangeRoom(std::int32_t index) {
  // Ending first lets persistent instances be carried before the new room starts.
  RoomEnd(false);
  RoomStart(index, false);
}

}  // namespace vrun
