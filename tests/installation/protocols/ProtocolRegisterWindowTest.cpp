#include "ProtocolTestSupport.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "store/IniFile.h"
#include "store/TableLayouts.h"
#include "support/GridTitles.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

class ProtocolRegisterWindowTest : public ProtocolWindowsFixture,
                                   public ::testing::WithParamInterface<ProtocolKind>
{
protected:
    ProtocolKind kind() const { return GetParam(); }
    const ProtocolRecord& record() const { return ProtocolRecord::of(kind()); }
    QString counterFile() const { return path(record().series().counterFile); }
    QString folderOf(const QString& number) const { return record().registerFolder() + "/" + number; }
    QStringList sheetFiles() const
    {
        QStringList files;
        for (const ProtocolSheet& s : record().sheets())
            files << s.fileName;
        files.sort();
        return files;
    }

    // "Nowy protokół": `act` runs in the shown editor, which is then confirmed or cancelled.
    void newProtocol(bool confirm, const std::function<void(ProtocolEditor&)>& act = {})
    {
        ProtocolEditor* e = editor(kind());
        whenShown(e, [=] {
            if (act)
                act(*e);
            if (confirm)
                e->okButton()->click();
            else
                e->cancelButton()->click();
        });
        reg->newAction(kind())->trigger();
    }
};

} // namespace

TEST_P(ProtocolRegisterWindowTest, NewProtocolIsWrittenOnlyOnOkAndLeavesNothingOnCancel)
{
    const QString number = "1-" + thisYear();
    EXPECT_FALSE(reg->deleteAction(kind())->isEnabled());
    EXPECT_FALSE(reg->openAction(kind())->isEnabled());

    // Cancel: folder and tables gone, no row; the number is given back and comes again.
    QStringList seenInFolder;
    newProtocol(false, [&](ProtocolEditor& e) {
        seenInFolder = filesIn(folderOf(number));
        EXPECT_EQ(e.numberLabel()->text(), "Protokół numer: " + number);
        EXPECT_FALSE(e.okButton()->isEnabled());
    });
    EXPECT_EQ(seenInFolder, sheetFiles());
    EXPECT_FALSE(QFileInfo::exists(folderOf(number)));
    EXPECT_EQ(NextDocumentNumber(record().series()).text, number);
    EXPECT_TRUE(reg->table(kind())->isEmpty());

    // OK after only the contractor's name: that name, the network defaults and the seed text.
    newProtocol(true, [&](ProtocolEditor& e) {
        EXPECT_EQ(e.windowTitle(), kind() == ProtocolKind::House
                                       ? "Nowy protokół z instalacji elektrycznej domu"
                                       : "Nowy protokół z instalacji fotowoltaicznej");
        EXPECT_EQ(e.pages()->currentIndex(), 0);
        EXPECT_EQ(e.numberLabel()->text(), "Protokół numer: " + number); // the cancelled number again
        // Reserved while the editor is open: a kill now leaves that number skipped, not blocking.
        EXPECT_EQ(IniFile(counterFile()).readString("PN", "No"), "1");
        typeText(e.textInput(HeaderText::CompanyName), "Elektro-Ład");
    });
    DbfTable* t = reg->table(kind());
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->text("_numer"), number);
    EXPECT_EQ(t->text("_n_firmy"), "Elektro-Ład");
    const ProtocolHeader stored = record().read(*t);
    ProtocolHeader expected = record().defaults();
    expected.text(HeaderText::CompanyName) = "Elektro-Ład";
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(stored.text(HeaderText::NetworkSystem), "TNC-S");
    EXPECT_EQ(IniFile(counterFile()).readString("PN", "No"), "1");
    EXPECT_EQ(IniFile(counterFile()).readString("PN", "NoY"), thisYear());
    EXPECT_EQ(filesIn(folderOf(number)), sheetFiles());
    EXPECT_TRUE(reg->deleteAction(kind())->isEnabled());
    EXPECT_TRUE(reg->openAction(kind())->isEnabled());
    if (kind() == ProtocolKind::Pv) {
        for (const auto& columns : pvInspectionColumns)
            EXPECT_EQ(t->integer(columns.result), -1) << columns.result.data();
    }

    // The next one is 2; the other kind's series is untouched and starts at 1.
    newProtocol(true, [](ProtocolEditor& e) { typeText(e.textInput(HeaderText::Weather), " "); });
    EXPECT_EQ(t->text("_numer"), "2-" + thisYear());
    const ProtocolKind other = kind() == ProtocolKind::House ? ProtocolKind::Pv : ProtocolKind::House;
    EXPECT_EQ(NextDocumentNumber(ProtocolRecord::of(other).series()).text, "1-" + thisYear());
}

TEST_P(ProtocolRegisterWindowTest, TheListShowsItsColumnTitlesWhole)
{
    EXPECT_EQ(cutColumnTitles(reg->grid(kind())), "");
}

TEST_P(ProtocolRegisterWindowTest, CounterRestartsInANewYearAndGoesOnFromALaterOne)
{
    const int year = QDate::currentDate().year();
    for (const auto& [noY, no, expected] : {std::tuple{year - 1, 7, 1}, std::tuple{year + 1, 7, 8}}) {
        SCOPED_TRACE(noY);
        IniFile ini;
        ini.writeString("PN", "No", QString::number(no));
        ini.writeString("PN", "NoY", QString::number(noY));
        ini.saveAs(counterFile());
        newProtocol(true, [](ProtocolEditor& e) { typeText(e.textInput(HeaderText::Owners), "x"); });
        EXPECT_EQ(reg->table(kind())->text("_numer"), QString("%1-%2").arg(expected).arg(year));
        EXPECT_EQ(IniFile(counterFile()).readInteger("PN", "NoY"), year);
    }
}

TEST_P(ProtocolRegisterWindowTest, CancellingANewProtocolWithMeasuredPointsAsksFirst)
{
    const QString number = "1-" + thisYear();
    ProtocolEditor* e = editor(kind());
    DbfTable* sheet = e->sheetTables().last();
    int shown = 0;
    // Each showing of the editor: the first adds a point; every one is cancelled (Esc).
    std::function<void()> cancelAgain = [&] {
        if (++shown == 1)
            sheet->writeRow(DbfTable::RowChange::Append, [&] { sheet->setText("_point", "Kuchnia"); });
        if (shown < 3)
            whenShown(e, cancelAgain);
        QTest::keyClick(e, Qt::Key_Escape);
    };
    whenShown(e, cancelAgain);
    // Esc on the question and No go back to the editor with its point; Yes discards.
    prompts().answerEsc();
    prompts().answerNo();
    prompts().answerYes();
    reg->newAction(kind())->trigger();
    EXPECT_EQ(shown, 3);
    ASSERT_EQ(prompts().questions().size(), 3);
    EXPECT_TRUE(
        prompts().questions().first().startsWith("Arkusze nowego protokołu zawierają wpisane pomiary"));
    EXPECT_FALSE(QFileInfo::exists(folderOf(number)));
    EXPECT_TRUE(reg->table(kind())->isEmpty());

    // Kept on the question, the protocol is written with its point when OK follows.
    whenShown(e, [&] {
        sheet->writeRow(DbfTable::RowChange::Append, [&] { sheet->setText("_point", "Salon"); });
        whenShown(e, [&] {
            typeText(e->textInput(HeaderText::Owners), "Jan");
            e->okButton()->click();
        });
        e->cancelButton()->click();
    });
    prompts().answerNo();
    reg->newAction(kind())->trigger();
    ASSERT_EQ(reg->table(kind())->recordCount(), 1);
    EXPECT_EQ(reg->table(kind())->text("_numer"), number);
    EXPECT_EQ(columnValues(folderOf(number), sheet->fileName(), "_point"), QStringList{"Salon"});
}

TEST_P(ProtocolRegisterWindowTest, FailedNewTakesBackItsFolderAndAStandingFolderIsRefused)
{
    const QString number = "1-" + thisYear();
    // A missing seed text: the error, and nothing left behind to block the number.
    QFile::remove(path(kind() == ProtocolKind::House ? "opis.txt" : "opis_pv.txt"));
    newProtocol(true);
    EXPECT_TRUE(prompts().lastMessage().contains("Nie można odczytać pliku"))
        << prompts().lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folderOf(number)));
    EXPECT_EQ(NextDocumentNumber(record().series()).text, number);

    // A folder of that number that stood before: refused with its name, nothing made or removed.
    QDir().mkpath(folderOf(number));
    writeFile(folderOf(number) + "/obcy.txt", "x");
    bool shown = false;
    newProtocol(true, [&](ProtocolEditor&) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompts().lastMessage(), DocumentFolderTakenMessage(folderOf(number)));
    EXPECT_EQ(filesIn(folderOf(number)), QStringList{"obcy.txt"});
    EXPECT_EQ(NextDocumentNumber(record().series()).text, number);
    EXPECT_TRUE(reg->table(kind())->isEmpty());
}

TEST_P(ProtocolRegisterWindowTest, OpenShowsTheTickedSheetsAndWritesTheHeaderOnlyOnOk)
{
    const QString number = "1-" + thisYear();
    const int lastSheet = record().sheets().size() - 1;
    newProtocol(true, [&](ProtocolEditor& e) {
        typeText(e.textInput(HeaderText::Object), "Dom");
        e.sheetTick(record().sheets().at(0).kind)->setChecked(true);
        e.sheetTick(record().sheets().at(lastSheet).kind)->setChecked(true);
        // A row posted in a sheet while the editor is shown.
        DbfTable* sheet = e.sheetTables().at(0);
        sheet->writeRow(DbfTable::RowChange::Append, [&] { sheet->setText(0, "pierwszy"); });
    });
    // The editor is left with every tick off, so opening must set them from the row.
    house->load(ProtocolRecord::house().defaults());
    pv->load(ProtocolRecord::pv().defaults());

    bool openedByDoubleClick = false;
    whenShown(editor(kind()), [&] {
        openedByDoubleClick = true;
        ProtocolEditor& e = *editor(kind());
        EXPECT_EQ(e.windowTitle(), kind() == ProtocolKind::House
                                       ? "Szczegóły protokołu z instalacji elektrycznej domu"
                                       : "Szczegóły protokołu z instalacji fotowoltaicznej");
        EXPECT_EQ(e.numberLabel()->text(), "Protokół numer: " + number);
        EXPECT_EQ(e.textInput(HeaderText::Object)->text(), "Dom");
        for (int i = 0; i <= lastSheet; ++i)
            EXPECT_EQ(e.isSheetTabVisible(record().sheets().at(i).kind), i == 0 || i == lastSheet) << i;
        EXPECT_EQ(e.sheetTables().at(0)->text(0), "pierwszy");
        e.textInput(HeaderText::Object)->setText("Zmieniony");
        e.cancelButton()->click();
    });
    const QRect cell = reg->grid(kind())->visualRect(reg->grid(kind())->model()->index(0, 0));
    reg->show();
    QTest::mouseClick(reg->grid(kind())->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(reg->grid(kind())->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(openedByDoubleClick);
    EXPECT_EQ(reg->table(kind())->text(record().headerColumns().at(int(HeaderText::Object))), "Dom");

    whenShown(editor(kind()), [&] {
        editor(kind())->textInput(HeaderText::Object)->setText("Zmieniony");
        editor(kind())->okButton()->click();
    });
    reg->openAction(kind())->trigger();
    EXPECT_EQ(reg->table(kind())->text(record().headerColumns().at(int(HeaderText::Object))), "Zmieniony");
    EXPECT_EQ(reg->table(kind())->text("_numer"), number);
    EXPECT_EQ(reg->table(kind())->recordCount(), 1);
}

TEST_P(ProtocolRegisterWindowTest, DeleteAsksItsQuestionAndKeepsForeignFiles)
{
    for (int i = 0; i < 2; ++i)
        newProtocol(true, [](ProtocolEditor& e) { typeText(e.textInput(HeaderText::Reason), "okresowe"); });
    const QString first = "1-" + thisYear();
    const QString second = "2-" + thisYear();
    if (kind() == ProtocolKind::House)
        writeFile(folderOf(second) + "/no.dbf", "x"); // on the removal list
    writeFile(folderOf(first) + "/zdjęcie.jpg", "obcy");

    // "No" leaves everything.
    prompts().answerNo();
    reg->deleteAction(kind())->trigger();
    EXPECT_EQ(prompts().questions().last(), "Czy chcesz usunąć protokół numer: " + second);
    EXPECT_EQ(reg->table(kind())->recordCount(), 2);

    prompts().answerYes();
    reg->deleteAction(kind())->trigger();
    EXPECT_EQ(reg->table(kind())->recordCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(folderOf(second)));

    // A foreign file keeps its folder; the error says so after the row and sheets are gone.
    prompts().answerYes();
    reg->deleteAction(kind())->trigger();
    EXPECT_TRUE(reg->table(kind())->isEmpty());
    EXPECT_EQ(filesIn(folderOf(first)), QStringList{"zdjęcie.jpg"});
    EXPECT_TRUE(prompts().lastMessage().contains(folderOf(first)));
    EXPECT_FALSE(reg->deleteAction(kind())->isEnabled());
    EXPECT_FALSE(reg->openAction(kind())->isEnabled());
    // The counter is not given back.
    EXPECT_EQ(NextDocumentNumber(record().series()).text, "3-" + thisYear());
}

TEST_P(ProtocolRegisterWindowTest, ANumberThatIsNoPlainFolderNameNeverBecomesAPath)
{
    // A register row written by other software, naming the series folder itself.
    QDir().mkpath(folderOf("x"));
    writeFile(folderOf("x") + "/" + record().sheets().at(0).fileName, "keep");
    DbfTable* t = reg->table(kind());
    t->writeRow(DbfTable::RowChange::Append,
                [&] { t->setText("_numer", "../" + record().series().folder + "/x"); });

    bool shown = false;
    whenShown(editor(kind()), [&] { shown = true; });
    reg->openAction(kind())->trigger();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(prompts().lastMessage().contains("nie jest poprawną nazwą katalogu"));

    prompts().answerYes();
    reg->deleteAction(kind())->trigger();
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folderOf("x") + "/" + record().sheets().at(0).fileName));
}

TEST_P(ProtocolRegisterWindowTest, AMissingSheetFileStopsTheOpenBeforeTheEditorShows)
{
    newProtocol(true, [](ProtocolEditor& e) { typeText(e.textInput(HeaderText::Object), "Dom"); });
    const QString number = "1-" + thisYear();
    const QString last = record().sheets().last().fileName;
    editor(kind())->closeSheetTables();
    ASSERT_TRUE(QFile::remove(folderOf(number) + "/" + last));

    bool shown = false;
    whenShown(editor(kind()), [&] { shown = true; });
    reg->openAction(kind())->trigger();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(prompts().lastMessage().contains(last)) << prompts().lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folderOf(number) + "/" + last)); // opening never creates
    EXPECT_TRUE(editor(kind())->sheetTables().first()->isOpen());   // those before it stay open

    // Deleting it still takes the row, the other sheets and the folder, without a message.
    const int messages = prompts().messages().size();
    prompts().answerYes();
    reg->deleteAction(kind())->trigger();
    EXPECT_TRUE(reg->table(kind())->isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folderOf(number)));
    EXPECT_EQ(prompts().messages().size(), messages);
}

// Another program rewrites the verdict in its own blocks of the memo file (the .dbf as it was) while
// the protocol is open: the verdict is part of the header's row, so OK is refused once, as for any
// change to the row, and the other program's verdict stays.
TEST_P(ProtocolRegisterWindowTest, OkIsRefusedWhenAnotherProgramRewroteTheVerdictInItsBlocks)
{
    newProtocol(true, [](ProtocolEditor& e) { typeText(e.textInput(HeaderText::Weather), " "); });
    const QString number = "1-" + thisYear();
    const QString file = reg->table(kind())->filePath();
    const QString verdict = kind() == ProtocolKind::House ? QString(ProtocolColumn::HouseVerdict)
                                                          : QString(ProtocolColumn::PvVerdict);
    ProtocolEditor* e = editor(kind());
    whenShown(e, [&] {
        OtherProgram::rewriteMemoInPlace(file, "_numer", number, verdict, "Inny werdykt.");
        typeText(e->textInput(HeaderText::Weather), "słonecznie");
        e->okButton()->click();
    });
    prompts().reset();
    reg->openAction(kind())->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(prompts().messages(),
              QStringList{"Plik " + file +
                          " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w "
                          "razie potrzeby powtórz ostatnią zmianę."});
    DbfTable t;
    t.open(QFileInfo(file).path(), QFileInfo(file).fileName());
    EXPECT_EQ(t.blob(verdict), "Inny werdykt.");
    EXPECT_FALSE(record().read(t).text(HeaderText::Weather).contains("słonecznie"));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ProtocolRegisterWindowTest,
                         ::testing::Values(ProtocolKind::House, ProtocolKind::Pv),
                         [](const auto& info) { return info.param == ProtocolKind::House ? "House" : "Pv"; });
