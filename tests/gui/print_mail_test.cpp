/*
 * Checks the commands that hand work to desktop helpers and to the printer: mailing the picture as
 * a JPEG attachment, opening the home and F.A.Q. pages and printing to a PDF, plus the about box.
 * FakeHelpers puts shell scripts ahead of the real helpers on PATH, so each test decides whether a
 * helper succeeds, fails, dies or records its arguments, and PATH is restored when it goes out of
 * scope. Failure reports land in the fixture's messages, often after the command has returned, so
 * tests wait with qWaitFor or qWait before checking them. The print dialog is answered through
 * DialogAnswerers, and pdftoppm renders the PDF to find where the picture landed.
 */
#include "gui_fixture.h"

#include "files/formats.h"
#include "platform/helpers.h"
#include "platform/mail.h"
#include "editor/print_layout.h"
#include "ui/about/about.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace pf;

namespace {

// A folder first on PATH holding stand-in desktop helpers (shell scripts), or, when `only`, the
// only folder on PATH.
struct FakeHelpers {
    // The folder is made with the object and removed, scripts and all, when it goes.
    QTemporaryDir dir;
    // Read in the member initialiser, before the constructor body changes PATH, so the destructor
    // puts back the value from before.
    QByteArray oldPath = qgetenv("PATH");
    explicit FakeHelpers(bool only = false)
    {
        // With `only`, the real helpers cannot be found at all; otherwise the fake folder is
        // searched first and the rest of PATH still works.
        qputenv("PATH", only ? dir.path().toUtf8() : dir.path().toUtf8() + ":" + oldPath);
    }
    ~FakeHelpers() { qputenv("PATH", oldPath); }
    void add(const QString& name, const QByteArray& script)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        // The first line names /bin/sh by absolute path, so the script runs even when PATH holds
        // only the fake folder.
        f.write("#!/bin/sh\n" + script);
        f.close();
        // Owner-only read, write and execute; without the execute bit the helper could not be
        // started.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A helper that writes its arguments, one a line, to the file "args" and succeeds.
    void addRecorder(const QString& name)
    {
        // Writing args.tmp and then renaming it makes "args" appear only once complete, so args()
        // never reads half a list.
        add(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.tmp\"\n"
                  "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n");
    }
    QStringList args()
    {
        QFile f(dir.filePath("args"));
        // Polls up to 100 times 50 ms, about 5 s, since the helper runs in another process.
        for (int i = 0; i < 100 && !f.exists(); ++i)
            QTest::qWait(50);
        // A helper that never ran leaves no file and gives an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are dropped, so an empty argument, or a blank line inside one, is not seen.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(GuiTest, MailWritesTheAttachmentAndStartsTheComposer)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    ScopedCacheFolder cache;
    FakeHelpers helpers;
    helpers.addRecorder("xdg-email");
    QImage p = picture().copy();
    p.fill(QColor(200, 30, 40));
    doc->replace(p);
    // Ctrl+M starts the mail command.
    QTest::keyClick(mainWindow, Qt::Key_M, Qt::ControlModifier);
    const QString jpg = PrintMailCommands::MailAttachmentBase() + ".jpg";
    EXPECT_TRUE(jpg.startsWith(cache.dir.path()));
    QImage sent = LoadPicture(jpg);
    ASSERT_EQ(sent.size(), p.size());
    // Near rather than equal, since JPEG encoding shifts colours a few levels.
    EXPECT_NEAR(GetRValue(GetPixel(sent, 300, 200)), 200, 4);
    const QStringList args = helpers.args();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_TRUE(args.contains("Tell you a great software--Pullface."));
    EXPECT_TRUE(args.contains(jpg));
    // The recorder ends each argument with a line feed, so the multi-line body shows up as several
    // entries after "--body", and its blank lines are dropped.
    const int body = int(args.indexOf("--body"));
    ASSERT_GE(body, 0);
    // The composer turns each line feed into CR LF itself: it is given no CR.
    EXPECT_EQ(args[body + 1], "Hello!");
    EXPECT_EQ(args[body + 2], "It is a good software. The download link is folows:");
    for (const QString& a : args)
        EXPECT_FALSE(a.contains('\r')) << a.toStdString();
    // Gives a late failure report time to arrive before checking that none came.
    QTest::qWait(200);
    EXPECT_TRUE(messages.empty());
}

// What the user is told when the mail program can't be opened: what failed, where the picture is
// to attach it by hand, and why, last.
TEST_F(GuiTest, MailWithoutAMailProgramSaysWhereThePictureIs)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    // A null composer means no xdg-email script, and FakeHelpers(true) hides the real one as well.
    struct Case { const char* what; const char* composer; const char* reason; };
    const Case cases[] = {
        {"no composer", nullptr, "xdg-email is not installed (it comes with xdg-utils)"},
        {"no mail program set up", "echo \"xdg-email: no method available for opening 'mailto:'\" >&2; exit 3",
         "no mail program is set up on this computer"},
        {"the mail program failing", "exit 4", "the mail program failed to start"},
        {"the composer killed", "kill -9 $$", "xdg-email stopped unexpectedly"},
    };
    // One cache folder for all cases, so the attachment path is the same each time.
    ScopedCacheFolder cache;
    for (const Case& c : cases) {
        FakeHelpers helpers(c.composer == nullptr);
        if (c.composer)
            helpers.add("xdg-email", c.composer);
        // Cleared per case, so index 0 holds this case's report.
        messages.clear();
        printMailCommands->mail();
        const QString jpg = PrintMailCommands::MailAttachmentBase() + ".jpg";
        // The attachment is written even when the mail program fails, so the message can point at
        // it.
        EXPECT_TRUE(QFile::exists(jpg)) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 10000)) << c.what;
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0], "Pullface: The mail program could not be opened. The picture is saved as \"" + jpg
                                   + "\": attach it to a message by hand. Reason: " + c.reason + ".")
            << c.what;
    }
}

TEST_F(GuiTest, WebPageAndFaqFailuresAreReported)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    FakeHelpers helpers;
    // Exit 3 from xdg-open is reported as no browser being set up, for both pages.
    helpers.add("xdg-open", "exit 3");
    printMailCommands->openHomePage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 10000));
    // F1 opens the F.A.Q. page, which fails the same way with its own report.
    QTest::keyClick(mainWindow, Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 2; }, 10000));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Pullface: The web page \"https://pullface.org/\" could not be opened. Reason: no web "
                           "browser is set up on this computer.");
    EXPECT_EQ(messages[1], "Pullface: The F.A.Q. page \"https://pullface.org/faq.html\" could not be opened. "
                           "Reason: no web browser is set up on this computer.");
    // A browser that starts: nothing to say.
    helpers.addRecorder("xdg-open");
    messages.clear();
    // Ctrl+L opens the home page; the address is the helper's only argument.
    QTest::keyClick(mainWindow, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(helpers.args(), QStringList{"https://pullface.org/"});
    QTest::qWait(200);
    EXPECT_TRUE(messages.empty());
}

// A helper is watched for its first moments only: one that is still running then (the mail
// program it started runs in its place) is left alone, and its later end says nothing.
TEST(DesktopHelpers, OnlyAnEarlyFailureIsReported)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    struct Case { const char* what; const char* script; int watchMs; const char* reason; };
    const Case cases[] = {
        {"succeeds at once", "exit 0", 2000, ""},
        {"fails at once", "exit 3", 2000, "no mail program is set up on this computer"},
        {"fails after the watch", "sleep 1; exit 3", 200, ""},
        {"a syntax error", "exit 1", 2000, "xdg-email ended with exit code 1"},
    };
    for (const Case& c : cases) {
        FakeHelpers helpers;
        helpers.add("xdg-email", c.script);
        // Lives to the end of the case, so the callback stays connected through the wait.
        QObject context;
        QStringList reasons;
        QElapsedTimer started;
        started.start();
        StartHelper("xdg-email", "mail program", {}, &context, [&](const QString& r) { reasons << r; }, c.watchMs);
        EXPECT_LT(started.elapsed(), 1000) << c.what;   // never waited for
        QTest::qWait(1500);
        EXPECT_EQ(reasons, *c.reason ? QStringList{c.reason} : QStringList{}) << c.what;
    }
}

// The real xdg-email, with a stand-in mail program set up as the desktop's mailto handler: the
// body's line breaks reach it as one CR LF each.
TEST_F(GuiTest, LineBreaksReachTheMailProgramAsOneCrLfEach)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    // Skipped when the real xdg-email is absent, since this test runs it.
    if (QStandardPaths::findExecutable("xdg-email").isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    ScopedCacheFolder cache;
    QTemporaryDir home;
    QDir(home.path()).mkpath("data/applications");
    QDir(home.path()).mkpath("config");
    const QString got = home.filePath("got");
    QFile mailer(home.filePath("mailer"));
    mailer.open(QIODevice::WriteOnly);
    // The mailer writes the mailto URL it gets as $1 to "got", through a temporary file and a
    // rename, so the wait below sees it only when complete.
    mailer.write(("#!/bin/sh\nprintf '%s' \"$1\" > " + got + ".tmp; mv " + got + ".tmp " + got + "\n").toUtf8());
    mailer.close();
    mailer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile desktop(home.filePath("data/applications/stand-in-mailer.desktop"));
    desktop.open(QIODevice::WriteOnly);
    // %u passes the URL as one argument, and the MimeType line registers the entry for mailto.
    desktop.write(("[Desktop Entry]\nType=Application\nName=Mailer\nExec=" + mailer.fileName()
                   + " %u\nMimeType=x-scheme-handler/mailto;\n").toUtf8());
    desktop.close();
    QFile list(home.filePath("config/mimeapps.list"));
    list.open(QIODevice::WriteOnly);
    // Makes that entry the default mailto handler in the user's configuration.
    list.write("[Default Applications]\nx-scheme-handler/mailto=stand-in-mailer.desktop\n");
    list.close();
    // A desktop of no known kind, seeing only these folders: xdg-email asks the mailto handler.
    std::vector<std::pair<const char*, QByteArray>> saved;
    // Saves the old value before each change; a null value means unset, both when set and when
    // restored.
    auto set = [&](const char* name, const QByteArray& value) {
        saved.emplace_back(name, qgetenv(name));
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("HOME", home.path().toUtf8());
    set("XDG_DATA_HOME", home.filePath("data").toUtf8());
    set("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    set("XDG_DATA_DIRS", home.filePath("none").toUtf8());
    set("XDG_CONFIG_DIRS", home.filePath("none").toUtf8());
    set("DISPLAY", ":none");
    set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
        set(name, QByteArray());
    printMailCommands->mail();
    QFile result(got);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.exists(); }, 20000));
    // Restored newest first, so a name saved twice ends at its first value; this runs before the
    // ASSERTs, so a failing check cannot leave the environment changed.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        it->second.isNull() ? qunsetenv(it->first) : qputenv(it->first, it->second);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QByteArray mailto = result.readAll();
    // The body arrives percent-encoded: %0D%0A is one CR LF, and the blank line after the greeting
    // gives two in a row.
    EXPECT_TRUE(mailto.contains("body=Hello%21%0D%0A%0D%0AIt%20is%20a%20good%20software.")) << mailto.constData();
    // A doubled CR would mean a CR was added to one already there.
    EXPECT_FALSE(mailto.contains("%0D%0D")) << mailto.constData();
    EXPECT_TRUE(messages.empty());
}

TEST_F(GuiTest, PrintToAPdfPutsThePictureWhereTheRuleSays)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    // Filled red, so every picture pixel can be found on the page by colour.
    QImage red = NewPicture(605, 469);
    red.fill(Qt::red);
    doc->replace(red);
    QSize pageSize;
    int dpi = 0;
    DialogAnswerers answer;
    // Answers the print dialog: a PDF file on an A4 page without margins, recording the paint area
    // in device pixels and the resolution that PrintRect and the scale below need.
    answer.print = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        pageSize = printer.pageLayout().paintRectPixels(printer.resolution()).size();
        dpi = printer.resolution();
        return true;
    };
    SetDialogAnswerers(answer);
    printMailCommands->print();
    waitForJobs();   // the printer is set up, and the page made, away from the window
    // Cleared so no later dialog is answered by this lambda, which refers to this test's locals.
    SetDialogAnswerers({});
    ASSERT_TRUE(QFile::exists(pdf));
    // Renders the single page at 60 dpi to page.png.
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "60", "-png", "-singlefile", pdf, dir.filePath("page")}), 0);
    QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // Where the picture landed: the bounding box of the red pixels.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (QColor c = page.pixelColor(x, y); c.red() > 200 && c.green() < 60)
                box |= QRect(x, y, 1, 1);
    // The picture's place on the page in printer pixels, from the picture size and the paint area.
    const QRect want = PrintRect(QSize(605, 469), pageSize);
    EXPECT_GT(want.width(), 605 * 4);   // doubled at least twice on an A4 page at printer resolution
    // Scales printer pixels to the 60 dpi render; the 2 pixel tolerance absorbs rounding at each
    // edge.
    const double s = 60.0 / dpi;
    EXPECT_NEAR(box.left(), want.left() * s, 2);
    EXPECT_NEAR(box.top(), want.top() * s, 2);
    EXPECT_NEAR(box.width(), want.width() * s, 2);
    EXPECT_NEAR(box.height(), want.height() * s, 2);
}

TEST_F(GuiTest, PrintCancelledPrintsNothing)
{
    bool asked = false;
    DialogAnswerers answer;
    // Returning false answers the dialog as cancelled.
    answer.print = [&](QPrinter&) { asked = true; return false; };
    SetDialogAnswerers(answer);
    // Ctrl+P starts the print command.
    QTest::keyClick(mainWindow, Qt::Key_P, Qt::ControlModifier);
    waitForJobs();
    SetDialogAnswerers({});
    EXPECT_TRUE(asked);
    // A cancel is not reported as a failure.
    EXPECT_TRUE(messages.empty());
}

TEST_F(GuiTest, AboutBoxOpensWithoutBlocking)
{
    mainWindow->menuItem(Command::About)->trigger();
    EXPECT_TRUE(aboutBox->isVisible());
    // Not modal, so the main window stays usable while it is open.
    EXPECT_FALSE(aboutBox->isModal());
    EXPECT_EQ(aboutBox->windowTitle(), QStringLiteral("关于我们"));
    const QString memo = aboutBox->aboutText->toPlainText();
    EXPECT_TRUE(memo.contains("Pullface"));
    EXPECT_TRUE(memo.contains("5.95"));
    // The sample photo's credit, in the language in use: its author and licence.
    for (const char* part : {"friends", "Aitzol Berasategi", "2018", "CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/)"})
        EXPECT_TRUE(memo.contains(QString::fromUtf8(part))) << part;
    // The text area and the 32 x 32 icon have fixed places in the box.
    EXPECT_EQ(aboutBox->aboutText->geometry(), QRect(48, 80, 321, 193));
    EXPECT_EQ(aboutBox->iconLabel->pixmap().size(), QSize(32, 32));
    aboutBox->close();
    EXPECT_FALSE(aboutBox->isVisible());
}
