// A fast deflate encoder for filtered picture rows: each byte is a literal, or, where it repeats
// the byte before it 3 to 258 times, one copy at distance 1 (what zlib's run-length mode finds,
// without its general-purpose machinery). Each block gets Huffman codes made from its own counts.
//
// A block is walked once, into tokens and their counts; the codes are made from the counts; then
// the tokens are written, each through one table look-up and a bit writer without branches.
#include "files/formats_internal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <numeric>
#include <queue>
#include <vector>

namespace pf::formats {

namespace {

constexpr size_t kBlockBytes = size_t(1) << 18;   // input bytes a block at most
constexpr int kLiteralSymbols = 286;              // 0..255 bytes, 256 end of block, 257..285 lengths
constexpr int kEndOfBlock = 256;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxLengthCodeBits = 7;
constexpr int kMinRun = 3;
constexpr int kMaxRun = 258;

// The length symbol, its extra bits and their value for each copy length 3..258.
struct LengthCode {
    uint16_t symbol;
    uint8_t extraBits;
    uint8_t extra;
};

// The first length of each of the symbols 257..285 and their extra bits (RFC 1951, 3.2.5).
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

const std::array<LengthCode, kMaxRun + 1>& LengthCodes()
{
    static const auto table = [] {
        std::array<LengthCode, kMaxRun + 1> t{};
        for (int s = 0; s < 29; ++s) {
            // 258 has a symbol of its own; the one before it stops at 257.
            const int last = s == 28 ? 258 : std::min(kLengthBase[s] + (1 << kLengthExtraBits[s]) - 1, 257);
            for (int len = kLengthBase[s]; len <= last; ++len)
                t[size_t(len)] = {uint16_t(257 + s), uint8_t(kLengthExtraBits[s]), uint8_t(len - kLengthBase[s])};
        }
        return t;
    }();
    return table;
}

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The top bit of every byte of x that is zero, nothing else.
inline uint64_t ZeroBytes(uint64_t x)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & low7) + low7) | x | low7);
}

// The first of the eight bytes whose flag is set in a ZeroBytes mask (a mask of the loaded
// words' byte order).
inline int FirstFlagged(uint64_t mask)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_clzll(mask) >> 3;
#else
    return __builtin_ctzll(mask) >> 3;
#endif
}

// A block's tokens: 0..255 a literal byte, kRunToken + n a run of n (3..258) at distance 1.
constexpr uint16_t kRunToken = 256;
constexpr int kTokenKinds = kRunToken + kMaxRun + 1;

// Splits the bytes into tokens and counts the symbols they make. A run starts at byte i when bytes
// i, i + 1 and i + 2 all repeat byte i - 1; eight bytes at a time are checked for one, and the
// bytes before it are literals. Counts go to four tables in turn, so that counting the same byte
// again need not wait for the count before. Returns the number of tokens.
size_t Tokenize(const uint8_t* p, size_t n, uint16_t* tokens, std::vector<uint32_t>& counts)
{
    const auto& lengthCodes = LengthCodes();
    std::array<std::array<uint32_t, kLiteralSymbols>, 4> tally{};
    uint16_t* t = tokens;
    size_t i = 0;
    while (i < n) {
        if (i > 0 && i + 10 <= n) {
            const uint64_t repeats = ZeroBytes(Load64(p + i) ^ Load64(p + i - 1)) &
                                     ZeroBytes(Load64(p + i + 1) ^ Load64(p + i)) &
                                     ZeroBytes(Load64(p + i + 2) ^ Load64(p + i + 1));
            if (repeats == 0) {
                for (int k = 0; k < 8; ++k) {
                    t[k] = p[i + size_t(k)];
                    ++tally[size_t(k & 3)][p[i + size_t(k)]];
                }
                t += 8;
                i += 8;
                continue;
            }
            const int literals = FirstFlagged(repeats);
            for (int k = 0; k < literals; ++k) {
                t[k] = p[i + size_t(k)];
                ++tally[size_t(k & 3)][p[i + size_t(k)]];
            }
            t += literals;
            i += size_t(literals);
        }
        if (i > 0 && p[i] == p[i - 1]) {
            const uint8_t v = p[i - 1];
            const size_t most = std::min<size_t>(kMaxRun, n - i);
            size_t run = 1;
            // Eight bytes at a time while they all repeat it.
            const uint64_t all = uint64_t(v) * 0x0101010101010101ULL;
            while (run + 8 <= most && Load64(p + i + run) == all)
                run += 8;
            while (run < most && p[i + run] == v)
                ++run;
            if (run >= kMinRun) {
                *t++ = uint16_t(kRunToken + run);
                ++tally[1][lengthCodes[run].symbol];
                i += run;
                continue;
            }
        }
        *t++ = p[i];
        ++tally[0][p[i]];
        ++i;
    }
    counts.assign(kLiteralSymbols, 0);
    for (size_t s = 0; s < size_t(kLiteralSymbols); ++s)
        counts[s] = tally[0][s] + tally[1][s] + tally[2][s] + tally[3][s];
    return size_t(t - tokens);
}

// Code lengths for the symbols' counts, none longer than maxBits: Huffman's lengths, the longest
// then folded in until the code fits (a code is complete when its lengths fill the tree exactly),
// and given out again shortest first to the most frequent symbols. At least two symbols get a
// code, so that every code is complete.
void CodeLengths(std::vector<uint32_t> counts, int maxBits, uint8_t* lengths)
{
    const int n = int(counts.size());
    std::fill(lengths, lengths + n, uint8_t(0));
    int used = int(std::count_if(counts.begin(), counts.end(), [](uint32_t c) { return c > 0; }));
    for (int s = 0; used < 2 && s < n; ++s)
        if (counts[size_t(s)] == 0) {
            counts[size_t(s)] = 1;
            ++used;
        }

    // Huffman's tree over the used symbols; a node's depth is its parent's plus one.
    std::vector<int> symbols;
    for (int s = 0; s < n; ++s)
        if (counts[size_t(s)] > 0)
            symbols.push_back(s);
    const int leaves = int(symbols.size());
    std::vector<uint64_t> weight(size_t(2 * leaves));
    std::vector<int> parent(size_t(2 * leaves), -1);
    using Node = std::pair<uint64_t, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
    for (int i = 0; i < leaves; ++i) {
        weight[size_t(i)] = counts[size_t(symbols[size_t(i)])];
        queue.push({weight[size_t(i)], i});
    }
    int next = leaves;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        weight[size_t(next)] = a.first + b.first;
        parent[size_t(a.second)] = next;
        parent[size_t(b.second)] = next;
        queue.push({weight[size_t(next)], next});
        ++next;
    }
    std::vector<int> depth(size_t(next), 0);
    for (int i = next - 2; i >= 0; --i)   // parents come after their children
        depth[size_t(i)] = depth[size_t(parent[size_t(i)])] + 1;

    // How many codes of each length, the longest folded into maxBits, then the tree refilled: a
    // code of maxBits is dropped and a shorter one split until the lengths fill it exactly.
    std::vector<int> perLength(size_t(std::max(leaves, maxBits) + 1), 0);
    for (int i = 0; i < leaves; ++i)
        ++perLength[size_t(depth[size_t(i)])];
    for (size_t len = size_t(maxBits) + 1; len < perLength.size(); ++len) {
        perLength[size_t(maxBits)] += perLength[len];
        perLength[len] = 0;
    }
    uint64_t filled = 0;
    for (int len = 1; len <= maxBits; ++len)
        filled += uint64_t(perLength[size_t(len)]) << (maxBits - len);
    while (filled > (uint64_t(1) << maxBits)) {
        --perLength[size_t(maxBits)];
        for (int len = maxBits - 1; len > 0; --len)
            if (perLength[size_t(len)] > 0) {
                --perLength[size_t(len)];
                perLength[size_t(len) + 1] += 2;
                break;
            }
        --filled;
    }

    // The most frequent symbols get the shortest codes.
    std::vector<int> order = symbols;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return counts[size_t(a)] > counts[size_t(b)]; });
    size_t k = 0;
    for (int len = 1; len <= maxBits; ++len)
        for (int c = 0; c < perLength[size_t(len)]; ++c)
            lengths[order[k++]] = uint8_t(len);
}

// The canonical codes for the lengths (RFC 1951, 3.2.2), bit-reversed: deflate sends a Huffman
// code from its first bit, and the writer sends the low bits first.
void CanonicalCodes(const uint8_t* lengths, int n, uint16_t* codes)
{
    int perLength[kMaxCodeBits + 1] = {};
    for (int s = 0; s < n; ++s)
        ++perLength[lengths[s]];
    perLength[0] = 0;
    int next[kMaxCodeBits + 1] = {};
    int code = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + perLength[len - 1]) << 1;
        next[len] = code;
    }
    for (int s = 0; s < n; ++s) {
        const int len = lengths[s];
        if (len == 0) {
            codes[s] = 0;
            continue;
        }
        const int c = next[len]++;
        int reversed = 0;
        for (int b = 0; b < len; ++b)
            reversed |= ((c >> b) & 1) << (len - 1 - b);
        codes[s] = uint16_t(reversed);
    }
}

// Bits appended to a byte vector, the first bit sent as the lowest bit of a byte. Every put
// stores the whole 64-bit buffer and moves on by the bytes it completed, so nothing branches;
// room is made for each block's exact size (and 8 bytes more) before it is written.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out), pos_(out.size()) {}

    void reserve(uint64_t bits)
    {
        const size_t need = pos_ + size_t(bits / 8) + 16;
        if (out_.size() < need)
            out_.resize(need);
    }

    // count bits (up to 56), the low ones of bits; nothing above them may be set.
    inline void put(uint64_t bits, int count)
    {
        buffer_ |= bits << used_;
        used_ += count;
        uint64_t word = buffer_;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word);
#endif
        std::memcpy(out_.data() + pos_, &word, 8);
        const int whole = used_ >> 3;
        pos_ += size_t(whole);
        buffer_ >>= 8 * whole;   // whole is at most 7: used_ was below 8, count at most 56
        used_ &= 7;
    }

    // The bits so far, the last byte filled up with zeros; the vector ends there.
    void finish()
    {
        if (used_ > 0) {
            reserve(8);
            out_[pos_++] = uint8_t(buffer_);
        }
        buffer_ = 0;
        used_ = 0;
        out_.resize(pos_);
    }

private:
    std::vector<uint8_t>& out_;
    size_t pos_;
    uint64_t buffer_ = 0;
    int used_ = 0;
};

// One block with codes of its own; tokens is room for size tokens.
void Block(const uint8_t* data, size_t size, bool final, uint16_t* tokens, BitWriter& bits)
{
    const auto& lengthCodes = LengthCodes();
    std::vector<uint32_t> counts;
    const size_t tokenCount = Tokenize(data, size, tokens, counts);
    counts[kEndOfBlock] = 1;

    uint8_t codeBits[kLiteralSymbols];
    uint16_t codes[kLiteralSymbols];
    CodeLengths(counts, kMaxCodeBits, codeBits);
    CanonicalCodes(codeBits, kLiteralSymbols, codes);
    // Two distance codes of one bit each (a complete code; only distance 1 is used).
    const uint8_t distanceBits[2] = {1, 1};
    uint16_t distanceCodes[2];
    CanonicalCodes(distanceBits, 2, distanceCodes);

    // The code lengths of both codes, themselves sent with a code of their own: one symbol each.
    int literalCount = kLiteralSymbols;
    while (literalCount > 257 && codeBits[literalCount - 1] == 0)
        --literalCount;
    std::vector<uint8_t> sequence(codeBits, codeBits + literalCount);
    sequence.insert(sequence.end(), distanceBits, distanceBits + 2);
    std::vector<uint32_t> lengthCounts(19, 0);
    for (const uint8_t len : sequence)
        ++lengthCounts[len];
    uint8_t lengthBits[19];
    uint16_t lengthCodesSent[19];
    CodeLengths(lengthCounts, kMaxLengthCodeBits, lengthBits);
    CanonicalCodes(lengthBits, 19, lengthCodesSent);
    constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int orderCount = 19;
    while (orderCount > 4 && lengthBits[kOrder[orderCount - 1]] == 0)
        --orderCount;

    // What each token writes: its code, and for a run the extra bits and the distance's code.
    struct Code {
        uint32_t bits;
        uint32_t count;
    };
    std::array<Code, kTokenKinds> table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = {codes[b], codeBits[b]};
    for (int len = kMinRun; len <= kMaxRun; ++len) {
        const LengthCode& l = lengthCodes[size_t(len)];
        const uint32_t n = codeBits[l.symbol];
        table[size_t(kRunToken + len)] = {uint32_t(codes[l.symbol]) | (uint32_t(l.extra) << n) |
                                              (uint32_t(distanceCodes[0]) << (n + l.extraBits)),
                                          n + l.extraBits + distanceBits[0]};
    }

    // The block's exact size in bits: header, code lengths, then the tokens and the end.
    uint64_t total = 3 + 5 + 5 + 4 + 3 * uint64_t(orderCount);
    for (const uint8_t len : sequence)
        total += lengthBits[len];
    for (size_t k = 0; k < tokenCount; ++k)
        total += table[tokens[k]].count;
    total += codeBits[kEndOfBlock];
    bits.reserve(total);

    bits.put(final ? 1 : 0, 1);
    bits.put(2, 2);   // dynamic Huffman codes
    bits.put(uint32_t(literalCount - 257), 5);
    bits.put(2 - 1, 5);
    bits.put(uint32_t(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i)
        bits.put(lengthBits[kOrder[i]], 3);
    for (const uint8_t len : sequence)
        bits.put(lengthCodesSent[len], lengthBits[len]);

    // Two tokens a put: 21 bits each at most.
    size_t k = 0;
    for (; k + 1 < tokenCount; k += 2) {
        const Code a = table[tokens[k]], b = table[tokens[k + 1]];
        bits.put(uint64_t(a.bits) | (uint64_t(b.bits) << a.count), int(a.count + b.count));
    }
    if (k < tokenCount)
        bits.put(table[tokens[k]].bits, int(table[tokens[k]].count));
    bits.put(codes[kEndOfBlock], codeBits[kEndOfBlock]);
}

}  // namespace

void DeflateRuns(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& out)
{
    BitWriter bits(out);
    std::vector<uint16_t> tokens(std::min(kBlockBytes, size));
    size_t done = 0;
    do {
        const size_t n = std::min(kBlockBytes, size - done);
        Block(data + done, n, last && done + n == size, tokens.data(), bits);
        done += n;
    } while (done < size);
    if (!last) {
        // An empty stored block brings the stream to a byte boundary, as zlib's sync flush does:
        // its header, the rest of the byte, then the length 0 and its complement.
        bits.reserve(3);
        bits.put(0, 3);
        bits.finish();
        bits.reserve(32);
        bits.put(0xFFFF0000u, 32);
    }
    bits.finish();
}

}  // namespace pf::formats
