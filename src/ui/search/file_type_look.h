#pragma once

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

// A file's type text and icon in the file lists (File Clean's found list, the preview), from
// the MIME database by the name alone: reading every file's content would be slow and may
// block. The descriptions and icons are kept per type, so a long list asks the database
// for each type's details once.
class CFileTypeLook
{
public:
    // The type's description, else the extension (or "Unknown") in "%s file".
    QString TypeText(const QString& name) const;
    QIcon Icon(const QString& name) const;

private:
    QMimeType TypeOf(const QString& name) const { return m_mime.mimeTypeForFile(name, QMimeDatabase::MatchExtension); }

    QMimeDatabase m_mime;
    mutable QHash<QString, QString> m_comments; // by MIME type; empty where the name's extension stands in
    mutable QHash<QString, QIcon> m_icons;      // by MIME type
};
