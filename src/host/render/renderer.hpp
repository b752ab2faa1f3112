// What sprite, quad batch and polyline renderers share: a sorting order and their place in the scene's draw
// list.
#pragma once

#include "host/scene/component.hpp"

#include <cstddef>
#include <cstdint>

namespace host {

/// A component the world renderer draws. It is in its scene's RenderList exactly while it is active
/// and enabled, so drawing never scans components that do not draw.
class Renderer : public Component {
public:
    enum class Kind : std::uint8_t { Sprite, Line, Quads };

    Kind GetKind() const { return _kind; }
    /// Higher orders draw over lower ones.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Creation order among the scene's renderers; breaks ties between equal orders and depths.
    std::uint64_t Sequence() const { return _sequence; }

protected:
    explicit Renderer(Kind kind) : _kind(kind) {}

    void Awake() final;
    /// The next place in the scene's creation order of renderers (for what a renderer draws as many).
    std::uint64_t NewSequence();
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class RenderList;

    Kind _kind;
    int _sortingOrder = 0;
    std::uint64_t _sequence = 0;
    std::size_t _listIndex = static_cast<std::size_t>(-1);
};

} // namespace host
