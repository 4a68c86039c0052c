#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(FolderList, EmptyListIsEightZeroBytes)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    CFolderList list;
    int32_t ok = 1;
    CKVArchive ar(&buf, CKVArchive::store);
    list.Serialize(ar, &ok);
    EXPECT_EQ(bytes, QByteArray(8, '\0'));
}
