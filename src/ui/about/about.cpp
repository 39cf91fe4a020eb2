/*
 * Builds the about dialog: a fixed-size, non-modal window that stays on top of others and holds
 * the program's icon, a scrolling text box with the product details and credits, and two labels
 * under it. AboutText assembles the details as lines joined with newlines. Its last line holds the
 * decoder sandbox description as it is at the time of the call.
 */
#include "ui/about/about.h"

#include "files/decoder/decoder_process.h"
#include "ui/glyphs.h"

namespace pf {

QString AboutBox::AboutText()
{
    // Each entry is followed by an empty string, so the join leaves a blank line between entries;
    // the values given as plain strings are not translated.
    return QStringList{
        tr("Product: %1").arg("Pullface"),
        "",
        tr("Version: %1").arg("5.95"),
        "",
        tr("Author: the Pullface developers"),
        "",
        tr("Release date: %1").arg("2026-12-11"),
        "",
        tr("Publisher: the Pullface project"),
        "",
        tr("Web site:"),
        "https://pullface.org/",
        "",
        tr("Support:"),
        "https://pullface.org/faq.html",
        "",
        tr("Webmaster:"),
        "webmaster@pullface.org",
        "",
        tr("Technical support:"),
        "support@pullface.org",
        "",
        tr("Sales:"),
        "sales@pullface.org",
        "",
        tr("Built-in sample picture:"),
        tr("Photo 'friends' by Aitzol Berasategi, 2018, CC BY 4.0 "
           "(https://creativecommons.org/licenses/by/4.0/); cropped and scaled."),
        "",
        tr("Pullface is free software under the GNU General Public License, version 2 or later."),
        "",
        tr("Decoder sandbox: %1").arg(decoder::SandboxDescription()),
    }.join('\n');
}

// Qt::WindowStaysOnTopHint keeps the box above other windows, and setModal(false) leaves the
// editor usable while it is open.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("About_us");
    setWindowTitle(tr("About us"));
    setModal(false);
    move(317, 54);
    setFixedSize(438, 346);
    frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(6, 4, 425, 337);
    iconLabel = new QLabel(frame);
    iconLabel->setGeometry(192, 32, 32, 32);
    iconLabel->setPixmap(AppIcon().pixmap(32, 32));
    aboutText = new QPlainTextEdit(frame);
    aboutText->setGeometry(48, 80, 321, 193);
    aboutText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text box's background takes the palette's Midlight colour in place of Base.
    QPalette pal = aboutText->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Midlight));
    aboutText->setPalette(pal);
    aboutText->setPlainText(AboutText());
    greetingLabel = new QLabel(tr("Have fun with it!"), frame);
    greetingLabel->move(168, 288);
    // Labels get only a position, so adjustSize sizes each to its text.
    greetingLabel->adjustSize();
    homePageLabel = new QLabel("https://pullface.org/", frame);
    homePageLabel->move(128, 304);
    homePageLabel->adjustSize();
}

}  // namespace pf
