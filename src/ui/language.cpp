#include "ui/language.h"

#include "files/messages.h"
#include "ui/settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <stdexcept>

namespace pf {

namespace {

constexpr LanguageInfo kLanguages[] = {
    {Language::English, "en", "English"},
    {Language::Chinese, "zh_CN", "中文 (简体)"},
};

const QString kSetting = QStringLiteral("ui/language");

Language g_current = Language::English;
std::unique_ptr<QTranslator> g_ours;
std::unique_ptr<QTranslator> g_qts;

const LanguageInfo& Info(Language language)
{
    for (const LanguageInfo& l : kLanguages)
        if (l.language == language)
            return l;
    throw std::logic_error("no such language");
}

}  // namespace

std::span<const LanguageInfo> Languages() { return kLanguages; }

Language SystemLanguage()
{
    // uiLanguages() puts LANGUAGE's list first, then the locale of LC_ALL, LC_MESSAGES or LANG.
    const QStringList wanted = QLocale::system().uiLanguages();
    return !wanted.isEmpty() && wanted.front().startsWith(QLatin1String("zh")) ? Language::Chinese : Language::English;
}

std::optional<Language> ChosenLanguage()
{
    const QString code = UserSettings().value(kSetting).toString();
    for (const LanguageInfo& l : kLanguages)
        if (code == QLatin1String(l.code))
            return l.language;
    return std::nullopt;
}

void ChooseLanguage(Language language) { UserSettings().setValue(kSetting, QString::fromLatin1(Info(language).code)); }

Language StartLanguage() { return ChosenLanguage().value_or(SystemLanguage()); }

void UseLanguage(Language language)
{
    QCoreApplication* app = QCoreApplication::instance();
    for (std::unique_ptr<QTranslator>* t : {&g_ours, &g_qts})
        if (*t) {
            app->removeTranslator(t->get());
            t->reset();
        }
    auto ours = std::make_unique<QTranslator>();
    const QString file = QStringLiteral(":/i18n/pullface_%1.qm").arg(QString::fromLatin1(Info(language).code));
    if (!ours->load(file))
        throw std::runtime_error("The translation " + file.toStdString() + " is missing from the program.");
    app->installTranslator(ours.get());
    g_ours = std::move(ours);
    // Qt's own texts (the buttons of message boxes, the file and print dialogs) from Qt's
    // translations; English needs none, and without them Qt's texts stay English.
    if (language != Language::English) {
        auto qts = std::make_unique<QTranslator>();
        if (qts->load(QStringLiteral("qtbase_%1").arg(QString::fromLatin1(Info(language).code)),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            app->installTranslator(qts.get());
            g_qts = std::move(qts);
        }
    }
    // The messages of the picture readers and writers: here through the translator just
    // installed, in the decoder processes through the language their jobs name.
    SetMessageLanguage(QString::fromLatin1(Info(language).code));
    g_current = language;
}

Language CurrentLanguage() { return g_current; }

}  // namespace pf
