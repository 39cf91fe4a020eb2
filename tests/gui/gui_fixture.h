// Every GUI test starts with a fresh set of windows, as at program start.
#pragma once

#include "editor/document.h"
#include "editor/recovery.h"
#include "picture/picture.h"
#include "tools/tool_settings.h"
#include "ui/about/about.h"
#include "ui/batch/batch_dialog.h"
#include "ui/face/face_dialog.h"
#include "ui/root/editor_windows.h"
#include "ui/image_size/picture_size_dialog.h"
#include "ui/jobs.h"
#include "ui/language.h"
#include "ui/main/edit_commands.h"
#include "ui/main/file_commands.h"
#include "ui/main/job_status.h"
#include "ui/main/main_window.h"
#include "ui/main/print_mail_commands.h"
#include "ui/main/selection_commands.h"
#include "ui/main/steps_commands.h"
#include "ui/main/view_commands.h"
#include "ui/messages.h"
#include "ui/tools/tools_panel.h"
#include "ui/work_area/work_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Sends a mouse event to the widget, as the window system would deliver it.
inline void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The user's cache folder (the mail attachment, unsaved work) is a folder of the test's own
// while this lives.
struct ScopedCacheFolder {
    QTemporaryDir dir;
    ScopedCacheFolder() { qputenv("XDG_CACHE_HOME", dir.path().toUtf8()); }
    ~ScopedCacheFolder() { qunsetenv("XDG_CACHE_HOME"); }
};

// The program's texts in `language` while this lives (the windows made meanwhile are made in it),
// then in the run's language again. The tests run in Chinese (tests/CMakeLists.txt); those that
// read the English texts of messages say so with one of these.
struct ScopedLanguage {
    pf::Language before = pf::CurrentLanguage();
    explicit ScopedLanguage(pf::Language language) { pf::UseLanguage(language); }
    ~ScopedLanguage() { pf::UseLanguage(before); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages.clear();
        pf::SetMessageAnswerer([this](const QString& text, const QString& caption, QMessageBox::StandardButtons) {
            messages.push_back(caption + ": " + text);
            return answer;
        });
        pf::Editor& e = pf::CreateForms();
        doc = e.document;
        tools = e.tools;
        mainWindow = e.mainWindow;
        fileCommands = e.fileCommands;
        viewCommands = e.viewCommands;
        editCommands = e.editCommands;
        selectionCommands = e.selectionCommands;
        printMailCommands = e.printMailCommands;
        stepsCommands = e.stepsCommands;
        batchDialog = e.batchDialog;
        jobStatus = e.jobStatus;
        workArea = e.workArea;
        toolsPanel = e.toolsPanel;
        aboutBox = e.aboutBox;
        sizeDialog = e.sizeDialog;
        faceDialog = e.faceDialog;
        recovery = e.recovery;
        jobs = e.jobs;
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        pf::DestroyForms();
        pf::SetMessageAnswerer({});
    }
    pf::PictureView* image() const { return workArea->pictureView; }
    // The left button pressed and released at the control point, as the work area gets it.
    void click(QPoint at)
    {
        Mouse(image(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        Mouse(image(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }
    // Waits (the windows' events going on) until the jobs under way and the commands waiting for
    // them are done: an open, a save of a large picture, a large warp.
    void waitForJobs() const { jobs->waitUntilIdle(); }
    QImage picture() const { return doc->picture(); }
    const pf::HistoryState& history() const { return doc->history(); }

    // The editor's parts, as the composition root made them.
    pf::Document* doc = nullptr;
    pf::ToolSettings* tools = nullptr;
    pf::MainWindow* mainWindow = nullptr;
    pf::FileCommands* fileCommands = nullptr;
    pf::ViewCommands* viewCommands = nullptr;
    pf::EditCommands* editCommands = nullptr;
    pf::SelectionCommands* selectionCommands = nullptr;
    pf::PrintMailCommands* printMailCommands = nullptr;
    pf::StepsCommands* stepsCommands = nullptr;
    pf::BatchDialog* batchDialog = nullptr;
    pf::JobStatus* jobStatus = nullptr;
    pf::WorkArea* workArea = nullptr;
    pf::ToolsPanel* toolsPanel = nullptr;
    pf::AboutBox* aboutBox = nullptr;
    pf::PictureSizeDialog* sizeDialog = nullptr;
    pf::FaceDialog* faceDialog = nullptr;
    pf::Recovery* recovery = nullptr;
    pf::Jobs* jobs = nullptr;

    std::vector<QString> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};
