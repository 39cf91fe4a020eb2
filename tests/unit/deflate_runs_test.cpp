// The PNG writer's deflate encoder: zlib's inflate gives back every kind of input exactly, alone
// and as pieces joined into one stream.
#include "files/formats_internal.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using pf::formats::DeflateRuns;

namespace {

using Bytes = std::vector<uint8_t>;

// Inflates a raw deflate stream; fails the test unless it ends exactly at the stream's end.
Bytes Inflate(const Bytes& stream, size_t expectedSize, const std::string& what)
{
    Bytes out(expectedSize + 16);
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_FINISH);
    EXPECT_EQ(r, Z_STREAM_END) << what << ": " << (z.msg ? z.msg : "no message");
    EXPECT_EQ(z.avail_in, 0u) << what << ": bytes after the end of the stream";
    out.erase(out.begin() + std::ptrdiff_t(z.total_out), out.end());
    inflateEnd(&z);
    return out;
}

Bytes Random(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& v : b)
        v = uint8_t(rng());
    return b;
}

// Runs of every length from 1 to 300 (and so every length symbol and extra bits), then 3 bytes
// that repeat the run before them only in part.
Bytes EveryRunLength()
{
    Bytes b;
    for (int len = 1; len <= 300; ++len)
        b.insert(b.end(), size_t(len), uint8_t(len));
    b.insert(b.end(), {7, 7, 8});
    return b;
}

// Symbol counts that grow as Fibonacci's numbers: Huffman's code for them is deeper than 15 bits,
// the most deflate allows, so the lengths must be limited.
Bytes Fibonacci()
{
    Bytes b;
    uint64_t a = 1, c = 1;
    for (int symbol = 0; symbol < 27; ++symbol) {
        for (uint64_t i = 0; i < a; ++i) {
            b.push_back(uint8_t(symbol * 9));
            b.push_back(uint8_t(symbol * 9 + 1));   // no runs
        }
        const uint64_t next = a + c;
        a = c;
        c = next;
    }
    return b;
}

// Filtered rows of a smooth picture: small differences, many zeros.
Bytes SmoothRows(size_t n)
{
    Bytes b(n);
    std::mt19937 rng(3);
    for (size_t i = 0; i < n; ++i)
        b[i] = (i % 3001 == 0) ? 2 : uint8_t(int(rng() % 5) - 2);
    return b;
}

}  // namespace

TEST(DeflateRuns, InflatesToTheInput)
{
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"nothing", {}},
        {"one byte", {42}},
        {"two equal bytes", {9, 9}},
        {"a run of three", {5, 5, 5, 5}},
        {"zeros over several blocks", Bytes(700000, 0)},
        {"every run length", EveryRunLength()},
        {"every byte value once", [] { Bytes b; for (int v = 0; v < 256; ++v) b.push_back(uint8_t(v)); return b; }()},
        {"random bytes over several blocks", Random(600000, 1)},
        {"Fibonacci counts", Fibonacci()},
        {"smooth filtered rows", SmoothRows(1 << 20)},
    };
    for (const auto& c : cases) {
        Bytes stream;
        DeflateRuns(c.data.data(), c.data.size(), true, stream);
        EXPECT_TRUE(Inflate(stream, c.data.size(), c.what) == c.data) << c.what;
    }
}

// Pieces compressed one by one, each ending on a byte boundary, joined make one stream of their
// joined bytes; only the last piece ends it.
TEST(DeflateRuns, PiecesJoinIntoOneStream)
{
    const Bytes pieces[] = {Random(1000, 2), Bytes(5000, 0), {}, EveryRunLength(), SmoothRows(300000), {1}};
    Bytes stream, joined;
    for (size_t i = 0; i < std::size(pieces); ++i) {
        Bytes part;
        DeflateRuns(pieces[i].data(), pieces[i].size(), i + 1 == std::size(pieces), part);
        if (i + 1 < std::size(pieces)) {
            ASSERT_GE(part.size(), 4u);
            EXPECT_TRUE(std::equal(part.end() - 4, part.end(), Bytes{0, 0, 0xFF, 0xFF}.begin())) << "piece " << i;
        }
        stream.insert(stream.end(), part.begin(), part.end());
        joined.insert(joined.end(), pieces[i].begin(), pieces[i].end());
    }
    EXPECT_TRUE(Inflate(stream, joined.size(), "joined pieces") == joined);
}

// Runs cost little: a flat picture's rows shrink to a few hundredths of their size.
TEST(DeflateRuns, RunsAreCompact)
{
    const Bytes zeros(1 << 20, 0);
    Bytes stream;
    DeflateRuns(zeros.data(), zeros.size(), true, stream);
    EXPECT_LT(stream.size(), zeros.size() / 100);
}
