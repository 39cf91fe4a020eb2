// Handing the picture, or the user, to other programs: printing the picture on one page, a mail
// with the picture attached, and the program's web pages in the desktop's browser.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QPrinter;

namespace pf {

class Document;
class Jobs;
class MainWindow;

class PrintMailCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's print, mail and web page commands; print and mail wait while `jobs`
    // runs a job.
    PrintMailCommands(Document* document, Jobs* jobs, MainWindow* window);

    void print();
    void mail();
    void openHomePage();
    void openFaq();

    static const char* const HomePage;
    static const char* const FaqPage;
    static const char* const DownloadPage;
    // Where the mail command writes mywork.jpg (without the extension).
    static QString MailAttachmentBase();

private:
    // Sets a printer up (as a job), then asks for the print settings and prints with them.
    void printNow();
    void printOn(std::shared_ptr<QPrinter> printer);
    void mailNow();
    // Opens a web page with the desktop's browser; `what` names it in the message if that fails.
    void openWebPage(const QString& what, const QString& url);

    Document* doc_;
    Jobs* jobs_;
    MainWindow* window_;
};

}  // namespace pf
