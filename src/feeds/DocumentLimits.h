#pragma once
// The largest feed document the program reads, from the network (after decompression) or from a
// local file: one bad feed costs at most this much memory, not the machine's.

#include <cstdint>

inline constexpr std::int64_t MaxFeedDocumentBytes = 32 * 1024 * 1024;
