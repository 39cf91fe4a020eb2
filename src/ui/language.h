// The language of the editor's texts. The code's texts are English; a translation (a .qm file
// built from translations/*.ts and embedded under :/i18n) turns them into the language in use,
// with Qt's own translation of its dialogs beside it. The language is the one chosen in
// Help > Language (remembered in the settings), else the system's: a "zh" locale gives Chinese,
// any other English. A choice takes effect at the next start.
#pragma once

#include <QString>
#include <optional>
#include <span>

namespace pf {

enum class Language { English, Chinese };

struct LanguageInfo {
    Language language;
    const char* code;   // "en", "zh_CN": its settings value and its translation file's suffix
    const char* name;   // the language's own name for itself, the same in every language
};
std::span<const LanguageInfo> Languages();

// The language of the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
Language SystemLanguage();
// The language chosen in Help > Language, if any; choosing one remembers it.
std::optional<Language> ChosenLanguage();
void ChooseLanguage(Language language);
// What the editor starts in: the chosen language, else the system's.
Language StartLanguage();

// Installs the language's translations in the application, replacing those of another; the
// widgets made afterwards speak it. Throws when a translation is missing from the program.
void UseLanguage(Language language);
Language CurrentLanguage();

}  // namespace pf
