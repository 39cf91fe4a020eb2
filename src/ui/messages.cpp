/*
 * Every box goes through the five-argument ShowMessage: an installed answerer gets the text,
 * caption and buttons, and its result stands as the choice; otherwise a modal box opens over the
 * active window with any own labels set.
 */
#include "ui/messages.h"

#include <QAbstractButton>
#include <QApplication>

namespace pf {

namespace {
MessageAnswerer g_answerer;
}

void SetMessageAnswerer(MessageAnswerer answerer) { g_answerer = std::move(answerer); }

QMessageBox::StandardButton ShowMessage(const QString& text, const QString& caption, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons)
{
    return ShowMessage(text, caption, icon, buttons, {});
}

QMessageBox::StandardButton ShowMessage(const QString& text, const QString& caption, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons, const ButtonLabels& labels)
{
    if (g_answerer)
        return g_answerer(text, caption, buttons);
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    // A label for a button that is not among `buttons` is skipped, because box.button gives null
    // for it.
    for (const auto& [button, label] : labels)
        if (QAbstractButton* b = box.button(button))
            b->setText(label);
    return QMessageBox::StandardButton(box.exec());
}

void ShowError(const QString& text)
{
    ShowMessage(text, QStringLiteral("Pullface"), QMessageBox::Critical);
}

}  // namespace pf
