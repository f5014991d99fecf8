// The action functions in a running game: the relative option on positions and values,
// action_move's direction string, questions with their comparisons and chances, lives and
// their event, creating and changing instances with their events, calling scripts, the
// parent's event, and the texts of messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script_setup.h"
#include "builtins/action_arguments.h"
#include "runtime/game_fixture.h"
#include "script/random.h"
#include "script/script_table.h"

namespace vrun {
namespace {

using testing::GameFixture;

// The id of the acting mover. The tests below find later instances as kFirst + 1 and kFirst + 2,
// in the order their code creates them.
constexpr std::int32_t kFirst = 100001;

// obj_parent (logs "p" at creation), obj_mover (parent obj_parent, a 32x32 box; at creation it
// performs the parent's event, then logs its speed and direction), obj_other (logs "o" at
// creation and "d" when destroyed); obj_mover logs "L" at No More Lives. One mover stands at
// (100, 50) as the acting instance.
class ActionFunctions : public ::testing::Test {
 protected:
  // The constructor starts the game, creates the acting mover through code, and then empties the
  // log. The mover's Create event has already logged "p" and its motion, so each test starts with
  // an empty log.
  ActionFunctions() {
    const std::int32_t box = f.AddSolidSprite("spr_box", 32, 32);
    parent = f.AddObject("obj_parent");
    mover = f.AddObject("obj_mover", parent, box);
    other = f.AddObject("obj_other", -1, box);
    f.AddCode(parent, kEventCreate, 0, "global.log += 'p'");
    f.AddCode(mover, kEventCreate, 0,
              "action_inherited(); global.log += string(speed) + '/' + string(direction) + ' '");
    f.AddCode(mover, kEventOther, kOtherNoMoreLives, "global.log += 'L'");
    f.AddCode(other, kEventCreate, 0, "global.log += 'o'");
    f.AddCode(other, kEventDestroy, 0, "global.log += 'd'");
    f.AddRoom("room_a");
    f.Start();
    // global.log has to exist before instance_create, because the Create events append to it.
    f.Run("global.log = ''; instance_create(100, 50, obj_mover)");
    self = f.Find(kFirst);
    Log();
  }

  // Reads and then clears the log, so each call returns only what was logged since the previous
  // call.
  std::string Log() {
    const std::string log = f.GlobalText("log");
    f.Run("global.log = ''");
    return log;
  }

  // Runs `code` with the acting instance as self and the relative option given.
  RValue Act(const std::string& code, bool relative = false) {
    // argumentRelative stays set on the runtime after the call, and every Act sets it, so a call
    // without `relative` turns it back to false.
    f.runtime->argumentRelative = relative;
    return f.Run(code, self);
  }

  GameFixture f;
  std::int32_t parent = -1, mover = -1, other = -1;
  CInstance* self = nullptr;
};

TEST_F(ActionFunctions, RelativeAddsToPositionsAndValues) {
  struct Case {
    const char* setup;
    const char* action;
    bool relative;
    const char* check;
    double expected;
  };
  // Combined checks pack two values into one number. For example, a relative action_move_to(10,
  // 20) from (100, 50) gives 110 * 1000 + 70 = 110070. A relative action_set_gravity(10, 2) adds
  // 10 to the direction and 2 to the strength, giving 3 * 1000 + 280 = 3280. The reversed speeds
  // give -3 * 10 + 2 = -28.
  const Case cases[] = {
      {"hspeed = 2", "action_set_hspeed(3)", false, "hspeed", 3},
      {"hspeed = 2", "action_set_hspeed(3)", true, "hspeed", 5},
      {"vspeed = 2", "action_set_vspeed(-3)", true, "vspeed", -1},
      {"speed = 0", "action_set_motion(90, 4)", false, "vspeed", -4},
      {"direction = 0; speed = 4", "action_set_motion(90, 4)", false, "hspeed", 0},
      // Relative motion is added as a push: (4, 0) + (0, -4).
      {"direction = 0; speed = 4", "action_set_motion(90, 4)", true, "hspeed", 4},
      {"direction = 0; speed = 4", "action_set_motion(90, 4)", true, "vspeed", -4},
      {"direction = 0; speed = 4", "action_set_motion(90, 4)", true, "direction", 45},
      {"x = 100; y = 50", "action_move_to(10, 20)", false, "x * 1000 + y", 10020},
      {"x = 100; y = 50", "action_move_to(10, 20)", true, "x * 1000 + y", 110070},
      {"x = 100; y = 50; speed = 0", "action_move_point(100, 0, 5)", false, "vspeed", -5},
      {"x = 100; y = 50; speed = 0", "action_move_point(0, -50, 5)", true, "vspeed", -5},
      {"gravity = 1; gravity_direction = 270", "action_set_gravity(10, 2)", true,
       "gravity * 1000 + gravity_direction", 3280},
      {"friction = 1", "action_set_friction(0.5)", false, "friction", 0.5},
      {"friction = 1", "action_set_friction(0.5)", true, "friction", 1.5},
      {"alarm[0] = -1", "action_set_alarm(5, 0)", false, "alarm[0]", 5},
      {"alarm[0] = 3", "action_set_alarm(5, 0)", true, "alarm[0]", 8},
      // An alarm that is off starts at the steps even with the relative option.
      {"alarm[0] = -1", "action_set_alarm(5, 0)", true, "alarm[0]", 5},
      {"alarm[11] = 1", "action_set_alarm(5, 12)", false, "alarm[11]", 1},
      {"timeline_position = 3", "action_set_timeline_position(2.5)", true, "timeline_position", 5},
      {"x = 48; y = 80", "action_snap(32, 32)", false, "x * 1000 + y", 64064},
      {"xstart = 7; ystart = 8; x = 0; y = 0", "action_move_start()", false, "x * 1000 + y", 7008},
      {"hspeed = 3; vspeed = -2", "action_reverse_xdir(); action_reverse_ydir()", false,
       "hspeed * 10 + vspeed", -28},
  };
  // Cases share the one instance, and only what each setup assigns is reset, so values left by an
  // earlier case can reach a later one.
  for (const Case& c : cases) {
    Act(c.setup);
    Act(c.action, c.relative);
    EXPECT_DOUBLE_EQ(f.Real(std::string("return ") + c.check, self), c.expected)
        << c.action << (c.relative ? " relative" : "") << " after " << c.setup;
  }
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(ActionFunctions, MoveChoosesAmongTheMarkedDirections) {
  Act("direction = 90; speed = 3");
  // Marking only the middle of the nine directions stops the instance: speed 0 and direction 0.
  Act("action_move('000010000', 6)");
  EXPECT_EQ(self->speed(), 0);
  EXPECT_EQ(self->direction(), 0);

  // The choice among the marked directions draws from the game's random generator. Twenty seeds
  // check that the first and last marks only ever give 225 or 45, and that relative speed adds 2 +
  // 4 = 6.
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    GameRandom().SetSeed(seed);
    Act("speed = 2; action_move('100000001', 4)", true);
    EXPECT_TRUE(self->direction() == 225 || self->direction() == 45) << self->direction();
    EXPECT_DOUBLE_EQ(self->speed(), 6);
  }

  // With no direction marked, the motion stays as it was, without an error.
  Act("direction = 90; speed = 3; action_move('000000000', 6)");
  EXPECT_EQ(self->speed(), 3);
  EXPECT_TRUE(f.errors.empty());
  // A string of eight or ten marks, or a number, is an error, and the speed stays 3.
  for (const char* wrong :
       {"action_move('00001000', 1)", "action_move('0000100000', 1)", "action_move(5, 1)"}) {
    f.errors.clear();
    Act(wrong);
    EXPECT_EQ(f.errors, std::vector<std::string>{"Wrong argument to action_move()."}) << wrong;
    EXPECT_EQ(self->speed(), 3) << wrong;
  }
}

TEST_F(ActionFunctions, WrapOnlyWhenLeavingTheRoom) {
  const struct {
    const char* setup;
    std::int32_t direction;
    double x, y;
  } cases[] = {
      {"x = -1; y = 10; hspeed = -2", 0, 671, 10},  // 640 + the sprite's 32
      {"x = -1; y = 10; hspeed = 2", 0, -1, 10},    // moving back in: stays
      {"x = 640; y = 10; hspeed = 2", 2, 640 - 672, 10},
      {"x = 10; y = 480; vspeed = 1", 0, 10, 480},  // horizontal wrap only
      {"x = 10; y = 480; vspeed = 1", 1, 10, 480 - 512},
  };
  // The room's numbers come from the cases: an instance at x = 640 moving right wraps to 640 -
  // (640 + 32) = -32, the room width plus the sprite's 32. Moving back into the room, or along an
  // axis the direction argument leaves out, changes nothing.
  for (const auto& c : cases) {
    Act(std::string("speed = 0; ") + c.setup);
    Act("action_wrap(" + std::to_string(c.direction) + ")");
    EXPECT_EQ(self->x(), c.x) << c.setup;
    EXPECT_EQ(self->y(), c.y) << c.setup;
  }
}

TEST_F(ActionFunctions, SpriteActionsSetTheLook) {
  // The last argument of action_sprite_transform mirrors both axes here, giving scales -2 and -3.
  Act("action_sprite_set(spr_box, 0, 0.5); action_sprite_transform(2, 3, 45, 3)");
  EXPECT_EQ(self->image_speed, 0.5);
  EXPECT_EQ(self->image_xscale(), -2);
  EXPECT_EQ(self->image_yscale(), -3);
  EXPECT_EQ(self->image_angle(), 45);
  Act("action_sprite_color(255, 0.25); action_set_sprite(spr_box, 4)");
  EXPECT_EQ(self->image_blend, 255);
  EXPECT_EQ(self->image_alpha, 0.25);
  EXPECT_EQ(self->image_xscale(), 4);
  EXPECT_TRUE(f.errors.empty());
  // A sprite that does not exist gives this error and leaves image_speed at 0.5.
  Act("action_sprite_set(7, 0, 3)");
  EXPECT_EQ(f.errors, std::vector<std::string>{"Setting instance to non-existing sprite: 7"});
  EXPECT_EQ(self->image_speed, 0.5);
}

// The third argument of action_if_variable chooses the comparison: 0 for equal, 1 for less, 2 for
// greater. A value outside these answers 0, and 0.1 + 0.2 still counts as equal to 0.3.
// action_if(0.5) returns its value unchanged. The mover at (100, 50) lines up with a 25 by 10 grid
// but not with 30 across.
TEST_F(ActionFunctions, ComparisonsOfTheQuestions) {
  const struct {
    const char* call;
    double answer;
  } cases[] = {
      {"action_if_variable(1, 2, 1)", 1},
      {"action_if_variable(1, 2, 2)", 0},
      {"action_if_variable(2, 2, 0)", 1},
      {"action_if_variable(0.1 + 0.2, 0.3, 0)", 1},
      {"action_if_variable(3, 2, 2)", 1},
      {"action_if_variable(3, 2, 5)", 0},
      {"action_if_variable('abc', 'abd', 1)", 1},
      {"action_if_variable('abc', 'abc', 0)", 1},
      {"action_if_variable('B', 'a', 1)", 1},  // ordinal: upper case comes first
      {"action_if_variable('b', 'a', 2)", 1},
      {"action_if_number(obj_mover, 1, 0)", 1},
      {"action_if_number(obj_parent, 0, 2)", 1},  // the family counts the mover
      {"action_if_number(obj_other, 1, 1)", 1},
      {"action_if_score(10, 0)", 1},
      {"action_if_score(11, 1)", 1},
      {"action_if_life(3, 0)", 1},
      {"action_if_health(50, 2)", 1},
      {"action_if(0.5)", 0.5},
      {"action_if_aligned(25, 10)", 1},
      {"action_if_aligned(30, 0)", 0},
      {"action_if_previous_room()", 0},
      {"action_if_next_room()", 0},
  };
  f.loop.score = 10;
  f.loop.lives = 3;
  f.loop.health = 75;
  for (const auto& c : cases) {
    EXPECT_EQ(Act(std::string("return ") + c.call).real, c.answer) << c.call;
  }
  EXPECT_TRUE(f.errors.empty());
  // A string compared with a number answers 0 and reports this error.
  EXPECT_EQ(Act("return action_if_variable('1', 1, 0)").real, 0);
  EXPECT_EQ(f.errors, std::vector<std::string>{"Cannot compare arguments."});
}

// One draw below sides x 1000; the answer is whether it is at most 1000.
TEST_F(ActionFunctions, DiceFollowsTheDraw) {
  int yes = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    // A generator seeded like the game's gives the same draw, so the expected answer for two sides
    // is whether NextInteger(2000) is at most 1000.
    RandomGenerator expected(seed);
    const bool answer = expected.NextInteger(2000) <= 1000;
    GameRandom().SetSeed(seed);
    EXPECT_EQ(f.Real("return action_if_dice(2)"), answer ? 1 : 0) << seed;
    yes += answer ? 1 : 0;
  }
  // Neither always yes nor always no over 200 seeds, so the draw really decides.
  EXPECT_GT(yes, 0);
  EXPECT_LT(yes, 200);
  GameRandom().SetSeed(5);
  EXPECT_EQ(f.Real("return action_if_dice(1) + action_if_dice(-3)"), 2);
  EXPECT_EQ(GameRandom().Seed(), 5u);  // no draw for a certain answer
}

TEST_F(ActionFunctions, MouseQuestionSeesHeldAndReleasedButtons) {
  // With nothing pressed, action_if_mouse(0) answers 1. Once flags are set it answers 0.
  EXPECT_EQ(f.Real("return action_if_mouse(0)"), 1);
  f.input.buttonReleased[0] = true;
  f.input.buttonHeld[2] = true;
  // With release flag 0 and held flag 2 set, buttons 1 and 3 answer 1 and button 2 answers 0: 100
  // + 0 + 1 = 101.
  EXPECT_EQ(f.Real("return action_if_mouse(1) * 100 + action_if_mouse(2) * 10 + "
                   "action_if_mouse(3)"),
            101);
  EXPECT_EQ(f.Real("return action_if_mouse(0)"), 0);
}

TEST_F(ActionFunctions, LivesAndHealthPerformTheirEventsWhenRunningOut) {
  f.loop.lives = 3;
  // A relative -1 takes lives from 3 to 2.
  Act("action_set_life(-1)", true);
  EXPECT_EQ(f.loop.lives, 2);
  Act("action_set_life(1)");
  EXPECT_EQ(Log(), "");
  Act("action_set_life(0.4)");  // 0.4 is taken to 0
  EXPECT_EQ(f.loop.lives, 0);
  EXPECT_EQ(Log(), "L");
  // Lives already at 0 and going below it log no "L", so the event only comes when lives reach 0
  // from above.
  Act("action_set_life(-1)");
  EXPECT_EQ(Log(), "");

  f.loop.score = 5;
  // A relative 2.5 on a score of 5 gives 7, not 7.5.
  Act("action_set_score(2.5)", true);
  EXPECT_EQ(f.loop.score, 7);
  // Each TEST_F has a fresh fixture, so health starts at the fixture's value, and a relative -10
  // leaves 90.
  Act("action_set_health(-10)", true);
  EXPECT_EQ(f.loop.health, 90);
}

TEST_F(ActionFunctions, CreatedInstancesGetTheirMotionBeforeTheCreateEvent) {
  // The position is relative to the mover at (100, 50), giving (110, 70). The log "p4/90 " shows
  // that speed 4 and direction 90 were set before the Create event ran, and direction 90 gives
  // vspeed -4.
  Act("action_create_object_motion(obj_mover, 10, 20, 4, 90)", true);
  EXPECT_EQ(Log(), "p4/90 ");
  const CInstance* made = f.Find(kFirst + 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->x(), 110);
  EXPECT_EQ(made->y(), 70);
  EXPECT_EQ(made->vspeed(), -4);

  Act("action_create_object(obj_other, 1, 2)");
  EXPECT_EQ(Log(), "o");
  Act("action_create_object(99, 1, 2)");
  EXPECT_EQ(f.errors, std::vector<std::string>{"Creating instance for non-existing object: 99"});

  // Among the choices -1, obj_other, 99 and -1, the only one that exists is obj_other, and that is
  // what gets created. With none that exist, nothing is created and nothing is logged.
  Act("action_create_object_random(-1, obj_other, 99, -1, 5, 5)");
  EXPECT_EQ(Log(), "o");
  Act("action_create_object_random(-1, -1, 99, 98, 5, 5)");
  EXPECT_EQ(Log(), "");
}

TEST_F(ActionFunctions, ChangeObjectWithAndWithoutEvents) {
  f.Run("instance_create(0, 0, obj_other); instance_create(200, 200, obj_other)");
  Log();
  CInstance* first = f.Find(kFirst + 1);
  ASSERT_NE(first, nullptr);
  // With 0 as its second argument, action_change_object switches the object without running any
  // event.
  f.Run("action_change_object(obj_mover, 0)", first);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(f.Find(kFirst + 1)->object_index(), mover);

  CInstance* second = f.Find(kFirst + 2);
  ASSERT_NE(second, nullptr);
  // With 1 as its second argument, the old object's Destroy event logs "d" and then the new
  // object's Create event logs "p0/0 ".
  f.Run("action_change_object(obj_mover, 1)", second);
  EXPECT_EQ(Log(), "dp0/0 ");
  EXPECT_EQ(f.Find(kFirst + 2)->object_index(), mover);
}

TEST_F(ActionFunctions, KillPositionAndKillObject) {
  f.Run("instance_create(0, 0, obj_other); instance_create(200, 200, obj_other)");
  Log();
  // A relative (-90, -40) from (100, 50) is (10, 10). That point lies in the 32x32 box of the
  // instance at (0, 0) but not in the one at (200, 200).
  Act("action_kill_position(-90, -40)", true);  // (10, 10): the first one only
  EXPECT_EQ(Log(), "d");
  // A destroyed instance may be gone from the lookup or only marked as destroyed, so either is
  // accepted.
  EXPECT_TRUE(f.Find(kFirst + 1) == nullptr || f.Find(kFirst + 1)->destroyed);
  EXPECT_FALSE(f.Find(kFirst + 2)->destroyed);
  f.Run("action_kill_object()", f.Find(kFirst + 2));
  EXPECT_EQ(Log(), "d");
}

TEST_F(ActionFunctions, TimeLineActions) {
  // The position 5.5 becomes 6, and with these arguments the timeline is left stopped and looping.
  Act("action_timeline_set(2, 5.5, 1, 1)");
  EXPECT_EQ(self->timeline_index, 2);
  EXPECT_EQ(self->timeline_position, 6);
  EXPECT_FALSE(self->timeline_running);
  EXPECT_TRUE(self->timeline_loop);
  Act("action_timeline_start(); action_set_timeline_speed(2)");
  EXPECT_TRUE(self->timeline_running);
  EXPECT_EQ(self->timeline_speed, 2);
  // Stopping the timeline also sets its position back to 0.
  Act("action_timeline_stop()");
  EXPECT_EQ(self->timeline_position, 0);
  EXPECT_FALSE(self->timeline_running);
  // Here the position 1.5 becomes 2 and the timeline starts running.
  Act("action_set_timeline(3, 1.5)");
  EXPECT_EQ(self->timeline_index, 3);
  EXPECT_EQ(self->timeline_position, 2);
  EXPECT_TRUE(self->timeline_running);
}

TEST_F(ActionFunctions, GameRequestsAndCaption) {
  // Loading and restarting only set a pending request on the loop, so the test resets pendingCode
  // after each one to keep them apart.
  Act("action_load_game('save1')");
  EXPECT_EQ(f.loop.pendingCode, kPendingLoadGame);
  EXPECT_EQ(f.loop.loadFileName, "save1");
  f.loop.pendingCode = kPendingNone;
  Act("action_restart_game()");
  EXPECT_EQ(f.loop.pendingCode, kPendingRestart);
  f.loop.pendingCode = kPendingNone;
  // Moving past the last room is a fatal error, not an ordinary one.
  Act("action_next_room(0)");
  EXPECT_EQ(f.fatalErrors, std::vector<std::string>{"Moving to next room after the last room."});
  f.loop.pendingCode = kPendingNone;

  // The caption flags: 0 hides the score, 1 shows lives, and the health caption is "H".
  // scoreShownAtZero is checked to be true after this call.
  Act("action_set_caption(0, 'S', 1, 'L', 1, 'H')");
  EXPECT_FALSE(f.runtime->caption.showScore);
  EXPECT_TRUE(f.runtime->caption.showLives);
  EXPECT_EQ(f.runtime->caption.healthCaption, "H");
  EXPECT_TRUE(f.runtime->caption.scoreShownAtZero);
  std::vector<bool> cursorShown;
  // Records each call the runtime makes to show or hide the cursor, so the test can check the
  // order hide then show.
  f.runtime->setCursorVisible = [&](bool visible) { cursorShown.push_back(visible); };
  Act("action_set_cursor(spr_box, 0.4)");
  EXPECT_EQ(f.loop.cursorSprite, 0);
  EXPECT_FALSE(f.runtime->Game().settings.showCursor);
  Act("action_set_cursor(-1, 0.5)");
  EXPECT_EQ(f.loop.cursorSprite, -1);
  EXPECT_TRUE(f.runtime->Game().settings.showCursor);
  EXPECT_EQ(cursorShown, (std::vector<bool>{false, true}));

  // In secure mode, opening a webpage only reports this error.
  f.runtime->secureMode = true;
  Act("action_webpage('http://localhost/')");
  EXPECT_EQ(f.errors.back(), "In secure mode you cannot open webpages.");
}

// The script sees the five arguments and the acting instance as self; a failing script is
// reported as an error of the action and the calling code goes on.
TEST_F(ActionFunctions, ExecuteScriptPassesTheArguments) {
  // Scripts() is a shared table, so it is cleared before and after the test to keep these scripts
  // from other tests.
  Scripts().Clear();
  Scripts().Add("scr_args",
                "x = 7; return string(argument0) + argument1 + string(argument2) + "
                "string(argument3) + string(argument4) + string(argument5)");
  Scripts().Add("scr_fail", "return undefined_thing");
  ASSERT_TRUE(CompileScripts());
  // Five arguments are passed, so the unpassed argument5 reads as 0, giving the trailing 0 in
  // "1b3450". The script's x = 7 lands on the acting instance.
  EXPECT_EQ(Act("return action_execute_script(scr_args, 1, 'b', 3, 4, 5)").text.Str(), "1b3450");
  EXPECT_EQ(self->x(), 7);
  EXPECT_TRUE(f.errors.empty());

  // The failing script adds one ordinary error naming the script, and the calling code still
  // returns "on".
  EXPECT_EQ(Act("action_execute_script(scr_fail, 0, 0, 0, 0, 0); return 'on'").text.Str(), "on");
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_NE(f.errors[0].find("scr_fail"), std::string::npos) << f.errors[0];
  EXPECT_TRUE(f.fatalErrors.empty());
  Scripts().Clear();
}

TEST_F(ActionFunctions, InheritedOutsideAnEventDoesNothing) {
  // The mover's Create event uses action_inherited too, but run from plain code it logs nothing
  // and reports no error.
  Act("action_inherited()");
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(ActionFunctions, QuestionsAndMessagesClearTheInput) {
  // Key 65 and the first button are held before each call, to check that the question and the
  // message release them.
  f.input.keyHeld[65] = true;
  f.input.buttonHeld[0] = true;
  // Headless, the question takes its default answer, 1.
  EXPECT_EQ(f.Real("return action_if_question('Go on?')"), 1);  // the default answer
  EXPECT_FALSE(f.input.keyHeld[65]);
  f.input.buttonHeld[0] = true;
  f.Run("action_message('Hello')");
  EXPECT_FALSE(f.input.buttonHeld[0]);
}

TEST(ActionMessageText, HashBreaksLinesUnlessEscaped) {
  // "#" breaks the line, "\#" keeps a literal "#", and a lone trailing backslash stays as it is.
  EXPECT_EQ(MessageText("Line1#Line2\\#3"), "Line1\nLine2#3");
  EXPECT_EQ(MessageText("#\\"), "\n\\");
  EXPECT_EQ(MessageText(""), "");
}

}  // namespace
}  // namespace vrun
