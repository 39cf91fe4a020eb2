#include "ui/root/editor_windows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pictures are opened by the decoder program built beside the tests.
    if (qEnvironmentVariableIsEmpty("PULLFACE_DECODER"))
        qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    // The user's settings stay out of the tests: each run starts with none.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // A Chinese locale: the windows speak Chinese, as they do for a user whose locale is Chinese.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    qputenv("LANG", "zh_CN.UTF-8");
    qunsetenv("LANGUAGE");
    pf::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
