// The design being edited with unlimited undo and redo. Every change runs on a fresh Clone of the current
// design and is adopted only when it reports success; the superseded design becomes one undo step.
#pragma once

#include "game/build/notification.hpp"
#include "game/domain/editable_blueprint.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace game {

class BlueprintHistory {
public:
    /// Changes its argument and returns true when the change is worth keeping.
    using Mutation = std::function<bool(EditableBlueprint&)>;

    /// Takes ownership of `initial` as the current design; both stacks start empty.
    explicit BlueprintHistory(EditableBlueprint initial) : _current(std::move(initial)) {}

    /// The design being edited. Read it; never change it (work on a Clone to try something out).
    const EditableBlueprint& Current() const { return _current; }
    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    std::size_t UndoDepth() const { return _undo.size(); }
    std::size_t RedoDepth() const { return _redo.size(); }

    /// Runs `mutation` on a clone of the current design. On true the clone becomes current, one undo step
    /// is recorded, redo is emptied and Changed is raised; on false nothing at all happens.
    bool Execute(const Mutation& mutation);
    /// Goes back one step (nothing when there is none).
    void Undo();
    /// Goes forward one undone step (nothing when there is none).
    void Redo();

    /// Raised after the current design was replaced, before Execute, Undo or Redo returns.
    Notification& Changed() { return _changed; }

private:
    std::vector<EditableBlueprint> _undo; ///< newest at the back
    std::vector<EditableBlueprint> _redo; ///< newest at the back
    EditableBlueprint _current;
    Notification _changed;
};

} // namespace game
