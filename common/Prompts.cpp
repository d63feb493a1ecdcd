/*
 * Routes every prompt through one Prompts object: instance() returns an installed replacement when
 * set, else a function-static DesktopPrompts. The static shorthands turn an empty title into the
 * application name and forward to message() or question(). ask() reduces choose()'s three answers
 * to Yes or not. DesktopPrompts builds modal QMessageBox and QFileDialog objects on the stack,
 * lifts boxes above stay-on-top windows, and runs external programs with QProcess, blocking until
 * they end.
 */
#include "common/Prompts.h"

#include "common/FileDialogDates.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

// Not owned; null means the desktop implementation is used.
Prompts* g_installed = nullptr;

QMessageBox::Icon toBoxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Information:
        // Falls out of the switch to the shared return, so every path returns a value.
        break;
    }
    return QMessageBox::Information;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// A box shown while a window that stays on top is up (the copy progress) would open beneath it,
// its buttons out of the mouse's reach: such a box stays on top too, and being the newer, above.
void keepAboveStayOnTopWindows(QMessageBox& box)
{
    // The box itself is skipped; one visible stay-on-top window is enough to flag the box.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != &box && window->isVisible() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            return;
        }
}

} // namespace

Prompts& Prompts::instance()
{
    // Made on first call and kept until exit, so it exists even while a replacement is installed.
    static DesktopPrompts desktop;
    return g_installed ? *g_installed : desktop;
}

void Prompts::install(Prompts* prompts)
{
    g_installed = prompts;
}

void Prompts::info(QWidget* parent, const QString& text, const QString& title)
{
    instance().message(parent, titleOr(title), text, Icon::Information);
}

void Prompts::warn(QWidget* parent, const QString& text, const QString& title)
{
    instance().message(parent, titleOr(title), text, Icon::Warning);
}

void Prompts::error(QWidget* parent, const QString& text, const QString& title)
{
    instance().message(parent, titleOr(title), text, Icon::Critical);
}

bool Prompts::ask(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    // Both No and Dismissed give false.
    return choose(parent, text, title, icon) == Answer::Yes;
}

Prompts::Answer Prompts::choose(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    return instance().question(parent, titleOr(title), text, icon);
}

void DesktopPrompts::message(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Ok, parent);
    keepAboveStayOnTopWindows(box);
    box.exec();
}

Prompts::Answer DesktopPrompts::question(QWidget* parent, const QString& title, const QString& text,
                                         Icon icon)
{
    QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Both buttons exist because Yes|No was passed to the constructor.
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* no = box.button(QMessageBox::No);
    yes->setText(QStringLiteral("Tak"));
    no->setText(QStringLiteral("Nie"));
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    // Left alone, the box would take Esc and close for "Nie": a hidden button of their own keeps
    // them apart.
    QPushButton* dismiss = box.addButton(QMessageBox::Cancel);
    dismiss->hide();
    box.setEscapeButton(dismiss);
    keepAboveStayOnTopWindows(box);
    box.exec();
    // Esc clicks the hidden dismiss button, and closing the window leaves no clicked button;
    // either way neither comparison holds and Dismissed is returned.
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Dismissed;
}

// The dialogs are made here rather than through QFileDialog's static functions, so that Qt's own
// dialog shows its dates in Polish.
static QString chosenFile(QFileDialog& dialog)
{
    FileDialogDates::attach(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected, matching the cancelled result.
    return dialog.selectedFiles().value(0);
}

QString DesktopPrompts::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString DesktopPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, bool confirmOverwrite)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The option is the inverse of the parameter: confirmOverwrite true clears
    // DontConfirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return chosenFile(dialog);
}

QString DesktopPrompts::existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QFileDialog dialog(parent, caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}

bool DesktopPrompts::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopPrompts::runAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // False only when the program cannot be started; its exit code and a crash are not reported.
    if (!process.waitForStarted())
        return false;
    // -1 waits without a time limit, blocking the caller until the program ends.
    process.waitForFinished(-1);
    return true;
}
