#include "files/decoder/decoder_process.h"
#include "ui/root/editor_windows.h"
#include "ui/main/file_commands.h"
#include "ui/messages.h"

#include <QApplication>

int main(int argc, char** argv)
{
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
