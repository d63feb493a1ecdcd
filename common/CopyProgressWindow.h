#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The file-copy progress window "Kopiowanie pliku": a label and a progress bar; it stays on
// top of the program's windows, is not modal and has a fixed border without title-bar buttons.
// The program makes one at start-up; CopyFileWithProgress() uses the one made last (and makes
// one itself when none exists). Callers that show their own progress (a folder of photos) set
// the label and the bar directly, show() it and close() it themselves.
class CopyProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CopyProgressWindow(QWidget* parent = nullptr);
    ~CopyProgressWindow() override;

    QLabel* label() const { return m_label; }
    QProgressBar* progressBar() const { return m_progressBar; }

    // The program's copy-progress window.
    static CopyProgressWindow& shared();

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_progressBar = nullptr;
};

// Copies `source` to `target` (replacing it) in 256-byte blocks, showing the progress in the
// shared CopyProgressWindow: label "Plik " + source, the bar counting whole thousands of bytes.
// Pending window events run before every block so the window is drawn, but user input waits
// and no command starts (CommandGate), so nothing acts on the same data meanwhile.
// On success the window is left open for the caller to close; on an error (the source cannot be
// read, the target cannot be written, source and target are the same file) the window is
// closed and AppError is thrown with the Polish text.
void CopyFileWithProgress(const QString& source, const QString& target);
