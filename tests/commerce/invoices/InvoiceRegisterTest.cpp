#include "commerce/LocalMailServer.h"
#include "commerce/invoices/InvoiceTestSupport.h"
#include "common/ComboBoxAccessible.h"
#include "common/report/ReportTestSupport.h"
#include "store/IniFile.h"
#include "store/TableLayouts.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"
#include "support/RowMoves.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <limits>

namespace {

class InvoiceRegisterTest : public InvoiceWindowsFixture
{
protected:
    IniFile counter(const char* file) const { return IniFile(path(QLatin1String(file))); }

    // Keeps the invoice lines as the disk holds them now: what a kill at this moment leaves.
    void keepLinesAsAtAKill()
    {
        ASSERT_TRUE(QFile::copy(path("datafile/faktury_d.dbf"), path("faktury_d.killed")));
    }
    // The restart after that kill: the kept lines back in place, the windows made anew.
    void restartAfterTheKill()
    {
        registerWindow.reset();
        editor.reset();
        const QString lines = path("datafile/faktury_d.dbf");
        ASSERT_TRUE(QFile::remove(lines));
        ASSERT_TRUE(QFile::rename(path("faktury_d.killed"), lines));
        makeInvoiceWindows();
    }
    // F1 with line A stored; the second invoice (F2, or of `kind`: FV2) with line B stopped by a kill
    // before its OK; the program restarted.
    void stopTheSecondInvoiceBeforeOk(int kind = 0)
    {
        makeInvoice(0, [&] { addLine("A", "1", "1", "23"); });
        makeInvoice(
            kind,
            [&] {
                addLine("B", "2", "5", "23");
                keepLinesAsAtAKill();
            },
            false);
        restartAfterTheKill();
    }

    // An FV invoice of two lines, "MONTAŻ" 1 × 100,00 at 23 % and `measuring` 2 × 10,00 at 8 %
    // (120,00 / 24,60 / 144,60), stored with its client's e-mail address.
    void makeTwoLineInvoice(const QString& measuring)
    {
        makeInvoice(1, [&] {
            addLine("MONTAŻ", "1", "100", "23");
            addLine(measuring, "2", "10", "8");
        });
        registerWindow->table()->writeRow(DbfTable::RowChange::Edit, [&] {
            registerWindow->table()->setText("_email", "klient@example.pl");
        });
    }
    // "Edytuj" on the current line, its `input` in the line dialog given `text` and confirmed.
    void editLine(QLineEdit* (LineDialog::*input)() const, const QString& text)
    {
        whenShown(lineDialog.get(), [=, this] {
            (lineDialog.get()->*input)()->setFocus(Qt::TabFocusReason);
            (lineDialog.get()->*input)()->setText(text);
            lineDialog->okButton()->click();
        });
        editor->editLine();
    }
    // "Zapisz do PDF" > "Oryginał" in the details, into `file`.
    void saveOriginalPdf(const QString& file)
    {
        prompts().chooseFile(file);
        editor->findChild<QAction*>("originalPdfAction")->trigger();
    }
    // "Wyślij" in the details, its memo and its question confirmed.
    void sendConfirmed()
    {
        whenShown(memo.get(), [this] { memo->accept(); });
        prompts().answerYes();
        editor->findChild<QAction*>("sendAction")->trigger();
    }

    QString linesFile() const { return path("datafile/faktury_d.dbf"); }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray linesAsTheyAre() const { return bytesOf(linesFile()); }
    // The register's rows byte for byte: totals and send status included.
    QList<QByteArray> headerRecords() const
    {
        return OtherProgram::recordsBesides(path("datafile/faktury_m.dbf"), "_no_fakt", "");
    }
};

} // namespace

TEST_F(InvoiceRegisterTest, NewInvoicesOfTheFourKindsDrawOnTwoMonthlySequences)
{
    const QDate today = QDate::currentDate();
    const struct
    {
        int kind;
        QString number;
        const char* file;
        int no;
    } cases[] = {{0, number("F", 1), "fn.ini", 1},
                 {1, number("FV", 2), "fn.ini", 2},
                 {2, number("FP", 1), "fnpf.ini", 1},
                 {3, number("FPV", 2), "fnpf.ini", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        QString shown;
        makeInvoice(c.kind, [&] {
            shown = editor->numberInput()->text();
            addLine("USŁUGA", "1", "10", "23");
        });
        EXPECT_EQ(shown, c.number);
        const IniFile ini = counter(c.file);
        EXPECT_EQ(ini.readInteger("FN", "No"), c.no);
        EXPECT_EQ(ini.readInteger("FN", "MoY"), today.month());
        EXPECT_EQ(ini.readInteger("FN", "NoY"), today.year());
        EXPECT_EQ(registerWindow->table()->text("_no_fakt"), c.number); // the new row is current
    }
    EXPECT_EQ(headerColumn("_type"), (QStringList{"F", "FV", "FP", "FPV"}));
    EXPECT_EQ(headerColumn("_stat_send"), (QStringList{"", "", "", ""}));
    EXPECT_EQ(headerColumn("_status"), QStringList(4, "Nie zapłacona"));
    EXPECT_EQ(headerColumn("_m_wyst"), QStringList(4, "KRAKÓW"));
    EXPECT_EQ(headerColumn("_naz_banku"), QStringList(4, "BANK SPÓŁDZIELCZY"));
    EXPECT_EQ(lineColumn("_no_fakt"),
              (QStringList{cases[0].number, cases[1].number, cases[2].number, cases[3].number}));
    EXPECT_EQ(lineColumn("_type"), (QStringList{"F", "FV", "FP", "FPV"}));
    EXPECT_EQ(lineColumn("_jm_brutto"), QStringList(4, "0,00"));
}

TEST_F(InvoiceRegisterTest, SequenceRestartsInANewMonthOrYearAndSkipsNumbersInUse)
{
    const QDate today = QDate::currentDate();
    const struct
    {
        const char* no;
        int month, year, expected;
    } cases[] = {{"7", today.month(), today.year(), 8},
                 {"7", today.addMonths(-1).month(), today.addMonths(-1).year(), 1},
                 {"7", today.month(), today.year() - 1, 1},
                 // A damaged counter never gives a negative number.
                 {"abc", today.month(), today.year(), 1},
                 {"-5", today.month(), today.year(), 1}};
    for (const auto& c : cases) {
        IniFile ini;
        ini.load(path("fn.ini"));
        ini.writeString("FN", "No", c.no);
        ini.writeInteger("FN", "MoY", c.month);
        ini.writeInteger("FN", "NoY", c.year);
        ini.save();
        const PreparedInvoiceNumbers next = MonthlyInvoiceCounter::prepare(today);
        EXPECT_EQ(next.nextInvoiceNo, c.expected) << c.no << " " << c.month << "/" << c.year;
        EXPECT_EQ(next.nextProformaNo, 1);
    }

    // A lost counter file: numbers F1 and FV2 of this month are in use already.
    makeInvoice(0, [&] { addLine("A", "1", "1", "23"); });
    makeInvoice(1, [&] { addLine("B", "1", "1", "23"); });
    QFile::remove(path("fn.ini"));
    QString shown;
    QStringList linesShown;
    makeInvoice(0, [&] {
        shown = editor->numberInput()->text();
        linesShown.append(QString::number(editor->lineCount()));
        addLine("C", "1", "1", "23");
    });
    EXPECT_EQ(shown, number("F", 3));
    EXPECT_EQ(linesShown, QStringList{"0"});
    EXPECT_EQ(lineColumn("_no_fakt"), (QStringList{number("F", 1), number("FV", 2), number("F", 3)}));
}

TEST_F(InvoiceRegisterTest, CancelledNewInvoiceTakesItsLinesAndLeavesTheCounters)
{
    makeInvoice(0, [&] { addLine("A", "1", "1", "23"); });
    const QByteArray counterBefore = [&] {
        QFile f(path("fn.ini"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    makeInvoice(
        0,
        [&] {
            addLine("B", "1", "1", "23");
            addLine("C", "2", "1", "8");
        },
        false);
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"A"});
    EXPECT_EQ(headerColumn("_no_fakt"), QStringList{number("F", 1)});
    QFile f(path("fn.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), counterBefore);
    EXPECT_FALSE(QFileInfo::exists(path("fnpf.ini")));
    EXPECT_EQ(MonthlyInvoiceCounter::prepare(QDate::currentDate()).nextInvoiceNo, 2);
}

// The program stopped after the first line of a new invoice, before its OK: the lines are on disk,
// no header. The next "Nowa faktura" takes that number again and shows the line, so the sequence
// keeps no gap and no line is left that no window shows.
TEST_F(InvoiceRegisterTest, AnInvoiceStoppedBeforeOkIsTheNextNewInvoiceWithItsLines)
{
    stopTheSecondInvoiceBeforeOk();

    QString shown;
    int linesShown = -1;
    makeInvoice(0, [&] {
        shown = editor->numberInput()->text();
        linesShown = editor->lineCount();
    });
    EXPECT_EQ(shown, number("F", 2));
    EXPECT_EQ(linesShown, 1);
    EXPECT_EQ(headerColumn("_no_fakt"), (QStringList{number("F", 1), number("F", 2)}));
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"A", "B"}));
    EXPECT_EQ(counter("fn.ini").readInteger("FN", "No"), 2);
}

// The restarted editor that opens on a stopped invoice's lines says so once, before the user adds
// them again; "Anuluj" then removes them, as its message says, and the number comes back once more.
// A new invoice with no such lines says nothing.
TEST_F(InvoiceRegisterTest, ANewInvoiceOnAStoppedInvoicesLinesSaysSoOnceAndAnulujRemovesThem)
{
    const auto keptLinesMessage = [](const QString& number) -> QString {
        return "Faktura numer " + number +
               " ma już pozycje zachowane z faktury o tym numerze, której wystawiania nie dokończono. "
               "Sprawdź je przed zatwierdzeniem faktury; przycisk „Anuluj” usuwa je razem z fakturą.";
    };
    const struct
    {
        const char* name;
        bool confirm;
        QStringList lines;
        QStringList headers;
    } cases[] = {{"OK", true, {"A", "B"}, {number("F", 1), number("F", 2)}},
                 {"Anuluj", false, {"A"}, {number("F", 1)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registerWindow.reset();
        editor.reset();
        for (const char* file : {"fn.ini", "datafile/faktury_m.dbf", "datafile/faktury_d.dbf"})
            QFile::remove(path(file));
        makeStartupTables();
        makeInvoiceWindows();
        prompts().reset();
        stopTheSecondInvoiceBeforeOk();
        EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

        QStringList shownOnOpening;
        makeInvoice(
            0, [&] { shownOnOpening = prompts().messages(); }, c.confirm);
        EXPECT_EQ(shownOnOpening, QStringList{keptLinesMessage(number("F", 2))});
        EXPECT_EQ(prompts().messages(), shownOnOpening);
        EXPECT_EQ(lineColumn("_naz_tow"), c.lines);
        EXPECT_EQ(headerColumn("_no_fakt"), c.headers);
        EXPECT_EQ(MonthlyInvoiceCounter::prepare(QDate::currentDate()).nextInvoiceNo, c.headers.size() + 1);
    }
}

// A stopped "Faktura VAT" reached by choosing its kind in a new invoice is named once. Its line then
// holds the kind: the chooser is disabled, and a screen reader's press opens no list on it, so the
// kind cannot go back and forth, and the invoice keeps the number its line carries.
TEST_F(InvoiceRegisterTest, AKindChooserHeldByAKeptLineOpensNoListToAScreenReader)
{
    ComboBoxAccessible::install(); // as start-up does
    stopTheSecondInvoiceBeforeOk(1);
    prompts().reset();

    QComboBox* kinds = nullptr;
    // The chooser's list as a screen reader opens it, and the item taken from it with Enter.
    const auto chooseBySpeech = [&](int item) {
        QAccessible::queryAccessibleInterface(kinds)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
        if (!kinds->view()->isVisible())
            return;
        kinds->view()->setCurrentIndex(kinds->model()->index(item, 0));
        QTest::keyClick(kinds->view(), Qt::Key_Return);
    };
    bool listOpened = true;
    QString shownNumber;
    whenShown(editor.get(), [&] {
        kinds = editor->kindChooser();
        kinds->setCurrentIndex(1);
        emit kinds->activated(1);
        EXPECT_FALSE(kinds->isEnabled());
        QAccessible::queryAccessibleInterface(kinds)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
        listOpened = kinds->view()->isVisible();
        kinds->hidePopup();
        chooseBySpeech(0);
        chooseBySpeech(1);
        shownNumber = editor->numberInput()->text();
        EXPECT_EQ(editor->lineCount(), 1);
        fillBuyer();
        editor->okButton()->click();
    });
    registerWindow->newInvoice();

    EXPECT_FALSE(listOpened);
    EXPECT_EQ(shownNumber, number("FV", 2));
    ASSERT_EQ(prompts().messages().size(), 1) << prompts().messages().join("\n").toStdString();
    EXPECT_TRUE(prompts().lastMessage().startsWith("Faktura numer " + number("FV", 2) + " ma już pozycje"));
    EXPECT_EQ(headerColumn("_no_fakt"), (QStringList{number("F", 1), number("FV", 2)}));
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"A", "B"}));
}

// The same stopped invoice of each kind: from the moment the restarted editor shows its line, the
// totals are the line's, on screen and in the register row its OK stores.
TEST_F(InvoiceRegisterTest, AStoppedInvoiceShowsAndStoresTheTotalsOfItsLines)
{
    const struct
    {
        int kind;
        QStringList totals; // net, VAT, gross
    } cases[] = {{0, {"21,00", "0,00", "21,00"}},
                 {1, {"21,00", "4,83", "25,83"}},
                 {2, {"21,00", "0,00", "21,00"}},
                 {3, {"21,00", "4,83", "25,83"}}};
    const auto shownTotals = [&] {
        return QStringList{editor->netTotalLabel()->text(), editor->vatTotalLabel()->text(),
                           editor->grossTotalLabel()->text()};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        makeInvoice(
            c.kind,
            [&] {
                addLine("B", "3", "7", "23");
                keepLinesAsAtAKill();
            },
            false);
        restartAfterTheKill();

        QStringList shown;
        QString shownNumber;
        prompts().reset();
        makeInvoice(c.kind, [&] {
            EXPECT_EQ(editor->lineCount(), 1);
            shown = shownTotals();
            shownNumber = editor->numberInput()->text();
        });
        EXPECT_EQ(shown, c.totals);
        // Opened on the kind or reached by choosing it, the kept line is named once.
        ASSERT_EQ(prompts().messages().size(), 1);
        EXPECT_TRUE(prompts().lastMessage().startsWith("Faktura numer " + shownNumber + " ma już pozycje"))
            << prompts().lastMessage().toStdString();
        const QStringList stored{headerColumn("_netto").value(c.kind), headerColumn("_vat").value(c.kind),
                                 headerColumn("_brutto").value(c.kind)};
        EXPECT_EQ(stored, c.totals);
    }
}

// Each kind at the end of its range this month: its last number that fits _no_fakt (20 bytes) is
// given whole, to the header and the line; the next "Nowa faktura" of that kind is refused with the
// counter's end and writes nothing, no line under a cut number, no counter.
TEST_F(InvoiceRegisterTest, EachKindIssuesItsLastFittingNumberAndThenRefuses)
{
    const QDate today = QDate::currentDate();
    const int intEnd = std::numeric_limits<int>::max();
    const struct
    {
        int kind;
        const char* prefix;
        const char* file;
        int last;
    } cases[] = {{0, "F", "fn.ini", intEnd},
                 {1, "FV", "fn.ini", intEnd},
                 {2, "FP", "fnpf.ini", intEnd},
                 // FPV999999999/12/2026 is 20 bytes, FPV2147483647/9/2026 too.
                 {3, "FPV", "fnpf.ini", today.month() >= 10 ? 999999999 : intEnd}};
    const auto fileBytes = [&](const char* file) {
        QFile f(path(QLatin1String(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        IniFile ini;
        ini.writeInteger("FN", "No", c.last - 1);
        ini.writeInteger("FN", "MoY", today.month());
        ini.writeInteger("FN", "NoY", today.year());
        ini.saveAs(path(QLatin1String(c.file)));
        makeInvoice(c.kind, [&] { addLine("OSTATNIA", "1", "10", "23"); });
        const QString lastNumber = number(c.prefix, c.last);
        EXPECT_EQ(headerColumn("_no_fakt"), QStringList{lastNumber});
        EXPECT_EQ(lineColumn("_no_fakt"), QStringList{lastNumber});

        const QByteArray counterBefore = fileBytes(c.file);
        const QStringList headersBefore = headerColumn("_no_fakt");
        const QStringList linesBefore = lineColumn("_no_fakt");
        // The refusal comes with "Nowa faktura" or with the choice of the kind; the editor, if
        // shown, is left with "Anuluj".
        int kindShown = -1;
        QTimer whileShown;
        QObject::connect(&whileShown, &QTimer::timeout, [&] {
            if (!editor->isVisible())
                return;
            whileShown.stop();
            editor->kindChooser()->setCurrentIndex(c.kind);
            emit editor->kindChooser()->activated(c.kind);
            kindShown = editor->kindChooser()->currentIndex(); // back to the kind it showed
            editor->cancelButton()->click();
        });
        whileShown.start(0);
        registerWindow->findChild<QAction*>("newInvoiceAction")->trigger();
        whileShown.stop();
        EXPECT_EQ(prompts().lastMessage(), "Numeracja w pliku " + QDir::toNativeSeparators(path(c.file)) +
                                               " doszła do końca zakresu: nie można nadać kolejnego numeru.");
        EXPECT_NE(kindShown, c.kind);
        EXPECT_EQ(fileBytes(c.file), counterBefore);
        EXPECT_EQ(headerColumn("_no_fakt"), headersBefore);
        EXPECT_EQ(lineColumn("_no_fakt"), linesBefore);
        // The next kind starts afresh: F and FV share their last number, and one in use is skipped.
        registerWindow.reset();
        editor.reset();
        QFile::remove(path(QLatin1String(c.file)));
        QFile::remove(path("datafile/faktury_m.dbf"));
        QFile::remove(path("datafile/faktury_d.dbf"));
        makeStartupTables();
        makeInvoiceWindows();
    }
}

// fn.ini at the end of its range this month refuses "Faktura" and "Faktura VAT" only: "Nowa faktura"
// says so and opens on "Faktura Proforma", whose counter has numbers left, and the pro-forma is made.
// With both counters at their end, nothing opens.
TEST_F(InvoiceRegisterTest, ACounterAtItsEndRefusesOnlyItsOwnKinds)
{
    const QDate today = QDate::currentDate();
    const auto counterAtItsEnd = [&](const char* file) {
        IniFile ini;
        ini.writeInteger("FN", "No", std::numeric_limits<int>::max());
        ini.writeInteger("FN", "MoY", today.month());
        ini.writeInteger("FN", "NoY", today.year());
        ini.saveAs(path(QLatin1String(file)));
    };
    const auto endOf = [&](const char* file) -> QString {
        return "Numeracja w pliku " + QDir::toNativeSeparators(path(QLatin1String(file))) +
               " doszła do końca zakresu: nie można nadać kolejnego numeru.";
    };
    counterAtItsEnd("fn.ini");
    const QByteArray invoiceCounter = [&] {
        QFile f(path("fn.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    int kindShown = -1;
    QString numberShown;
    QStringList messagesOnOpening;
    QList<int> kindsAfterRefusals;
    whenShown(editor.get(), [&] {
        kindShown = editor->kindChooser()->currentIndex();
        numberShown = editor->numberInput()->text();
        messagesOnOpening = prompts().messages();
        for (int refused : {0, 1}) {
            editor->kindChooser()->setCurrentIndex(refused);
            emit editor->kindChooser()->activated(refused);
            kindsAfterRefusals.append(editor->kindChooser()->currentIndex());
        }
        fillBuyer();
        addLine("PROFORMA", "1", "10", "23");
        editor->okButton()->click();
    });
    registerWindow->findChild<QAction*>("newInvoiceAction")->trigger();
    EXPECT_EQ(kindShown, 2);
    EXPECT_EQ(numberShown, number("FP", 1));
    EXPECT_EQ(messagesOnOpening, QStringList{endOf("fn.ini")});
    EXPECT_EQ(prompts().messages(), QStringList(3, endOf("fn.ini")));
    EXPECT_EQ(kindsAfterRefusals, (QList<int>{2, 2}));
    EXPECT_EQ(headerColumn("_no_fakt"), QStringList{number("FP", 1)});
    EXPECT_EQ(lineColumn("_no_fakt"), QStringList{number("FP", 1)});
    EXPECT_EQ(counter("fnpf.ini").readInteger("FN", "No"), 1);
    QFile f(path("fn.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), invoiceCounter);

    counterAtItsEnd("fnpf.ini");
    prompts().reset();
    bool editorShown = false;
    whenShown(editor.get(), [&] {
        editorShown = true;
        editor->cancelButton()->click();
    });
    registerWindow->findChild<QAction*>("newInvoiceAction")->trigger();
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(prompts().messages(), QStringList{endOf("fn.ini")});
    EXPECT_EQ(headerColumn("_no_fakt"), QStringList{number("FP", 1)});
}

TEST_F(InvoiceRegisterTest, LongNumbersAreStoredWholeAndFindOnlyTheirOwnLines)
{
    // Pro-forma numbers from FPV10 on are longer than the 12 bytes older tables kept.
    IniFile ini;
    ini.load(path("fnpf.ini"));
    ini.writeInteger("FN", "No", 9);
    ini.writeInteger("FN", "MoY", QDate::currentDate().month());
    ini.writeInteger("FN", "NoY", QDate::currentDate().year());
    ini.save();
    makeInvoice(3, [&] { addLine("PIERWSZA", "1", "10", "23"); });
    makeInvoice(3, [&] { addLine("DRUGA", "1", "20", "23"); });
    const QStringList numbers = headerColumn("_no_fakt");
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(numbers[0], number("FPV", 10));
    EXPECT_EQ(numbers[1], number("FPV", 11));
    EXPECT_EQ(lineColumn("_no_fakt"), numbers);

    // Deleting the first deletes its line only.
    registerWindow->table()->first();
    prompts().answerYes();
    registerWindow->deleteInvoice();
    EXPECT_EQ(prompts().questions(),
              QStringList{"Czy chcesz usunąć fakturę numer " + numbers[0] + " z listy faktur?"});
    EXPECT_EQ(headerColumn("_no_fakt"), QStringList{numbers[1]});
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"DRUGA"});
}

TEST_F(InvoiceRegisterTest, DeleteAsksAndAHeaderWithoutNumberNeverTouchesLinesOrTotals)
{
    makeInvoice(1, [&] { addLine("A", "1", "1", "23"); });
    prompts().answerNo();
    registerWindow->deleteInvoice();
    prompts().answerEsc();
    registerWindow->deleteInvoice();
    EXPECT_EQ(headerColumn("_no_fakt").size(), 1);
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"A"});

    // A header without a number (written by other software) goes alone.
    registerWindow->table()->writeRow(DbfTable::RowChange::Append, [&] {
        registerWindow->table()->setText("_type", "FV");
        registerWindow->table()->setText("_naz_klien", "BEZ NUMERU");
    });
    // Its details are not opened: no line can be its own, and "Anuluj" would store 0,00 over
    // its totals.
    registerWindow->table()->writeRow(DbfTable::RowChange::Edit,
                                      [&] { registerWindow->table()->setText("_brutto", "123,00"); });
    bool editorShown = false;
    whenShown(editor.get(), [&] {
        editorShown = true;
        editor->cancelButton()->click();
    });
    registerWindow->ShowInvoiceDetails();
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(prompts().lastMessage(), "Faktura nie ma numeru, więc nie można otworzyć jej szczegółów.");
    EXPECT_EQ(headerColumn("_brutto").value(1), "123,00");

    prompts().answerYes();
    registerWindow->deleteInvoice();
    EXPECT_EQ(headerColumn("_naz_klien"), QStringList{"KOWALSKI SP. Z O.O."});
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"A"});
}

TEST_F(InvoiceRegisterTest, DetailsStoreTheHeaderOnOkAndTotalsWithSendStatusOnCancel)
{
    makeInvoice(1, [&] { addLine("A", "1", "100", "23"); });
    makeInvoice(1, [&] { addLine("B", "1", "50", "8"); });
    // Details of the first while a search shows it alone.
    registerWindow->columnChooser()->setCurrentIndex(1);
    registerWindow->searchField()->setText(number("FV", 1));
    ASSERT_EQ(registerWindow->table()->recordCount(), 1);

    whenShown(editor.get(), [&] {
        EXPECT_EQ(editor->windowTitle(), "Szczegóły faktury");
        EXPECT_FALSE(editor->kindChooser()->isEnabled());
        EXPECT_EQ(editor->grossTotalLabel()->text(), "123,00");
        editor->placeInput()->setText("TARNÓW");
        editor->paymentStatusChooser()->setCurrentIndex(1);
        editor->okButton()->click();
    });
    registerWindow->ShowInvoiceDetails();
    EXPECT_EQ(headerColumn("_m_wyst"), (QStringList{"TARNÓW", "KRAKÓW"}));
    EXPECT_EQ(headerColumn("_status"), (QStringList{"Zapłacona", "Nie zapłacona"}));
    EXPECT_EQ(headerColumn("_no_fakt"), (QStringList{number("FV", 1), number("FV", 2)}));
    EXPECT_EQ(editor->grossTotalLabel()->text(), "0,00");

    // "Anuluj" after a line was added: the header keeps its inputs but its totals follow the lines.
    whenShown(editor.get(), [&] {
        addLine("DOPŁATA", "1", "10", "23");
        editor->placeInput()->setText("RZESZÓW");
        editor->cancelButton()->click();
    });
    registerWindow->ShowInvoiceDetails();
    EXPECT_EQ(headerColumn("_m_wyst"), (QStringList{"TARNÓW", "KRAKÓW"}));
    EXPECT_EQ(headerColumn("_netto"), (QStringList{"110,00", "50,00"}));
    EXPECT_EQ(headerColumn("_vat"), (QStringList{"25,30", "4,00"}));
    EXPECT_EQ(headerColumn("_brutto"), (QStringList{"135,30", "54,00"}));
    EXPECT_EQ(registerWindow->table()->recordCount(), 1);
}

// Another program changes the amounts of an invoice's line while its details are open: once a move
// in the lines reads them anew, the editor shows their totals, and the header stores them.
TEST_F(InvoiceRegisterTest, DetailsShowAndStoreTheTotalsOfLinesAnotherProgramChanged)
{
    makeInvoice(1, [&] {
        addLine("A", "1", "100", "23");
        addLine("B", "1", "10", "23");
    });
    const QString file = path("datafile/faktury_d.dbf");
    QStringList shown;
    whenShown(editor.get(), [&] {
        for (const auto& [column, value] : {std::pair{"_ilosc", "2"}, std::pair{"_wart_nett", "20,00"},
                                            std::pair{"_wart_pod", "4,60"}, std::pair{"_wart_brut", "24,60"}})
            OtherProgram::setText(file, "_naz_tow", "B", column, value);
        editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(0, 0));
        shown = {editor->netTotalLabel()->text(), editor->vatTotalLabel()->text(),
                 editor->grossTotalLabel()->text()};
        editor->cancelButton()->click();
    });
    registerWindow->ShowInvoiceDetails();
    EXPECT_EQ(shown, (QStringList{"120,00", "27,60", "147,60"}));
    EXPECT_EQ(headerColumn("_netto"), QStringList{"120,00"});
    EXPECT_EQ(headerColumn("_vat"), QStringList{"27,60"});
    EXPECT_EQ(headerColumn("_brutto"), QStringList{"147,60"});
}

// Another program changes an invoice's lines while its details are open, and nothing in the grid is
// touched. However the details end and whatever they make, the lines are those the file holds: the
// register stores their sums, the PDF saved and the PDF mailed list them and their totals.
TEST_F(InvoiceRegisterTest, DetailsStorePrintAndSendTheLinesAnotherProgramChangedWithTheGridUntouched)
{
    const QString file = path("datafile/faktury_d.dbf");
    // Each run has lines of its own names: "MONTAŻ <n>." 1 × 100,00 at 23 % and "POMIAR <n>." 2 × 10,00
    // at 8 % (120,00 / 24,60 / 144,60); "DOJAZD <n>." is the line another program adds.
    struct Change
    {
        const char* name;
        std::function<void(const QString& b, const QString& c, const QString& invoice)> apply;
        QStringList totals;
        bool listsB, listsC;
    };
    const auto setB = [&](const QString& b, const QList<std::pair<const char*, const char*>>& values) {
        for (const auto& [column, value] : values)
            OtherProgram::setText(file, "_naz_tow", b, column, value);
    };
    const Change changes[] = {
        {"a quantity",
         [&](const QString& b, const QString&, const QString&) {
             setB(b,
                  {{"_ilosc", "3"}, {"_wart_nett", "30,00"}, {"_wart_pod", "2,40"}, {"_wart_brut", "32,40"}});
         },
         {"130,00", "25,40", "155,40"},
         true,
         false},
        {"a price",
         [&](const QString& b, const QString&, const QString&) {
             setB(b, {{"_jm_netto", "12,50"},
                      {"_wart_nett", "25,00"},
                      {"_wart_pod", "2,00"},
                      {"_wart_brut", "27,00"}});
         },
         {"125,00", "25,00", "150,00"},
         true,
         false},
        {"a rate",
         [&](const QString& b, const QString&, const QString&) {
             setB(b, {{"_st_podat", "23"}, {"_wart_pod", "4,60"}, {"_wart_brut", "24,60"}});
         },
         {"120,00", "27,60", "147,60"},
         true,
         false},
        {"a line deleted",
         [&](const QString& b, const QString&, const QString&) {
             OtherProgram::deleteRow(file, "_naz_tow", b);
         },
         {"100,00", "23,00", "123,00"},
         false,
         false},
        {"a line added",
         [&](const QString&, const QString& c, const QString& invoice) {
             OtherProgram::appendRow(file, "_naz_tow", c);
             for (const auto& [column, value] : {std::pair<const char*, QString>{"_type", "FV"},
                                                 {"_no_fakt", invoice},
                                                 {"_jm", "szt."},
                                                 {"_ilosc", "1"},
                                                 {"_jm_netto", "5,00"},
                                                 {"_wart_nett", "5,00"},
                                                 {"_st_podat", "0"},
                                                 {"_wart_pod", "0,00"},
                                                 {"_wart_brut", "5,00"}})
                 OtherProgram::setText(file, "_naz_tow", c, column, value);
         },
         {"125,00", "24,60", "149,60"},
         true,
         true},
    };
    enum class Way
    {
        Ok,
        Cancel,
        Pdf,
        Mail
    };
    const std::pair<Way, const char*> ways[] = {
        {Way::Ok, "OK"}, {Way::Cancel, "Anuluj"}, {Way::Pdf, "Zapisz do PDF"}, {Way::Mail, "Wyślij"}};
    int run = 0;
    for (const auto& [way, wayName] : ways) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(wayName) + ", " + change.name);
            ++run;
            const QString a = QStringLiteral("MONTAŻ %1.").arg(run);
            const QString b = QStringLiteral("POMIAR %1.").arg(run);
            const QString c = QStringLiteral("DOJAZD %1.").arg(run);
            makeInvoice(1, [&] {
                addLine(a, "1", "100", "23");
                addLine(b, "2", "10", "8");
            });
            const QString invoice = registerWindow->table()->text("_no_fakt");
            registerWindow->table()->writeRow(DbfTable::RowChange::Edit, [&] {
                registerWindow->table()->setText("_email", "klient@example.pl");
            });
            std::unique_ptr<SmtpTestServer> server;
            if (way == Way::Mail) {
                server = std::make_unique<SmtpTestServer>(LocalMailServer::options());
                ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
                LocalMailServer::use(shared, *editor, *server);
            }
            const QString pdf = path(QStringLiteral("faktura%1.pdf").arg(run));
            whenShown(editor.get(), [&] {
                change.apply(b, c, invoice);
                switch (way) {
                case Way::Ok:
                    editor->okButton()->click();
                    return;
                case Way::Cancel:
                    break;
                case Way::Pdf:
                    saveOriginalPdf(pdf);
                    break;
                case Way::Mail:
                    sendConfirmed();
                    break;
                }
                editor->cancelButton()->click();
            });
            registerWindow->ShowInvoiceDetails();
            QCoreApplication::processEvents();

            const QStringList stored = {headerColumn("_netto").last(), headerColumn("_vat").last(),
                                        headerColumn("_brutto").last()};
            EXPECT_EQ(stored, change.totals);
            if (way == Way::Mail) {
                ASSERT_TRUE(server->received());
                const QJsonArray parts =
                    parseReceivedMessage(server->messagePath())["root"].toObject()["children"].toArray();
                ASSERT_GE(parts.size(), 2);
                QFile attachment(pdf);
                ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
                attachment.write(QByteArray::fromBase64(parts[1].toObject()["base64"].toString().toLatin1()));
            }
            if (way == Way::Pdf || way == Way::Mail) {
                const QString text = ReportTestSupport::pdfText(pdf);
                EXPECT_TRUE(text.contains("Razem do zapłaty: " + change.totals[2] + " zł"))
                    << text.toStdString();
                EXPECT_FALSE(text.contains("144,60")) << text.toStdString();
                EXPECT_TRUE(text.contains(a)) << text.toStdString();
                EXPECT_EQ(text.contains(b), change.listsB) << text.toStdString();
                EXPECT_EQ(text.contains(c), change.listsC) << text.toStdString();
            }
        }
    }
}

// Another program changes the invoice's header while its details are open: OK writes nothing over
// that change and says so.
TEST_F(InvoiceRegisterTest, DetailsWriteNothingOverAHeaderAnotherProgramChangedMeanwhile)
{
    makeInvoice(1, [&] { addLine("A", "1", "100", "23"); });
    const QString file = path("datafile/faktury_m.dbf");
    whenShown(editor.get(), [&] {
        OtherProgram::setText(file, "_no_fakt", number("FV", 1), "_m_wyst", "BOCHNIA");
        editor->placeInput()->setText("TARNÓW");
        editor->okButton()->click();
    });
    registerWindow->detailsAction()->trigger();
    EXPECT_EQ(headerColumn("_m_wyst"), QStringList{"BOCHNIA"});
    EXPECT_EQ(prompts().lastMessage(), "Plik " + file +
                                           " został zmieniony przez inny program. Odczytano go ponownie; "
                                           "sprawdź dane i w razie potrzeby powtórz ostatnią zmianę.");
}

// Another program packs or reorders the register while an invoice's details are open: OK's header
// and Anuluj's totals go to that invoice wherever it stands now, found by its kind and number, or
// are refused with one message; no other invoice is ever written.
TEST_F(InvoiceRegisterTest, DetailsComeBackToTheirOwnInvoiceOrAreRefused)
{
    const QString file = path("datafile/faktury_m.dbf");
    int issued = 0;
    const struct
    {
        const char* name;
        bool confirm;
        const char* column; // what the details write into their header
        const char* written;
    } commands[] = {{"OK", true, "_m_wyst", "TARNÓW"},
                    {"Anuluj after a line was added", false, "_brutto", "135,30"}};
    for (const auto& command : commands) {
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.name);
            // Three invoices of their own, the details opened on the middle one.
            for (int i = 0; i < 3; ++i)
                makeInvoice(1, [&] { addLine("A", "1", "100", "23"); });
            const RowMoves::Row row{file,
                                    "_no_fakt",
                                    number("FV", issued + 2),
                                    number("FV", issued + 1),
                                    number("FV", issued + 3),
                                    "_no_fakt",
                                    "_email"};
            issued += 3;
            ASSERT_TRUE(registerWindow->locate("_no_fakt", row.value));
            prompts().reset();
            QList<QByteArray> others;
            whenShown(editor.get(), [&] {
                c.move(row);
                others = RowMoves::recordsBesides(row, c.kept);
                if (command.confirm) {
                    editor->placeInput()->setText("TARNÓW");
                    editor->okButton()->click();
                } else {
                    addLine("DOPŁATA", "1", "10", "23");
                    editor->cancelButton()->click();
                }
            });
            registerWindow->detailsAction()->trigger();
            QCoreApplication::processEvents();

            EXPECT_EQ(RowMoves::recordsBesides(row, c.kept), others);
            if (c.kept) {
                DbfTable t;
                t.open(path("datafile"), "faktury_m.dbf");
                ASSERT_TRUE(RowMoves::locate(t, row));
                EXPECT_EQ(t.text(command.column), command.written);
                EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
            } else {
                EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join(" | ").toStdString();
            }
        }
    }
}

TEST_F(InvoiceRegisterTest, SearchStatusAndEnabling)
{
    makeInvoice(0, [&] { addLine("A", "1", "1", "23"); });
    makeInvoice(1, [&] { addLine("B", "1", "1", "23"); });
    EXPECT_EQ(registerWindow->windowTitle(), "Faktury");
    registerWindow->columnChooser()->setCurrentIndex(1);
    registerWindow->searchField()->setText("FV");
    EXPECT_EQ(registerWindow->table()->recordCount(), 1);
    EXPECT_EQ(registerWindow->table()->text("_type"), "FV");

    registerWindow->setPaymentStatus("Zapłacona");
    EXPECT_EQ(headerColumn("_status"), (QStringList{"Nie zapłacona", "Zapłacona"}));

    registerWindow->searchField()->setText("XYZ");
    for (QAction* a : {registerWindow->detailsAction(), registerWindow->deleteInvoiceAction(),
                       registerWindow->statusAction()})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(registerWindow->okButton()->isEnabled());
    EXPECT_TRUE(registerWindow->newInvoiceAction()->isEnabled());
    registerWindow->searchField()->clear();
    EXPECT_EQ(registerWindow->table()->recordCount(), 2);
    EXPECT_TRUE(registerWindow->detailsAction()->isEnabled());
}

TEST_F(InvoiceRegisterTest, OlderTablesAreWidenedWhenTheWindowsAreMade)
{
    registerWindow.reset();
    editor.reset();
    FieldList headers = TableLayouts::invoiceHeaders();
    FieldList lines = TableLayouts::invoiceLines();
    for (FieldDef& f : headers)
        if (f.name == "_no_fakt" || f.name == "_email")
            f.width = f.name == "_no_fakt" ? 12 : 40;
    for (FieldDef& f : lines)
        if (f.name == "_no_fakt")
            f.width = 12;
    DbfTable::create(path("datafile"), "faktury_m.dbf", headers);
    DbfTable::create(path("datafile"), "faktury_d.dbf", lines);
    makeInvoiceWindows();
    for (const auto& [table, column, width] : {std::tuple{registerWindow->table(), "_no_fakt", 20},
                                               std::tuple{registerWindow->table(), "_email", 50},
                                               std::tuple{editor->lineTable(), "_no_fakt", 20}}) {
        ASSERT_TRUE(table->isOpen());
        EXPECT_EQ(table->fields().at(table->fieldIndex(column)).width, width) << column;
    }
}

// A line whose amount is no number (a damaged or foreign table) cannot be summed: the message
// names it, OK says it again and is refused (the editor stays for the line to be mended), and the
// stored totals of the header are kept (never replaced by 0,00) when the details end.
TEST_F(InvoiceRegisterTest, DetailsOverDamagedOrMissingLinesKeepTheStoredTotals)
{
    makeInvoice(1, [&] { addLine("MONTAŻ", "1", "100", "23"); });
    DbfTable& lines = *editor->lineTable();
    lines.first();
    lines.writeRow(DbfTable::RowChange::Edit, [&] { lines.setText("_wart_nett", "1OO,OO"); });
    const QString cannotSum = "Pozycja „MONTAŻ”: „1OO,OO” nie jest prawidłową liczbą.";
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Anuluj");
        prompts().reset();
        QString shownGross;
        bool openAfterClick = true;
        whenShown(editor.get(), [&] {
            shownGross = editor->grossTotalLabel()->text();
            (confirm ? editor->okButton() : editor->cancelButton())->click();
            openAfterClick = editor->isVisible();
        });
        registerWindow->ShowInvoiceDetails();
        EXPECT_EQ(prompts().messages(),
                  (confirm ? QStringList{cannotSum, cannotSum} : QStringList{cannotSum}));
        EXPECT_EQ(openAfterClick, confirm);
        EXPECT_EQ(shownGross, "123,00");
        EXPECT_EQ(headerColumn("_netto"), QStringList{"100,00"});
        EXPECT_EQ(headerColumn("_vat"), QStringList{"23,00"});
        EXPECT_EQ(headerColumn("_brutto"), QStringList{"123,00"});
    }

    // The same when the line table is gone at start-up: the details show and keep the stored
    // totals, and opening makes no line table.
    registerWindow.reset();
    editor.reset();
    ASSERT_TRUE(QFile::remove(path("datafile/faktury_d.dbf")));
    prompts().reset();
    makeInvoiceWindows();
    EXPECT_EQ(prompts().messages(), QStringList{"Brak pliku " + path("datafile/faktury_d.dbf") + "."});
    QString shownGross;
    whenShown(editor.get(), [&] {
        shownGross = editor->grossTotalLabel()->text();
        editor->cancelButton()->click();
    });
    registerWindow->ShowInvoiceDetails();
    EXPECT_EQ(shownGross, "123,00");
    EXPECT_EQ(headerColumn("_brutto"), QStringList{"123,00"});
    EXPECT_FALSE(QFileInfo::exists(path("datafile/faktury_d.dbf")));
}

// Another program sets a line's VAT rate to one no total has an entry for while the details are
// open: OK, "Drukuj", "Zapisz do PDF" and "Wyślij" are each refused with one message naming the
// line and its rate. Nothing is stored, previewed, written or sent, and the header keeps its totals.
TEST_F(InvoiceRegisterTest, ALineWithARateNoTotalHoldsIsNeitherStoredNorPrintedNorSent)
{
    const QString lineFile = path("datafile/faktury_d.dbf");
    const QString headerFile = path("datafile/faktury_m.dbf");
    enum class Road
    {
        Ok,
        Print,
        Pdf,
        Mail
    };
    const std::pair<Road, const char*> roads[] = {
        {Road::Ok, "OK"}, {Road::Print, "Drukuj"}, {Road::Pdf, "Zapisz do PDF"}, {Road::Mail, "Wyślij"}};
    int run = 0;
    for (const char* rate : {"150", "-1"}) {
        for (const auto& [road, roadName] : roads) {
            SCOPED_TRACE(std::string(roadName) + ", " + rate);
            ++run;
            const QString measuring = QStringLiteral("POMIAR %1.").arg(run);
            makeTwoLineInvoice(measuring);
            const QList<QByteArray> headers = OtherProgram::recordsBesides(headerFile, "_no_fakt", "");
            SmtpTestServer server(LocalMailServer::options());
            ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
            LocalMailServer::use(shared, *editor, server);
            const QString pdf = path(QStringLiteral("faktura%1.pdf").arg(run));
            bool previewShown = false;
            prompts().reset();
            bool openAfterOk = false;
            whenShown(editor.get(), [&] {
                for (const auto& [column, value] :
                     {std::pair{"_st_podat", rate}, std::pair{"_wart_pod", "30,00"},
                      std::pair{"_wart_brut", "50,00"}})
                    OtherProgram::setText(lineFile, "_naz_tow", measuring, column, value);
                switch (road) {
                case Road::Ok:
                    editor->okButton()->click();
                    openAfterOk = editor->isVisible();
                    break;
                case Road::Print:
                    whenPreviewOpens([&](ReportPreviewWindow&) { previewShown = true; });
                    editor->findChild<QAction*>("printAction")->trigger();
                    break;
                case Road::Pdf:
                    saveOriginalPdf(pdf);
                    break;
                case Road::Mail:
                    whenShown(memo.get(), [&] { memo->accept(); });
                    editor->findChild<QAction*>("sendAction")->trigger();
                    break;
                }
                EXPECT_EQ(OtherProgram::recordsBesides(headerFile, "_no_fakt", ""), headers);
                editor->cancelButton()->click();
            });
            registerWindow->ShowInvoiceDetails();
            QCoreApplication::processEvents();

            EXPECT_EQ(prompts().messages(),
                      QStringList{QStringLiteral("Pozycja „%1”: Stawka VAT „%2” nie jest liczbą całkowitą "
                                                 "od 0 do 99.")
                                      .arg(measuring, rate)})
                << prompts().messages().join("\n").toStdString();
            EXPECT_TRUE(prompts().questions().isEmpty());
            EXPECT_EQ(openAfterOk, road == Road::Ok);
            EXPECT_FALSE(previewShown);
            EXPECT_FALSE(QFileInfo::exists(pdf));
            EXPECT_FALSE(QFileInfo::exists(path("faktura.pdf")));
            EXPECT_FALSE(server.received());
            EXPECT_EQ(headerColumn("_netto").last(), "120,00");
            EXPECT_EQ(headerColumn("_vat").last(), "24,60");
            EXPECT_EQ(headerColumn("_brutto").last(), "144,60");
            EXPECT_EQ(headerColumn("_stat_send").last(), "");
        }
    }
}

// Another program takes the invoice's lines away while its details are open: removes their file,
// puts a folder in its place, cuts it inside its last line or deletes every line and packs it. OK,
// "Anuluj", "Drukuj", "Zapisz do PDF" and "Wyślij" each end with the one message that says so (for
// lines deleted, that the file was changed): nothing is stored over the header's totals or send
// status, previewed, written or sent, and OK, which needs lines as its button does, leaves the
// details open for Esc, which keeps the invoice's own totals (not the 0,00 of no lines) without
// saying it again. The file put back whole, the same command works again with the totals of the
// lines.
TEST_F(InvoiceRegisterTest, LinesThatCannotBeReadAreNeitherStoredNorPrintedNorSent)
{
    enum class Road
    {
        Ok,
        Anuluj,
        Print,
        Pdf,
        Mail
    };
    const std::pair<Road, const char*> roads[] = {{Road::Ok, "OK"},
                                                  {Road::Anuluj, "Anuluj"},
                                                  {Road::Print, "Drukuj"},
                                                  {Road::Pdf, "Zapisz do PDF"},
                                                  {Road::Mail, "Wyślij"}};
    const QStringList ownTotals{"120,00", "24,60", "144,60"};
    const auto storedTotals = [&] {
        return QStringList{headerColumn("_netto").last(), headerColumn("_vat").last(),
                           headerColumn("_brutto").last()};
    };
    int run = 0;
    for (const OtherProgram::Unreadable& unreadable : OtherProgram::unreadableOrEmptiedFiles()) {
        for (const auto& [road, roadName] : roads) {
            SCOPED_TRACE(std::string(roadName) + ", " + unreadable.name);
            ++run;
            const QString measuring = QStringLiteral("POMIAR %1.").arg(run);
            makeTwoLineInvoice(measuring);
            const QByteArray whole = linesAsTheyAre();
            const QList<QByteArray> headers = headerRecords();
            SmtpTestServer server(LocalMailServer::options());
            ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
            LocalMailServer::use(shared, *editor, server);
            const QString pdf = path(QStringLiteral("faktura%1.pdf").arg(run));
            bool previewShown = false;
            QString previewedTotal;
            // The road taken in the details; whether they are still open after it.
            const auto take = [&] {
                switch (road) {
                case Road::Ok:
                    editor->okButton()->click();
                    break;
                case Road::Anuluj:
                    editor->cancelButton()->click();
                    break;
                case Road::Print:
                    whenPreviewOpens([&](ReportPreviewWindow& preview) {
                        previewShown = true;
                        if (preview.findNext("Razem do zapłaty: 144,60 zł"))
                            previewedTotal = "144,60";
                    });
                    editor->findChild<QAction*>("printAction")->trigger();
                    break;
                case Road::Pdf:
                    saveOriginalPdf(pdf);
                    break;
                case Road::Mail:
                    sendConfirmed();
                    break;
                }
                return editor->isVisible();
            };

            prompts().reset();
            bool openAfterRoad = false;
            whenShown(editor.get(), [&] {
                unreadable.leave(linesFile());
                openAfterRoad = take();
                EXPECT_EQ(headerRecords(), headers);
                if (road == Road::Ok)
                    QTest::keyClick(editor.get(), Qt::Key_Escape);
                else if (openAfterRoad)
                    editor->cancelButton()->click();
            });
            registerWindow->ShowInvoiceDetails();
            QCoreApplication::processEvents();

            EXPECT_EQ(prompts().messages(), QStringList{unreadable.message(linesFile())})
                << prompts().messages().join("\n").toStdString();
            EXPECT_TRUE(prompts().questions().isEmpty()) << prompts().questions().join("\n").toStdString();
            EXPECT_EQ(openAfterRoad, road != Road::Anuluj);
            EXPECT_FALSE(editor->isVisible());
            EXPECT_FALSE(previewShown);
            EXPECT_FALSE(QFileInfo::exists(pdf));
            EXPECT_FALSE(QFileInfo::exists(path("faktura.pdf")));
            EXPECT_FALSE(server.received());
            EXPECT_FALSE(sendStatus->isVisible());
            EXPECT_EQ(headerRecords(), headers);
            EXPECT_EQ(storedTotals(), ownTotals);
            EXPECT_EQ(headerColumn("_stat_send").last(), "");

            // Back whole: the same road works with the lines' totals, the header stores them, and
            // the details that open on the file as it is now have nothing to report.
            OtherProgram::putBack(linesFile(), whole);
            prompts().reset();
            whenShown(editor.get(), [&] {
                openAfterRoad = take();
                if (openAfterRoad)
                    editor->cancelButton()->click();
            });
            registerWindow->ShowInvoiceDetails();
            QCoreApplication::processEvents();

            EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join("\n").toStdString();
            EXPECT_EQ(openAfterRoad, road != Road::Ok && road != Road::Anuluj);
            EXPECT_EQ(storedTotals(), ownTotals);
            switch (road) {
            case Road::Ok:
            case Road::Anuluj:
                break;
            case Road::Print:
                EXPECT_TRUE(previewShown);
                EXPECT_EQ(previewedTotal, "144,60");
                break;
            case Road::Pdf: {
                const QString text = ReportTestSupport::pdfText(pdf);
                EXPECT_TRUE(text.contains("Razem do zapłaty: 144,60 zł")) << text.toStdString();
                EXPECT_TRUE(text.contains(measuring)) << text.toStdString();
                break;
            }
            case Road::Mail:
                EXPECT_EQ(prompts().questions(),
                          QStringList{"Czy chcesz wysłać fakturę na aders: klient@example.pl?"});
                EXPECT_TRUE(server.received());
                EXPECT_EQ(headerColumn("_stat_send").last(), "Wysłana");
                sendStatus->hide();
                break;
            }
        }
    }
}

// The invoice's lines are already unreadable when its details open: the stored totals are shown
// with the one message that says why, and "Anuluj" keeps them (never the 0,00 of no lines)
// without saying it again; OK, where lines are left to show, is refused with it. "Nowa faktura"
// over such lines says it once as well, and its "Anuluj" stores nothing.
TEST_F(InvoiceRegisterTest, InvoicesOpenedOverUnreadableLinesKeepTheStoredTotals)
{
    enum class Road
    {
        Anuluj,
        Ok,
        NewInvoice
    };
    const std::pair<Road, const char*> roads[] = {
        {Road::Anuluj, "Anuluj"}, {Road::Ok, "OK"}, {Road::NewInvoice, "Nowa faktura"}};
    int run = 0;
    for (const OtherProgram::Unreadable& unreadable : OtherProgram::unreadableFiles()) {
        for (const auto& [road, roadName] : roads) {
            SCOPED_TRACE(std::string(roadName) + ", " + unreadable.name);
            makeTwoLineInvoice(QStringLiteral("POMIAR %1.").arg(++run));
            const QByteArray whole = linesAsTheyAre();
            const QList<QByteArray> headers = headerRecords();
            const QByteArray counter = bytesOf(path("fn.ini"));
            unreadable.leave(linesFile());
            prompts().reset();
            QStringList shown;
            QStringList messagesOnOpening;
            bool okEnabled = false;
            bool openAfterOk = false;
            whenShown(editor.get(), [&] {
                shown = {editor->netTotalLabel()->text(), editor->vatTotalLabel()->text(),
                         editor->grossTotalLabel()->text()};
                QCoreApplication::processEvents();
                messagesOnOpening = prompts().messages();
                if (road == Road::Ok) {
                    okEnabled = editor->okButton()->isEnabled();
                    editor->okButton()->click();
                    openAfterOk = editor->isVisible();
                }
                editor->cancelButton()->click();
            });
            (road == Road::NewInvoice ? registerWindow->newInvoiceAction() : registerWindow->detailsAction())
                ->trigger();
            QCoreApplication::processEvents();

            if (road != Road::NewInvoice) {
                EXPECT_EQ(shown, (QStringList{"120,00", "24,60", "144,60"}));
            }
            EXPECT_EQ(messagesOnOpening, QStringList{unreadable.message(linesFile())})
                << messagesOnOpening.join("\n").toStdString();
            // A cut file still shows the lines before the cut, and OK is there to be refused.
            EXPECT_EQ(okEnabled, road == Road::Ok && unreadable.wholeRowsLeft);
            const QStringList refusedOk =
                okEnabled ? QStringList{unreadable.message(linesFile())} : QStringList{};
            EXPECT_EQ(prompts().messages(), QStringList{unreadable.message(linesFile())} + refusedOk)
                << prompts().messages().join("\n").toStdString();
            EXPECT_EQ(openAfterOk, road == Road::Ok);
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(headerRecords(), headers);
            EXPECT_EQ(headerColumn("_brutto").last(), "144,60");
            EXPECT_EQ(bytesOf(path("fn.ini")), counter);
            OtherProgram::putBack(linesFile(), whole);
        }
    }

    // A whole line file that holds none of the invoice's lines (removed while the program was
    // closed, made anew and empty by the next start): the details that end without a line change
    // write nothing, however they end. A line changed or deleted in them stores the totals of the
    // lines, those of no line when the user deleted every one.
    enum class End
    {
        Anuluj,
        Close,
        Esc,
        EditThenAnuluj,
        DeleteAllThenAnuluj
    };
    const struct
    {
        const char* name;
        bool madeAnew;
        End end;
        QStringList stored; // net, VAT, gross afterwards
    } ends[] = {{"line file made anew at start-up, Anuluj", true, End::Anuluj, {"135,00", "5,65", "140,65"}},
                {"line file made anew at start-up, the window closed",
                 true,
                 End::Close,
                 {"135,00", "5,65", "140,65"}},
                {"line file made anew at start-up, Esc", true, End::Esc, {"135,00", "5,65", "140,65"}},
                {"one line changed, Anuluj", false, End::EditThenAnuluj, {"248,00", "11,30", "259,30"}},
                {"every line deleted, Anuluj", false, End::DeleteAllThenAnuluj, {"0,00", "0,00", "0,00"}}};
    for (const auto& c : ends) {
        SCOPED_TRACE(c.name);
        // 135,00 / 5,65 / 140,65.
        const QString installing = QStringLiteral("MONTAŻ %1.").arg(++run);
        makeInvoice(1, [&] {
            addLine(installing, "1", "113", "5");
            addLine("POMIAR", "1", "22", "0");
        });
        if (c.madeAnew) {
            registerWindow.reset();
            editor.reset();
            ASSERT_TRUE(QFile::remove(linesFile()));
            makeStartupTables();
            makeInvoiceWindows();
        }
        ASSERT_EQ(headerColumn("_brutto").last(), "140,65");
        const QList<QByteArray> headers = headerRecords();
        prompts().reset();
        whenShown(editor.get(), [&] {
            switch (c.end) {
            case End::Anuluj:
                editor->cancelButton()->click();
                break;
            case End::Close:
                editor->close();
                break;
            case End::Esc:
                QTest::keyClick(editor.get(), Qt::Key_Escape);
                break;
            case End::EditThenAnuluj:
                ASSERT_TRUE(editor->lineTable()->locate("_naz_tow", installing));
                editLine(&LineDialog::quantityInput, "2");
                editor->cancelButton()->click();
                break;
            case End::DeleteAllThenAnuluj:
                while (editor->lineCount() > 0) {
                    prompts().answerYes();
                    editor->deleteLine();
                }
                prompts().reset();
                editor->cancelButton()->click();
                break;
            }
            if (editor->isVisible())
                editor->cancelButton()->click();
        });
        registerWindow->detailsAction()->trigger();
        QCoreApplication::processEvents();

        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join("\n").toStdString();
        const QStringList stored{headerColumn("_netto").last(), headerColumn("_vat").last(),
                                 headerColumn("_brutto").last()};
        EXPECT_EQ(stored, c.stored);
        // Details that end with no line changed write nothing at all to the header.
        if (c.madeAnew) {
            EXPECT_TRUE(headerRecords() == headers);
        }
    }
}

// OK refused over a line another program gave a rate no total holds leaves every way on open: Esc,
// the window's close and "Anuluj" end the details with the stored totals kept; the line mended in
// the line dialog, or deleted, lets OK store the totals of the lines then shown.
TEST_F(InvoiceRegisterTest, AfterOkIsRefusedOverALineThatCannotBeSummedTheUserGetsOutOrMendsIt)
{
    const QString lineFile = path("datafile/faktury_d.dbf");
    enum class Road
    {
        Esc,
        Close,
        Anuluj,
        Edit,
        Delete
    };
    const struct
    {
        Road road;
        const char* name;
        QStringList stored; // net, VAT, gross of the header afterwards
    } cases[] = {{Road::Esc, "Esc", {"120,00", "24,60", "144,60"}},
                 {Road::Close, "close", {"120,00", "24,60", "144,60"}},
                 {Road::Anuluj, "Anuluj", {"120,00", "24,60", "144,60"}},
                 {Road::Edit, "Edytuj", {"120,00", "27,60", "147,60"}},
                 {Road::Delete, "Usuń", {"100,00", "23,00", "123,00"}}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString measuring = QStringLiteral("POMIAR %1.").arg(++run);
        makeInvoice(1, [&] {
            addLine("MONTAŻ", "1", "100", "23");
            addLine(measuring, "2", "10", "8");
        });
        OtherProgram::setText(lineFile, "_naz_tow", measuring, "_st_podat", "150");
        prompts().reset();
        bool refused = false;
        bool closed = false;
        whenShown(editor.get(), [&] {
            editor->okButton()->click();
            refused = editor->isVisible();
            DbfTable& lines = *editor->lineTable();
            ASSERT_TRUE(lines.locate("_naz_tow", measuring));
            switch (c.road) {
            case Road::Esc:
                QTest::keyClick(editor.get(), Qt::Key_Escape);
                break;
            case Road::Close:
                editor->close();
                break;
            case Road::Anuluj:
                editor->cancelButton()->click();
                break;
            case Road::Edit:
                editLine(&LineDialog::vatRateInput, "23");
                editor->okButton()->click();
                break;
            case Road::Delete:
                prompts().answerYes();
                editor->deleteLine();
                editor->okButton()->click();
                break;
            }
            closed = !editor->isVisible();
            if (!closed)
                editor->cancelButton()->click();
        });
        registerWindow->ShowInvoiceDetails();

        EXPECT_TRUE(refused);
        EXPECT_TRUE(closed);
        const QString cannotSum =
            QStringLiteral("Pozycja „%1”: Stawka VAT „150” nie jest liczbą całkowitą od 0 do 99.")
                .arg(measuring);
        // Said as the details open on the lines the file holds, and once more by the refused OK.
        EXPECT_EQ(prompts().messages(), (QStringList{cannotSum, cannotSum}))
            << prompts().messages().join("\n").toStdString();
        const QStringList stored{headerColumn("_netto").last(), headerColumn("_vat").last(),
                                 headerColumn("_brutto").last()};
        EXPECT_EQ(stored, c.stored);
    }
}

// A stored date the editor cannot read (another short date format) is kept as it is, with a
// message, unless the user picks another date: OK never stores a date of the invoice shown before.
TEST_F(InvoiceRegisterTest, UnreadableStoredDatesAreKeptUntilChanged)
{
    makeInvoice(1, [&] { addLine("A", "1", "100", "23"); });
    const QString other = "FV9/3/2025";
    const auto append = [](DbfTable& table, const QList<QPair<const char*, QString>>& values) {
        table.writeRow(DbfTable::RowChange::Append, [&] {
            for (const auto& [column, value] : values)
                table.setText(column, value);
        });
    };
    append(*registerWindow->table(), {{"_type", "FV"},
                                      {"_no_fakt", other},
                                      {"_m_wyst", "KRAKÓW"},
                                      {"_naz_klien", "NOWAK"},
                                      {"_adres", "UL. KRÓTKA 1"},
                                      {"_kod", "30-002"},
                                      {"_poczta", "KRAKÓW"},
                                      {"_data_sprz", "2025-03-01"},
                                      {"_data_wyst", "2025-03-01"},
                                      {"_termin", "14"},
                                      {"_data_term", "2025-03-15"}});
    append(*editor->lineTable(), {{"_type", "FV"},
                                  {"_no_fakt", other},
                                  {"_naz_tow", "B"},
                                  {"_wart_nett", "10,00"},
                                  {"_st_podat", "23"},
                                  {"_wart_pod", "2,30"},
                                  {"_wart_brut", "12,30"}});

    const struct
    {
        bool changeSaleDate;
        QString sale;
    } cases[] = {{false, "2025-03-01"}, {true, "02.03.2025"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sale.toStdString());
        prompts().reset();
        whenShown(editor.get(), [&] {
            editor->paymentStatusChooser()->setCurrentIndex(1);
            if (c.changeSaleDate)
                editor->saleDateInput()->setDate(QDate(2025, 3, 2));
            ASSERT_TRUE(editor->okButton()->isEnabled());
            editor->okButton()->click();
        });
        registerWindow->ShowInvoiceDetails();
        EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join('\n').toStdString();
        EXPECT_EQ(headerColumn("_data_sprz").value(1), c.sale);
        EXPECT_EQ(headerColumn("_data_wyst").value(1), "2025-03-01");
        EXPECT_EQ(headerColumn("_data_term").value(1), "2025-03-15");
        EXPECT_EQ(headerColumn("_status").value(1), "Zapłacona");
    }
}

// Another program packs or reorders the register or the lines while a deletion is asked about: the
// invoice (with its own lines) or the line asked about is deleted wherever it stands now, or the
// deletion is refused with one message; no other invoice or line is deleted or changed.
TEST_F(InvoiceRegisterTest, ADeletionAskedAboutDeletesItsOwnRowOrIsRefused)
{
    const QString headers = path("datafile/faktury_m.dbf");
    const QString lines = path("datafile/faktury_d.dbf");
    int issued = 0;
    int made = 0;
    for (const bool wholeInvoice : {true, false}) {
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::string(wholeInvoice ? "deleting an invoice, " : "removing a line, ") + c.name);
            prompts().reset();
            const auto lineName = [&](int i) { return QStringLiteral("L%1").arg(made + i); };
            if (wholeInvoice) {
                // Three invoices of one line each, the middle one deleted.
                for (int i = 0; i < 3; ++i)
                    makeInvoice(1, [&] { addLine(lineName(i), "1", "100", "23"); });
                const RowMoves::Row row{headers,
                                        "_no_fakt",
                                        number("FV", issued + 2),
                                        number("FV", issued + 1),
                                        number("FV", issued + 3),
                                        "_no_fakt",
                                        "_email"};
                const RowMoves::Row ownLine{lines,       "_naz_tow", lineName(1), lineName(0),
                                            lineName(2), "_naz_tow", "_jm"};
                ASSERT_TRUE(registerWindow->locate("_no_fakt", row.value));
                // The last case's pack of the lines is reported as the next invoice is made.
                prompts().reset();
                QList<QByteArray> expectedHeaders;
                QList<QByteArray> expectedLines;
                prompts().answerYes([&] {
                    c.move(row);
                    // The lines move too: the first invoice's line deleted and the file packed.
                    OtherProgram::deleteRow(lines, "_naz_tow", lineName(0));
                    OtherProgram::pack(lines);
                    expectedHeaders = RowMoves::afterDeleting(row, c.kept);
                    expectedLines = RowMoves::afterDeleting(ownLine, c.kept);
                });
                registerWindow->deleteInvoiceAction()->trigger();
                QCoreApplication::processEvents();
                EXPECT_EQ(OtherProgram::recordsBesides(headers, "_no_fakt", QString()), expectedHeaders);
                EXPECT_EQ(OtherProgram::recordsBesides(lines, "_naz_tow", QString()), expectedLines);
            } else {
                // One invoice of three lines, the middle one removed in its details.
                makeInvoice(1, [&] {
                    for (int i = 0; i < 3; ++i)
                        addLine(lineName(i), "1", "100", "23");
                });
                const RowMoves::Row row{lines,       "_naz_tow", lineName(1), lineName(0),
                                        lineName(2), "_naz_tow", "_jm"};
                ASSERT_TRUE(registerWindow->locate("_no_fakt", number("FV", issued + 1)));
                prompts().reset();
                QList<QByteArray> expected;
                whenShown(editor.get(), [&] {
                    editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(1, 0));
                    prompts().answerYes([&] {
                        c.move(row);
                        expected = RowMoves::afterDeleting(row, c.kept);
                    });
                    editor->findChild<QAction*>("deleteLineAction")->trigger();
                    EXPECT_EQ(OtherProgram::recordsBesides(lines, "_naz_tow", QString()), expected);
                    editor->okButton()->click();
                });
                registerWindow->detailsAction()->trigger();
                QCoreApplication::processEvents();
            }
            issued += wholeInvoice ? 3 : 1;
            made += 3;
            if (c.kept)
                EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
            else
                EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join(" | ").toStdString();
        }
    }
}
