/*
 * Checks CKVArchive's byte format and its failures: texts behind a length prefix of one of three
 * sizes, optionally in 16-bit characters that are read back as UTF-8, and little-endian integers
 * and dates. Written stores through a lambda into memory and checks Flush. ReadOneText reads one
 * text and expects the device not to fail, so a false return there means the data ended early.
 * DeviceFailures shows that a device failure instead sets ReadFailed or WriteFailed, and that a
 * failed store stays failed.
 */
#include "model/kv_archive.h"

#include "model/kvl_bytes.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
QByteArray Written(const std::function<void(CKVArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        // The archive lives in its own block, so it is flushed and gone before the bytes are
        // returned.
        CKVArchive ar(&buf, CKVArchive::store);
        write(ar);
        EXPECT_TRUE(ar.Flush());
    }
    return bytes;
}

// Reads one text from the bytes; false at an early end.
bool ReadOneText(const QByteArray& bytes, std::string& s)
{
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CKVArchive ar(&buf, CKVArchive::load);
    const bool ok = ar.ReadText(s);
    EXPECT_FALSE(ar.ReadFailed());
    return ok;
}
} // namespace

TEST(KVArchive, TextLengthPrefixes)
{
    struct Case
    {
        size_t length;
        QByteArray prefix;
    };
    // A length below 255 takes one byte. From 255 on, a marker ff is followed by a 16-bit
    // little-endian length, so 255 is ff ff00. ffff or fffe in that slot leads on to a 32-bit
    // length, so 65534 and up take seven bytes; 70000 (0x11170) is ff ffff 70110100.
    const Case cases[] = {
        {0, QByteArray::fromHex("00")},
        {3, QByteArray::fromHex("03")},
        {254, QByteArray::fromHex("fe")},
        {255, QByteArray::fromHex("ffff00")},
        {65533, QByteArray::fromHex("fffdff")},
        {65534, QByteArray::fromHex("ffffffFEFF0000")},
        {70000, QByteArray::fromHex("ffffff70110100")},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const QByteArray bytes = Written([&](CKVArchive& ar) { ar.WriteText(text); });
        EXPECT_EQ(bytes, c.prefix + QByteArray(qsizetype(c.length), 'x')) << c.length;
        std::string back;
        EXPECT_TRUE(ReadOneText(bytes, back)) << c.length;
        EXPECT_EQ(back, text) << c.length;
    }
    EXPECT_EQ(Written([](CKVArchive& ar) { ar.WriteText("abc"); }), QByteArray::fromHex("03616263"));
}

TEST(KVArchive, ReadsEveryLengthForm)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::string text;
    };
    // The marker ff feff starts 16-bit characters, followed by a length in the same forms that
    // counts 16-bit units, as in fffeff ff0200 41004200 for AB. An unpaired surrogate becomes
    // U+FFFD.
    const Case cases[] = {
        // The 16-bit form also carries short lengths.
        {"short length in 16 bits", QByteArray::fromHex("ff0300616263"), "abc"},
        {"short length in 32 bits", QByteArray::fromHex("ffffff02000000") + "hi", "hi"},
        {"16-bit characters", CKvlBytes().WideText(u"abc").Bytes(), "abc"},
        {"16-bit characters beyond ASCII", CKvlBytes().WideText(u"caf\u00e9 \u20ac").Bytes(),
         "caf\xC3\xA9 \xE2\x82\xAC"},
        {"surrogate pair", CKvlBytes().WideText(u"\U0001F600").Bytes(), "\xF0\x9F\x98\x80"},
        {"unpaired surrogates", CKvlBytes().WideText(u"a\xD800" u"b\xDC00").Bytes(),
         "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"16-bit characters, 16-bit length",
         QByteArray::fromHex("fffeff" "ff0200" "41004200"), "AB"},
        {"16-bit characters, 32-bit length",
         QByteArray::fromHex("fffeff" "ffffff01000000" "4100"), "A"},
        {"16-bit characters, FFFE after the marker: 32-bit length",
         QByteArray::fromHex("fffeff" "fffeff01000000" "4100"), "A"},
        {"empty 16-bit text", QByteArray::fromHex("fffeff00"), ""},
    };
    for (const auto& c : cases) {
        // Starting non-empty shows that the read replaces the text rather than appending to it.
        std::string s = "left over";
        EXPECT_TRUE(ReadOneText(c.bytes, s)) << c.what;
        EXPECT_EQ(s, c.text) << c.what;
    }
}

TEST(KVArchive, EarlyEnds)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray::fromHex("05616263"),           // fewer characters than the length
        QByteArray::fromHex("ff03"),               // cut inside the 16-bit length
        QByteArray::fromHex("ffffff0100"),         // cut inside the 32-bit length
        QByteArray::fromHex("fffeff03410042"),     // cut inside the 16-bit characters
        QByteArray::fromHex("ffffffffffffff") + "abc", // claims 4 GB, holds three bytes
        QByteArray::fromHex("fffeffffffffffffffff") + "ab", // claims 8 GB of 16-bit units
    };
    for (const auto& bytes : cases) {
        std::string s;
        EXPECT_FALSE(ReadOneText(bytes, s)) << bytes.toHex().constData();
        // A damaged length such as 0xffffffff must not reserve its claimed size up front.
        EXPECT_LE(s.capacity(), 1u << 20) << "no large allocation for a damaged length";
    }
}

TEST(KVArchive, IntegersAndDatesAreLittleEndianStatusFirst)
{
    CKVDateTime dt;
    dt.m_status = CKVDateTime::valid;
    dt.m_dt = 1.5;
    const QByteArray bytes = Written([&](CKVArchive& ar) {
        ar.WriteInt32(0x01020304);
        ar.WriteInt32(-1);
        ar.WriteDateTime(dt);
    });
    // A date is a 32-bit status, 0 for valid here, then the double 1.5 in little-endian IEEE form:
    // 12 bytes in all.
    EXPECT_EQ(bytes, QByteArray::fromHex("04030201" "ffffffff" "00000000" "000000000000f83f"));

    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CKVArchive ar(&buf, CKVArchive::load);
    int32_t a = 0, b = 0;
    CKVDateTime back;
    EXPECT_TRUE(ar.ReadInt32(a) && ar.ReadInt32(b) && ar.ReadDateTime(back));
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(back, dt);
    EXPECT_FALSE(ar.ReadInt32(a));
    EXPECT_FALSE(ar.ReadFailed()) << "the data ended; the device did not fail";
}

TEST(KVArchive, DeviceFailures)
{
    // Reading: the device fails after 10 bytes of a longer text.
    {
        // The prefix 0x14 announces 20 characters, but the device stops after 10 bytes.
        CFailingDevice dev(QByteArray::fromHex("14") + QByteArray(20, 'a'), 10);
        dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        CKVArchive ar(&dev, CKVArchive::load);
        std::string s;
        EXPECT_FALSE(ar.ReadText(s));
        EXPECT_TRUE(ar.ReadFailed());
    }
    // Writing: the device takes 100 bytes, then refuses.
    {
        CFailingDevice dev({}, 100);
        dev.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        CKVArchive ar(&dev, CKVArchive::store);
        // 51 bytes, the prefix plus 50 characters, fit within the 100 the device takes; 200000 do
        // not.
        ar.WriteText(std::string(50, 'a'));
        EXPECT_TRUE(ar.Flush());
        EXPECT_FALSE(ar.WriteFailed());
        ar.WriteText(std::string(200000, 'b'));
        EXPECT_FALSE(ar.Flush());
        EXPECT_TRUE(ar.WriteFailed());
        ar.WriteInt32(1);
        EXPECT_FALSE(ar.Flush()) << "a failed archive stays failed";
    }
}
