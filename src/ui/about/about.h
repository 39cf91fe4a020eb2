// The about box: the product, its makers, where to find them, and the credits.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace pf {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QFrame* frame = nullptr;
    QLabel* iconLabel = nullptr;   // the program's icon, 32 x 32
    QPlainTextEdit* aboutText = nullptr;
    QLabel* greetingLabel = nullptr;
    QLabel* homePageLabel = nullptr;

    static QString AboutText();
};

}  // namespace pf
