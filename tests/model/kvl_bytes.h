/*
 * Builds .kvl test input as little-endian bytes by chaining appends into one QByteArray. Wider
 * values split into narrower ones down to Byte. CFailingDevice is a sequential QIODevice: reads
 * serve its array from the front, writes append to it, and both advance one shared position that
 * stops at nLimit.
 */
#pragma once

#include "model/kv_date_time.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <cstring>
#include <string_view>

// .kvl bytes put together by hand, independently of the writer under test.
class CKvlBytes
{
public:
    CKvlBytes& Byte(uint8_t b)
    {
        m_bytes.append(char(b));
        return *this;
    }
    // Low byte first: U16(0x1234) appends 0x34, then 0x12.
    CKvlBytes& U16(uint16_t n) { return Byte(n & 0xFF).Byte(n >> 8); }
    CKvlBytes& I32(int32_t v)
    {
        const auto n = uint32_t(v);
        return U16(n & 0xFFFF).U16(n >> 16);
    }
    CKvlBytes& Double(double d)
    {
        uint64_t n = 0;
        std::memcpy(&n, &d, 8);
        // The double's bit pattern, copied unchanged, goes out as two 32-bit halves, low half
        // first.
        return I32(int32_t(n & 0xFFFFFFFF)).I32(int32_t(n >> 32));
    }
    CKvlBytes& Date(int32_t status, double d) { return I32(status).Double(d); }
    CKvlBytes& Date(const CKVDateTime& dt) { return Date(dt.m_status, dt.m_dt); }
    CKvlBytes& Raw(std::string_view s)
    {
        m_bytes.append(s.data(), qsizetype(s.size()));
        return *this;
    }
    // The shortest length prefix and the bytes, as every writer stores a text.
    CKvlBytes& Text(std::string_view s)
    {
        // Lengths up to 254 take one byte. Longer ones take 0xFF and a 16-bit length, or 0xFF,
        // 0xFFFF and a 32-bit length: 300 bytes give FF 2C 01.
        if (s.size() < 0xFF)
            Byte(uint8_t(s.size()));
        else if (s.size() < 0xFFFE)
            Byte(0xFF).U16(uint16_t(s.size()));
        else
            Byte(0xFF).U16(0xFFFF).I32(int32_t(s.size()));
        return Raw(s);
    }
    // The 16-bit form with a one-byte length.
    CKvlBytes& WideText(std::u16string_view s)
    {
        // The marker FF FE FF comes first, then the count of UTF-16 units, then each unit low byte
        // first.
        Byte(0xFF).U16(0xFFFE).Byte(uint8_t(s.size()));
        for (char16_t u : s)
            U16(u);
        return *this;
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A device that hands over or takes only its first nLimit bytes, then fails.
class CFailingDevice : public QIODevice
{
public:
    CFailingDevice(QByteArray data, qint64 nLimit) : m_data(std::move(data)), m_nLimit(nLimit) {}
    bool isSequential() const override { return true; }
    const QByteArray& Written() const { return m_data; }

protected:
    qint64 readData(char* p, qint64 n) override
    {
        // With limit 5, pos 3, data 10 and n 8, k is 2; at the limit it returns -1, not 0.
        const qint64 k = std::min({n, m_nLimit - m_nPos, qint64(m_data.size()) - m_nPos});
        if (k <= 0)
            return -1;
        std::memcpy(p, m_data.constData() + m_nPos, size_t(k));
        m_nPos += k;
        return k;
    }
    qint64 writeData(const char* p, qint64 n) override
    {
        // A write that would cross the limit is refused whole and appends nothing.
        if (m_nPos + n > m_nLimit)
            return -1;
        m_data.append(p, n);
        m_nPos += n;
        return n;
    }

private:
    QByteArray m_data;
    qint64 m_nLimit;
    qint64 m_nPos = 0;
};
