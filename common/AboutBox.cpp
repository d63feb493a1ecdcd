/*
 * Shows a frameless, fixed-size dialog with the program's name, version, platform and web address.
 * The address label works as a link through an event filter. It underlines while the pointer is
 * over it, and it opens the address through Prompts on a mouse release or on Space once it has
 * keyboard focus. webAddress() supplies both the label text and the address that is opened, so the
 * two always match. The Close button is the default button and accepts the dialog.
 */
#include "common/AboutBox.h"

#include "common/Prompts.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("O programie"));
    // With no frame there is no title bar to close the window from, so the Close button is the way
    // out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto* frame = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("programPicture"));
    picture->setAccessibleName(QStringLiteral("Tarnivo"));
    // The picture is the style's standard computer icon drawn at 96 by 96 pixels.
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(96, 96));
    picture->setAlignment(Qt::AlignTop);
    frame->addWidget(picture);

    auto* text = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("<b>Tarnivo</b>"), this);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setText(QStringLiteral("Wersja 2.1.0"));
    auto* platform = new QLabel(QStringLiteral("Wersja 64 bit, dla Linux"), this);
    m_linkLabel = new QLabel(webAddress(), this);
    m_linkLabel->setObjectName(QStringLiteral("linkLabel"));
    m_linkLabel->setCursor(Qt::PointingHandCursor);
    // Tab focus lets the keyboard reach the label, which the Space handling in eventFilter needs.
    m_linkLabel->setFocusPolicy(Qt::TabFocus);
    m_linkLabel->setAccessibleName(QStringLiteral("Strona internetowa programu"));
    QPalette linkPalette = m_linkLabel->palette();
    // A plain QLabel is not drawn in link colour, so the palette's Link colour is copied into its
    // text colour.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    m_linkLabel->setPalette(linkPalette);
    m_linkLabel->installEventFilter(this);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    text->addWidget(name);
    text->addWidget(m_versionLabel);
    text->addWidget(platform);
    text->addWidget(m_linkLabel);
    text->addStretch();
    text->addWidget(m_closeButton, 0, Qt::AlignRight);
    frame->addLayout(text);
    // The dialog is sized to its contents and cannot be resized.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutBox::webAddress()
{
    return QStringLiteral("https://www.tarnivo.pl");
}

void AboutBox::setLinkUnderlined(bool on)
{
    QFont font = m_linkLabel->font();
    font.setUnderline(on);
    m_linkLabel->setFont(font);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_linkLabel) {
        switch (event->type()) {
        case QEvent::Enter:
            setLinkUnderlined(true);
            break;
        case QEvent::Leave:
            setLinkUnderlined(false);
            break;
        case QEvent::MouseButtonRelease:
            Prompts::instance().openUrl(QUrl(webAddress()));
            // The release is consumed, so the label does nothing more with it.
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Only Space opens the link. Other keys fall through to QDialog's handling, so Enter
            // still reaches the default Close button.
            if (key == Qt::Key_Space) {
                Prompts::instance().openUrl(QUrl(webAddress()));
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    // Enter and Leave events are also passed on after the underline changes, so the label keeps
    // its normal handling of them.
    return QDialog::eventFilter(watched, event);
}
