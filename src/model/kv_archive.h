#pragma once

#include "model/kv_date_time.h"

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

// A little-endian byte stream over a device, in the forms of the .kvl file: 32-bit
// integers, doubles, date-time values (status first) and length-prefixed texts.
// Reads return false at an early end of the data; nothing read is trusted for an
// allocation, so a damaged length only ends the data early.
class CKVArchive
{
public:
    enum Mode { store, load };

    CKVArchive(QIODevice* pDevice, Mode mode);
    ~CKVArchive();
    CKVArchive(const CKVArchive&) = delete;
    CKVArchive& operator=(const CKVArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }

    void WriteInt32(int32_t n);
    void WriteDouble(double d);
    void WriteDateTime(const CKVDateTime& dt);
    void WriteText(std::string_view s);
    // Hands the buffered bytes to the device; false when the device refused any write.
    bool Flush();
    bool WriteFailed() const { return m_bWriteFailed; }

    bool ReadInt32(int32_t& n);
    bool ReadDouble(double& d);
    bool ReadDateTime(CKVDateTime& dt);
    // Accepts the 8-bit form and the 16-bit form (converted to UTF-8).
    bool ReadText(std::string& s);
    // The device reported a read error (as opposed to the data simply ending).
    bool ReadFailed() const { return m_bReadFailed; }
    // Bytes still to be read as far as the device knows (0 for a sequential device).
    qint64 BytesLeft() const;

private:
    bool Fill();
    bool ReadBytes(void* p, size_t n);
    bool ReadLength(uint32_t& n, bool& bWide, bool bAfterMarker);
    bool ReadRaw(std::string& s, uint64_t nBytes);
    void WriteBytes(const void* p, size_t n);

    QIODevice* m_pDevice;
    Mode m_mode;
    std::vector<char> m_buf;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    bool m_bWriteFailed = false;
    bool m_bReadFailed = false;
    bool m_bAtEnd = false;
};
