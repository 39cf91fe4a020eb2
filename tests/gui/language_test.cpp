// The editor's texts in each language it speaks, looked up by what the widgets stand for: the
// menus, the toolbar's tooltips, the tools panel's captions and tooltips and the size dialog.
// The Chinese captions are the editor's own, word for word.
#include "gui_fixture.h"

#include "ui/dialogs.h"
#include "ui/settings.h"

#include <QTabWidget>

using namespace pf;

namespace {

// A text the user sees: on a widget found by its object name under one of the windows, or a
// property of its own (a window's title, a tab's caption).
enum class Where { MainWindow, ToolsPanel, FaceDialog };
enum class Part { Text, Tip, Title };
struct Caption {
    Where where;
    const char* objectName;
    Part part;
    const char* english;
    const char* chinese;
};

constexpr Caption kCaptions[] = {
    // The menus and their items (the item's text ends with its key after a tab).
    {Where::MainWindow, "File1", Part::Title, "File", "文件"},
    {Where::MainWindow, "Open1", Part::Text, "Open", "打开"},
    {Where::MainWindow, "Save1", Part::Text, "Save", "保存"},
    {Where::MainWindow, "Exit1", Part::Text, "Exit", "退出"},
    {Where::MainWindow, "View1", Part::Title, "Edit", "编辑"},
    {Where::MainWindow, "ImageSize1", Part::Text, "Picture size", "图片大小"},
    {Where::MainWindow, "Undo1", Part::Text, "Undo", "撤销"},
    {Where::MainWindow, "Redo1", Part::Text, "Redo", "重做"},
    {Where::MainWindow, "Renew", Part::Text, "Restore", "恢复"},
    {Where::MainWindow, "ZoomFit1", Part::Text, "Fit to window", "适合窗口"},
    {Where::MainWindow, "ZoomActual1", Part::Text, "Actual size", "实际大小"},
    {Where::MainWindow, "Caricature1", Part::Text, "One-click caricature", "一键漫画"},
    {Where::MainWindow, "Face1", Part::Text, "Face…", "脸部调整…"},
    {Where::MainWindow, "ShowTools1", Part::Text, "Tools panel", "工具面板"},
    {Where::MainWindow, "Help1", Part::Title, "Help", "帮助"},
    {Where::MainWindow, "Online1", Part::Text, "Online", "在线"},
    {Where::MainWindow, "Help2", Part::Text, "F.A.Q.", "F.A.Q."},
    {Where::MainWindow, "About1", Part::Text, "About", "关于"},
    {Where::MainWindow, "Language1", Part::Title, "Language", "语言"},
    // The languages by their own names, the same in each.
    {Where::MainWindow, "Language_en", Part::Text, "English", "English"},
    {Where::MainWindow, "Language_zh_CN", Part::Text, "中文 (简体)", "中文 (简体)"},
    // The toolbar's tooltips.
    {Where::MainWindow, "SpeedButton3", Part::Tip, "Open", "打开"},
    {Where::MainWindow, "SpeedButton4", Part::Tip, "Save", "保存"},
    {Where::MainWindow, "SpeedButton5", Part::Tip, "Undo", "撤销"},
    {Where::MainWindow, "SpeedButton10", Part::Tip, "Redo", "重做"},
    {Where::MainWindow, "SpeedButton6", Part::Tip, "Restore", "恢复"},
    {Where::MainWindow, "SpeedButton8", Part::Tip, "Zoom out", "缩小"},
    {Where::MainWindow, "SpeedButton9", Part::Tip, "Zoom in", "放大"},
    {Where::MainWindow, "ButtonFit", Part::Tip, "Fit to window", "适合窗口"},
    {Where::MainWindow, "ButtonActual", Part::Tip, "Actual size", "实际大小"},
    {Where::MainWindow, "SpeedButton2", Part::Tip, "Select the crop area", "选择剪切区域"},
    {Where::MainWindow, "SpeedButton11", Part::Tip, "Crop to the selection", "剪切选区"},
    {Where::MainWindow, "SpeedButton16", Part::Tip, "Print", "打印"},
    {Where::MainWindow, "SpeedButton1", Part::Tip, "E-mail to a friend", "电邮给朋友"},
    {Where::MainWindow, "SpeedButton7", Part::Tip, "Online", "在线"},
    {Where::MainWindow, "BusyCancel", Part::Text, "Cancel", "取消"},
    // The tools panel: its title, the shape buttons, the sliders' captions, the tools' tooltips.
    {Where::ToolsPanel, "Tools", Part::Title, "Tools", "工具"},
    {Where::ToolsPanel, "RadioButton1", Part::Text, "Spherical", "球形"},
    {Where::ToolsPanel, "RadioButton2", Part::Text, "Vertical", "垂直"},
    {Where::ToolsPanel, "RadioButton3", Part::Text, "Horizontal", "水平"},
    {Where::ToolsPanel, "Label3", Part::Text, "Radius", "半径"},
    {Where::ToolsPanel, "Label4", Part::Text, "Depth", "光标"},
    {Where::ToolsPanel, "Label13", Part::Text, "Radius", "半径"},
    {Where::ToolsPanel, "Label14", Part::Text, "Depth", "光标"},
    {Where::ToolsPanel, "Label8", Part::Text, "Pen pressure:", "钢笔压制:"},
    {Where::ToolsPanel, "Label1", Part::Text, "Pencil contrast:", "铅笔对比:"},
    {Where::ToolsPanel, "Label16", Part::Text, "Eraser thickness:", "橡皮擦厚度:"},
    {Where::ToolsPanel, "Label10", Part::Text, "  == Follow-up drawing ==    ", "  == 后续描画 ==    "},
    {Where::ToolsPanel, "LabelStrength", Part::Text, "Strength", "强度"},
    {Where::ToolsPanel, "TrackBarStrength", Part::Tip, "Caricature strength", "漫画强度"},
    {Where::ToolsPanel, "ButtonCaricature", Part::Text, "Caricature", "一键漫画"},
    {Where::ToolsPanel, "ButtonCaricature", Part::Tip, "Find every face and exaggerate it in one click (Ctrl+K)",
     "找到每张脸，一键夸张 (Ctrl+K)"},
    {Where::ToolsPanel, "ButtonFace", Part::Text, "Face…", "脸部调整…"},
    {Where::ToolsPanel, "ButtonFace", Part::Tip, "Change the eyes, nose, mouth and face shape with sliders",
     "用滑块调整眼睛、鼻子、嘴巴和脸型"},
    {Where::ToolsPanel, "SpeedButton1", Part::Tip, "Expand", "膨胀"},
    {Where::ToolsPanel, "SpeedButton2", Part::Tip, "Shrink", "收缩"},
    {Where::ToolsPanel, "SpeedButton11", Part::Tip, "Twist right", "右旋"},
    {Where::ToolsPanel, "SpeedButton12", Part::Tip, "Twist left", "左旋"},
    {Where::ToolsPanel, "SpeedButton3", Part::Tip, "Smear", "涂抹"},
    {Where::ToolsPanel, "SpeedButton4", Part::Tip, "Pen drawing", "钢笔描画"},
    {Where::ToolsPanel, "SpeedButton5", Part::Tip, "Pencil drawing", "铅笔描画"},
    {Where::ToolsPanel, "SpeedButton8", Part::Tip, "Remove red eye", "消除红眼"},
    {Where::ToolsPanel, "SpeedButton20", Part::Tip, "Eraser", "橡皮擦"},
    // The face dialog: its title and the sliders' captions.
    {Where::FaceDialog, "FaceDialog", Part::Title, "Face", "脸部调整"},
    {Where::FaceDialog, "Label_eye-size", Part::Text, "Eye size", "眼睛大小"},
    {Where::FaceDialog, "Label_eye-distance", Part::Text, "Eye distance", "眼距"},
    {Where::FaceDialog, "Label_eye-tilt", Part::Text, "Eye tilt", "眼角倾斜"},
    {Where::FaceDialog, "Label_nose-width", Part::Text, "Nose width", "鼻子宽度"},
    {Where::FaceDialog, "Label_nose-length", Part::Text, "Nose length", "鼻子长度"},
    {Where::FaceDialog, "Label_mouth-width", Part::Text, "Mouth width", "嘴巴宽度"},
    {Where::FaceDialog, "Label_smile", Part::Text, "Smile", "微笑"},
    {Where::FaceDialog, "Label_jaw-width", Part::Text, "Jaw width", "下颌宽度"},
    {Where::FaceDialog, "Label_chin-length", Part::Text, "Chin length", "下巴长度"},
    {Where::FaceDialog, "Label_forehead-height", Part::Text, "Forehead height", "额头高度"},
    {Where::FaceDialog, "Label_caricature", Part::Text, "Caricature", "漫画"},
};

QString TextOf(const Editor& e, const Caption& c)
{
    QWidget* root = c.where == Where::MainWindow ? static_cast<QWidget*>(e.mainWindow)
                    : c.where == Where::ToolsPanel ? static_cast<QWidget*>(e.toolsPanel)
                                                   : static_cast<QWidget*>(e.faceDialog);
    QObject* o = root->objectName() == QLatin1String(c.objectName) ? root : root->findChild<QObject*>(c.objectName);
    if (!o)
        return QStringLiteral("<no %1>").arg(c.objectName);
    if (auto* menu = qobject_cast<QMenu*>(o))
        return menu->title();
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text().section(QLatin1Char('\t'), 0, 0);
    auto* w = qobject_cast<QWidget*>(o);
    switch (c.part) {
    case Part::Title: return w->windowTitle();
    case Part::Tip: return w->toolTip();
    case Part::Text: break;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QStringLiteral("<%1 has no text>").arg(c.objectName);
}

struct LanguageCase {
    Language language;
    const char* Caption::*text;
    std::array<const char*, 3> pages;
    // The size dialog: title, width and height captions, unit, check box, OK and Cancel.
    std::array<const char*, 7> sizeDialog;
    const char* aboutTitle;
    const char* badNumber;   // a message: the size dialog's refusal
    const char* qtCancel;    // Qt's own text of a message box's Cancel button
};

const LanguageCase kLanguages[] = {
    {Language::English, &Caption::english, {"Distort", "Spiral", "Sketch"},
     {"Picture size", "Width:", "Height:", "pixels", "Keep aspect ratio", "OK", "Cancel"}, "About us",
     "Please input a valid integer value.", "Cancel"},
    {Language::Chinese, &Caption::chinese, {"扭曲", "螺旋", "素描"},
     {"图片大小", "宽度:", "高度:", "像素", "保持高宽比", "OK", "取消"}, "关于我们", "请输入有效的整数值。", "取消"},
};

}  // namespace

TEST_F(GuiTest, EveryCaptionInEachLanguage)
{
    for (const LanguageCase& l : kLanguages) {
        SCOPED_TRACE(l.language == Language::English ? "English" : "Chinese");
        const ScopedLanguage language(l.language);
        const Editor& e = CreateForms();
        for (const Caption& c : kCaptions)
            EXPECT_EQ(TextOf(e, c), QString::fromUtf8(c.*l.text)) << c.objectName;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.toolsPanel->pages()->tabText(i), QString::fromUtf8(l.pages[size_t(i)]));
        const PictureSizeDialog* d = e.sizeDialog;
        const QString shown[] = {d->windowTitle(), d->widthLabel->text(), d->heightLabel->text(), d->widthUnitLabel->text(),
                                 d->keepProportions->text(), d->okButton->text(), d->cancelButton->text()};
        for (size_t i = 0; i < std::size(shown); ++i)
            EXPECT_EQ(shown[i], QString::fromUtf8(l.sizeDialog[i]));
        EXPECT_EQ(d->heightUnitLabel->text(), d->widthUnitLabel->text());
        EXPECT_EQ(e.aboutBox->windowTitle(), QString::fromUtf8(l.aboutTitle));
        // The messages too, and Qt's own texts from Qt's translations.
        messages.clear();
        e.sizeDialog->widthEdit->setText("12a");
        e.sizeDialog->okButton->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Pullface: " + QString::fromUtf8(l.badNumber));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(l.qtCancel));
    }
}

TEST_F(GuiTest, HelpLanguageRemembersTheChoiceForTheNextStart)
{
    // The language in use is checked; choosing another remembers it and says when it applies.
    const ScopedLanguage language(Language::Chinese);
    const Editor& e = CreateForms();
    QAction* english = e.mainWindow->findChild<QAction*>("Language_en");
    QAction* chinese = e.mainWindow->findChild<QAction*>("Language_zh_CN");
    ASSERT_TRUE(english && chinese);
    EXPECT_EQ(CurrentLanguage(), Language::Chinese);
    EXPECT_TRUE(chinese->isChecked());
    EXPECT_FALSE(english->isChecked());
    EXPECT_EQ(ChosenLanguage(), std::nullopt);
    EXPECT_EQ(StartLanguage(), SystemLanguage());

    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(chinese->isChecked());
    EXPECT_EQ(ChosenLanguage(), Language::English);
    EXPECT_EQ(StartLanguage(), Language::English);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Pullface: 语言将在 Pullface 下次启动时更改。");
    EXPECT_EQ(CurrentLanguage(), Language::Chinese);   // until the next start

    chinese->trigger();
    EXPECT_EQ(ChosenLanguage(), Language::Chinese);
    UserSettings().remove(QStringLiteral("ui/language"));   // the other tests of the run start without a choice
}

// The messages of opening a picture follow the editor's language too: the readers', made in the
// decoder process (a damaged GIF, and a damaged metafile, which the decoder draws with an
// application of its own), details included, and the editor's own (a file that is not there).
TEST_F(GuiTest, FileMessagesInEachLanguage)
{
    const QString gif = PULLFACE_TEST_DATA "/corpus/bad/gif_frame_outside_screen.gif";
    const QString wmf = PULLFACE_TEST_DATA "/corpus/bad/wmf_garbage.wmf";
    const QString missing = PULLFACE_TEST_DATA "/photos/no-such-file.jpg";
    struct Case {
        Language language;
        QString file;
        QString shown;
    };
    const Case cases[] = {
        {Language::English, gif,
         "Pullface: Cannot open \"" + gif + "\": the file is damaged or is not a GIF file (the first frame (50 x 30 at 90, "
         "50) lies outside the 100 x 60 screen)."},
        {Language::English, wmf,
         "Pullface: Cannot open \"" + wmf + "\": the file is damaged or is not a WMF file (the placeable header's "
         "checksum is wrong)."},
        {Language::English, missing, "Pullface: Cannot open \"" + missing + "\": the file does not exist."},
        {Language::Chinese, gif,
         "Pullface: 无法打开“" + gif + "”：文件已损坏，或者不是 GIF 文件（第一帧（50 x 30，位于 90, 50）超出了 100 x 60 的屏幕）。"},
        {Language::Chinese, wmf, "Pullface: 无法打开“" + wmf + "”：文件已损坏，或者不是 WMF 文件（可放置文件头的校验和错误）。"},
        {Language::Chinese, missing, "Pullface: 无法打开“" + missing + "”：文件不存在。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const ScopedLanguage language(c.language);
        const Editor& e = CreateForms();
        const QImage before = e.document->picture();
        DialogAnswerers a;
        a.open = [&](const QString&, const QString&) { return FileDialogResult{true, c.file, 1}; };
        SetDialogAnswerers(a);
        messages.clear();
        e.fileCommands->open();
        e.jobs->waitUntilIdle();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.shown);
        EXPECT_EQ(e.document->picture(), before);
    }
}
