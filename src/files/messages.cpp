/*
 * Holds the message language code behind a mutex and, separately, one loaded translator in an
 * atomic pointer; translate prefers that translator, falls back to the English source text, and
 * otherwise asks the application's translators.
 */
#include "files/messages.h"

#include <QCoreApplication>
#include <QTranslator>
#include <atomic>
#include <mutex>

namespace pf {

namespace {

std::mutex g_languageMutex;
QString g_language;
std::atomic<QTranslator*> g_translator{nullptr};  // the decoder's, made once and kept

}  // namespace

QString translate(const char* context, const char* sourceText)
{
    if (const QTranslator* ours = g_translator.load()) {
        const QString text = ours->translate(context, sourceText);
        // An empty result means the translation lacks this text, so the English source is returned
        // instead.
        return text.isEmpty() ? QString::fromUtf8(sourceText) : text;
    }
    return QCoreApplication::translate(context, sourceText);
}

void SetMessageLanguage(const QString& code)
{
    std::lock_guard lock(g_languageMutex);
    g_language = code;
}

QString MessageLanguage()
{
    std::lock_guard lock(g_languageMutex);
    return g_language;
}

bool UseMessageTranslation(const QString& code)
{
    if (code.isEmpty())
        return true;
    // Only letters and "_": the code names a resource, never a path.
    for (const QChar c : code)
        if (!(c.isLetter() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    // Loaded from an embedded resource; when loading fails, the translator already in use stays
    // unchanged.
    auto* translator = new QTranslator;
    if (!translator->load(QStringLiteral(":/i18n/pullface_%1.qm").arg(code))) {
        delete translator;
        return false;
    }
    // The new translator replaces the previous one, which is deleted.
    delete g_translator.exchange(translator);
    return true;
}

}  // namespace pf
