// The language of the messages made here (PictureError texts and what goes into them).
//
// Every such text is English in the code, marked translate("pf::Files", "..."), and is turned into
// the language of the program's translation when it is made: in the editor through the translator
// it installs in the application, in the decoder process through the translation its job names
// (the decoder has no application to hold a translator). A program that installs none (the batch
// tool) gets the English texts unchanged.
#pragma once

#include <QString>

namespace pf {

// The text in the language in use, as QCoreApplication::translate gives it; the English text
// when there is no translation.
QString translate(const char* context, const char* sourceText);

// The language code ("zh_CN", "en") whose translation the decoder processes started from now on
// use for their messages; empty (the default) for none: they stay English.
void SetMessageLanguage(const QString& code);
QString MessageLanguage();

// In the decoder process: the translation of the language code (one embedded in the program,
// read from memory) is used for the messages; false when there is none such. An empty code
// changes nothing.
bool UseMessageTranslation(const QString& code);

}  // namespace pf
