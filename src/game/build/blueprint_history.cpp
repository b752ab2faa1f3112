// Undo and redo over whole designs: a change runs on a clone and becomes current on success, and the design
// it replaces is kept as it was.
#include "game/build/blueprint_history.hpp"

namespace game {

bool BlueprintHistory::Execute(const Mutation& mutation) {
    EditableBlueprint candidate = _current.Clone();
    if (!mutation(candidate))
        return false;
    // The current design is replaced right after: it becomes the undo step itself, no copy needed.
    _undo.push_back(std::move(_current));
    _redo.clear();
    _current = std::move(candidate);
    _changed.Raise();
    return true;
}

void BlueprintHistory::Undo() {
    if (_undo.empty())
        return;
    _redo.push_back(std::move(_current));
    _current = std::move(_undo.back());
    _undo.pop_back();
    _changed.Raise();
}

void BlueprintHistory::Redo() {
    if (_redo.empty())
        return;
    _undo.push_back(std::move(_current));
    _current = std::move(_redo.back());
    _redo.pop_back();
    _changed.Raise();
}

} // namespace game
