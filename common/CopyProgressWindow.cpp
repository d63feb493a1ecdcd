#include "common/CopyProgressWindow.h"

#include "common/CommandGate.h"
#include "store/AppError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QPointer<CopyProgressWindow> g_shared;

constexpr qint64 BlockSize = 256;

} // namespace

CopyProgressWindow::CopyProgressWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kopiowanie pliku"));
    // On top of the program's windows, not modal, a fixed border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(panel);
    m_progressBar = new QProgressBar(panel);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Postęp kopiowania"));
    m_progressBar->setMinimumWidth(420);
    m_label = new QLabel(QStringLiteral("Kopiowanie pliku..."), panel);
    m_label->setObjectName(QStringLiteral("progressLabel"));
    m_label->setWordWrap(true);
    m_label->setBuddy(m_progressBar);
    panelLayout->addWidget(m_progressBar);
    panelLayout->addWidget(m_label);
    layout->addWidget(panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    g_shared = this;
}

CopyProgressWindow::~CopyProgressWindow() = default;

CopyProgressWindow& CopyProgressWindow::shared()
{
    if (!g_shared) {
        auto* window = new CopyProgressWindow(nullptr);
        // Made on demand (no start-up window exists): freed with the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *g_shared;
}

void CopyFileWithProgress(const QString& source, const QString& target)
{
    CopyProgressWindow& window = CopyProgressWindow::shared();
    // The window would otherwise stay open over an error box nobody asked it to stay for.
    auto closeOnError = qScopeGuard([&window] { window.close(); });

    window.setWindowTitle(QStringLiteral("Kopiowanie pliku"));
    window.label()->clear();
    window.progressBar()->setValue(0);
    window.show();
    window.raise();
    window.label()->setText(QStringLiteral("Plik ") + source);
    CommandGate::letWindowsDraw();

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można otworzyć pliku ") + source);
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    // Opening the target for writing would empty the source first.
    if (targetInfo.exists() && sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath())
        throw AppError(QStringLiteral("Nie można skopiować pliku na samego siebie: ") + source);

    const qint64 size = in.size();
    window.progressBar()->setRange(0, int(qMin<qint64>(size / 1000, std::numeric_limits<int>::max())));

    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Nie można zapisać pliku ") + target);

    qint64 count = 0;
    char block[BlockSize];
    for (;;) {
        // The window is drawn, but nothing may start a second action on the same data while
        // this one is half done: user input waits and the gate is closed.
        CommandGate::letWindowsDraw();
        const qint64 n = in.read(block, BlockSize);
        if (n < 0)
            throw AppError(QStringLiteral("Błąd odczytu pliku ") + source);
        if (n == 0)
            break;
        if (out.write(block, n) != n)
            throw AppError(QStringLiteral("Błąd zapisu pliku ") + target);
        count += n;
        window.progressBar()->setValue(int(qMin<qint64>(count / 1000, std::numeric_limits<int>::max())));
    }
    if (!out.flush())
        throw AppError(QStringLiteral("Błąd zapisu pliku ") + target);
    closeOnError.dismiss();
}
