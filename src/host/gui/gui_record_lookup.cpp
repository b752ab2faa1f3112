// Text lookups over a paint pass's records, topmost first.
#include "host/gui/gui_record_lookup.hpp"

namespace host {

// Walks the records from last drawn to first; a button match ends the search at once, while any
// other match is only held in case no button turns up.
const GuiDrawRecord* FindShownText(std::span<const GuiDrawRecord> records, std::string_view text) {
    const GuiDrawRecord* found = nullptr;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->text != text || it->kind == GuiElementKind::Texture)
            continue;
        if (it->kind == GuiElementKind::Button)
            return &*it;
        // Later matches lie further down, so the first one stays.
        if (found == nullptr)
            found = &*it;
    }
    return found;
}

const GuiDrawRecord* FindShownTextContaining(std::span<const GuiDrawRecord> records, std::string_view text) {
    // Unlike the exact search, this gives buttons no preference.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->kind != GuiElementKind::Texture && it->text.find(text) != std::string::npos)
            return &*it;
    return nullptr;
}

} // namespace host
