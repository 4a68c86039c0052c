// Feeds arbitrary bytes to the .kvl reader: nothing may crash it, and whatever it
// reads must write back and read again to the same records, byte for byte.
#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QBuffer>
#include <QByteArray>

namespace
{
QByteArray Written(CFolderList& list)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    CKVArchive ar(&buf, CKVArchive::store);
    int32_t ok = 1;
    list.Serialize(ar, &ok);
    if (ar.WriteFailed() || ok != 1)
        __builtin_trap();
    return out;
}

int32_t Read(const QByteArray& bytes, CFolderList& list)
{
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    CKVArchive ar(&in, CKVArchive::load);
    int32_t ok = 1;
    list.Serialize(ar, &ok);
    if (ar.ReadFailed())
        __builtin_trap();
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFolderList list;
    Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), list);
    // Any day number, however damaged, converts or is refused without harm.
    for (int i = 0; i < list.GetCount(); ++i) {
        const CFolderData& r = *list.GetAt(i);
        (void)r.m_dtLastClean.ToQDateTime();
        (void)r.m_dtAdded.ToQDateTime();
        (void)r.m_dtChanged.ToQDateTime();
    }

    const QByteArray first = Written(list);
    CFolderList again;
    if (Read(first, again) != 1 || again.GetCount() != list.GetCount())
        __builtin_trap();
    if (Written(again) != first)
        __builtin_trap();
    return 0;
}
