// Finding what a paint pass showed by its text, the way a player looks for a button.
#pragma once

#include "host/gui/gui_draw_record.hpp"

#include <span>
#include <string_view>

namespace host {

/// The topmost element showing exactly this text, buttons first (so a part row's title label
/// presses the row's button beneath it); textures never match. Null if none.
const GuiDrawRecord* FindShownText(std::span<const GuiDrawRecord> records, std::string_view text);
/// The topmost element whose text contains this text; null if none.
const GuiDrawRecord* FindShownTextContaining(std::span<const GuiDrawRecord> records, std::string_view text);

} // namespace host
