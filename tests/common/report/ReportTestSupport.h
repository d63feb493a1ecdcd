#pragma once

#include "common/report/ReportActions.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Reading written PDFs back with poppler's command-line tools.
namespace ReportTestSupport {

inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the PDF in reading order; pages are separated by form feeds.
inline QString pdfText(const QString& path)
{
    return runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}
inline QStringList pdfPages(const QString& path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
inline int pdfImageCount(const QString& path)
{
    // "pdfimages -list" prints two heading lines, then one line per image.
    const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return qMax(0, int(lines.size()) - 2);
}
inline QString pdfInfo(const QString& path)
{
    return runTool(QStringLiteral("pdfinfo"), {path});
}
// A line of pdfinfo's output with its blanks run together: "Pages: 4", "Page size: 842 x 595 pts (A4)".
inline QString pdfInfoLine(const QString& path, const QString& key)
{
    for (const QString& line : pdfInfo(path).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.simplified();
    return {};
}

// "842 x 595" for page `page` (from 1).
inline QString pdfPageSize(const QString& path, int page)
{
    const QString n = QString::number(page);
    const QStringList lines =
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path})
            .split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("Page")) && line.contains(QStringLiteral(" size:")))
            return line.section(QLatin1Char(':'), 1).section(QStringLiteral(" pts"), 0, 0).trimmed();
    return {};
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace ReportTestSupport
