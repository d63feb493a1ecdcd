/*
 * Keeps the producer names in memory and writes every change to a text file. load replaces the
 * list with the file's lines. add and remove change the list and rewrite the whole file through
 * save. If the write fails, they undo their change before rethrowing, so the list matches the
 * file.
 */
#include "catalogues/rules/ProducerList.h"

#include "store/AppDir.h"
#include "store/AppError.h"

#include <QFile>
#include <QSaveFile>

QString ProducerList::filePath()
{
    return AppDir::file(QStringLiteral("datafile/producent.txt"));
}

void ProducerList::load()
{
    m_items.clear();
    QFile file(filePath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można odczytać pliku %1.").arg(filePath()));
    QString text = QString::fromUtf8(file.readAll());
    // CR LF line ends become single breaks before splitting, so no name keeps a trailing '\r'.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_items = text.split(QLatin1Char('\n'));
    // The last line ends with a line break, which leaves one empty entry behind.
    if (!m_items.isEmpty() && m_items.last().isEmpty())
        m_items.removeLast();
}

bool ProducerList::add(const QString& name)
{
    // The duplicate check is exact and case-sensitive, so "abb" and "ABB" are two entries.
    if (name.isEmpty() || m_items.contains(name))
        return false;
    m_items.append(name);
    try {
        save();
    } catch (const AppError&) {
        m_items.removeLast(); // the list shows what the file holds
        throw;
    }
    return true;
}

bool ProducerList::remove(const QString& name)
{
    const qsizetype at = m_items.indexOf(name);
    if (at < 0)
        return false;
    m_items.removeAt(at);
    try {
        save();
    } catch (const AppError&) {
        // The name goes back at its old index, so the list keeps its order.
        m_items.insert(at, name);
        throw;
    }
    return true;
}

void ProducerList::save() const
{
    QByteArray bytes;
    for (const QString& item : m_items)
        bytes += item.toUtf8() + '\n';
    // QSaveFile writes to a temporary file and replaces the old one only on commit. A failed write
    // therefore leaves the previous list on disk.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("Nie można zapisać pliku %1.").arg(filePath()));
}
