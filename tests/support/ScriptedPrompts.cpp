/*
 * Stands in for the program's prompts: questions and file dialogs are answered from queues the
 * test fills beforehand, and nothing is shown. The test main's instance registers itself on
 * construction and is reached through current(); reset empties its queues and records between
 * steps. Messages, questions and file dialogs land in one ordered list that messages, questions
 * and transcript filter, while opened URLs and run programs are only noted.
 */
#include "ScriptedPrompts.h"

#include "common/CommandGate.h"

namespace {
// Cleared only by the instance it points at, so a later instance's registration survives an
// earlier one's destruction.
ScriptedPrompts* g_current = nullptr;
}

ScriptedPrompts::ScriptedPrompts()
{
    g_current = this;
}
ScriptedPrompts::~ScriptedPrompts()
{
    if (g_current == this)
        g_current = nullptr;
}

ScriptedPrompts& ScriptedPrompts::current()
{
    // An instance must exist when this is called.
    return *g_current;
}

void ScriptedPrompts::reset()
{
    m_answers.clear();
    m_files.clear();
    m_shown.clear();
    m_urls.clear();
    m_programs.clear();
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

QStringList ScriptedPrompts::questions() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("question"))
            out << s.text;
    return out;
}

QStringList ScriptedPrompts::transcript() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.kind + QStringLiteral(": ") + s.text;
    return out;
}

QString ScriptedPrompts::lastMessage() const
{
    const QStringList all = messages();
    return all.isEmpty() ? QString() : all.last();
}

void ScriptedPrompts::message(QWidget*, const QString& title, const QString& text, Icon icon)
{
    // Notes whether the command gate was closed, so a test can tell messages shown during a wait.
    m_shown.append({QStringLiteral("message"), title, text, icon, CommandGate::isClosed()});
}

Prompts::Answer ScriptedPrompts::question(QWidget*, const QString& title, const QString& text, Icon icon)
{
    m_shown.append({QStringLiteral("question"), title, text, icon});
    // With no scripted answer left, the question counts as No.
    if (m_answers.isEmpty())
        return Answer::No;
    const Scripted next = m_answers.dequeue();
    // Runs before the answer is returned, as if another program acted while the box was up.
    if (next.whileAsked)
        next.whileAsked();
    return next.answer;
}

QString ScriptedPrompts::nextFile(const QString& kind, const QString& caption, const QString& filter)
{
    m_shown.append({kind, caption, filter, Icon::Information});
    // An empty queue gives an empty path, which callers take as a cancelled dialog.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& caption, const QString&, const QString& filter)
{
    return nextFile(QStringLiteral("open"), caption, filter);
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString&, const QString& filter,
                                      bool)
{
    return nextFile(QStringLiteral("save"), caption, filter);
}

QString ScriptedPrompts::existingDirectory(QWidget*, const QString& caption, const QString&)
{
    return nextFile(QStringLiteral("dir"), caption, QString());
}

bool ScriptedPrompts::openUrl(const QUrl& url)
{
    // Only records the URL and reports success; nothing is opened.
    m_urls.append(url);
    return true;
}

bool ScriptedPrompts::runAndWait(const QString& program, const QStringList& arguments)
{
    // Only records the program and its arguments and reports success; nothing runs.
    m_programs.append({program, arguments});
    return true;
}
