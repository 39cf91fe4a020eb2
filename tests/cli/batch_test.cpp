// Steps files and batches: a steps file is the same steps given on the command line, a batch
// writes for each input exactly what a single run writes, and it never replaces what it must not.
#include "batch/batch.h"
#include "batch/steps.h"
#include "batch/steps_file.h"
#include "cli_run.h"
#include "picture/parallel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

// Drives the command-line program through RunCli and judges it only by exit status, stderr text
// and the bytes of the files it leaves. Each test gets the fixture's fresh temporary folder, and
// the tests compare a steps-file or batch run against a plain single run of the same steps. The
// last test calls RunBatch directly, with an observer that raises the cancel flag. It sets the
// worker count and PULLFACE_DECODER for itself and restores both at its end.
const QString kData = PULLFACE_TEST_DATA;
const QString kSample = kData + "/photos/sample.bmp";

// A file that cannot be opened reads as an empty array, so an absent output compares equal only to
// another absent or empty file.
QByteArray Bytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes a second write to the same name replace the old content rather than overlay it; a
// failed ASSERT here leaves only this helper, not the calling test.
void Write(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
}

// Every file of the folder, hidden ones too (a temporary left behind would be one).
QStringList Listing(const QString& dir)
{
    // Sorted by name, so a test can compare the listing with a sorted list of expected names.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The QTemporaryDir member is created per test and removed with it, so no file outlives a test.
class StepsAndBatches : public ::testing::Test {
protected:
    // Names are taken relative to the temporary folder, so outputs of different tests never meet.
    QString path(const QString& name) const { return dir.filePath(name); }
    // The bytes a single run writes for the input with the steps file, as `name`.
    QByteArray single(const QString& input, const QString& steps, const QString& name)
    {
        // Reference outputs go under single/, keeping them out of the out/ listings the tests
        // check.
        const QString out = path("single/" + name);
        QDir().mkpath(path("single"));
        QStringList args;
        // An empty steps argument means a run with no --steps at all, only INPUT and OUTPUT.
        if (!steps.isEmpty())
            args << "--steps" << steps;
        const CliRun r = RunCli(args << input << out);
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning
        // void; a failed run then yields empty bytes.
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return Bytes(out);
    }
    QTemporaryDir dir;
};

}  // namespace

// A steps file gives what the same steps on the command line give; the steps after OUTPUT come
// after the file's, and a zoom step holds for the steps after it.
TEST_F(StepsAndBatches, StepsFileEqualsTheSameStepsOnTheCommandLine)
{
    // `after` holds steps written after OUTPUT, `options` the words before --steps, and `same` the
    // equivalent command line without INPUT and OUTPUT.
    struct Case { const char* file; QStringList after, options, same; };
    // The cases cover comments, blank lines, leading blanks, tabs and CRLF endings, and a file
    // whose first zoom step replaces the --zoom 80 given on the command line.
    const Case cases[] = {
        {"# two warps\n\nexpand 300 200 50 15\n  twist-left 340 230\t100\n", {},
         {}, {"expand", "300", "200", "50", "15", "twist-left", "340", "230", "100"}},
        {"redeye\r\npencil 60\r\n", {"resize", "300", "200"}, {}, {"redeye", "pencil", "60", "resize", "300", "200"}},
        {"zoom 200\nexpand 300 200 25\nzoom 50\nsmear 200 150 240 170 30\n", {"erase", "100", "120"}, {"--zoom", "80"},
         {"--zoom", "200", "expand", "300", "200", "25", "zoom", "50", "smear", "200", "150", "240", "170", "30", "erase",
          "100", "120"}},
        {"vexpand 300 200 60 7\n", {}, {"--zoom", "37"}, {"--zoom", "37", "vexpand", "300", "200", "60", "7"}},
        {"crop 10 20 300 200\n", {"hshrink", "100", "100"}, {}, {"crop", "10", "20", "300", "200", "hshrink", "100", "100"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = path(QString("steps%1.txt").arg(n++));
        Write(file, c.file);
        // The copy of c.options is needed because operator<< appends in place and the case is
        // const.
        const CliRun a = RunCli(QStringList(c.options) << "--steps" << file << kSample << path("a.png") << c.after);
        ASSERT_EQ(a.status, 0) << c.file << a.err.toStdString();
        QStringList same = c.same;
        // INPUT and OUTPUT follow a leading --zoom N, e.g. {"--zoom","200","expand",...} becomes
        // {"--zoom","200",sample,b.png,"expand",...}; otherwise they go first.
        const int at = same.first() == "--zoom" ? 2 : 0;
        same.insert(at, kSample);
        same.insert(at + 1, path("b.png"));
        const CliRun b = RunCli(same);
        ASSERT_EQ(b.status, 0) << b.err.toStdString();
        EXPECT_EQ(Bytes(path("a.png")), Bytes(path("b.png"))) << c.file;
    }
}

// What --print-steps prints is a steps file: given back, at any --zoom, it gives the same picture.
TEST_F(StepsAndBatches, PrintedStepsAreAStepsFile)
{
    const QString portrait = kData + "/photos/astronaut-605x469.bmp";
    // With --print-steps the run writes a.png and prints its steps, led by the zoom in force, on
    // stdout.
    const CliRun r = RunCli({"--print-steps", "--zoom", "80", portrait, path("a.png"), "caricature", "60", "pen"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("zoom 80\n")) << r.out.toStdString();
    Write(path("printed.txt"), r.out.toUtf8());
    // The printed file's own zoom 80 step must override --zoom 250 for the two pictures to match.
    const CliRun b = RunCli({"--zoom", "250", "--steps", path("printed.txt"), portrait, path("b.png")});
    ASSERT_EQ(b.status, 0) << b.err.toStdString();
    EXPECT_EQ(Bytes(path("a.png")), Bytes(path("b.png")));
}

// A bad line is one error naming the file and the line, before any picture is read: the input
// here does not even exist, and nothing is written.
TEST_F(StepsAndBatches, BadLineNamesFileAndLineAndTouchesNothing)
{
    struct Case { const char* text; const char* says; };
    const Case cases[] = {
        {"expand 1 2\n# fine\n\nexpand 1 x\n", ":4: expand: Y 'x' is not a whole number"},
        {"bulge 1 2\n", ":1: unknown step 'bulge'"},
        {"redeye\nexpand 1\n", ":2: missing Y for expand"},
        {"expand 1 2 50 15 7\n", ":1: expand: one argument too many, '7'"},
        {"zoom 0\n", ":1: zoom: 0 is outside 1 to 6400 percent"},
        {"zoom 1\nexpand 10 10 1048576\n", ":2: expand: the radius 1048576 is too large at 1 % zoom"},
        {"resize 40000 10\n", ":1: resize: 40000 x 10 is beyond"},
        {"pencil 90\n", ":1: pencil: the contrast must be"},
    };
    // keep.png is the single run's OUTPUT; it must still hold these bytes after every failure.
    Write(path("keep.png"), "old bytes");
    for (const Case& c : cases) {
        Write(path("bad.txt"), c.text);
        // The same bad file is tried as a single run and as a batch; both must fail before
        // reaching the missing input.
        for (const QStringList& args :
             {QStringList{"--steps", path("bad.txt"), path("missing.jpg"), path("keep.png")},
              QStringList{"--steps", path("bad.txt"), "--out-dir", path("out"), path("missing.jpg"), kSample}}) {
            // out must exist, since a missing --out-dir folder is itself a usage error that would
            // hide the steps file's.
            QDir().mkpath(path("out"));
            const CliRun r = RunCli(args);
            EXPECT_EQ(r.status, 2) << c.text;
            EXPECT_TRUE(r.err.startsWith("pullface-cli: " + path("bad.txt") + c.says)) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_EQ(Bytes(path("keep.png")), "old bytes");
            EXPECT_TRUE(Listing(path("out")).isEmpty());
        }
    }
    // A steps file that does not exist is also exit 2, and no output appears.
    const CliRun missing = RunCli({"--steps", path("none.txt"), kSample, path("x.png")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("none.txt: the steps file cannot be read")) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.png")));
}

// Each output of a batch is byte for byte the single run's: its own type when we write it, PNG
// otherwise, or the --type asked for; names with spaces and beyond ASCII; a broken input is one
// line naming it and the others are written; exit 1 then.
TEST_F(StepsAndBatches, BatchOutputsEqualSingleRuns)
{
    Write(path("steps.txt"), "expand 300 200 50 15\nredeye\n");
    QDir().mkpath(path("in"));
    // Copied under a name with a space and a non-ASCII letter to test name handling.
    QFile::copy(kSample, path("in/my photo é.bmp"));
    QFile::copy(kData + "/photos/face-small.jpg", path("in/face.jpg"));
    const QString broken = kData + "/corpus/bad/jpeg_truncated_half.jpg";
    // `names` in each case lines up with these inputs by index; the empty name marks the broken
    // input, which writes nothing.
    const QStringList inputs = {path("in/my photo é.bmp"), path("in/face.jpg"), kData + "/photos/cat.png",
                                kData + "/corpus/gif/plain.gif", broken, kData + "/corpus/ico/icon_16_32_48_256.ico"};
    struct Case { QStringList options; QStringList names; };
    const Case cases[] = {
        {{}, {"my photo é.bmp", "face.jpg", "cat.png", "plain.png", "", "icon_16_32_48_256.png"}},
        {{"--type", "jpg"}, {"my photo é.jpg", "face.jpg", "cat.jpg", "plain.jpg", "", "icon_16_32_48_256.jpg"}},
        {{"--type", "wmf", "--zoom", "50"}, {"my photo é.wmf", "face.wmf", "cat.wmf", "plain.wmf", "", "icon_16_32_48_256.wmf"}},
    };
    for (const Case& c : cases) {
        // out is emptied only between cases; the second thread count writes over the first's
        // outputs, which is why --overwrite is given.
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        for (const char* threads : {"1", "3"}) {
            const CliRun r = RunCli(QStringList{"--steps", path("steps.txt"), "--out-dir", path("out"), "--overwrite"}
                                        << c.options << inputs,
                                    threads);
            // One broken input makes the whole batch exit 1 while the other five are still
            // written.
            EXPECT_EQ(r.status, 1) << c.options.join(' ').toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith("pullface-cli: Cannot open \"" + broken + "\"")) << r.err.toStdString();
            // stdout stays empty: RunCli's output is no terminal, so no progress line is shown.
            EXPECT_TRUE(r.out.isEmpty());
            QStringList want;
            for (int i = 0; i < inputs.size(); ++i) {
                if (c.names[i].isEmpty())
                    continue;
                want << c.names[i];
                // The reference run gets the same output name but no --type; --zoom 50 is passed
                // on only for the case that uses it.
                QStringList single = QStringList{"--steps", path("steps.txt")};
                if (c.options.contains("--zoom"))
                    single << "--zoom" << "50";
                QDir().mkpath(path("single"));
                const CliRun one = RunCli(single << inputs[i] << path("single/" + c.names[i]));
                ASSERT_EQ(one.status, 0) << one.err.toStdString();
                EXPECT_EQ(Bytes(path("out/" + c.names[i])), Bytes(path("single/" + c.names[i])))
                    << c.names[i].toStdString() << " with PULLFACE_THREADS=" << threads;
            }
            // Listing comes sorted by name, so `want` is sorted the same way; an extra file, such
            // as a left-behind temporary, fails here.
            want.sort();
            EXPECT_EQ(Listing(path("out")), want);
        }
    }
}

// An existing output, or the input itself, is replaced only with --overwrite; two inputs with
// the same output name: the later one fails, the earlier one is written.
TEST_F(StepsAndBatches, ExistingOutputsAndClashingNames)
{
    // a/pic.bmp and b/pic.bmp both map to out/pic.bmp; old.png maps onto the existing out/old.png;
    // out/face.jpg is its own output.
    QDir().mkpath(path("a"));
    QDir().mkpath(path("b"));
    QDir().mkpath(path("out"));
    QFile::copy(kSample, path("a/pic.bmp"));
    QFile::copy(kData + "/photos/astronaut-605x469.bmp", path("b/pic.bmp"));
    QFile::copy(kData + "/photos/face-small.jpg", path("out/face.jpg"));
    Write(path("out/old.png"), "old bytes");
    QFile::copy(kData + "/photos/cat.png", path("old.png"));
    // Kept to prove the input that is its own output stays untouched without --overwrite.
    const QByteArray face = Bytes(path("out/face.jpg"));

    struct Case { QStringList args; int status; QStringList says; };
    // The first case refuses both inputs, one error line each; in the second only the later
    // clashing input fails.
    const Case cases[] = {
        {{"--out-dir", path("out"), path("old.png"), path("out/face.jpg")}, 1,
         {"'" + path("out/old.png") + "' exists: it is replaced only with --overwrite",
          "'" + path("out/face.jpg") + "' is the input itself: it is replaced only with --overwrite"}},
        {{"--out-dir", path("out"), path("a/pic.bmp"), path("b/pic.bmp")}, 1,
         {path("b/pic.bmp") + ": an earlier input is written to '" + path("out/pic.bmp") + "' too"}},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), c.says.size()) << r.err.toStdString();
        for (const QString& line : c.says)
            EXPECT_TRUE(r.err.contains(line)) << r.err.toStdString() << "\nwants " << line.toStdString();
    }
    EXPECT_EQ(Bytes(path("out/old.png")), "old bytes");
    EXPECT_EQ(Bytes(path("out/face.jpg")), face);
    // The earlier of the clashing inputs is written, as a run with no steps writes it.
    EXPECT_EQ(Bytes(path("out/pic.bmp")), single(path("a/pic.bmp"), {}, "pic.bmp"));

    // With --overwrite both are replaced, the input by its own result.
    const CliRun ok = RunCli({"--out-dir", path("out"), "--overwrite", path("old.png"), path("out/face.jpg")});
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.err.isEmpty()) << ok.err.toStdString();
    EXPECT_EQ(Bytes(path("out/old.png")), single(path("old.png"), {}, "old.png"));
    // out/face.jpg now holds the result, so the reference run needs a fresh copy of the original
    // input.
    QFile::copy(kData + "/photos/face-small.jpg", path("face.jpg"));
    EXPECT_EQ(Bytes(path("out/face.jpg")), single(path("face.jpg"), {}, "face.jpg"));
    // Nothing but the three outputs is left, so no temporary file remains.
    EXPECT_EQ(Listing(path("out")), (QStringList{"face.jpg", "old.png", "pic.bmp"}));
}

// Each usage error gives exit 2, exactly one stderr line, and leaves the existing out folder
// empty.
TEST_F(StepsAndBatches, UsageErrorsExitTwoAndWriteNothing)
{
    QDir().mkpath(path("out"));
    struct Case { QStringList args; const char* says; };
    const Case cases[] = {
        {{"--out-dir", path("out"), "--type", "tif", kSample}, "--type: cannot write 'tif' files"},
        {{"--out-dir", path("nowhere"), kSample}, "is not a folder"},
        {{"--out-dir", path("out"), "--print-steps", kSample}, "--print-steps is for one picture"},
        {{"--overwrite", kSample, path("out/x.png")}, "--overwrite is for batches"},
        {{"--type", "png", kSample, path("out/x.png")}, "--type is for batches"},
        {{"--out-dir", path("out")}, "missing INPUT"},
        {{"--out-dir", path("out"), kSample, "-v"}, "unknown option '-v'"},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(Listing(path("out")).isEmpty());
    }
}

// On a terminal a progress line, rewritten in place, ends in a summary; elsewhere only errors.
TEST_F(StepsAndBatches, ProgressOnlyOnATerminal)
{
    QDir().mkpath(path("out"));
    const QStringList args = {"--out-dir", path("out"), kSample, kData + "/photos/cat.png", path("missing.png")};
    // Without a terminal, stderr is just the one error line, with no progress text.
    const CliRun plain = RunCli(args);
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, "pullface-cli: Cannot open \"" + path("missing.png") + "\": the file does not exist.\n");

    // Emptied so the second run, which lacks --overwrite, is not refused by the first run's
    // outputs.
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    // script(1) runs the command on a terminal of its own and passes on what it shows.
    QString command = QString("'%1'").arg(PULLFACE_CLI);
    for (const QString& a : args)
        command += " '" + a + "'";
    QProcess script;
    // -q drops script's own messages, -e returns the command's exit status, -c gives the command,
    // and /dev/null discards the typescript.
    script.start("script", {"-qec", command, "/dev/null"});
    ASSERT_TRUE(script.waitForFinished(120000));
    const QString shown = QString::fromUtf8(script.readAllStandardOutput());
    EXPECT_EQ(script.exitCode(), 1) << shown.toStdString();
    // Carriage return plus ESC[K clears the line before each rewrite; the counter starts at 0 of
    // the 3 inputs.
    EXPECT_TRUE(shown.contains("\r\033[K[0/3] ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("time left: ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("pullface-cli: Cannot open \"" + path("missing.png") + "\"")) << shown.toStdString();
    // The summary must be the last thing shown, with two written and one failed.
    EXPECT_TRUE(shown.contains(QRegularExpression("\r\033\\[K2 of 3 written, 1 failed, in \\d+ s\r?\n$")))
        << shown.toStdString();
}

namespace {

// Sets the cancel flag when the first picture is done.
class CancelAfterFirst : public pf::batch::BatchObserver {
public:
    // Holds a reference, so the flag must outlive the observer; the test owns both on its stack.
    explicit CancelAfterFirst(std::atomic<bool>& cancel) : cancel_(cancel) {}
    // Counts starts atomically so the count stays exact if callbacks come from several threads.
    void started(int, const std::string&) override { ++started_; }
    // Only a successful finish raises the flag; a failed picture lets the batch go on.
    void finished(int, const pf::batch::BatchResult& r) override
    {
        if (r.ok)
            cancel_.store(true);
    }
    std::atomic<int> started_{0};

private:
    std::atomic<bool>& cancel_;
};

}  // namespace

// Cancelled midway: the pictures finished stay, those not started are not written and say so,
// and no temporary file remains.
TEST_F(StepsAndBatches, CancelMidway)
{
    // Points the batch at the decoder program for this test only; it is unset at the end.
    qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    std::vector<std::string> inputs;
    for (int i = 0; i < 8; ++i) {
        const QString name = path(QString("in%1.bmp").arg(i));
        QFile::copy(kSample, name);
        // encodeName gives the local 8-bit form, the one RunBatch's std::string paths take.
        inputs.push_back(QFile::encodeName(name).toStdString());
    }
    QDir().mkpath(path("out"));
    pf::batch::BatchOptions options;
    options.outDir = QFile::encodeName(path("out")).toStdString();
    options.type = "png";
    options.steps = {{"redeye"}, {"expand", "300", "200"}};
    for (int threads : {1, 2}) {
        // The batch runs on one and then two workers; 0 at the end restores the default count.
        pf::SetWorkerThreadsForTesting(threads);
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        std::atomic<bool> cancel{false};
        CancelAfterFirst observer(cancel);
        // The flag is read through the pointer, so raising it from the observer stops inputs not
        // yet started.
        const std::vector<pf::batch::BatchResult> results = pf::batch::RunBatch(inputs, options, observer, &cancel);
        // Every input gets a result in input order, cancelled ones included.
        ASSERT_EQ(results.size(), inputs.size());
        QStringList written;
        int cancelled = 0;
        for (size_t i = 0; i < results.size(); ++i) {
            const pf::batch::BatchResult& r = results[i];
            EXPECT_EQ(r.input, inputs[i]);
            EXPECT_EQ(r.output, options.outDir + "/in" + std::to_string(i) + ".png");
            // A file exists exactly for the results marked ok.
            EXPECT_EQ(QFile::exists(QString::fromStdString(r.output)), r.ok) << r.output;
            if (r.ok)
                written << QString("in%1.png").arg(i);
            else
                EXPECT_EQ(r.error, r.input + ": cancelled") << r.error;
            cancelled += !r.ok;
        }
        // At least the first picture finishes; at most one per worker, since only pictures already
        // running when the flag rose may complete.
        EXPECT_GE(written.size(), 1);
        EXPECT_LE(written.size(), threads);
        // Equal counts show that no cancelled picture was ever started.
        EXPECT_EQ(observer.started_.load(), written.size());
        EXPECT_EQ(cancelled, int(inputs.size()) - written.size());
        // Only the finished outputs are in the folder, so no temporary remains after a cancel.
        EXPECT_EQ(Listing(path("out")), written) << "threads " << threads;
    }
    pf::SetWorkerThreadsForTesting(0);
    qunsetenv("PULLFACE_DECODER");
}
