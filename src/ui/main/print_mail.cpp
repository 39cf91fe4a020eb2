// Printing the picture on one page and handing it to the mail program.
#include "editor/print_layout.h"
#include "picture/formats/formats.h"
#include "platform/mail.h"
#include "ui/dialogs.h"
#include "editor/document.h"
#include "ui/main/form1.h"
#include "ui/messages.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <stdexcept>

namespace pf {

// Put into the mail body on a line of its own, between blank lines.
const char* const TForm1::DownloadPage = "https://pullface.org/download.html";

// A cancelled print dialog prints nothing. The page's printable rectangle is taken in device
// pixels at the printer's own resolution, and PrintRect chooses where the picture goes from the
// picture's and the page's sizes.
void TForm1::SpeedButton16Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!RunPrintDialog(this, printer))
        return;
    const QImage& picture = doc_->picture();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = PrintRect(picture.size(), page.size());
    QPainter painter;
    // A printer that can't start, or a job that fails at the end, is reported as an exception
    // instead of being passed over in silence.
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer could not start the print job.");
    // Smoothing is used only when the picture is scaled down. A 4000-pixel-wide picture drawn 3000
    // wide is smoothed; an 800-wide one drawn 3000 wide is not.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < picture.width());
    painter.drawImage(target, picture);
    if (!painter.end())
        throw std::runtime_error("The print job failed.");
}

QString TForm1::MailAttachmentBase()
{
    // The program's own folder is not writable on Linux: the attachment lives in the user's cache.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // mkpath also succeeds when the folder already exists, so only a folder that can't be made
    // stops the mail.
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create the folder \"" + folder.toStdString() + "\" for the mail attachment.");
    // Returned without an extension; the mail command adds ".jpg".
    return QDir(folder).filePath("mywork");
}

void TForm1::SpeedButton1Click()
{
    const QString attachment = MailAttachmentBase() + ".jpg";
    SavePicture(doc_->picture(), attachment, 1);
    // The body's lines are separated by CR LF.
    const QString crlf = "\r\n";
    QStringList request;
    // Each entry is a "key=value" string: the subject, the body and the attachment's path.
    request << "subject=Tell you a great software--Pullface."
            << "body=Hello!" + crlf + crlf + "It is a good software. The download link is folows:" + crlf
                   + DownloadPage + crlf + crlf + "Please try it. It would give you happiness!" + crlf + "Good luck!"
            << "attachment0=" + attachment;
    // The window's native handle goes as an integer. The callback runs only when the mail program
    // can't be opened, and it tells the user where the saved picture is so it can be attached by
    // hand.
    SendMailMessage(uintptr_t(winId()), request, this, [attachment](const QString& reason) {
        ShowMessage(QStringLiteral("The mail program could not be opened. The picture is saved as \"%1\": attach it "
                                   "to a message by hand. Reason: %2.")
                        .arg(QDir::toNativeSeparators(attachment), reason),
                    QStringLiteral("Pullface"), QMessageBox::Warning);
    });
}

}  // namespace pf
