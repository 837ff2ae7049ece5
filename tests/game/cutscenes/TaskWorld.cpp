/*
 * Defines the registrations through which the fixture's JSON can name these doubles.
 */
#include "tests/game/cutscenes/TaskWorld.h"

namespace CutsceneTest {

ENGINE_GRAPH_TASK(WaitInB);
ENGINE_COMPONENT(FakeScrim);
ENGINE_COMPONENT(FakeAscensionView);
ENGINE_COMPONENT(FakeRewardView);
ENGINE_COMPONENT(FakeGoalOverlay);

} // namespace CutsceneTest
