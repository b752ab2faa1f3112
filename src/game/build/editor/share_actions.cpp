// The editor's share and import actions: a code to the clipboard, a pasted code into the history.
#include "game/build/editor/design_share.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "host/clipboard/clipboard.hpp"

namespace game {

void S1BuildEditorController::ShareDesign(host::Clipboard& clipboard) {
    const ShareCodeWriteResult code = DesignShare::Code(_session.Current(), _level.id);
    const bool copied = code && clipboard.SetText(*code.code);
    _session.SetMessage(DesignShare::Share(_session.Current(), _level.id, copied).message);
}

void S1BuildEditorController::ImportDesign(const std::optional<std::string>& code) {
    const DesignImportResult imported =
        DesignShare::Import(code, _level.id, S2LevelCatalog::Count(), _session.Rules(), _session.Config());
    if (!imported.design) {
        _session.SetMessage(imported.message);
        return;
    }
    // One undoable edit that replaces the whole design, its ids above every id this history gave out.
    const EditableBlueprint& design = *imported.design;
    Execute(
        [&design](EditableBlueprint& blueprint) {
            blueprint = DesignShare::Renumbered(design, blueprint.nextId);
            return true;
        },
        imported.message, imported.message);
}

} // namespace game
