#include "platform/png_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sdl/png_writer.h"
#include "platform/sdl/zlib_stream.h"

namespace testing_support {
namespace {

class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool bits(int n, std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < n; ++i) {
      if (pos_ >= size_ * 8) return false;
      out |= static_cast<std::uint32_t>((data_[pos_ / 8] >> (pos_ % 8)) & 1u) << i;
      ++pos_;
    }
    return true;
  }
  void alignToByte() { pos_ = (pos_ + 7) / 8 * 8; }
  std::size_t bytePos() const { return pos_ / 8; }
  void skipBytes(std::size_t n) { pos_ += n * 8; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Canonical Huffman decoding by code length counts.
struct Huffman {
  std::array<int, 16> counts{};
  std::vector<int> symbols;
  explicit Huffman(const std::vector<int>& lengths) {
    for (int l : lengths) ++counts[static_cast<std::size_t>(l)];
    counts[0] = 0;
    std::array<int, 16> offs{};
    for (std::size_t i = 1; i < 16; ++i) offs[i] = offs[i - 1] + counts[i - 1];
    symbols.assign(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s]) symbols[static_cast<std::size_t>(offs[static_cast<std::size_t>(lengths[s])]++)] = static_cast<int>(s);
  }
  bool decode(BitReader& r, int& out) const {
    int code = 0, first = 0, index = 0;
    for (std::size_t len = 1; len < 16; ++len) {
      std::uint32_t b;
      if (!r.bits(1, b)) return false;
      code |= static_cast<int>(b);
      const int count = counts[len];
      if (code - count < first) {
        out = symbols[static_cast<std::size_t>(index + (code - first))];
        return true;
      }
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return false;
  }
};

constexpr int kLenBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflateBlock(BitReader& r, const Huffman& lit, const Huffman& dist, std::vector<std::uint8_t>& out) {
  for (;;) {
    int sym;
    if (!lit.decode(r, sym)) return false;
    if (sym < 256) {
      out.push_back(static_cast<std::uint8_t>(sym));
    } else if (sym == 256) {
      return true;
    } else {
      sym -= 257;
      if (sym >= 29) return false;
      std::uint32_t e;
      if (!r.bits(kLenExtra[sym], e)) return false;
      const int len = kLenBase[sym] + static_cast<int>(e);
      int ds;
      if (!dist.decode(r, ds) || ds >= 30) return false;
      if (!r.bits(kDistExtra[ds], e)) return false;
      const std::size_t d = static_cast<std::size_t>(kDistBase[ds]) + e;
      if (d > out.size()) return false;
      for (int i = 0; i < len; ++i) out.push_back(out[out.size() - d]);
    }
  }
}

bool inflateZlib(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, std::string& error) {
  if (in.size() < 6 || (in[0] & 0x0F) != 8 || ((in[0] << 8) | in[1]) % 31 != 0) return error = "bad zlib header", false;
  BitReader r(in.data() + 2, in.size() - 6);
  std::uint32_t final = 0;
  do {
    std::uint32_t type;
    if (!r.bits(1, final) || !r.bits(2, type)) return error = "truncated deflate stream", false;
    if (type == 0) {
      r.alignToByte();
      const std::size_t p = r.bytePos();
      if (p + 4 > r.size()) return error = "truncated stored block", false;
      const unsigned len = r.data()[p] | r.data()[p + 1] << 8, nlen = r.data()[p + 2] | r.data()[p + 3] << 8;
      if ((len ^ 0xFFFFu) != nlen || p + 4 + len > r.size()) return error = "bad stored block", false;
      out.insert(out.end(), r.data() + p + 4, r.data() + p + 4 + len);
      r.skipBytes(4 + len);
    } else if (type == 1) {
      std::vector<int> l(288), d(30, 5);
      for (int i = 0; i < 288; ++i) l[static_cast<std::size_t>(i)] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      if (!inflateBlock(r, Huffman(l), Huffman(d), out)) return error = "bad fixed block", false;
    } else if (type == 2) {
      std::uint32_t hlit, hdist, hclen;
      if (!r.bits(5, hlit) || !r.bits(5, hdist) || !r.bits(4, hclen)) return error = "truncated header", false;
      static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
      std::vector<int> cl(19, 0);
      for (std::uint32_t i = 0; i < hclen + 4; ++i) {
        std::uint32_t v;
        if (!r.bits(3, v)) return error = "truncated", false;
        cl[static_cast<std::size_t>(order[i])] = static_cast<int>(v);
      }
      Huffman clh(cl);
      std::vector<int> lens;
      while (lens.size() < hlit + 257 + hdist + 1) {
        int sym;
        if (!clh.decode(r, sym)) return error = "bad code lengths", false;
        std::uint32_t rep;
        if (sym < 16) {
          lens.push_back(sym);
        } else if (sym == 16) {
          if (lens.empty() || !r.bits(2, rep)) return error = "bad repeat", false;
          lens.insert(lens.end(), 3 + rep, lens.back());
        } else if (sym == 17) {
          if (!r.bits(3, rep)) return error = "bad repeat", false;
          lens.insert(lens.end(), 3 + rep, 0);
        } else {
          if (!r.bits(7, rep)) return error = "bad repeat", false;
          lens.insert(lens.end(), 11 + rep, 0);
        }
      }
      const std::vector<int> ll(lens.begin(), lens.begin() + hlit + 257), dl(lens.begin() + hlit + 257, lens.end());
      if (!inflateBlock(r, Huffman(ll), Huffman(dl), out)) return error = "bad dynamic block", false;
    } else {
      return error = "reserved block type", false;
    }
  } while (!final);
  const std::uint8_t* t = in.data() + in.size() - 4;
  const std::uint32_t want = static_cast<std::uint32_t>(t[0]) << 24 | t[1] << 16 | t[2] << 8 | t[3];
  if (platform::adler32(out.data(), out.size()) != want) return error = "Adler-32 mismatch", false;
  return true;
}

std::uint32_t be32(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

}  // namespace

bool decodePng(const std::vector<std::uint8_t>& b, platform::PixelImage& out, std::string& error) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin())) return error = "no PNG signature", false;
  std::size_t p = 8;
  std::vector<std::uint8_t> idat;
  int w = 0, h = 0, channels = 0;
  bool ended = false;
  while (p + 12 <= b.size() && !ended) {
    const std::uint32_t len = be32(&b[p]);
    if (p + 12 + len > b.size()) return error = "truncated chunk", false;
    const std::string type(reinterpret_cast<const char*>(&b[p + 4]), 4);
    if (platform::crc32(&b[p + 4], len + 4) != be32(&b[p + 8 + len])) return error = "CRC mismatch in " + type, false;
    const std::uint8_t* body = &b[p + 8];
    if (type == "IHDR") {
      w = static_cast<int>(be32(body));
      h = static_cast<int>(be32(body + 4));
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0) return error = "unsupported IHDR", false;
      channels = body[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      idat.insert(idat.end(), body, body + len);
    } else if (type == "IEND") {
      ended = true;
    }
    p += 12 + len;
  }
  if (!ended || w <= 0 || h <= 0) return error = "missing IHDR or IEND", false;
  std::vector<std::uint8_t> raw;
  if (!inflateZlib(idat, raw, error)) return false;
  const std::size_t stride = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
  if (raw.size() != (stride + 1) * static_cast<std::size_t>(h)) return error = "wrong amount of pixel data", false;
  out.width = w;
  out.height = h;
  out.channels = channels;
  out.pixels.assign(stride * static_cast<std::size_t>(h), 0);
  const std::size_t bpp = static_cast<std::size_t>(channels);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
    const std::uint8_t* src = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
    std::uint8_t* row = &out.pixels[static_cast<std::size_t>(y) * stride];
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, bb = up ? up[i] : 0, c = (up && i >= bpp) ? up[i - bpp] : 0;
      int pred = 0;
      switch (filter) {
        case 0: break;
        case 1: pred = a; break;
        case 2: pred = bb; break;
        case 3: pred = (a + bb) / 2; break;
        case 4: {
          const int pp = a + bb - c, pa = std::abs(pp - a), pb = std::abs(pp - bb), pc = std::abs(pp - c);
          pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? bb : c);
          break;
        }
        default: return error = "bad filter type", false;
      }
      row[i] = static_cast<std::uint8_t>(src[i] + pred);
    }
  }
  return true;
}

bool readPngFile(const std::string& file, platform::PixelImage& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot read " + file, false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodePng(bytes, out, error);
}

}  // namespace testing_support
