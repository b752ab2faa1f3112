// Writing rendered sound as a WAV file: 16-bit PCM, one channel.
#pragma once

#include <filesystem>
#include <span>

namespace host {

/// Writes `samples` (each clamped to -1..1) at `sampleRate`; false when the file cannot be written.
bool WriteWavFile(const std::filesystem::path& file, std::span<const float> samples, int sampleRate);

} // namespace host
