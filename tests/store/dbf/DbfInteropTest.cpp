/*
 * Checks DbfTable against the python3-dbf and dbfread libraries in both directions by running
 * Python scripts through runPython, which passes file paths as sys.argv. In one test a table
 * python3-dbf wrote is read here and its memo file is written to. In another, dbfread dumps a
 * table made here as one JSON line on stdout, which is parsed and compared field by field. In the
 * last, a python3-dbf dBase III table is edited here, and both libraries must read it back.
 */
#include "DbfTestTable.h"
#include "store/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Our tables against independent dBase software: python3-dbf writes, python3-dbfread reads.
class DbfInteropTest : public DbfTestTable
{
};

TEST_F(DbfInteropTest, ReadsATableWrittenByPythonDbf)
{
    // python3-dbf writes dBase III tables with memo (its dBase IV type is unfinished); the
    // .dbt keeps memos as text ended by 0x1A 0x1A instead of dBase IV block headers.
    const QString script = QStringLiteral(R"PY(
import sys, dbf
t = dbf.Table(sys.argv[1], 'NAZWA C(40); ILE N(9,0); OK L; OPIS M', dbf_type='db3', codepage='utf8')
t.open(dbf.READ_WRITE)
long_text = ('Zażółć gęślą jaźń ' * 120)[:2000]
t.append(('Kabel YDY 3x2,5', 12, True, long_text))
t.append(('usunięty', 1, False, 'x'))
t.append(('Żarówka', -7, False, ''))
t.append(('', 0, True, 'krótka notatka'))
with t[1] as r:
    dbf.delete(r)
t.close()
)PY");
    // The script writes py.dbf and its memo file in the test folder, deleting the second row
    // before it closes.
    runPython(script, {path(QStringLiteral("py.dbf"))});

    DbfTable table;
    table.open(appDir(), QStringLiteral("py.dbf"));
    ASSERT_EQ(table.fieldCount(), 4);
    EXPECT_EQ(table.fields().at(0).name, QStringLiteral("NAZWA"));
    EXPECT_EQ(table.fields().at(0).width, 40);
    EXPECT_EQ(table.fields().at(1).kind, FieldDef::Kind::Integer);
    EXPECT_EQ(table.fields().at(2).kind, FieldDef::Kind::Logical);
    EXPECT_EQ(table.fields().at(3).kind, FieldDef::Kind::Memo);
    EXPECT_EQ(table.recordCount(), 3);
    // Bookmarks keep file positions: the deleted row 1 is skipped, not renumbered.
    EXPECT_EQ(table.visibleRecords(), QList<DbfTable::Bookmark>({0, 2, 3}));

    EXPECT_EQ(table.text(QStringLiteral("nazwa")), QStringLiteral("Kabel YDY 3x2,5"));
    EXPECT_EQ(table.integer(QStringLiteral("ile")), 12);
    EXPECT_TRUE(table.logical(QStringLiteral("ok")));
    // The long memo must come back whole at 2000 characters, Polish letters included.
    EXPECT_EQ(table.text(QStringLiteral("opis")),
              QStringLiteral("Zażółć gęślą jaźń ").repeated(120).left(2000));
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("nazwa")), QStringLiteral("Żarówka"));
    EXPECT_EQ(table.integer(QStringLiteral("ile")), -7);
    EXPECT_FALSE(table.logical(QStringLiteral("ok")));
    // An empty memo reads as a null QString.
    EXPECT_EQ(table.text(QStringLiteral("opis")), QString());
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("nazwa")), QString());
    EXPECT_EQ(table.text(QStringLiteral("opis")), QStringLiteral("krótka notatka"));

    // Our own writes go on into the other program's memo file.
    table.setText(QStringLiteral("opis"), QStringLiteral("dopisana przez nas"));
    // After two next calls the cursor is on bookmark 3, whose memo was just replaced. The new text
    // must go into the memo file python3-dbf created, and after reopening the first row's long
    // memo must be untouched.
    table.post();
    table.close();
    table.open(appDir(), QStringLiteral("py.dbf"));
    EXPECT_EQ(table.text(QStringLiteral("opis")),
              QStringLiteral("Zażółć gęślą jaźń ").repeated(120).left(2000));
    table.last();
    EXPECT_EQ(table.text(QStringLiteral("opis")), QStringLiteral("dopisana przez nas"));
}

TEST_F(DbfInteropTest, PythonDbfreadReadsOurTable)
{
    // 27 characters repeated 80 times gives 2160 characters with multi-byte letters and newlines,
    // so a length counted in characters instead of bytes, or stray padding, would show in
    // dbfread's text.
    const QString memo = QStringLiteral("Notatka: zażółć gęślą jaźń\n").repeated(80);
    // The edits below fill the first two visible rows and leave pusty untouched; the deleted row
    // is skipped by next.
    makeTable({"Kabel YDY", "usunięty", "Żarówka LED", "pusty"}, {"usunięty"});
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        table.setInteger(QStringLiteral("_ile"), 42);
        table.setLogical(QStringLiteral("_ok"), true);
        table.setText(QStringLiteral("_opis"), memo);
        table.post();
        table.next();
        table.setInteger(QStringLiteral("_ile"), -3);
        table.setLogical(QStringLiteral("_ok"), false);
        table.setText(QStringLiteral("_opis"), QStringLiteral("krótka"));
        table.post();
    }
    // dbfread stops a dBase IV memo at its end-of-field mark, which the table writes after the
    // counted bytes; no padding may reach the text.
    const QString script = QStringLiteral(R"PY(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='utf-8', load=True)
def clean(v):
    return v
out = {
  'version': t.header.dbversion,
  'fields': [[f.name, f.type, f.length] for f in t.fields],
  'records': [{k: clean(v) for k, v in r.items() if k != '_obraz'} for r in t.records],
  'deleted': [r['_naz'] for r in t.deleted],
}
print(json.dumps(out))
)PY");
    // runPython returns the script's stdout, and its single JSON line is parsed as an object.
    const QJsonObject out = QJsonDocument::fromJson(runPython(script, {tablePath()}).toUtf8()).object();
    // Tables created here carry version 0x8B, so dbfread reads their memos with dBase IV block
    // headers.
    EXPECT_EQ(out.value("version").toInt(), 0x8B);
    const QJsonArray fields = out.value("fields").toArray();
    ASSERT_EQ(fields.size(), 5);
    const QList<QStringList> expectedFields = {{"_naz", "C", "30"},
                                               {"_ile", "N", "5"},
                                               {"_ok", "L", "1"},
                                               {"_opis", "M", "10"},
                                               {"_obraz", "M", "10"}};
    for (int i = 0; i < fields.size(); ++i) {
        const QJsonArray f = fields.at(i).toArray();
        // Lengths come back as JSON numbers and are turned to text to compare with the expected
        // triples.
        EXPECT_EQ(QStringList({f.at(0).toString(), f.at(1).toString(), QString::number(f.at(2).toInt())}),
                  expectedFields.at(i));
    }
    const QJsonArray records = out.value("records").toArray();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0)["_naz"].toString(), QStringLiteral("Kabel YDY"));
    EXPECT_EQ(records.at(0)["_ile"].toInt(), 42);
    EXPECT_EQ(records.at(0)["_ok"].toBool(), true);
    EXPECT_EQ(records.at(0)["_opis"].toString(), memo);
    EXPECT_EQ(records.at(1)["_naz"].toString(), QStringLiteral("Żarówka LED"));
    EXPECT_EQ(records.at(1)["_ile"].toInt(), -3);
    EXPECT_EQ(records.at(1)["_ok"].toBool(), false);
    EXPECT_EQ(records.at(1)["_opis"].toString(), QStringLiteral("krótka"));
    EXPECT_EQ(records.at(2)["_naz"].toString(), QStringLiteral("pusty"));
    // The untouched row's number, logical and memo were never set, and dbfread gives them as null.
    EXPECT_TRUE(records.at(2)["_ile"].isNull());
    EXPECT_TRUE(records.at(2)["_ok"].isNull());
    EXPECT_TRUE(records.at(2)["_opis"].isNull());
    // dbfread lists deleted rows apart from the live ones, so the deleted name must appear only
    // there.
    EXPECT_EQ(out.value("deleted").toArray(), QJsonArray({QStringLiteral("usunięty")}));
}

// Memos written into a dBase III table keep its format (text ended by 0x1A 0x1A in whole blocks,
// no block header): python3-dbf and dbfread read the table after our edits.
TEST_F(DbfInteropTest, MemosWrittenIntoADBaseIIITableStayReadableToOtherSoftware)
{
    const QString write = QStringLiteral(R"PY(
import sys, dbf
t = dbf.Table(sys.argv[1], 'NAZWA C(20); OPIS M', dbf_type='db3', codepage='utf8')
t.open(dbf.READ_WRITE)
t.append(('pierwszy', 'stara notatka'))
t.append(('drugi', 'druga notatka'))
t.close()
)PY");
    runPython(write, {path(QStringLiteral("py.dbf"))});
    const QString longMemo = QStringLiteral("Zażółć gęślą jaźń. ").repeated(60); // over two blocks
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("py.dbf"));
        // Replaces the first row's memo with one longer than the block it held.
        table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(QStringLiteral("opis"), longMemo); });
        table.writeRow(DbfTable::RowChange::Append, [&] {
            table.setText(QStringLiteral("nazwa"), QStringLiteral("trzeci"));
            table.setText(QStringLiteral("opis"), QStringLiteral("nowa notatka"));
        });
        // A value holding the dBase III end mark cannot be stored whole: refused, not cut.
        EXPECT_THROW(table.writeRow(DbfTable::RowChange::Edit,
                                    [&] {
                                        // A 0x1A byte would end the memo early for a dBase III
                                        // reader, so the save must throw and leave the stored memo
                                        // as it was.
                                        table.setBlob(QStringLiteral("opis"), QByteArray("a\x1A"
                                                                                         "b",
                                                                                         3));
                                    }),
                     AppError);
        table.close();
        table.open(appDir(), QStringLiteral("py.dbf"));
        // The refused edit left the long memo in place.
        EXPECT_EQ(table.text(QStringLiteral("opis")), longMemo);
        table.last();
        EXPECT_EQ(table.text(QStringLiteral("opis")), QStringLiteral("nowa notatka"));
    }
    // No dBase IV block header may appear anywhere in the memo file, so the dBase III format is
    // kept.
    EXPECT_FALSE(fileBytes(path(QStringLiteral("py.dbt"))).contains(QByteArray("\xFF\xFF\x08\x00", 4)));

    const QString read = QStringLiteral(R"PY(
import sys, json, dbf, dbfread
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
viaDbf = [[r.nazwa.strip(), r.opis] for r in t]
t.close()
viaDbfread = [[r['NAZWA'], r['OPIS']] for r in dbfread.DBF(sys.argv[1], encoding='utf-8')]
print(json.dumps({'dbf': viaDbf, 'dbfread': viaDbfread}))
)PY");
    const QJsonObject out =
        QJsonDocument::fromJson(runPython(read, {path(QStringLiteral("py.dbf"))}).toUtf8()).object();
    // Both libraries must see all three rows exactly, the edited long memo and the appended row
    // included.
    const QJsonArray expected = {QJsonArray{QStringLiteral("pierwszy"), longMemo},
                                 QJsonArray{QStringLiteral("drugi"), QStringLiteral("druga notatka")},
                                 QJsonArray{QStringLiteral("trzeci"), QStringLiteral("nowa notatka")}};
    EXPECT_EQ(out.value("dbf").toArray(), expected);
    EXPECT_EQ(out.value("dbfread").toArray(), expected);
}
