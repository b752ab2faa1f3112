// A friend's car arriving with the game's start (a shared link, or --car): the editor loads it as the
// player's first edit, as "导入" would.
#pragma once

#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <optional>
#include <string>

namespace game {

class S1BuildEditorController;

/// Sits beside the editor controller; takes the session's shared car at scene start and hands it to the
/// controller's import once the editor has drawn its first frame.
class SharedCarImport : public host::Component {
protected:
    void Start() override;
    void Update() override;

private:
    host::Ref<S1BuildEditorController> _editor;
    std::optional<std::string> _code;
};

} // namespace game
