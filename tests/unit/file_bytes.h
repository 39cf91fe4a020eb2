// Writing the bytes of made-up files: little- and big-endian numbers, byte lists, repeats.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <initializer_list>

namespace pf::test {

inline void Le16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
inline void Le32(QByteArray& out, int64_t v)
{
    Le16(out, int(v & 0xFFFF));
    Le16(out, int((v >> 16) & 0xFFFF));
}
// Overwrites the four bytes at `at` with v, little-endian.
inline void SetLe32(QByteArray& out, qsizetype at, int64_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline void Be16(QByteArray& out, int v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}
inline void Be32(QByteArray& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline QByteArray Repeated(const QByteArray& piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace pf::test
