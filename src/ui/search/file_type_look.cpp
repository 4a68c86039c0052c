/*
 * Gives a found file's type text and icon by matching its name's extension in the MIME database.
 * Each call still matches the name; only the type's description and icon are cached, keyed by type
 * name.
 */
#include "ui/search/file_type_look.h"

#include <QCoreApplication>

QString CFileTypeLook::TypeText(const QString& name) const
{
    const QMimeType type = TypeOf(name);
    auto it = m_comments.find(type.name());
    if (it == m_comments.end())
        it = m_comments.insert(type.name(), type.isDefault() ? QString() : type.comment());
    if (!it->isEmpty())
        return *it;
    const int nDot = name.lastIndexOf(QLatin1Char('.'));
    return QCoreApplication::translate("CFoundFileModel", "%1 file")
        .arg(nDot < 0 ? QCoreApplication::translate("CFoundFileModel", "Unknown") : name.mid(nDot + 1));
}

QIcon CFileTypeLook::Icon(const QString& name) const
{
    const QMimeType type = TypeOf(name);
    auto it = m_icons.find(type.name());
    if (it == m_icons.end())
        it = m_icons.insert(type.name(), QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName())));
    return *it;
}
