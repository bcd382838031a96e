#pragma once

// What a file is to the player: the profile's extension lists decide.
enum class MediaType { Audio = 0, Video = 1, Unsupported = 2 };
