/*
 * Buffers a device in one 64 KiB block, in either direction. Writes gather in m_buf until it is
 * full or Flush is called, and reads refill it through Fill. Integers and doubles are copied in
 * native byte order, which the static_assert pins to little-endian. Texts carry a 1-, 3- or 7-byte
 * length prefix, and reading also accepts a form of 16-bit units marked by FF FFFE, converted to
 * UTF-8. Failures stick: after a refused write nothing more reaches the device, and once the
 * device ends or errs every later read returns false.
 */
#include "model/kv_archive.h"

#include <QIODevice>
#include <QString>

#include <bit>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "the .kvl forms are little-endian");

namespace
{
constexpr size_t kBufSize = 1 << 16;
}

CKVArchive::CKVArchive(QIODevice* pDevice, Mode mode)
    : m_pDevice(pDevice), m_mode(mode), m_buf(kBufSize)
{
}

CKVArchive::~CKVArchive()
{
    // Writes the tail when a caller never flushed, but the result is lost here. Store therefore
    // calls Flush itself.
    if (m_mode == store)
        Flush();
}

void CKVArchive::WriteBytes(const void* p, size_t n)
{
    const char* src = static_cast<const char*>(p);
    while (n > 0) {
        // A refused flush drops the rest of this write.
        if (m_nEnd == m_buf.size() && !Flush())
            return;
        const size_t k = std::min(n, m_buf.size() - m_nEnd);
        std::memcpy(m_buf.data() + m_nEnd, src, k);
        m_nEnd += k;
        src += k;
        n -= k;
    }
}

bool CKVArchive::Flush()
{
    // Once a write has failed, nothing more is written, so no later bytes land after the refused
    // part.
    if (m_nEnd > 0 && !m_bWriteFailed) {
        if (m_pDevice->write(m_buf.data(), qint64(m_nEnd)) != qint64(m_nEnd))
            m_bWriteFailed = true;
    }
    // Reset even on failure, so the buffer can keep taking bytes.
    m_nEnd = 0;
    return !m_bWriteFailed;
}

void CKVArchive::WriteInt32(int32_t n) { WriteBytes(&n, 4); }
void CKVArchive::WriteDouble(double d) { WriteBytes(&d, 8); }

void CKVArchive::WriteDateTime(const CKVDateTime& dt)
{
    WriteInt32(dt.m_status);
    WriteDouble(dt.m_dt);
}

void CKVArchive::WriteText(std::string_view s)
{
    const size_t n = s.size();
    // For example, 300 bytes is written as FF then 2C 01, and 70000 as FF FFFF then four bytes. A
    // length of 0xFFFE takes the 32-bit form, because FF FFFE on reading marks a wide text.
    if (n < 0xFF) {
        const uint8_t b = uint8_t(n);
        WriteBytes(&b, 1);
    } else if (n < 0xFFFE) {
        const uint8_t b = 0xFF;
        const uint16_t w = uint16_t(n);
        WriteBytes(&b, 1);
        WriteBytes(&w, 2);
    } else {
        const uint8_t b = 0xFF;
        const uint16_t w = 0xFFFF;
        const uint32_t d = uint32_t(n);
        WriteBytes(&b, 1);
        WriteBytes(&w, 2);
        WriteBytes(&d, 4);
    }
    WriteBytes(s.data(), n);
}

bool CKVArchive::Fill()
{
    if (m_bAtEnd)
        return false;
    // A read of 0 is the end and a negative read is an error; either ends reading for good through
    // m_bAtEnd.
    const qint64 got = m_pDevice->read(m_buf.data(), qint64(m_buf.size()));
    if (got <= 0) {
        m_bAtEnd = true;
        m_bReadFailed = got < 0;
        return false;
    }
    // Fill runs only when the buffer is used up, so starting over at 0 loses no unread bytes.
    m_nPos = 0;
    m_nEnd = size_t(got);
    return true;
}

bool CKVArchive::ReadBytes(void* p, size_t n)
{
    char* dst = static_cast<char*>(p);
    while (n > 0) {
        if (m_nPos == m_nEnd && !Fill())
            return false;
        const size_t k = std::min(n, m_nEnd - m_nPos);
        std::memcpy(dst, m_buf.data() + m_nPos, k);
        m_nPos += k;
        dst += k;
        n -= k;
    }
    return true;
}

qint64 CKVArchive::BytesLeft() const
{
    // A sequential device counts as 0, so a reservation based on this value covers only the bytes
    // already buffered.
    const qint64 device = m_pDevice->isSequential() ? 0 : m_pDevice->bytesAvailable();
    return device + qint64(m_nEnd - m_nPos);
}

bool CKVArchive::ReadInt32(int32_t& n) { return ReadBytes(&n, 4); }
bool CKVArchive::ReadDouble(double& d) { return ReadBytes(&d, 8); }

bool CKVArchive::ReadDateTime(CKVDateTime& dt)
{
    return ReadInt32(dt.m_status) && ReadDouble(dt.m_dt);
}

// Reads a length prefix. Unless bAfterMarker, the prefix FF FFFE marks a text of
// 16-bit units (bWide) whose own length follows in the same forms.
bool CKVArchive::ReadLength(uint32_t& n, bool& bWide, bool bAfterMarker)
{
    uint8_t b = 0;
    if (!ReadBytes(&b, 1))
        return false;
    if (b < 0xFF) {
        n = b;
        return true;
    }
    uint16_t w = 0;
    if (!ReadBytes(&w, 2))
        return false;
    // For example, FF FFFE 05 is a wide text of 5 units. FF FFFE FF FFFE is followed by a 32-bit
    // unit count, and a second marker is taken as that count's prefix, not as another marker.
    if (w == 0xFFFE && !bAfterMarker) {
        bWide = true;
        return ReadLength(n, bWide, true);
    }
    if (w < 0xFFFE) {
        n = w;
        return true;
    }
    // FFFF, or FFFE after the marker: a 32-bit length follows.
    return ReadBytes(&n, 4);
}

// Appends as the data arrives, so a length that runs past the end allocates only what exists.
bool CKVArchive::ReadRaw(std::string& s, uint64_t nBytes)
{
    s.clear();
    while (nBytes > 0) {
        if (m_nPos == m_nEnd && !Fill())
            return false;
        const size_t k = size_t(std::min<uint64_t>(nBytes, m_nEnd - m_nPos));
        s.append(m_buf.data() + m_nPos, k);
        m_nPos += k;
        nBytes -= k;
    }
    return true;
}

bool CKVArchive::ReadText(std::string& s)
{
    uint32_t n = 0;
    bool bWide = false;
    if (!ReadLength(n, bWide, false))
        return false;
    if (!bWide)
        return ReadRaw(s, n);
    std::string bytes;
    // Computed in 64 bits, so a count near 2^32 cannot wrap.
    if (!ReadRaw(bytes, uint64_t(n) * 2))
        return false;
    // ReadRaw succeeded, so bytes holds exactly 2n bytes and fills every unit.
    std::u16string units(n, u'\0');
    std::memcpy(units.data(), bytes.data(), bytes.size());
    // An unpaired surrogate is no character: it becomes U+FFFD rather than Qt's "?", which
    // would read as a wildcard.
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // A high surrogate followed by a low one, such as D83D DE00, is kept as a pair. A lone low
        // surrogate, or a high surrogate without a following low one, becomes FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF)
            ++i;
        else if (u >= 0xD800 && u <= 0xDFFF)
            units[i] = 0xFFFD;
    }
    s = QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
    return true;
}
