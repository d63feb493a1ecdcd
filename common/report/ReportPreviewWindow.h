#pragma once

#include "common/report/ReportDocument.h"

#include <QDialog>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class ReportPageView;

// The report preview: the prepared pages one under another, zoom, print, find and close.
// Modal; its caption is "Podgląd - " and the report's title.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewWindow(ReportDocument document, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    const ReportDocument& document() const { return m_document; }
    double zoom() const;
    void setZoom(double zoom);
    // Finds the next occurrence of text (letter case ignored), from the last one found; it is
    // highlighted and its page scrolled into view. False when the text is nowhere.
    bool findNext(const QString& text);
    std::optional<ReportDocument::Match> currentMatch() const;
    int currentPage() const; // the page in the middle of the view, from 0

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void print();
    void find();
    void updateStatus();

    ReportDocument m_document;
    ReportPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLineEdit* m_findField = nullptr;
    QLabel* m_status = nullptr;
    QList<ReportDocument::Match> m_matches;
    QString m_matchText;
    int m_matchIndex = -1;
    bool m_shown = false;
};
