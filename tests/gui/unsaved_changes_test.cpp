// The question about unsaved changes: closing the main window (Exit, Ctrl+Q, its close box) and
// opening another picture ask it when the picture differs from what was opened or saved, and only
// then; cancelling, or a save that doesn't happen, leaves everything as it was.
#include "../unit/case_names.h"
#include "gui_fixture.h"

#include "files/formats.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QTemporaryDir>

using namespace pf;

namespace {

const QString kData = PULLFACE_TEST_DATA;

enum class Dialog { NotShown, Saves, Cancelled, Fails };

struct Case {
    std::string what;
    std::function<void(Document&)> edit;
    QMessageBox::StandardButton answer;   // to the question
    Dialog dialog;                        // what the save dialog, if shown, is answered with
    bool asked;
    bool closes;
};

void Warp(Document& d)
{
    SetPixel(d.pixels(), 5, 5, RGBColor(1, 2, 3));
    d.changed(QRect(5, 5, 1, 1));
    d.backup();
}

class UnsavedChanges : public GuiTest {
protected:
    ScopedLanguage english{pf::Language::English};   // the messages' English texts
    void TearDown() override
    {
        SetDialogAnswerers({});
        GuiTest::TearDown();
    }
    // The save dialog answered as the case says; returns the file it saves to.
    QString answerSaveDialog(Dialog d)
    {
        const QString file = d == Dialog::Fails ? dir.filePath("no-such-folder/out.png") : dir.filePath("out.png");
        DialogAnswerers a;
        a.save = [this, d, file](const QString&, int, const QString&) {
            ++saveDialogs;
            return FileDialogResult{d != Dialog::Cancelled, file, kSavePng};
        };
        a.open = [this](const QString&, const QString&) {
            ++openDialogs;
            return FileDialogResult{true, kData + "/photos/face-small.jpg", 1};
        };
        SetDialogAnswerers(a);
        return file;
    }
    QTemporaryDir dir;
    int saveDialogs = 0, openDialogs = 0;
};

class ClosingAsks : public UnsavedChanges, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(ClosingAsks, AsTheCaseSays)
{
    const Case& c = GetParam();
    c.edit(*doc);
    const QImage before = picture();
    const int depth = history().undoDepth;
    const QString file = answerSaveDialog(c.dialog);
    answer = c.answer;
    EXPECT_EQ(mainWindow->close(), c.closes);
    ASSERT_EQ(!messages.empty(), c.asked);
    if (c.asked) {
        EXPECT_TRUE(messages[0].startsWith("Pullface: Do you want to save the changes to the picture?"))
            << messages[0].toStdString();
    }
    EXPECT_EQ(saveDialogs, c.dialog == Dialog::NotShown ? 0 : 1);
    EXPECT_EQ(QFile::exists(file), c.dialog == Dialog::Saves);
    if (c.dialog == Dialog::Saves) {
        EXPECT_EQ(LoadPicture(file), before);
    }
    if (c.dialog == Dialog::Fails) {
        EXPECT_EQ(messages.size(), 2u);   // and why
    }
    if (!c.closes) {
        EXPECT_TRUE(mainWindow->isVisible());
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(history().undoDepth, depth);
        EXPECT_EQ(doc->isModified(), c.asked);
    }
}

INSTANTIATE_TEST_SUITE_P(GuiTest, ClosingAsks, ::testing::Values(
    Case{"nothing done", [](Document&) {}, QMessageBox::Cancel, Dialog::NotShown, false, true},
    Case{"a warp undone", [](Document& d) { Warp(d); d.undo(); }, QMessageBox::Cancel, Dialog::NotShown, false, true},
    Case{"a warp, cancelled", Warp, QMessageBox::Cancel, Dialog::NotShown, true, false},
    Case{"a warp, the box closed", Warp, QMessageBox::NoButton, Dialog::NotShown, true, false},
    Case{"a warp, not saved", Warp, QMessageBox::Discard, Dialog::NotShown, true, true},
    Case{"a warp, saved", Warp, QMessageBox::Save, Dialog::Saves, true, true},
    Case{"a warp, the save dialog cancelled", Warp, QMessageBox::Save, Dialog::Cancelled, true, false},
    Case{"a warp, the save failing", Warp, QMessageBox::Save, Dialog::Fails, true, false},
    Case{"a crop", [](Document& d) { d.startOver(d.picture().copy(0, 0, 50, 50)); }, QMessageBox::Cancel,
         Dialog::NotShown, true, false}),
    pf::test::NameBy<&Case::what>());

TEST_F(UnsavedChanges, ExitCtrlQAndTheCloseBoxAllAsk)
{
    Warp(*doc);
    answer = QMessageBox::Cancel;
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Exit", [this] { mainWindow->menuItem(Command::Exit)->trigger(); }},
        {"Ctrl+Q", [this] { QTest::keyClick(mainWindow, Qt::Key_Q, Qt::ControlModifier); }},
        {"close box", [this] { mainWindow->close(); }},
    };
    for (const auto& [what, way] : ways) {
        messages.clear();
        way();
        EXPECT_EQ(messages.size(), 1u) << what;
        EXPECT_TRUE(mainWindow->isVisible()) << what;
    }
    answer = QMessageBox::Discard;
    QTest::keyClick(mainWindow, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(UnsavedChanges, OpenAsksFirstAndSavingMakesThePictureUnmodified)
{
    Warp(*doc);
    const QImage edited = picture();
    const QString file = answerSaveDialog(Dialog::Saves);
    // Cancelled: the open dialog is not even shown.
    answer = QMessageBox::Cancel;
    fileCommands->open();
    EXPECT_EQ(openDialogs, 0);
    EXPECT_EQ(picture(), edited);
    // Saved, then opened; the question names the file the picture came from.
    answer = QMessageBox::Save;
    QTest::keyClick(mainWindow, Qt::Key_O, Qt::ControlModifier);
    waitForJobs();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(openDialogs, 1);
    EXPECT_EQ(LoadPicture(file), edited);
    EXPECT_EQ(picture().size(), QSize(320, 240));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->fileName, kData + "/photos/face-small.jpg");
    Warp(*doc);
    messages.clear();
    answer = QMessageBox::Cancel;
    fileCommands->open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("save the changes to \"face-small.jpg\"?")) << messages[0].toStdString();
    // A save of its own makes the picture unmodified; the next open asks nothing.
    answer = QMessageBox::Yes;   // replacing the file saved before
    fileCommands->save();
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->fileName, file);
    messages.clear();
    fileCommands->open();
    waitForJobs();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(openDialogs, 2);
}
