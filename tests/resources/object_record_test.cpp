// Object, event, action and time line records: exact round trips, the version and count checks
// that reject a record, and damaged counts that must fail before anything is sized by them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "resources/object.h"
#include "resources/time_line.h"

namespace vrun {
namespace {

// Every field differs from its default. The stored kind and text counts, 5 and 3, differ from
// argumentCount 2, so a round trip must keep each count on its own.
CAction SampleAction() {
  CAction action;
  action.libraryId = 1;
  action.actionId = 102;
  action.kind = kActionNormal;
  action.mayBeRelative = true;
  action.isQuestion = true;
  action.showsAppliesTo = true;
  action.executionType = kExecuteFunction;
  action.functionName = "action_move";
  action.codeText = "lib\r\ncode";
  action.argumentCount = 2;
  action.argumentKinds = {3, 0, 1, 2, 15, 0, 0, 0};
  action.storedKindCount = 5;
  action.appliesTo = 7;
  action.relative = true;
  action.argumentTexts[0] = "000010000";
  action.argumentTexts[1] = "caf\xE9";
  action.storedTextCount = 3;
  action.negate = true;
  return action;
}

// Covers an event holding the sample action, a key event with code, a key event with no actions
// that is still stored, and an event with two actions.
CObject SampleObject() {
  CObject object;
  object.sprite = 4;
  object.solid = true;
  object.visible = false;
  object.depth = -10;
  object.persistent = true;
  object.parent = 2;
  object.mask = 5;
  object.EventSlot(kEventCreate, 0)->actions = {SampleAction()};
  object.EventSlot(kEventKeyboard, 37)->AddCodeAction("x -= 4");
  object.EventSlot(kEventKeyboard, 200);  // stored without actions
  object.EventSlot(kEventTrigger, 3)->actions = {SampleAction(), MakeCodeAction("y = 1")};
  return object;
}

// Writes a value into a fresh stream and returns its bytes, so records can be compared byte for
// byte.
template <typename T>
Bytes Written(const T& value, void (*write)(CStream&, const T&)) {
  CStream stream;
  write(stream, value);
  return stream.Content();
}

TEST(ObjectRecord, WrittenRecordsReadBackEqualAndRewriteTheSameBytes) {
  const CObject object = SampleObject();
  const Bytes bytes = Written(object, WriteObjectRecord);
  CStream stream(bytes);
  CObject read;
  ASSERT_TRUE(ReadObjectRecord(stream, read));
  // The read must consume the record exactly and leave no trailing bytes.
  EXPECT_EQ(stream.Remaining(), 0u);
  EXPECT_EQ(read, object);
  EXPECT_EQ(Written(read, WriteObjectRecord), bytes);

  CTimeLine timeLine;
  // Moments are added out of order and one has no actions; both facts must survive the round trip.
  timeLine.AddMoment(0).event.AddCodeAction("a = 1");
  timeLine.AddMoment(30).event.actions = {SampleAction()};
  timeLine.AddMoment(10);
  const Bytes timeLineBytes = Written(timeLine, WriteTimeLineRecord);
  CStream timeLineStream(timeLineBytes);
  CTimeLine readTimeLine;
  ASSERT_TRUE(ReadTimeLineRecord(timeLineStream, readTimeLine));
  EXPECT_EQ(readTimeLine, timeLine);
  EXPECT_EQ(Written(readTimeLine, WriteTimeLineRecord), timeLineBytes);
}

TEST(ObjectRecord, KeyEventsFormAnArrayUpToTheHighestNumber) {
  CObject object;
  object.EventSlot(kEventKeyboard, 200)->AddCodeAction("x = 1");
  // Key events are held as an array indexed by number, so one event at 200 makes the length 201,
  // while a type with no events has length 0.
  EXPECT_EQ(object.EventArrayLength(kEventKeyboard), 201);
  EXPECT_EQ(object.EventArrayLength(kEventStep), 0);
  EXPECT_EQ(object.OwnEvent(kEventKeyboard, 199), nullptr);
  EXPECT_NE(object.OwnEvent(kEventKeyboard, 200), nullptr);
  EXPECT_EQ(object.OwnEvent(kEventKeyboard, 201), nullptr);
  // EventSlot gives null for type 12 or number -1 instead of creating a slot.
  EXPECT_EQ(object.EventSlot(12, 0), nullptr);
  EXPECT_EQ(object.EventSlot(kEventAlarm, -1), nullptr);
  EXPECT_EQ(object.OwnEvent(-1, 0), nullptr);
}

// The record of an object as raw integers, so that single fields can be damaged.
struct RawObject {
  // The defaults describe one valid record: a single event of type 0 and number 0, holding one
  // action with one argument and eight kinds and eight texts.
  std::int32_t version = kObjectRecordVersion;
  std::int32_t lastType = 11;
  std::int32_t eventNumber = 0;
  std::int32_t eventVersion = kEventRecordVersion;
  std::int32_t actionCount = 1;
  std::int32_t actionVersion = kActionRecordVersion;
  std::int32_t argumentCount = 1;
  std::int32_t kindCount = 8;
  std::int32_t textCount = 8;
  bool cutShort = false;

  Bytes Build() const {
    CStream s;
    s.WriteInteger(version);
    for (int i = 0; i < 7; ++i)
      s.WriteInteger(i == 5 ? -1 : 0);  // sprite .. mask, no parent
    s.WriteInteger(lastType);
    // Writes one list per type from 0 to lastType, capped at 11 so a damaged lastType still yields
    // a finite record. Only type 0 holds an event, and each list ends with -1.
    for (std::int32_t type = 0; type <= lastType && type <= 11; ++type) {
      if (type == 0) {
        s.WriteInteger(eventNumber);
        s.WriteInteger(eventVersion);
        // Only one action body follows, whatever actionCount says.
        s.WriteInteger(actionCount);
        s.WriteInteger(actionVersion);
        for (int i = 0; i < 7; ++i)
          s.WriteInteger(0);
        s.WriteString("");
        s.WriteString("");
        s.WriteInteger(argumentCount);
        s.WriteInteger(kindCount);
        // At most eight kinds and eight texts are written even when the count claims nine, so
        // those cases test the count check alone.
        for (std::int32_t i = 0; i < kindCount && i < 8; ++i)
          s.WriteInteger(0);
        s.WriteInteger(-1);
        s.WriteBoolean(false);
        s.WriteInteger(textCount);
        for (std::int32_t i = 0; i < textCount && i < 8; ++i)
          s.WriteString("t");
        s.WriteBoolean(false);
      }
      s.WriteInteger(-1);
    }
    Bytes bytes = s.Content();
    // Dropping two bytes cuts into the final -1, so the reader runs out of data.
    if (cutShort) bytes.resize(bytes.size() - 2);
    return bytes;
  }
};

// Read stands for a true return, Rejected for a false one, and Damaged for a thrown StreamError.
enum class Outcome { Read, Rejected, Damaged };

Outcome ReadRaw(const RawObject& raw) {
  CStream stream(raw.Build());
  CObject object;
  try {
    return ReadObjectRecord(stream, object) ? Outcome::Read : Outcome::Rejected;
  } catch (const StreamError&) {
    return Outcome::Damaged;
  }
}

// Changed versions and counts out of range end in a false return, while a count that promises more
// data than there is ends in StreamError.
TEST(ObjectRecord, VersionsAndCountsAreChecked) {
  const struct {
    const char* what;
    std::function<void(RawObject&)> change;
    Outcome expected;
  } cases[] = {
      {"valid", [](RawObject&) {}, Outcome::Read},
      {"no event lists", [](RawObject& r) { r.lastType = -1; }, Outcome::Read},
      {"object version", [](RawObject& r) { r.version = 431; }, Outcome::Rejected},
      {"event version", [](RawObject& r) { r.eventVersion = 401; }, Outcome::Rejected},
      {"action version", [](RawObject& r) { r.actionVersion = 441; }, Outcome::Rejected},
      {"last type above 11", [](RawObject& r) { r.lastType = 12; }, Outcome::Rejected},
      {"argument count 9", [](RawObject& r) { r.argumentCount = 9; }, Outcome::Rejected},
      {"argument count -1", [](RawObject& r) { r.argumentCount = -1; }, Outcome::Rejected},
      {"9 kinds", [](RawObject& r) { r.kindCount = 9; }, Outcome::Rejected},
      {"9 texts", [](RawObject& r) { r.textCount = 9; }, Outcome::Rejected},
      {"huge action count", [](RawObject& r) { r.actionCount = 0x7FFFFFFF; }, Outcome::Damaged},
      {"cut short", [](RawObject& r) { r.cutShort = true; }, Outcome::Damaged},
  };
  for (const auto& c : cases) {
    RawObject raw;
    c.change(raw);
    EXPECT_EQ(ReadRaw(raw), c.expected) << c.what;
  }
}

TEST(ObjectRecord, AHugeEventNumberCostsNoMoreThanOneEvent) {
  RawObject raw;
  // The create event is kept under its own number, not as an array up to it, so the huge number
  // costs one event.
  raw.eventNumber = 0x7FFFFFFF;
  CStream stream(raw.Build());
  CObject object;
  ASSERT_TRUE(ReadObjectRecord(stream, object));
  EXPECT_EQ(object.EventsOfType(kEventCreate).size(), 1u);
  EXPECT_NE(object.OwnEvent(kEventCreate, 0x7FFFFFFF), nullptr);
}

// The writer looks past the stored last type for events added later; from a stored type far
// below -1 it used to count up through two billion types.
TEST(ObjectRecord, ALastEventTypeFarBelowZeroWritesBackAsStored) {
  RawObject raw;
  // With lastType below zero, Build writes no event lists, and rewriting gives the same bytes, so
  // the stored value is kept as it stands.
  raw.lastType = INT32_MIN;
  const Bytes bytes = raw.Build();
  CStream stream(bytes);
  CObject object;
  ASSERT_TRUE(ReadObjectRecord(stream, object));
  EXPECT_EQ(Written(object, WriteObjectRecord), bytes);
  // Adding a step event raises lastEventType to that type on the next write and read.
  object.EventSlot(kEventStep, 0)->AddCodeAction("x = 1");
  CStream again(Written(object, WriteObjectRecord));
  CObject read;
  ASSERT_TRUE(ReadObjectRecord(again, read));
  EXPECT_EQ(read.lastEventType, kEventStep);
  EXPECT_NE(read.OwnEvent(kEventStep, 0), nullptr);
}

TEST(ObjectRecord, RejectedRecordLeavesTheTargetAsItWas) {
  RawObject raw;
  // The bad action version lies deep in the record, past the object fields and the event header,
  // yet the target must still equal SampleObject.
  raw.actionVersion = 1;
  CStream stream(raw.Build());
  CObject object = SampleObject();
  EXPECT_FALSE(ReadObjectRecord(stream, object));
  EXPECT_EQ(object, SampleObject());
}

TEST(TimeLineRecord, VersionsAndMomentCountsAreChecked) {
  // Builds a time line record of version and moment count, then one moment: position 5, its event
  // version and a zero.
  auto build = [](std::int32_t version, std::int32_t count, std::int32_t eventVersion) {
    CStream s;
    s.WriteInteger(version);
    s.WriteInteger(count);
    s.WriteInteger(5);
    s.WriteInteger(eventVersion);
    s.WriteInteger(0);
    return s.Content();
  };
  auto read = [](const Bytes& bytes) {
    CStream stream(bytes);
    CTimeLine timeLine;
    try {
      return ReadTimeLineRecord(stream, timeLine) ? Outcome::Read : Outcome::Rejected;
    } catch (const StreamError&) {
      return Outcome::Damaged;
    }
  };
  // Version 500 with event version 400 is accepted, and changing either one is refused. A billion
  // moments over data for one ends in StreamError.
  EXPECT_EQ(read(build(500, 1, 400)), Outcome::Read);
  EXPECT_EQ(read(build(501, 1, 400)), Outcome::Rejected);
  EXPECT_EQ(read(build(500, 1, 800)), Outcome::Rejected);
  EXPECT_EQ(read(build(500, 1000000000, 400)), Outcome::Damaged);
}

}  // namespace
}  // namespace vrun
