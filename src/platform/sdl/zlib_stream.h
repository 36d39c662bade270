#pragma once
// A small zlib encoder for screenshots: LZ77 over a 32 KiB window with the
// fixed Huffman codes of deflate. Interface pictures are mostly flat colour,
// so this gets within a small factor of a full encoder at a fraction of the code.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The bytes of a complete zlib stream (header, one final deflate block, Adler-32).
std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t size);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

}  // namespace platform
