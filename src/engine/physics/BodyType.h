#pragma once
#include <cstdint>

namespace engine::physics {

// Static bodies never move; kinematic bodies move only by the velocity they are given and push
// dynamic bodies without being pushed; dynamic bodies have mass and feel gravity and contacts.
// Contacts (and so events) only arise between pairs in which at least one body is dynamic.
enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

}  // namespace engine::physics
