/*
 * Draws the table of correction factors kg into a fixed 479 by 343 pixel image and shows that
 * image in a dialog whose size is fixed and whose margins are zero. tablePicture paints the title,
 * then a shaded two-line heading, then one row for each entry of factorRows, and last the notes,
 * each note placed under the previous one by the height it actually took. The column edges and the
 * row height tie the text, the fill and the grid lines together. A new column or row therefore
 * means checking that the whole table still fits the picture. The constructor only wraps the image
 * in a label.
 */
#include "installation/points/CorrectionFactorHelp.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The picture's size in pixels, whatever the screen.
constexpr int pictureWidth = 479;
constexpr int pictureHeight = 343;

// One table row as UTF-8 text: the kind of earth, its size and the resistivity range, then the
// factor for dry, moist and wet soil. The factors are written with decimal commas and are drawn
// exactly as stored. earth may contain "\n" to force a second line.
struct FactorRow
{
    const char* earth;
    const char* size;
    const char* resistivity;
    const char* dry;
    const char* moist;
    const char* wet;
};

// Each row is 29 pixels high and the rows start at headBottom (70). Seven rows end the table at 70
// + 7 × 29 = 273, so the notes start at 279, leaving 64 pixels of pictureHeight for them.
const FactorRow factorRows[] = {
    {"Uziom poziomy pojedynczy\n(głęb. 0,6–1 m)", "długość < 30 m", "dowolna", "1,4", "2,2", "3,0"},
    {"Uziom kratowy\n(głęb. 0,6–1 m)", "pow. < 900 m²", "do 200", "1,3", "1,8", "2,4"},
    {"Uziom kratowy", "pow. < 900 m²", "powyżej 200", "1,4", "2,2", "3,0"},
    {"Uziom kratowy", "pow. ≥ 900 m²", "do 200", "1,1", "1,3", "1,4"},
    {"Uziom kratowy", "pow. ≥ 900 m²", "powyżej 200", "1,2", "1,6", "2,0"},
    {"Uziom pionowy (pręt)", "długość 2,5–5 m", "dowolna", "1,2", "1,6", "2,0"},
    {"Uziom pionowy (pręt)", "długość > 5 m", "dowolna", "1,1", "1,2", "1,3"},
};

// Drawn under the table, one after another; each tells when the soil counts as dry, moist or wet.
const char* const notes[] = {
    "Grunt suchy – od czerwca do września włącznie, z wyjątkiem trzech dni po długotrwałych opadach.",
    "Grunt wilgotny – pozostała część roku, z wyjątkiem trzech dni po długotrwałych opadach lub roztopach.",
    "Grunt mokry – w ciągu trzech dni po długotrwałych opadach lub roztopach.",
};

// Sizes are set in pixels, not points, so text keeps the same size inside the fixed-size picture
// on any screen.
QFont pixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QImage CorrectionFactorHelp::tablePicture()
{
    // A QImage's pixels start uninitialised, so the image is filled white before anything is drawn
    // on it.
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The 1-pixel grid lines stay sharp without antialiasing; only the text is smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    const int left = 6;
    // right is 473, mirroring the 6-pixel margin of left.
    const int right = pictureWidth - 6;
    // Column edges: kind of earth, size, resistivity, then the three soil states.
    const int edges[] = {left, 150, 240, 323, 375, 425, right};
    const QColor headFill(0xe4, 0xe9, 0xf0);
    const QColor grid(0x55, 0x55, 0x55);

    p.setFont(pixelFont(12, true));
    p.setPen(Qt::black);
    // The title sits in an 18-pixel band 4 pixels from the top and spans the table's full width.
    p.drawText(QRect(left, 4, right - left, 18), Qt::AlignCenter,
               QStringLiteral("Współczynnik korekcyjny kg rezystancji uziemienia"));

    // Heading: two lines, the soil states under one common title.
    const int headTop = 26;
    // The heading is 44 pixels high. headMid (44) splits off its upper 18 pixels for the common
    // "Stan gruntu" title; the lower 26 pixels hold the three soil-state names.
    const int headMid = headTop + 18;
    const int headBottom = headTop + 44;
    p.fillRect(QRect(left, headTop, right - left, headBottom - headTop), headFill);
    p.setFont(pixelFont(9, true));
    // Draws text in the cell bounded by x0..x1 and y0..y1, inset 3 pixels left and right and 1
    // pixel top and bottom so it clears the grid lines. Word wrap is always added to the flags.
    // Example: the first column, 6 to 150, gets a text box from x = 9 that is 138 pixels wide.
    const auto cell = [&](int x0, int x1, int y0, int y1, const QString& text, int flags = Qt::AlignCenter) {
        p.drawText(QRect(x0 + 3, y0 + 1, x1 - x0 - 6, y1 - y0 - 2), flags | Qt::TextWordWrap, text);
    };
    cell(edges[0], edges[1], headTop, headBottom, QStringLiteral("Rodzaj uziomu"));
    cell(edges[1], edges[2], headTop, headBottom, QStringLiteral("Wymiary"));
    cell(edges[2], edges[3], headTop, headBottom, QStringLiteral("Rezystywność gruntu [Ω·m]"));
    // Spans the three soil columns, edges 3 to 6, but only the upper half of the heading.
    cell(edges[3], edges[6], headTop, headMid, QStringLiteral("Stan gruntu"));
    cell(edges[3], edges[4], headMid, headBottom, QStringLiteral("suchy"));
    cell(edges[4], edges[5], headMid, headBottom, QStringLiteral("wilgotny"));
    cell(edges[5], edges[6], headMid, headBottom, QStringLiteral("mokry"));

    const int rowHeight = 29;
    int y = headBottom;
    p.setFont(pixelFont(10));
    // The first three cells use the 10-pixel font and the factors use 11-pixel bold. The font is
    // switched back at the end of each pass, so the next row's first cells are plain again.
    for (const FactorRow& row : factorRows) {
        // Only the kind of earth is left-aligned; every other cell keeps the centred default.
        cell(edges[0], edges[1], y, y + rowHeight, QString::fromUtf8(row.earth),
             Qt::AlignLeft | Qt::AlignVCenter);
        cell(edges[1], edges[2], y, y + rowHeight, QString::fromUtf8(row.size));
        cell(edges[2], edges[3], y, y + rowHeight, QString::fromUtf8(row.resistivity));
        p.setFont(pixelFont(11, true));
        cell(edges[3], edges[4], y, y + rowHeight, QString::fromUtf8(row.dry));
        cell(edges[4], edges[5], y, y + rowHeight, QString::fromUtf8(row.moist));
        cell(edges[5], edges[6], y, y + rowHeight, QString::fromUtf8(row.wet));
        p.setFont(pixelFont(10));
        y += rowHeight;
    }
    const int tableBottom = y;

    // The grid is drawn after all the text and fills, so its lines lie on top of the shaded
    // heading.
    p.setPen(QPen(grid, 1));
    p.drawRect(QRect(left, headTop, right - left, tableBottom - headTop));
    // Edges 1 to 3 run from headTop, through the whole heading. Edges 4 and 5 start at headMid,
    // because the common soil-state title spans those columns above them.
    for (int i = 1; i < 6; ++i)
        p.drawLine(edges[i], i < 4 ? headTop : headMid, edges[i], tableBottom);
    p.drawLine(edges[3], headTop, edges[3], tableBottom);
    // The line under the common title runs only from edge 3 to the right border.
    p.drawLine(edges[3], headMid, right, headMid);
    // Draws headBottom and each boundary between rows. The loop stops before tableBottom, because
    // that line is the bottom edge of the rectangle drawn above.
    for (int line = headBottom; line < tableBottom; line += rowHeight)
        p.drawLine(left, line, right, line);

    p.setPen(Qt::black);
    p.setFont(pixelFont(9));
    // The notes start 6 pixels under the table.
    int noteTop = tableBottom + 6;
    for (const char* note : notes) {
        const QRect box(left, noteTop, right - left, 26);
        QRect used;
        // used receives the rectangle the text really took, so a note that wraps to two lines
        // pushes the next one further down. Each note is placed 2 pixels below the previous one.
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromUtf8(note), &used);
        noteTop += used.height() + 2;
    }
    return image;
}

CorrectionFactorHelp::CorrectionFactorHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("correctionFactorHelp"));
    setWindowTitle(QStringLiteral("Pomoc [Współczynnik korekcyjny]"));
    // The flags set give no context-help button, and the dialog stays above other windows. It is
    // closed from its title bar.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("correctionFactorTable"));
    picture->setPixmap(QPixmap::fromImage(tablePicture()));
    picture->setAccessibleName(QStringLiteral("Tabela współczynników korekcyjnych"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    // With no margins and SetFixedSize, the dialog is exactly the picture's size and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
