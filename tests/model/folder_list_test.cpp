/*
 * Checks CFolderList's byte format and its list operations. Files are put together field by field
 * with CKvlBytes (AppendRecordA, AppendRecordB), read into a list by Read through Serialize over
 * an in-memory QBuffer, and checked with ExpectRecordA and ExpectRecordB. Write serializes a list
 * back, so a round trip can be compared byte for byte. Every file built here starts with a 32-bit
 * word of 0 and a 32-bit record count. Damaged data shows up in the ok flag that Serialize clears,
 * while CFailingDevice tests device failures apart, through ReadFailed or WriteFailed.
 */
#include "model/folder_list.h"
#include "model/kv_archive.h"

#include "model/kvl_bytes.h"

#include <QBuffer>
#include <array>
#include <gtest/gtest.h>

namespace
{
CKVDateTime Valid(double d)
{
    CKVDateTime dt;
    dt.m_status = CKVDateTime::valid;
    dt.m_dt = d;
    return dt;
}

// The bytes of one record with distinct values in every field, put together by hand.
CKvlBytes& AppendRecordA(CKvlBytes& b)
{
    // Field order, as ExpectRecordA maps it: a reserved word, the path, last clean date, comment,
    // last result, exclude list, four flags (exclude program, library, custom, include only),
    // include list, two flags (exclude no extension, include no extension), then the added and
    // changed dates.
    return b.I32(0)
        .Text("/home/ann/tmp")
        .Date(CKVDateTime::valid, 45000.5)
        .Text("scratch")
        .Text("Files removed: 3")
        .Text("prg,obj")
        .I32(1).I32(0).I32(1).I32(0)
        .Text("tmp,bak")
        .I32(1).I32(0)
        .Date(CKVDateTime::valid, 44000.25)
        .Date(CKVDateTime::null, 0.0);
}

CKvlBytes& AppendRecordB(CKvlBytes& b)
{
    // Against A, each of the first four flags is flipped, the reserved word is non-zero, one date
    // is invalid but still carries a value and one is valid but negative, so reading is shown to
    // keep what is stored.
    return b.I32(7) // reserved, not interpreted
        .Text("/srv/B")
        .Date(CKVDateTime::null, 0.0)
        .Text("")
        .Text("")
        .Text("")
        .I32(0).I32(1).I32(0).I32(1)
        .Text("")
        .I32(0).I32(5) // any non-zero value is kept as it is
        .Date(CKVDateTime::invalid, 3.0)
        .Date(CKVDateTime::valid, -1.25);
}

void ExpectRecordA(const CFolderData& r)
{
    EXPECT_EQ(r.GetPath(), "/home/ann/tmp");
    EXPECT_EQ(r.m_dtLastClean, Valid(45000.5));
    EXPECT_EQ(r.GetComment(), "scratch");
    EXPECT_EQ(r.GetLastResult(), "Files removed: 3");
    EXPECT_EQ(r.GetExcludeList(), "prg,obj");
    EXPECT_EQ(r.m_bExcludeProgram, 1);
    EXPECT_EQ(r.m_bExcludeLibrary, 0);
    EXPECT_EQ(r.m_bExcludeCustom, 1);
    EXPECT_EQ(r.m_bIncludeOnly, 0);
    EXPECT_EQ(r.GetIncludeList(), "tmp,bak");
    EXPECT_EQ(r.m_bExcludeNoExt, 1);
    EXPECT_EQ(r.m_bIncludeNoExt, 0);
    EXPECT_EQ(r.m_dtAdded, Valid(44000.25));
    EXPECT_EQ(r.m_dtChanged.m_status, CKVDateTime::null);
}

// Checks only some of B's fields; the rest, with the reserved word, are compared byte for byte
// when ReadsHandMadeFileAndWritesTheSameBytes writes the list back.
void ExpectRecordB(const CFolderData& r)
{
    EXPECT_EQ(r.GetPath(), "/srv/B");
    EXPECT_EQ(r.m_dtLastClean.m_status, CKVDateTime::null);
    EXPECT_EQ(r.GetComment(), "");
    EXPECT_EQ(r.GetLastResult(), "");
    EXPECT_EQ(r.m_bExcludeLibrary, 1);
    EXPECT_EQ(r.m_bIncludeOnly, 1);
    EXPECT_EQ(r.m_bIncludeNoExt, 5);
    EXPECT_EQ(r.m_dtAdded.m_status, CKVDateTime::invalid);
    EXPECT_EQ(r.m_dtChanged, Valid(-1.25));
}

// Reads a list from the bytes; returns the ok flag.
int32_t Read(const QByteArray& bytes, CFolderList& list)
{
    // QBuffer needs an array it can modify, hence the copy of the const input. The flag starts at
    // 1, so a 0 can only come from Serialize. ReadFailed must stay false because every input here
    // is damaged data, not a failing device.
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    CKVArchive ar(&buf, CKVArchive::load);
    int32_t ok = 1;
    list.Serialize(ar, &ok);
    EXPECT_FALSE(ar.ReadFailed());
    return ok;
}

QByteArray Write(CFolderList& list)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    CKVArchive ar(&buf, CKVArchive::store);
    int32_t ok = 1;
    list.Serialize(ar, &ok);
    EXPECT_EQ(ok, 1) << "writing never changes the ok flag";
    return bytes;
}
} // namespace

TEST(FolderList, EmptyListIsEightZeroBytes)
{
    CFolderList list;
    // The eight bytes are the leading word 0 and a record count of 0.
    EXPECT_EQ(Write(list), QByteArray(8, '\0'));
}

TEST(FolderList, ReadsHandMadeFileAndWritesTheSameBytes)
{
    CKvlBytes b;
    b.I32(0).I32(2);
    AppendRecordA(b);
    AppendRecordB(b);

    CFolderList list;
    EXPECT_EQ(Read(b.Bytes(), list), 1);
    ASSERT_EQ(list.GetCount(), 2);
    ExpectRecordA(*list.GetAt(0));
    ExpectRecordB(*list.GetAt(1));

    // The reserved words are written as 0, everything else as read.
    CKvlBytes expected;
    expected.I32(0).I32(2);
    AppendRecordA(expected);
    AppendRecordB(expected);
    QByteArray want = expected.Bytes();
    CKvlBytes recordA;
    AppendRecordA(recordA);
    // Offset 8 skips the leading word and the count, and adding record A's size lands on the first
    // byte of B's reserved word. The word held 7 and integers are little-endian, so zeroing that
    // low byte zeroes the whole word.
    want[8 + recordA.Bytes().size()] = 0; // the second record's reserved word
    EXPECT_EQ(Write(list).toHex().toStdString(), want.toHex().toStdString());
}

TEST(FolderList, WriteOfNewRecordsReadsBackEqual)
{
    CFolderList list;
    CFolderData& a = list.Add(CFolderData(Valid(46000.0)));
    a.SetPath("/data/\xC3\xA9t\xC3\xA9");
    // A length of 255 is the first that needs the 16-bit length form, and 70000 exceeds that form,
    // so both longer prefixes are written and read back here.
    a.SetComment(std::string(255, 'c'));
    a.SetIncludeList(std::string(70000, 'i'));
    a.m_bIncludeOnly = 1;
    CFolderData& b = list.Add(CFolderData(Valid(46001.5)));
    b.SetPath("/x");
    b.SetLastResult("done");
    b.SetLastClean(Valid(46002.0));
    list.Add(CFolderData(Valid(1.0))); // untouched: last clean and change time null

    CFolderList back;
    EXPECT_EQ(Read(Write(list), back), 1);
    ASSERT_EQ(back.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CFolderData& x = *list.GetAt(i);
        const CFolderData& y = *back.GetAt(i);
        EXPECT_EQ(y.GetPath(), x.GetPath());
        EXPECT_EQ(y.m_dtLastClean, x.m_dtLastClean);
        EXPECT_EQ(y.GetComment(), x.GetComment());
        EXPECT_EQ(y.GetLastResult(), x.GetLastResult());
        EXPECT_EQ(y.GetExcludeList(), x.GetExcludeList());
        EXPECT_EQ(y.GetIncludeList(), x.GetIncludeList());
        EXPECT_EQ(y.m_bExcludeProgram, x.m_bExcludeProgram);
        EXPECT_EQ(y.m_bExcludeLibrary, x.m_bExcludeLibrary);
        EXPECT_EQ(y.m_bExcludeCustom, x.m_bExcludeCustom);
        EXPECT_EQ(y.m_bIncludeOnly, x.m_bIncludeOnly);
        EXPECT_EQ(y.m_bExcludeNoExt, x.m_bExcludeNoExt);
        EXPECT_EQ(y.m_bIncludeNoExt, x.m_bIncludeNoExt);
        EXPECT_EQ(y.m_dtAdded, x.m_dtAdded);
        EXPECT_EQ(y.m_dtChanged, x.m_dtChanged);
    }
    // The third record was never given a comment, so this is the default a new record holds, and
    // it survives the round trip.
    EXPECT_EQ(back.GetAt(2)->GetComment(), "No comment");
    EXPECT_EQ(back.GetAt(2)->m_dtLastClean.m_status, CKVDateTime::null);
    EXPECT_EQ(back.GetAt(2)->m_dtChanged.m_status, CKVDateTime::null);
}

TEST(FolderList, ShortAndOddFiles)
{
    CKvlBytes one;
    one.I32(0).I32(1);
    AppendRecordA(one);

    CKvlBytes three;
    three.I32(0).I32(3);
    AppendRecordA(three);
    const QByteArray full = AppendRecordB(three).Bytes();

    struct Case
    {
        const char* what;
        QByteArray bytes;
        int32_t ok;
        int count;
    };
    // The count says how many records to read. Records read whole before the data ends are kept, a
    // record cut short is dropped and ok falls to 0, and bytes after the last counted record are
    // ignored. For example, count 3 over records A and B keeps both, with ok 0.
    const Case cases[] = {
        {"eight zero bytes", QByteArray(8, '\0'), 1, 0},
        // A negative count is damage, never an empty list.
        {"count -1", CKvlBytes().I32(0).I32(-1).Bytes(), 0, 0},
        {"count -1 before a record", AppendRecordA(CKvlBytes().I32(0).I32(-1)).Bytes(), 0, 0},
        {"large negative count", CKvlBytes().I32(0).I32(INT32_MIN).Bytes(), 0, 0},
        {"count 3, ends inside the second record", full.left(full.size() - 10), 0, 1},
        {"count 3, only two records", full, 0, 2},
        {"extra bytes after the last record", one.Bytes() + QByteArray("trailing junk"), 1, 1},
        {"no data", QByteArray(), 0, 0},
        {"ends inside the count", QByteArray(6, '\0'), 0, 0},
        {"count in the millions, no records", CKvlBytes().I32(0).I32(50000000).Bytes(), 0, 0},
    };
    for (const auto& c : cases) {
        CFolderList list;
        EXPECT_EQ(Read(c.bytes, list), c.ok) << c.what;
        EXPECT_EQ(list.GetCount(), c.count) << c.what;
        // Any record kept is the first one, which is record A in every case, so it is checked
        // whole.
        if (list.GetCount() > 0)
            ExpectRecordA(*list.GetAt(0));
    }
}

TEST(FolderList, ReadFailureOfTheDevice)
{
    CKvlBytes b;
    b.I32(0).I32(2);
    AppendRecordA(b);
    AppendRecordB(b);
    // The device fails after 40 bytes, only 32 of them into record A, whose path text alone takes
    // 14. The partly read record is not kept. Unbuffered stops QIODevice from reading ahead of the
    // archive.
    CFailingDevice dev(b.Bytes(), 40);
    dev.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    CKVArchive ar(&dev, CKVArchive::load);
    CFolderList list;
    int32_t ok = 1;
    list.Serialize(ar, &ok);
    EXPECT_TRUE(ar.ReadFailed());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(FolderList, StoreReportsAFailedWrite)
{
    CFolderList list;
    // 2000 records with 100-byte paths come to far more than the 1000 bytes the device takes.
    for (int i = 0; i < 2000; ++i)
        list.Add(CFolderData(Valid(1.0))).SetPath(std::string(100, 'p'));
    CFailingDevice dev({}, 1000);
    dev.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    CKVArchive ar(&dev, CKVArchive::store);
    EXPECT_FALSE(list.Store(ar));
    EXPECT_TRUE(ar.WriteFailed());
}

TEST(FolderList, FindByPathIsExact)
{
    CFolderList list;
    list.Add(CFolderData(Valid(1.0))).SetPath("/tmp/Temp");
    list.Add(CFolderData(Valid(1.0))).SetPath("/tmp/TEMP");
    list.Add(CFolderData(Valid(1.0))).SetPath("/tmp/TEMP");
    // Matching is exact and case-sensitive, with no path normalizing. Among duplicates the first
    // is returned: row 1, not row 2.
    EXPECT_EQ(list.FindByPath("/tmp/TEMP"), list.GetAt(1));
    EXPECT_EQ(list.FindByPath("/tmp/Temp"), list.GetAt(0));
    EXPECT_EQ(list.FindByPath("/tmp/temp"), nullptr);
    EXPECT_EQ(list.FindByPath("/tmp/Temp/"), nullptr);
    EXPECT_EQ(list.FindByPath("/tmp/./Temp"), nullptr);
}

TEST(FolderList, ListOperations)
{
    CFolderList list;
    EXPECT_TRUE(list.IsEmpty());
    for (const char* p : {"/a", "/b", "/c"})
        list.Add(CFolderData(Valid(1.0))).SetPath(p);
    // RemoveRecords takes row indices. After this removal "/c" moves to row 1, so {0, 1} names the
    // current rows and empties the list.
    list.RemoveRecords(std::array{1});
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetPath(), "/a");
    EXPECT_EQ(list.GetAt(1)->GetPath(), "/c");
    list.RemoveRecords(std::array{0, 1});
    EXPECT_TRUE(list.IsEmpty());
}

// A folder's result lands on its record only while the row holds the same folder; a missing
// folder is only reported back, and an analyze records nothing.
TEST(FolderListApplyResult, RecordsOnlyOnTheSameFolder)
{
    struct Case
    {
        const char* name;
        int nRow;
        const char* path;
        bool bListed;
        bool bClean;
        FolderResultApplied expected;
    };
    // Row 3 is past the three rows. A result marked not listed counts as missing only while its
    // row still holds its path. A result goes onto the record only for a clean of the row's own
    // listed folder.
    const Case cases[] = {
        {"clean of the row's folder", 1, "/b", true, true, resultRecorded},
        {"analyze of the row's folder", 1, "/b", true, false, resultNotApplied},
        {"the row holds another folder", 1, "/a", true, true, resultNotApplied},
        {"the row is gone", 3, "/b", true, true, resultNotApplied},
        {"missing folder", 2, "/c", false, true, resultMissing},
        {"missing folder of an analyze", 2, "/c", false, false, resultMissing},
        {"missing folder, another row", 0, "/c", false, true, resultNotApplied},
    };
    for (const Case& c : cases) {
        CFolderList list;
        for (const char* p : {"/a", "/b", "/c"}) {
            CFolderData record;
            record.SetPath(p);
            list.Add(std::move(record));
        }
        CFolderResult done;
        done.m_nRow = c.nRow;
        done.m_strPath = c.path;
        done.m_bListed = c.bListed;
        done.m_strResult = "OK";
        done.m_dtClean = CKVDateTime::Now();
        EXPECT_EQ(list.ApplyResult(done, c.bClean), c.expected) << c.name;
        for (int i = 0; i < list.GetCount(); ++i) {
            // Only a recorded result changes a last result, and only on its own row.
            const bool bRecorded = c.expected == resultRecorded && i == c.nRow;
            EXPECT_EQ(list.GetAt(i)->GetLastResult(), bRecorded ? "OK" : "") << c.name << " row " << i;
        }
    }
}
