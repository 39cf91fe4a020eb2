#include "ui/main/print_mail_commands.h"

#include "editor/document.h"
#include "editor/print_layout.h"
#include "files/formats.h"
#include "platform/helpers.h"
#include "platform/mail.h"
#include "ui/dialogs.h"
#include "ui/jobs.h"
#include "ui/main/main_window.h"
#include "ui/messages.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <memory>
#include <stdexcept>

namespace pf {

const char* const PrintMailCommands::HomePage = "https://pullface.org/";
const char* const PrintMailCommands::FaqPage = "https://pullface.org/faq.html";
const char* const PrintMailCommands::DownloadPage = "https://pullface.org/download.html";

PrintMailCommands::PrintMailCommands(Document* document, Jobs* jobs, MainWindow* window)
    : QObject(window), doc_(document), jobs_(jobs), window_(window)
{
    window->bind(Command::Print, [this] { print(); });
    window->bind(Command::Mail, [this] { mail(); });
    window->bind(Command::HomePage, [this] { openHomePage(); });
    window->bind(Command::Faq, [this] { openFaq(); });
}

void PrintMailCommands::print()
{
    jobs_->whenIdle([this] { printNow(); });
}

void PrintMailCommands::printNow()
{
    // Setting a printer up asks the print system for its printers and their settings, which may
    // take a second or more the first time: it is done away from the window, which goes on
    // answering meanwhile.
    auto prepared = std::make_shared<std::unique_ptr<QPrinter>>();
    Jobs::Job setup;
    setup.name = tr("Preparing the printer");
    setup.work = [prepared](JobContext&) { *prepared = std::make_unique<QPrinter>(QPrinter::HighResolution); };
    setup.done = [this, prepared] { printOn(std::shared_ptr<QPrinter>(std::move(*prepared))); };
    jobs_->start(std::move(setup));
}

void PrintMailCommands::printOn(std::shared_ptr<QPrinter> printer)
{
    if (!RunPrintDialog(window_, *printer))
        return;
    // Drawn on the printer away from the window (QPainter may paint on a printer from any thread),
    // whatever the picture's size: making the page (a PDF file, a spooled job) takes its time.
    const QImage picture = doc_->picture();
    Jobs::Job job;
    job.name = tr("Printing");
    job.work = [printer, picture](JobContext&) {
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        const QRect target = PrintRect(picture.size(), page.size());
        QPainter painter;
        if (!painter.begin(printer.get()))
            throw std::runtime_error(tr("The printer could not start the print job.").toStdString());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < picture.width());
        painter.drawImage(target, picture);
        if (!painter.end())
            throw std::runtime_error(tr("The print job failed.").toStdString());
    };
    jobs_->start(std::move(job));
}

QString PrintMailCommands::MailAttachmentBase()
{
    // The program's own folder is not writable on Linux: the attachment lives in the user's cache.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(tr("Cannot create the folder \"%1\" for the mail attachment.").arg(folder).toStdString());
    return QDir(folder).filePath("mywork");
}

void PrintMailCommands::mail()
{
    jobs_->whenIdle([this] { mailNow(); });
}

void PrintMailCommands::mailNow()
{
    // The attachment is written away from the window; the mail program is started once it is.
    const QString attachment = MailAttachmentBase() + ".jpg";
    const QImage picture = doc_->picture();
    Jobs::Job job;
    job.name = tr("Preparing the e-mail");
    job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
    job.work = [picture, attachment](JobContext&) { SavePicture(picture, attachment, 1); };
    job.done = [this, attachment] {
        const QString crlf = "\r\n";
        QStringList request;
        request << "subject=" + tr("Tell you a great software--Pullface.")
                << "body=" + tr("Hello!") + crlf + crlf + tr("It is a good software. The download link is folows:") + crlf
                       + DownloadPage + crlf + crlf + tr("Please try it. It would give you happiness!") + crlf + tr("Good luck!")
                << "attachment0=" + attachment;
        SendMailMessage(uintptr_t(window_->winId()), request, window_, [attachment](const QString& reason) {
            ShowMessage(tr("The mail program could not be opened. The picture is saved as \"%1\": attach it "
                           "to a message by hand. Reason: %2.")
                            .arg(QDir::toNativeSeparators(attachment), reason),
                        QStringLiteral("Pullface"), QMessageBox::Warning);
        });
    };
    jobs_->start(std::move(job));
}

void PrintMailCommands::openWebPage(const QString& what, const QString& url)
{
    StartHelper(QStringLiteral("xdg-open"), tr("web browser"), {url}, window_,
                [what, url](const QString& reason) {
                    ShowMessage(tr("The %1 \"%2\" could not be opened. Reason: %3.").arg(what, url, reason),
                                QStringLiteral("Pullface"), QMessageBox::Warning);
                });
}

void PrintMailCommands::openHomePage() { openWebPage(tr("web page"), HomePage); }
void PrintMailCommands::openFaq() { openWebPage(tr("F.A.Q. page"), FaqPage); }

}  // namespace pf
