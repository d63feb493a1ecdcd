// An invoice line over years of history: all invoices keep their lines in one table, and the
// invoice editor shows one invoice's lines. The program's InvoiceEditor over faktury_d.dbf
// holding 0, 20,000 and 100,000 lines of other invoices, measured side by side in one run:
// adding a line (written, then the editor's reactions: line count, OK rule, grid, totals until
// the event queue is empty) and opening an invoice (the number set, the grid drawn).

#include "BenchSupport.h"
#include "commerce/InvoiceEditor.h"
#include "common/Collaborators.h"
#include "common/Prompts.h"
#include "store/AppDir.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtEndian>
#include <cstring>

namespace Bench {

namespace {

// Message boxes would wait for a person: the figures need none.
class QuietPrompts : public DesktopPrompts
{
public:
    // Every message is dropped and every question answered No, so a prompt raised inside a timed
    // step returns at once instead of holding the figure open.
    void message(QWidget*, const QString&, const QString&, Icon) override {}
    Answer question(QWidget*, const QString&, const QString&, Icon) override { return Answer::No; }
};

// datafile/faktury_d.dbf with `lines` lines of other invoices (ten lines an invoice).
QString invoiceFolder(int lines)
{
    // One folder per history size under the scratch area, so the three histories of invoiceHistory
    // never share a table.
    const QString folder = scratch() + QStringLiteral("/invoices-%1").arg(lines);
    const QString data = folder + QStringLiteral("/datafile");
    QDir().mkpath(data);
    writeGeneratedTable(data, QStringLiteral("faktury_d.dbf"), TableLayouts::invoiceLines(), lines,
                        [](int i, const FieldDef& field) -> QString {
                            if (field.name == InvoiceLineColumn::Kind)
                                return QStringLiteral("FAKTURA");
                            // Ten consecutive lines share one number. For example, i = 25 gives
                            // invoice 3, month 1, year 2016, so "F3/1/2016", position 6; i =
                            // 100000 gives "F1001/4/2016". Months stay within 1 to 12, so the
                            // month-13 and month-14 numbers used below never match a stored line.
                            if (field.name == InvoiceLineColumn::Number)
                                return QStringLiteral("F%1/%2/20%3")
                                    .arg(i / 10 % 3000 + 1)
                                    .arg(i / 30000 % 12 + 1)
                                    .arg(16 + i / 360000);
                            if (field.name == InvoiceLineColumn::Position)
                                return QString::number(i % 10 + 1);
                            if (field.name == InvoiceLineColumn::Name)
                                return QStringLiteral("PRZEWÓD YDY 3X%1").arg(i % 97);
                            if (field.name == InvoiceLineColumn::VatRate)
                                return QStringLiteral("23");
                            // Every other field, the amounts included, gets "1,00" to "500,00"
                            // with a decimal comma.
                            return QStringLiteral("%1,00").arg(i % 500 + 1);
                        });
    return folder;
}

// One history size, its folder and its samples; `open` gets two samples a round, `add` gets ten.
struct History
{
    int lines;
    QString folder;
    std::vector<double> add, open;
};

// Appends through the editor's own line table, under whatever number its field holds. The amounts
// agree with each other: 2 × 10,00 = 20,00.
void addLine(InvoiceEditor& editor, int position)
{
    DbfTable& table = *editor.lineTable();
    table.writeRow(DbfTable::RowChange::Append, [&] {
        table.setText(InvoiceLineColumn::Kind, QStringLiteral("FAKTURA"));
        table.setText(InvoiceLineColumn::Number, editor.numberInput()->text());
        table.setText(InvoiceLineColumn::Position, QString::number(position));
        table.setText(InvoiceLineColumn::Name, QStringLiteral("GNIAZDO PODWÓJNE"));
        table.setText(InvoiceLineColumn::Quantity, QStringLiteral("2"));
        table.setText(InvoiceLineColumn::UnitNet, QStringLiteral("10,00"));
        table.setText(InvoiceLineColumn::NetValue, QStringLiteral("20,00"));
        table.setText(InvoiceLineColumn::VatRate, QStringLiteral("23"));
    });
}

} // namespace

void invoiceHistory()
{
    heading(QStringLiteral(
        "A line of an invoice over years of history (median; floor: the same with no history)"));
    QuietPrompts quiet;
    Prompts::install(&quiet);
    std::vector<History> histories;
    for (const int lines : {0, 20000, 100000})
        histories.push_back({lines, invoiceFolder(lines), {}, {}});
    constexpr int kRounds = 5, kLines = 10;
    // The histories take turns within each round, so drift over the run falls on all three alike.
    for (int round = 0; round < kRounds; ++round) {
        for (History& h : histories) {
            // Set before the round's shared pieces and editor are built, so the editor works on
            // this history's faktury_d.dbf.
            AppDir::set(h.folder);
            const Collaborators shared;
            LineDialog lineDialog(shared);
            SendStatusWindow sendStatus;
            InvoiceEditor editor(shared, lineDialog, sendStatus);
            editor.show();
            QApplication::processEvents();
            // Opening an invoice: an earlier one of the history, then a new number.
            const QString number = QStringLiteral("F%1/13/2099").arg(round + 1);
            QElapsedTimer t;
            t.start();
            editor.setNumber(QStringLiteral("F7/1/2016"));
            QApplication::processEvents();
            h.open.push_back(msSince(t));
            t.restart();
            editor.setNumber(number);
            QApplication::processEvents();
            h.open.push_back(msSince(t));
            for (int i = 1; i <= kLines; ++i) {
                t.restart();
                addLine(editor, i);
                QApplication::processEvents();
                h.add.push_back(msSince(t));
            }
            // The table holds this history's lines as well, so a count of exactly ten shows that
            // the editor limits it to the open invoice.
            if (editor.lineTable()->recordCount() != kLines)
                qFatal("the invoice does not show its own lines");
        }
    }
    // Removed before `quiet` goes out of scope.
    Prompts::install(nullptr);
    // The empty history is the floor, so its own row compares it with itself.
    const History& none = histories.front();
    for (const History& h : histories) {
        line(QStringLiteral("adding a line, %1 stored lines").arg(h.lines), median(h.add),
             QStringLiteral("with none"), median(none.add));
        line(QStringLiteral("opening an invoice, %1 stored lines").arg(h.lines), median(h.open),
             QStringLiteral("with none"), median(none.open));
    }
}

void invoiceGrowth()
{
    heading(QStringLiteral(
        "A line of an invoice as the invoice grows (median of five lines; floor: its 10th line)"));
    QuietPrompts quiet;
    Prompts::install(&quiet);
    AppDir::set(invoiceFolder(0));
    // All rounds use the empty history's folder. Month 14 keeps these invoices apart from the
    // month-13 ones that invoiceHistory appended there, so each round's count check sees only its
    // own 150 lines.
    constexpr int kRounds = 3, kLines = 150;
    std::vector<double> tenth, last;
    for (int round = 0; round < kRounds; ++round) {
        const Collaborators shared;
        LineDialog lineDialog(shared);
        SendStatusWindow sendStatus;
        InvoiceEditor editor(shared, lineDialog, sendStatus);
        editor.show();
        editor.setNumber(QStringLiteral("F%1/14/2099").arg(round + 1));
        QApplication::processEvents();
        for (int i = 1; i <= kLines; ++i) {
            QElapsedTimer t;
            t.start();
            addLine(editor, i);
            QApplication::processEvents();
            if (i >= 8 && i <= 12)
                tenth.push_back(msSince(t));
            if (i > kLines - 5)
                last.push_back(msSince(t));
        }
        if (editor.lineTable()->recordCount() != kLines)
            qFatal("the invoice does not show its own lines");
    }
    Prompts::install(nullptr);
    line(QStringLiteral("adding the 150th line"), median(last), QStringLiteral("the 10th"), median(tenth));
}

} // namespace Bench
