#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Every message box, Yes/No question, file dialog, URL opened in the browser and external
// program goes through here, so that tests script the answers and read what was shown.
class Prompts
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Critical
    };
    // The answer to a question: Esc and closing the box are neither Yes nor No.
    enum class Answer
    {
        Yes,
        No,
        Dismissed
    };

    virtual ~Prompts() = default;

    // A plain message box with an OK button.
    virtual void message(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question.
    virtual Answer question(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
    // File dialogs; an empty text means cancelled. `confirmOverwrite` false: no question of Qt's own.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, bool confirmOverwrite) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // The desktop's URL opener (never a shell).
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts a program with its arguments (no shell) and waits until it exits; false when it
    // could not be started.
    virtual bool runAndWait(const QString& program, const QStringList& arguments) = 0;

    static Prompts& instance();
    // Replaces the implementation (tests); nullptr restores the real one. Not owned.
    static void install(Prompts* prompts);

    // Shorthands.
    static void info(QWidget* parent, const QString& text, const QString& title = {});
    static void warn(QWidget* parent, const QString& text, const QString& title = {});
    static void error(QWidget* parent, const QString& text, const QString& title = {});
    // A question where only Yes acts: No, Esc and close all give false.
    static bool ask(QWidget* parent, const QString& text, const QString& title = {},
                    Icon icon = Icon::Information);
    // A question whose No acts too: the caller tells No from Esc/close.
    static Answer choose(QWidget* parent, const QString& text, const QString& title = {},
                         Icon icon = Icon::Information);
};

// The real implementation over QMessageBox, QFileDialog, QDesktopServices and QProcess.
class DesktopPrompts : public Prompts
{
public:
    void message(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    Answer question(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         bool confirmOverwrite) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    bool openUrl(const QUrl& url) override;
    bool runAndWait(const QString& program, const QStringList& arguments) override;
};
