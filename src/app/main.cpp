#include "files/decoder/decoder_process.h"
#include "ui/root/editor_windows.h"
#include "ui/main/file_commands.h"
#include "ui/messages.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

// `--help` and `--version` are answered before any window system is asked for: they work without
// a display, as a terminal and help2man call them.
static bool AnsweredOnTerminal(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(R"(Usage: pullface [FILE]

Opens the caricature editor with FILE (.jpg .jpeg .bmp .gif .ico .wmf .emf .png), or with the
built-in photo when no FILE is given. The photo is bulged, pinched, stretched, twisted and
smeared with the mouse, drawn as pen or pencil sketches, cleared of red eyes, cropped, resized,
printed and saved as .jpg .bmp .png or .wmf. pullface-cli applies the same tools to files in batch.

Options:
  -h, --help     show this help and exit
  --version      show the version and how the picture decoder is sandboxed, and exit

Qt's own options (-platform, -style, -display ...) are accepted too.
)", stdout);
            return true;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("pullface %s\ndecoder sandbox: %s\n", PULLFACE_VERSION,
                        pf::decoder::SandboxDescription().toUtf8().constData());
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv)
{
    if (AnsweredOnTerminal(argc, argv))
        return 0;
    pf::Application app(argc, argv);
    // The first picture opened finds its decoder already started.
    pf::decoder::StartWarmDecoder();
    pf::Editor& editor = pf::CreateForms();
    pf::RestoreLayout(editor);
    // `pullface FILE` opens FILE as the open command would.
    const QStringList args = QApplication::arguments().mid(1);
    for (const QString& a : args)
        if (!a.startsWith('-')) {
            pf::Guard([&] { editor.fileCommands->openFile(a); });
            break;
        }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&editor] { pf::SaveLayout(editor); });
    pf::OfferLeftWork();
    int rc = app.exec();
    pf::DestroyForms();
    pf::decoder::StopWarmDecoder();
    return rc;
}
