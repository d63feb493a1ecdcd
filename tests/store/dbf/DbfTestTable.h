#pragma once

#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"

#include <QFile>
#include <QStringList>

// A scratch folder with a small table: a text column `_naz`, a number, a tick, a memo and a blob.
class DbfTestTable : public AppFolderFixture
{
protected:
    static FieldList layout()
    {
        return {FieldDef::text(QStringLiteral("_naz"), 30), FieldDef::integer(QStringLiteral("_ile"), 5),
                FieldDef::logical(QStringLiteral("_ok")), FieldDef::memo(QStringLiteral("_opis")),
                FieldDef::blob(QStringLiteral("_obraz"))};
    }

    QString tablePath() const { return path(QStringLiteral("t.dbf")); }

    // Creates t.dbf afresh with one row per name; names listed in `deleted` are marked deleted.
    void makeTable(const QStringList& names, const QStringList& deleted = {})
    {
        makeTableAfresh(appDir(), QStringLiteral("t.dbf"), layout());
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        for (const QString& name : names) {
            table.append();
            table.setText(QStringLiteral("_naz"), name);
            table.post();
        }
        for (const QString& name : deleted) {
            ASSERT_TRUE(table.locate(QStringLiteral("_naz"), name)) << name.toStdString();
            table.remove();
        }
    }

    // A table of ~1 kB rows named "wiersz 0", "wiersz 1", ...: it spans many of the blocks of
    // rows the table reads at once, more than it keeps in memory.
    void makeWideTable(const QString& fileName, int rows)
    {
        FieldList wide;
        for (const char* name : {"_naz", "_a", "_b", "_c"})
            wide.append(FieldDef::text(QString::fromLatin1(name), 250));
        DbfTable::create(appDir(), fileName, wide);
        DbfTable writer;
        writer.open(appDir(), fileName);
        for (int i = 0; i < rows; ++i)
            writer.writeRow(DbfTable::RowChange::Append,
                            [&] { writer.setText(0, QStringLiteral("wiersz %1").arg(i)); });
    }

    QByteArray fileBytes(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeBytes(const QString& file, const QByteArray& bytes) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QStringList visibleNames(DbfTable& table) const
    {
        QStringList names;
        for (DbfTable::Bookmark rec : table.visibleRecords())
            names.append(table.textAt(rec, table.fieldIndex(QStringLiteral("_naz"))));
        return names;
    }
};
