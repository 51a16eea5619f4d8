#pragma once

#include <QString>

#include <optional>

// Re-encodes a picked picture as JPEG, the type the registration upload declares.
namespace ImageCompressor {

inline constexpr int kProfileQuality = 80;

// Writes the picture at sourcePath as a JPEG file of that quality (0 to 100) to
// targetPath, scaled down (never up) to fit maxDimension pixels when that is above 0.
// Nothing when the source is not a readable picture or the write fails.
[[nodiscard]] std::optional<QString> compressToJpeg(const QString &sourcePath, const QString &targetPath,
                                                    int quality = kProfileQuality, int maxDimension = 0);

} // namespace ImageCompressor
