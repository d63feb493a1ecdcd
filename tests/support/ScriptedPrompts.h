#pragma once

#include "common/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The prompts of the test programs: questions and file dialogs take their answers from queues
// the test fills beforehand; everything shown is recorded for the test to check.
// An unscripted question is answered No, an unscripted file dialog is cancelled.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        QString kind; // "message", "question", "open", "save", "dir"
        QString title;
        QString text;
        Icon icon = Icon::Information;
        bool duringWait = false; // shown while the command gate was closed
    };

    static ScriptedPrompts& current(); // the one installed by the test main

    void reset();
    void answerYes() { m_answers.enqueue({Answer::Yes, {}}); }
    // Yes, with `whileAsked` run while the question is up (another program at work meanwhile).
    void answerYes(const std::function<void()>& whileAsked) { m_answers.enqueue({Answer::Yes, whileAsked}); }
    void answerNo() { m_answers.enqueue({Answer::No, {}}); }
    void answerEsc() { m_answers.enqueue({Answer::Dismissed, {}}); } // Esc or the box closed
    void chooseFile(const QString& path) { m_files.enqueue(path); }  // "" = cancel

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const;  // texts of message boxes, in order
    QStringList questions() const; // texts of questions, in order
    // Everything shown, in order, as "kind: text" ("message: ...", "question: ...", "save: <filter>").
    QStringList transcript() const;
    QString lastMessage() const;
    QList<QUrl> openedUrls() const { return m_urls; }
    QList<QPair<QString, QStringList>> programsRun() const { return m_programs; }
    int pendingAnswers() const { return m_answers.size(); }

    void message(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    Answer question(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         bool confirmOverwrite) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    bool openUrl(const QUrl& url) override;
    bool runAndWait(const QString& program, const QStringList& arguments) override;

    ScriptedPrompts();
    ~ScriptedPrompts() override;

private:
    QString nextFile(const QString& kind, const QString& caption, const QString& filter);

    struct Scripted
    {
        Answer answer;
        std::function<void()> whileAsked;
    };
    QQueue<Scripted> m_answers;
    QQueue<QString> m_files;
    QList<Shown> m_shown;
    QList<QUrl> m_urls;
    QList<QPair<QString, QStringList>> m_programs;
};
