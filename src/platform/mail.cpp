/*
 * Turns a name=value request into message records and hands them to xdg-email as command-line
 * options through StartHelper, never waiting for the mail program. BuildMapiMessage reads the
 * request with RequestValue, MAPISendMail turns the records into arguments, and SendMailMessage
 * chains the two. A missing composer is told apart from a later failure by whether the failure
 * callback runs before StartHelper returns.
 */
#include "platform/mail.h"

#include "platform/helpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

namespace pf {

QString RequestValue(const QStringList& request, const QString& name)
{
    // The '=' keeps "to" from matching a line such as "total=5"; the first matching line wins.
    const QString prefix = name + '=';
    for (const QString& line : request)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

MapiMessage BuildMapiMessage(const QStringList& request)
{
    MapiMessage m;
    const QString to = RequestValue(request, "to");
    if (!to.isEmpty()) {
        MapiRecipDesc r;
        r.ulRecipClass = MAPI_TO;
        r.lpszName = to;
        r.lpszAddress = "SMTP:" + to;
        m.lpRecips.push_back(r);
    }
    // Numbering stops at the first gap: with attachment0, attachment1 and attachment3, only the
    // first two are taken.
    for (int n = 0;; ++n) {
        const QString path = RequestValue(request, "attachment" + QString::number(n));
        if (path.isEmpty())
            break;
        MapiFileDesc f;
        f.lpszPathName = path;
        f.lpszFileName = QFileInfo(path).fileName();
        m.lpFiles.push_back(f);
    }
    m.lpszSubject = RequestValue(request, "subject");
    m.lpszNoteText = RequestValue(request, "body");
    return m;
}

uint32_t MAPISendMail(uintptr_t, uintptr_t, const MapiMessage& message, uint32_t, uint32_t, QObject* context,
                      MailFailure failed)
{
    QStringList args{"--utf8"};
    if (!message.lpszSubject.isEmpty())
        args << "--subject" << message.lpszSubject;
    if (!message.lpszNoteText.isEmpty()) {
        // The message is const, so the CR LF to LF replacement works on a copy.
        QString body = message.lpszNoteText;
        args << "--body" << body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    for (const MapiFileDesc& f : message.lpFiles)
        args << "--attach" << f.lpszPathName;
    for (const MapiRecipDesc& r : message.lpRecips) {
        QString address = r.lpszAddress;
        // The "SMTP:" prefix that BuildMapiMessage adds is five characters, matched in any case.
        if (address.startsWith("SMTP:", Qt::CaseInsensitive))
            address = address.mid(5);
        args << address;
    }
    // A failure reported before StartHelper returns: no composer at all.
    auto starting = std::make_shared<bool>(true);
    // Written only while *starting is true, during the StartHelper call; a later failure finds it
    // false and leaves this local alone.
    bool missing = false;
    StartHelper(QStringLiteral("xdg-email"), QCoreApplication::translate("pf::Helpers", "mail program"), args,
                context ? context : QCoreApplication::instance(),
                [starting, &missing, failed](const QString& reason) {
                    if (*starting)
                        missing = true;
                    if (failed)
                        failed(reason);
                });
    *starting = false;
    return missing ? MAPI_USER_ABORT : SUCCESS_SUCCESS;
}

uint32_t SendMailMessage(uintptr_t window, const QStringList& request, QObject* context, MailFailure failed)
{
    const MapiMessage message = BuildMapiMessage(request);
    return MAPISendMail(0, window, message, MAPI_LOGON_UI | MAPI_NEW_SESSION | (window != 0 ? MAPI_DIALOG : 0), 0, context, std::move(failed));
}

}  // namespace pf
