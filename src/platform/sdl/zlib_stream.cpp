/*
 * Turns a byte buffer into a zlib stream in one greedy pass. zlibCompress follows earlier
 * positions with the same three-byte hash, then sends the longest repeat through match, or the
 * single byte through literal when there is none. Both write through one BitWriter that appends to
 * the output vector. The writer holds back up to seven bits, so the header bytes go in before its
 * first use and the checksum only after flush.
 */
#include "platform/sdl/zlib_stream.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;  // enough for flat pictures; longer chains buy little

// Base values and extra bits of the length codes 257..285 and distance codes 0..29.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                     33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Between calls fewer than 8 bits wait in acc_, so even 13 extra distance bits fit easily. The
// vector is borrowed and must outlive the writer.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Deflate packs values least significant bit first.
  void bits(std::uint32_t value, int count) {
    // value must have no bits set at or above count, or they would be ORed into the codes that
    // follow.
    acc_ |= static_cast<std::uint64_t>(value) << used_;
    used_ += count;
    while (used_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
      acc_ >>= 8;
      used_ -= 8;
    }
  }
  // Huffman codes go most significant bit first, so they are reversed here.
  void code(std::uint32_t code, int length) {
    std::uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
    bits(r, length);
  }
  void flush() {
    if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
    acc_ = 0;
    used_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  int used_ = 0;
};

// Also writes the end marker 256 and the length symbols from match. 'A' is 65, so it becomes 0x30
// + 65 = 0x71 in 8 bits; bytes from 144 up cost 9 bits.
void literal(BitWriter& w, unsigned symbol) {
  if (symbol < 144)
    w.code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.code(0x190 + (symbol - 144), 9);
  else if (symbol < 280)
    w.code(symbol - 256, 7);
  else
    w.code(0xC0 + (symbol - 280), 8);
}

// Picks the last table entry whose base does not exceed the value and sends the remainder as extra
// bits. Length 20 falls on base 19, index 12: symbol 269, then 1 in two bits. Distance 100 falls
// on base 97, index 13: code 13, then 3 in five bits.
void match(BitWriter& w, std::size_t length, std::size_t distance) {
  std::size_t li = 0;
  while (li + 1 < kLengthBase.size() && kLengthBase[li + 1] <= length) ++li;
  literal(w, static_cast<unsigned>(257 + li));
  if (kLengthExtra[li]) w.bits(static_cast<std::uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
  std::size_t di = 0;
  while (di + 1 < kDistBase.size() && kDistBase[di + 1] <= distance) ++di;
  w.code(static_cast<std::uint32_t>(di), 5);
  if (kDistExtra[di]) w.bits(static_cast<std::uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

// Reads three bytes, so the caller must have that many left. Different triples can share a hash,
// so a hit still has to be compared.
std::uint32_t hash3(const std::uint8_t* p) {
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16;
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::uint32_t adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  while (size > 0) {
    // 5552 is the longest run whose sums cannot overflow 32 bits.
    const std::size_t n = size < 5552 ? size : 5552;
    for (std::size_t i = 0; i < n; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    data += n;
    size -= n;
  }
  return b << 16 | a;
}

std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  out.reserve(size / 4 + 64);
  out.push_back(0x78);  // deflate, 32 KiB window
  out.push_back(0x01);  // fastest level; 0x7801 is divisible by 31 as the header check demands
  BitWriter w(out);
  w.bits(1, 1);  // final block
  w.bits(1, 2);  // fixed Huffman codes

  // head holds the newest position for each hash; prev, indexed by position modulo the window,
  // links it to the one before. -1 ends a chain.
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> prev(kWindow, -1);
  auto insert = [&](std::size_t pos) {
    if (pos + kMinMatch > size) return;
    const std::uint32_t h = hash3(data + pos);
    prev[pos % kWindow] = head[h];
    head[h] = static_cast<std::int64_t>(pos);
  };

  std::size_t pos = 0;
  while (pos < size) {
    std::size_t bestLen = 0, bestDist = 0;
    if (pos + kMinMatch <= size) {
      const std::size_t limit = std::min(kMaxMatch, size - pos);
      std::int64_t cand = head[hash3(data + pos)];
      for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
        const std::size_t c = static_cast<std::size_t>(cand);
        if (pos - c > kWindow - 1) break;
        // The comparison may run past pos into bytes the match itself will produce: ten equal
        // bytes become one literal and a match of length 9 at distance 1.
        std::size_t len = 0;
        while (len < limit && data[c + len] == data[pos + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = pos - c;
          if (len == limit) break;
        }
        const std::int64_t next = prev[c % kWindow];
        if (next >= cand) break;  // the slot was overwritten by a newer position
        cand = next;
      }
    }
    // A hash collision can leave a best length of 1 or 2, which deflate has no code for.
    if (bestLen >= kMinMatch) {
      match(w, bestLen, bestDist);
      for (std::size_t i = 0; i < bestLen; ++i) insert(pos + i);
      pos += bestLen;
    } else {
      literal(w, data[pos]);
      insert(pos);
      ++pos;
    }
  }
  literal(w, 256);  // end of block
  w.flush();
  const std::uint32_t check = adler32(data, size);
  // zlib stores the checksum most significant byte first. Empty input has checksum 1, so its
  // stream ends in 00 00 00 01.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}

}  // namespace platform
