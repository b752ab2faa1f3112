// Construction milestones: the building goals that pay engineering points once per level. The editor calls
// these after scene start and after every change of the design; they pay nothing until the milestone
// rules are wired in here.
#include "game/build/editor/s1_build_editor_controller.hpp"

namespace game {

void S1BuildEditorController::SeedConstructionMilestones() {}

void S1BuildEditorController::EvaluateConstructionMilestones() {}

} // namespace game
