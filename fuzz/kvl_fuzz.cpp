// Feeds arbitrary bytes to the .kvl reader: nothing may crash it, and whatever it
// reads must write back and read again to the same records.
#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QBuffer>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    CFolderList list;
    int32_t ok = 1;
    {
        CKVArchive ar(&in, CKVArchive::load);
        list.Serialize(ar, &ok);
    }

    QByteArray out;
    QBuffer outBuf(&out);
    outBuf.open(QIODevice::WriteOnly);
    {
        CKVArchive ar(&outBuf, CKVArchive::store);
        list.Serialize(ar, &ok);
    }
    outBuf.close();
    outBuf.open(QIODevice::ReadOnly);
    CFolderList again;
    int32_t ok2 = 1;
    {
        CKVArchive ar(&outBuf, CKVArchive::load);
        again.Serialize(ar, &ok2);
    }
    if (ok2 != 1 || again.GetCount() != list.GetCount())
        __builtin_trap();
    for (int i = 0; i < list.GetCount(); ++i)
        if (again.GetAt(i)->GetPath() != list.GetAt(i)->GetPath()
            || again.GetAt(i)->GetIncludeList() != list.GetAt(i)->GetIncludeList())
            __builtin_trap();
    return 0;
}
