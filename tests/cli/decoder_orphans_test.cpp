// No decoder outlives the program that started it: the batch tool and the editor, killed while a
// decoder works on a slow file, leave no decoder running. And the tool says which layers of the
// decoder's confinement are in force.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (name) state ppid ...: the name may hold spaces, so fields count from its end.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent)
            children.push_back(pid);
    }
    return children;
}

// Running: present and no zombie.
bool Running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// Starts `program` on a file the misbehaving decoder spins on, waits until the decoder is at
// it, kills the program and expects every decoder it started gone shortly after.
void KillWhileDecoding(const QString& program, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULLFACE_DECODER"), QStringLiteral(PULLFACE_MISBEHAVING_DECODER));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), QDir::tempPath() + QStringLiteral("/pullface-orphans-home"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir::tempPath() + QStringLiteral("/pullface-orphans-home/.cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir::tempPath() + QStringLiteral("/pullface-orphans-home/.config"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    ASSERT_TRUE(p.waitForStarted());
    const pid_t pid = pid_t(p.processId());
    std::vector<pid_t> decoders;
    for (int waited = 0; waited < 20000 && decoders.empty(); waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        decoders = ChildrenOf(pid);
    }
    ASSERT_FALSE(decoders.empty()) << "no decoder was started";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the job is under way
    decoders = ChildrenOf(pid);
    kill(pid, SIGKILL);
    p.waitForFinished();
    for (pid_t decoder : decoders) {
        bool gone = false;
        for (int waited = 0; waited < 3000 && !gone; waited += 20) {
            gone = !Running(decoder);
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(gone) << "decoder " << decoder << " outlived its program";
    }
}

class DecoderOrphans : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("misbehave-spin.bmp"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PULLFACE_TEST_DATA "/photos/sample.bmp"), file));
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(DecoderOrphans, NoneOutlivesTheBatchTool)
{
    KillWhileDecoding(QStringLiteral(PULLFACE_CLI), {file, dir.filePath(QStringLiteral("out.png"))});
}

TEST_F(DecoderOrphans, NoneOutlivesTheEditor)
{
    KillWhileDecoding(QStringLiteral(PULLFACE_EDITOR), {file});
}

TEST(DecoderLayers, VersionSaysWhichAreInForce)
{
    QProcess p;
    p.start(QStringLiteral(PULLFACE_CLI), {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished());
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\ndecoder sandbox: (none|namespaces|Landlock ABI \\d+|seccomp)"))
                    .match(out)
                    .hasMatch())
        << out.toStdString();
}

}  // namespace
