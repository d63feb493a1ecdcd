/*
 * Builds the switchboards window over a fresh application folder that holds the startup tables and
 * two clients, and gives tests scripted answers for its modal dialogs. Each answer helper queues a
 * whenShown handler first, and the command that opens the dialog is triggered after it, so the
 * handler runs while the dialog is up. Name answers nest: the job dialog's handler queues the
 * switchboard-name answer before pressing OK. SetUp does not make the window, so makeWindow must
 * run before any helper that touches window or clients. Column readers read either the files on
 * disk or the window's open tables.
 */
#pragma once

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "common/Collaborators.h"
#include "common/NameDialog.h"
#include "common/documents/MemoDialog.h"
#include "installation/switchboards/SwitchboardDialog.h"
#include "installation/switchboards/SwitchboardTestSupport.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "store/AppDir.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

// The switchboards window with its clients picker and dialogs, in a fresh application folder
// with two clients.
class SwitchboardsWindowFixture : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        addClients({{"JAN KOWALSKI", "Jan@X.PL"}, {"ANNA NOWAK", "anna@x.pl"}});
    }

    void makeWindow()
    {
        // The picker is made first so shared can point at it, and the window is made last, after
        // every dialog is in shared.
        clients = std::make_unique<ClientsWindow>(clientDialog);
        shared.clients = clients.get();
        shared.nameDialog = &names;
        shared.memoDialog = &memo;
        window = std::make_unique<SwitchboardsWindow>(shared, lineDialog);
    }

    // Switchboard numbers end in the current year, so tests build names such as "TE1-" + year().
    static QString year() { return QString::number(QDate::currentDate().year()); }

    // Answers the clients picker and the two name dialogs of "Nowa rozdzielnica"; an empty name
    // cancels that dialog.
    void answerNewSwitchboard(const QString& client, const QString& job, const QString& name)
    {
        whenShown(clients.get(), [this, client, job, name] {
            clients->locate("_naz_klien", client);
            // Queued before OK, so the name handler is already waiting when the picker closes and
            // the job dialog opens.
            answerName(job, [this, name] { answerName(name, {}); });
            QTest::mouseClick(clients->okButton(), Qt::LeftButton);
        });
    }
    void answerName(const QString& text, std::function<void()> then)
    {
        whenShown(&names, [this, text, then] {
            captions.append(names.windowTitle());
            if (text.isEmpty())
                return; // left open: cancelled
            // Cleared first because typeText adds to whatever the field holds, such as the current
            // name in an edit dialog.
            names.nameField()->clear();
            typeText(names.nameField(), text);
            // Runs while the dialog is still open, so a caller can queue the next dialog or change
            // files as another program would.
            if (then)
                then();
            QTest::mouseClick(names.okButton(), Qt::LeftButton);
        });
    }
    void newSwitchboard(const QString& client, const QString& job, const QString& name)
    {
        answerNewSwitchboard(client, job, name);
        window->newSwitchboardAction()->trigger();
    }

    // Fills and confirms the description dialog.
    void answerLine(const TestLine& line)
    {
        whenShown(&lineDialog, [this, line] {
            lineDialog.markingField()->setText(line.marking);
            lineDialog.circuitField()->setText(line.circuit);
            lineDialog.descriptionField()->setText(line.description);
            lineDialog.parametersField()->setText(line.parameters);
            // findText gives -1 for a text the list lacks, and index -1 leaves the list with no
            // choice; an empty count therefore stores no count.
            lineDialog.typeList()->setCurrentIndex(lineDialog.typeList()->findText(line.type));
            lineDialog.countList()->setCurrentIndex(lineDialog.countList()->findText(line.count));
            QTest::mouseClick(lineDialog.okButton(), Qt::LeftButton);
        });
    }
    void addLine(const TestLine& line)
    {
        answerLine(line);
        window->addLineAction()->trigger();
    }

    QStringList registerColumn(const char* column)
    {
        // Read from the file on disk, so it shows what was written, not what the grid shows.
        return columnValues(path("tablice"), "tablice.dbf", column);
    }
    QStringList descriptions() { return columnOf(window->descriptionList(), QStringLiteral("_opis")); }
    QStringList moduleNames(int width)
    {
        return columnOf(window->moduleList(width), QStringLiteral("_opis"));
    }

    // Double-clicks register row `row` as a person does.
    void openRow(int row)
    {
        QTableView* grid = window->grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // The single click comes before the double click, as a person's first press selects the
        // row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void clickRow(int row)
    {
        QTableView* grid = window->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }

    NameDialog names;
    SwitchboardDialog lineDialog;
    MemoDialog memo;
    ClientDialog clientDialog;
    std::unique_ptr<ClientsWindow> clients;
    Collaborators shared;
    // Declared after shared and clients, so the window is destroyed before the objects it was
    // given.
    std::unique_ptr<SwitchboardsWindow> window;
    // Titles of each name dialog shown, in order, appended by answerName even when the answer
    // cancels.
    QStringList captions;
};
