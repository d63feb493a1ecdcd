#include "common/report/ReportActions.h"

#include "common/Prompts.h"
#include "common/report/ReportPreviewWindow.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/SystemError.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

const QString exportTitle = QStringLiteral("Tworzenie dokumentu");

ReportDocument prepareReport(Report& report, const QString& templatePath, const QString& title,
                             const ReportSetup& setup)
{
    report.loadTemplate(AppDir::file(templatePath));
    if (setup)
        setup(report);
    report.setTitle(title);
    return report.prepare();
}

// The reason in Polish from the failed system call; the library's own text is English.
QString cannotWrite(const QString& path)
{
    const QString reason = SystemError::lastReason();
    return reason.isEmpty() ? QStringLiteral("Nie można zapisać pliku „%1”.").arg(path)
                            : QStringLiteral("Nie można zapisać pliku „%1”: %2.").arg(path, reason);
}

// Written beside the target and renamed over it only when complete, so a failed export
// never destroys the file it was to replace.
void writePdf(const ReportDocument& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(cannotWrite(path));
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.title());
        writer.setCreator(QStringLiteral("Tarnivo"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        document.print(writer);
    }
    if (!file.commit())
        throw AppError(cannotWrite(path));
}

} // namespace

QString PdfSaveDialog::choose(QWidget* parent)
{
    QString name = Prompts::instance().saveFileName(parent, QStringLiteral("Zapisz plik PDF"), m_fileName,
                                                    QStringLiteral("PDF (*.pdf)"), false);
    if (name.isEmpty())
        return {};
    if (!m_defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + m_defaultSuffix;
    m_fileName = name;
    return name;
}

void PreviewReport(QWidget* parent, Report& report, const QString& templatePath, const QString& title,
                   const ReportSetup& setup)
{
    ReportPreviewWindow window(prepareReport(report, templatePath, title, setup), parent);
    window.exec();
}

void ExportReportPdf(QWidget* parent, Report& report, PdfSaveDialog& dialog, const QString& templatePath,
                     const ReportSetup& setup)
{
    const QString path = dialog.choose(parent);
    if (path.isEmpty())
        return;
    // A folder cannot be replaced by the file: say so instead of asking to replace it.
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("Nie można zapisać pliku „%1”: to jest folder.").arg(path));
    if (QFileInfo::exists(path) &&
        !Prompts::ask(parent, QStringLiteral("Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?"),
                      {}, Prompts::Icon::Information))
        return;
    writePdf(prepareReport(report, templatePath, exportTitle, setup), path);
    Prompts::info(parent, QStringLiteral("Plik PDF został utworzony"));
}

void WriteReportPdf(Report& report, const QString& templatePath, const QString& filePath,
                    const ReportSetup& setup)
{
    const QString path = QFileInfo(filePath).isRelative() ? AppDir::file(filePath) : filePath;
    writePdf(prepareReport(report, templatePath, exportTitle, setup), path);
}

void InsertCompanyLogo(ReportObject& object, const QStringList& pictureNames)
{
    const QString path = AppDir::file(QStringLiteral("logo.jpg"));
    if (!QFileInfo::exists(path) || !pictureNames.contains(object.name))
        return;
    // A logo prints a few centimetres wide: a camera-sized file is read scaled down, which also
    // keeps it within the image readers' memory limit and out of every PDF at full size.
    constexpr int largestSide = 2400;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && qMax(size.width(), size.height()) > largestSide)
        reader.setScaledSize(size.scaled(largestSide, largestSide, Qt::KeepAspectRatio));
    const QImage logo = reader.read();
    if (logo.isNull())
        throw AppError(QStringLiteral("Nie można odczytać logo firmy z pliku „%1”.").arg(path));
    object.picture = logo;
}
