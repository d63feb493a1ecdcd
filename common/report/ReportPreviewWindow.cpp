/*
 * Shows a prepared document in a modal dialog that owns its own copy. A ReportPageView inside a
 * QScrollArea paints the pages one under another at the current zoom. The toolbar actions, the
 * Ctrl+wheel filter and the find field call zoomIn/zoomOut/fitWidth, print and find. Every zoom
 * change goes through setZoom, which keeps the centre point of the view, and scrolling or zooming
 * refreshes the page and zoom shown in the status line. A search is run once for each new text,
 * and its matches are then stepped through in a cycle.
 */
#include "common/report/ReportPreviewWindow.h"

#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/ToolBarKeys.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <exception>

namespace {
constexpr int pageGap = 16; // pixels around and between the pages
// Zoom is kept between 25% and 400%.
constexpr double minZoom = 0.25;
constexpr double maxZoom = 4.0;
} // namespace

// The pages drawn one under another at the chosen zoom.
class ReportPageView : public QWidget
{
public:
    // The view refers to a document it does not own, so it must not outlive the window's
    // m_document. relayout() sizes it before it is first shown.
    explicit ReportPageView(const ReportDocument& document, QWidget* parent)
        : QWidget(parent), m_document(document)
    {
        setAccessibleName(QStringLiteral("Strony raportu"));
        relayout();
    }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom)
    {
        // The page rectangles depend on the scale, so they are rebuilt after the zoom is clamped.
        m_zoom = qBound(minZoom, zoom, maxZoom);
        relayout();
        update();
    }
    // Layout units to widget pixels.
    double scale() const { return m_zoom * logicalDpiX() / ReportDocument::unitsPerInch; }
    QRect pageRect(int page) const { return m_pageRects.value(page); }
    // A y in the gap below a page belongs to that page. Example: with page 0 ending at 1139 and a
    // gap of 16, y = 1150 gives page 0. Below the last page the result is the last page, and with
    // no pages it is 0.
    int pageAt(int y) const
    {
        for (int i = 0; i < m_pageRects.size(); ++i)
            if (y < m_pageRects[i].bottom() + pageGap)
                return i;
        return qMax(0, int(m_pageRects.size()) - 1);
    }
    double widestPage() const
    {
        double widest = 0;
        for (int i = 0; i < m_document.pageCount(); ++i)
            widest = qMax(widest, m_document.pageSize(i).width());
        return widest;
    }
    void setHighlight(std::optional<ReportDocument::Match> match)
    {
        m_highlight = match;
        update();
    }
    // The highlight in widget pixels.
    QRect highlightRect() const
    {
        if (!m_highlight)
            return {};
        const QRectF r = m_highlight->rect;
        const QRect page = pageRect(m_highlight->page);
        // Scales the page-unit rectangle to pixels and moves it by the page's top-left corner.
        // toAlignedRect rounds outward.
        return QRectF(page.topLeft() + r.topLeft() * scale(), r.size() * scale()).toAlignedRect();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        for (int i = 0; i < m_pageRects.size(); ++i) {
            const QRect rect = m_pageRects[i];
            // Only pages whose rectangle plus its 3-pixel shadow meets the exposed area are
            // painted.
            if (!rect.adjusted(0, 0, 3, 3).intersects(event->rect()))
                continue;
            painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 80));
            painter.fillRect(rect, Qt::white);
            painter.save();
            // The clip keeps content that runs past the page from spilling into the gaps.
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            painter.scale(scale(), scale());
            // Pages are laid out as they are drawn; a value that cannot be read now (a table
            // damaged since) leaves the page unfinished rather than ending the program.
            try {
                m_document.paintPage(painter, i);
            } catch (const std::exception&) {
            }
            if (m_highlight && m_highlight->page == i) {
                // Multiply tints white paper yellow while black text stays black, so the match
                // stays readable.
                painter.setCompositionMode(QPainter::CompositionMode_Multiply);
                painter.fillRect(m_highlight->rect, QColor(255, 220, 0));
            }
            painter.restore();
        }
    }

private:
    void relayout()
    {
        m_pageRects.clear();
        const double s = scale();
        // The widget is as wide as the widest page plus a gap on each side, and each page is
        // centred in it. Example: a 5953-unit A4 page at zoom 1 and 96 dpi scales by 96 / 720,
        // giving 793 pixels, so the widget is 825 wide.
        const int width = int(widestPage() * s) + 2 * pageGap;
        int y = pageGap;
        for (int i = 0; i < m_document.pageCount(); ++i) {
            const QSize size = (m_document.pageSize(i) * s).toSize();
            m_pageRects.append(QRect(QPoint((width - size.width()) / 2, y), size));
            y += size.height() + pageGap;
        }
        // A fixed size makes the scroll area scroll instead of stretching the pages.
        setFixedSize(width, y);
    }

    const ReportDocument& m_document;
    double m_zoom = 1.0;
    QList<QRect> m_pageRects;
    std::optional<ReportDocument::Match> m_highlight;
};

// The document is moved into the member first, and the view created later refers to that member.
ReportPreviewWindow::ReportPreviewWindow(ReportDocument document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("reportPreviewWindow"));
    setWindowTitle(QStringLiteral("Podgląd - ") + m_document.title());
    setModal(true);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBarKeys::nameAfterTitle(toolBar); // its commands work on the printout the caption names
    auto makeAction = [&](const char* name, const QString& text, const QKeySequence& key,
                          void (ReportPreviewWindow::*slot)()) {
        // The hint shows the shortcut in the platform's own notation after the text, in
        // parentheses.
        const QString hint =
            key.isEmpty() ? text
                          : text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + u')';
        QAction* action = Command::make(this, {name, text, hint, QStyle::SP_CustomBase, key},
                                        [this, slot] { (this->*slot)(); });
        toolBar->addAction(action);
        return action;
    };
    QAction* zoomInAction = makeAction("zoomInAction", QStringLiteral("Powiększ"), QKeySequence::ZoomIn,
                                       &ReportPreviewWindow::zoomIn);
    // Ctrl++ needs Shift on most keyboards; Ctrl+= is the same key without it.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    zoomInKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    // setShortcuts replaces the single key, so the list keeps the standard bindings as well as
    // Ctrl+=.
    zoomInAction->setShortcuts(zoomInKeys);
    makeAction("zoomOutAction", QStringLiteral("Pomniejsz"), QKeySequence::ZoomOut,
               &ReportPreviewWindow::zoomOut);
    makeAction("fitWidthAction", QStringLiteral("Dopasuj"), QKeySequence(Qt::CTRL | Qt::Key_0),
               &ReportPreviewWindow::fitWidth);
    toolBar->addSeparator();
    makeAction("printAction", QStringLiteral("Drukuj"), QKeySequence::Print, &ReportPreviewWindow::print);
    toolBar->addSeparator();
    m_findField = new QLineEdit(toolBar);
    m_findField->setObjectName(QStringLiteral("findField"));
    m_findField->setPlaceholderText(QStringLiteral("Szukany tekst"));
    m_findField->setAccessibleName(QStringLiteral("Szukany tekst"));
    m_findField->setToolTip(QStringLiteral("Szukany tekst (Ctrl+F); Enter lub F3 szuka dalej"));
    m_findField->setMaximumWidth(220);
    toolBar->addWidget(m_findField);
    // Enter in the field searches too, besides the Znajdź action.
    Command::connectGuarded(m_findField, &QLineEdit::returnPressed, this, [this] { find(); });
    makeAction("findAction", QStringLiteral("Znajdź"), QKeySequence::FindNext, &ReportPreviewWindow::find);
    // Ctrl+F only moves focus into the field and selects its text. It is added to the window, so
    // it works while the pages have focus.
    auto* focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, m_findField, [this] {
        m_findField->setFocus();
        m_findField->selectAll();
    });
    QWidget::addAction(focusFind);
    toolBar->addSeparator();
    // Escape rejects the dialog.
    makeAction("closeAction", QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape),
               &ReportPreviewWindow::reject);

    m_view = new ReportPageView(m_document, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Scrolling changes the page in the middle of the view, so the status line follows it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportPreviewWindow::updateStatus);
    // The filter sees Ctrl+wheel on the viewport before the scroll area scrolls.
    m_scroll->viewport()->installEventFilter(this);
    // The pages take the keys first, so Page Up/Down and the arrows scroll at once.
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFocus();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(toolBar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    // The starting size fits the widest page at 100% plus 60 pixels by 1000 pixels, cut to 90% of
    // the screen's available area.
    QSize size(int(m_view->widestPage() * m_view->scale()) + 60, 1000);
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    updateStatus();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

double ReportPreviewWindow::zoom() const
{
    return m_view->zoom();
}

void ReportPreviewWindow::setZoom(double zoom)
{
    // The point of the document in the middle of the view stays there.
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    const QSize viewport = m_scroll->viewport()->size();
    // fx and fy are the fractions of the view's width and height at the viewport's centre. qMax
    // avoids dividing by zero. Example: scroll value 100, viewport 400 and view 1000 give fx =
    // 0.3; at a new view width of 1250, the value becomes 0.3 × 1250 − 200 = 175.
    const double fx = (h->value() + viewport.width() / 2.0) / qMax(1, m_view->width());
    const double fy = (v->value() + viewport.height() / 2.0) / qMax(1, m_view->height());
    m_view->setZoom(zoom);
    h->setValue(qRound(fx * m_view->width() - viewport.width() / 2.0));
    v->setValue(qRound(fy * m_view->height() - viewport.height() / 2.0));
    updateStatus();
}

void ReportPreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A page wider than the window (a small screen, a landscape page) starts fitted to it.
    if (!m_shown && m_view->width() > m_scroll->viewport()->width())
        fitWidth();
    // m_shown limits the automatic fit to the first show, so reopening the dialog does not undo a
    // zoom the user chose.
    m_shown = true;
}

bool ReportPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the sign of the delta counts: each wheel event zooms one step, whatever its
            // size. Returning true stops the viewport from also scrolling.
            const int steps = wheel->angleDelta().y();
            if (steps > 0)
                zoomIn();
            else if (steps < 0)
                zoomOut();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewWindow::zoomIn()
{
    // Each step is ×1.25. setZoom clamps the result, so at 400% further steps change nothing.
    setZoom(zoom() * 1.25);
}
void ReportPreviewWindow::zoomOut()
{
    setZoom(zoom() / 1.25);
}

void ReportPreviewWindow::fitWidth()
{
    const double widest = m_view->widestPage();
    if (widest <= 0)
        return;
    const int available = m_scroll->viewport()->width() - 2 * pageGap;
    // Solves scale = available / widest for the zoom, since scale = zoom × dpi / 720. Example: a
    // viewport of 825 leaves 793; with a widest page of 5953 and 96 dpi the zoom is 793 × 720 /
    // (5953 × 96) ≈ 0.999.
    setZoom(available * ReportDocument::unitsPerInch / (widest * m_view->logicalDpiX()));
}

void ReportPreviewWindow::print()
{
    // With no pages there is nothing to print, so no dialog appears.
    if (m_document.pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Full-page mode makes the device cover the whole sheet, matching the pages' zero margins.
    printer.setFullPage(true);
    printer.setDocName(m_document.title());
    printer.setFromTo(1, m_document.pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer's pages are 1-based, and 0 means no range was chosen. They become 0-based, with
    // -1 standing for the last page.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    // An AppError from print is shown to the user instead of leaving the dialog.
    ErrorBox::guarded(this, [&] { m_document.print(printer, from, to); });
}

void ReportPreviewWindow::find()
{
    // The message appears only for a non-empty text that was not found. An empty text just clears
    // the highlight.
    if (!findNext(m_findField->text()) && !m_findField->text().isEmpty())
        m_status->setText(QStringLiteral("Nie znaleziono tekstu „%1”.").arg(m_findField->text()));
}

bool ReportPreviewWindow::findNext(const QString& text)
{
    // A new text is searched once and its position restarted; the same text goes on from the last
    // match.
    if (text != m_matchText) {
        m_matchText = text;
        m_matches = m_document.find(text);
        m_matchIndex = -1;
    }
    if (m_matches.isEmpty()) {
        m_view->setHighlight(std::nullopt);
        return false;
    }
    // After the last match the search wraps to the first.
    m_matchIndex = (m_matchIndex + 1) % int(m_matches.size());
    m_view->setHighlight(m_matches[m_matchIndex]);
    const QRect rect = m_view->highlightRect();
    // The match goes to the middle of the view, so the page shown around it is its own.
    m_scroll->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 40, 0);
    m_scroll->verticalScrollBar()->setValue(rect.center().y() - m_scroll->viewport()->height() / 2);
    updateStatus();
    return true;
}

std::optional<ReportDocument::Match> ReportPreviewWindow::currentMatch() const
{
    // There is no current match before any find, or when the last text matched nothing.
    if (m_matchIndex < 0 || m_matchIndex >= m_matches.size())
        return std::nullopt;
    return m_matches[m_matchIndex];
}

int ReportPreviewWindow::currentPage() const
{
    return m_view->pageAt(m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2);
}

void ReportPreviewWindow::updateStatus()
{
    // With no pages the status reads page 0 of 0.
    const int pages = m_document.pageCount();
    m_status->setText(QStringLiteral("  Strona %1 z %2    Powiększenie %3%")
                          .arg(pages ? currentPage() + 1 : 0)
                          .arg(pages)
                          .arg(qRound(zoom() * 100)));
}
