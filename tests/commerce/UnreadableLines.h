#pragma once

#include "commerce/RegisterLinesWindow.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

// A document's command pressed while another program leaves the document's line file unreadable
// or with no line left (OtherProgram::unreadableOrEmptiedFiles()), before the press or while the
// command's question is up, and
// pressed again once the file is back whole. Each press starts with the prompts cleared and
// records the preview it opened, with its first page's text.
class UnreadableLines
{
public:
    struct Case
    {
        OtherProgram::Unreadable change;
        bool whileAsked;
        std::string name() const
        {
            return std::string(change.name) +
                   (whileAsked ? " while the question is up" : " before the command");
        }
    };

    // Every change before the press, and while the question is up for a command that asks one.
    static QList<Case> cases(bool asks)
    {
        QList<Case> all;
        for (const OtherProgram::Unreadable& change : OtherProgram::unreadableOrEmptiedFiles()) {
            all.append({change, false});
            if (asks)
                all.append({change, true});
        }
        return all;
    }

    // The window's open document. `asks`: the command asks one question, answered "Tak";
    // `beforePress` clears what an earlier press left elsewhere (a received mail).
    UnreadableLines(RegisterLinesWindow& window, QAction* action, bool asks,
                    std::function<void()> beforePress = {})
        : m_window(window), m_action(action), m_asks(asks), m_beforePress(std::move(beforePress)),
          m_file(window.lineTable()->filePath()), m_whole(OtherProgram::bytes(m_file).value_or(QByteArray()))
    {
    }

    // The message that names what the case left of the file: for lines deleted, the command's own
    // words where it gives them (a line it asked about is gone), else that the file changed.
    QString message() const
    {
        if (!m_case)
            return {};
        return m_case->change.emptied && !m_saidOfEmptied.isEmpty() ? m_saidOfEmptied
                                                                    : m_case->change.message(m_file);
    }
    void sayOfEmptied(const QString& text) { m_saidOfEmptied = text; }
    bool previewed() const { return m_previewed; }
    const QString& printed() const { return m_printed; }

    // The file left unreadable as the case says, and the command pressed.
    void pressOnUnreadable(const Case& c)
    {
        m_case = c;
        const auto leave = [this] {
            m_case->change.leave(m_file);
            m_leftByTheChange = standing();
        };
        if (c.whileAsked) {
            press(leave);
        } else {
            leave();
            press({});
        }
    }

    // What every refusal holds: the one message naming the file, no preview, nothing written or
    // made where the file stood, and the grid showing what can still be read (the rows before the
    // cut, or none: a file emptied shows none).
    void expectRefused() const
    {
        const QStringList shown = ScriptedPrompts::current().messages();
        EXPECT_EQ(shown, QStringList{message()}) << shown.join(" | ").toStdString();
        EXPECT_FALSE(m_previewed);
        EXPECT_TRUE(standing() == m_leftByTheChange);
        EXPECT_EQ(m_window.linesGrid()->model()->rowCount(), m_case && m_case->change.wholeRowsLeft ? 1 : 0);
    }

    // The file put back whole, the document opened again where the grid no longer shows its lines
    // (as the user would), and the command pressed again: the file's message is not said again.
    void pressOnWhole()
    {
        OtherProgram::putBack(m_file, m_whole);
        if (!m_window.hasLines())
            m_window.openCurrentDocument();
        press({});
        const QStringList shown = ScriptedPrompts::current().messages();
        EXPECT_FALSE(shown.contains(message())) << shown.join(" | ").toStdString();
    }

private:
    std::pair<bool, std::optional<QByteArray>> standing() const
    {
        return {QFileInfo(m_file).isDir(), OtherProgram::bytes(m_file)};
    }

    void press(const std::function<void()>& whileAsked)
    {
        ScriptedPrompts::current().reset();
        if (m_beforePress)
            m_beforePress();
        m_previewed = false;
        m_printed.clear();
        whenPreviewOpens([this](ReportPreviewWindow& preview) {
            m_previewed = true;
            m_printed = preview.document().pageText(0);
        });
        if (m_asks)
            ScriptedPrompts::current().answerYes(whileAsked);
        m_action->trigger();
        // A reading's report comes after the command; so does the look for a preview it did not open.
        QCoreApplication::processEvents();
    }

    RegisterLinesWindow& m_window;
    QAction* m_action;
    bool m_asks;
    std::function<void()> m_beforePress;
    QString m_file;
    QByteArray m_whole;
    std::optional<Case> m_case;
    QString m_saidOfEmptied;
    std::pair<bool, std::optional<QByteArray>> m_leftByTheChange;
    bool m_previewed = false;
    QString m_printed;
};
