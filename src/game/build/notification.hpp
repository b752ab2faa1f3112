// A notification without arguments: handlers are called synchronously, in the order they were added.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

class Notification {
public:
    using Handler = std::function<void()>;
    using Token = std::uint64_t;

    /// Adds a handler; the token removes it again.
    Token Add(Handler handler) {
        _handlers.emplace_back(++_lastToken, std::move(handler));
        return _lastToken;
    }
    void Remove(Token token) {
        std::erase_if(_handlers, [token](const auto& entry) { return entry.first == token; });
    }
    /// Calls the handlers present when raised; a handler may add or remove handlers meanwhile.
    void Raise() const {
        const auto handlers = _handlers;
        for (const auto& [token, handler] : handlers)
            handler();
    }
    std::size_t HandlerCount() const { return _handlers.size(); }

private:
    std::vector<std::pair<Token, Handler>> _handlers;
    Token _lastToken = 0;
};

} // namespace game
