// The system clipboard as plain text, for putting a share code where the player can paste it and for
// reading one back. The game's windows use the system's; tests and headless runs use one in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// False when the text could not be placed (no clipboard in this session).
    virtual bool SetText(std::string_view text) = 0;
    /// The clipboard's text; nothing when it is empty, holds no text or cannot be read.
    virtual std::optional<std::string> Text() = 0;
};

/// SDL's clipboard; works once SDL's video has started (a window or the offscreen driver), and reports
/// failure before that.
class SystemClipboard final : public Clipboard {
public:
    bool SetText(std::string_view text) override;
    std::optional<std::string> Text() override;
};

class MemoryClipboard final : public Clipboard {
public:
    bool SetText(std::string_view text) override {
        _text = std::string(text);
        return true;
    }
    std::optional<std::string> Text() override {
        return _text.empty() ? std::nullopt : std::optional<std::string>(_text);
    }

private:
    std::string _text;
};

} // namespace host
