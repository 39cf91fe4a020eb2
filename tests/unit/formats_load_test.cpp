// Opening pictures: every corpus file, the references, the damaged files and the naming rules.
#include "case_names.h"
#include "formats_support.h"

#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>

using namespace pf;
using namespace pf::test;

// Fontconfig keeps parts of its configuration until the process ends; the fonts are loaded when
// metafile text is first drawn.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Checks LoadPicture against a corpus of test files. Three tables, one each for files that open at
// a recorded size, files that fail with a recorded problem, and files with recorded expected
// pixels, each drive a parameterized suite, and a coverage test fails on any corpus file that has
// no entry in the first two tables. Failures go through OpenFailure, which checks that the message
// starts with the quoted path and contains the phrase for its problem, then hands the error back
// so callers can compare problem() and fileType(). Further tests cover the naming rules that pick
// a reader, and the pixel rules for bitmap colour masks, icons, PNG alpha, cut-off files and
// ImageMagick's decoding. Tests that load call EnsureGuiApplication first, once per suite in the
// fixtures or at the top of the test.
struct GoodFile {
    const char* path;
    int width;
    int height;
};

// Every readable file of the corpus with the size it opens at. Icons open as their largest image.
// Placeable metafiles take their size from the header, rounded to the nearest pixel: for
// libwmf_2doorvan (692 units at 575 an inch: 115.53 pixels) and libwmf_Eg (4493 at 1440: 299.53)
// that is one pixel more than libwmf's own display size, which truncates.
const GoodFile kGoodFiles[] = {
    {"wmf/composite_nonplaceable.wmf", 304, 192},
    {"wmf/composite_placeable.wmf", 240, 160},
    {"wmf/libwmf_2doorvan.wmf", 318, 116},
    {"wmf/libwmf_Eg.wmf", 600, 300},
    {"wmf/libwmf_anim0002.wmf", 395, 364},
    {"wmf/libwmf_ant.wmf", 211, 137},
    {"wmf/libwmf_arrow01.wmf", 169, 158},
    {"wmf/libwmf_cell.wmf", 1055, 817},
    {"wmf/libwmf_fjftest.wmf", 794, 1123},
    {"wmf/libwmf_formula1.wmf", 222, 41},
    {"wmf/libwmf_formula2.wmf", 175, 61},
    {"wmf/libwmf_formula3.wmf", 656, 58},
    {"wmf/libwmf_formula4.wmf", 245, 70},
    {"wmf/libwmf_fulltest.wmf", 1056, 816},
    {"wmf/libwmf_p0000001.wmf", 352, 109},
    {"wmf/libwmf_p0000016.wmf", 539, 36},
    {"wmf/libwmf_sample.wmf", 302, 271},
    {"wmf/libwmf_sample2.wmf", 300, 129},
    {"wmf/libwmf_text.wmf", 337, 453},
    {"wmf/roundtrip_1x1.wmf", 1, 1},
    {"wmf/roundtrip_37x23.wmf", 37, 23},
    {"wmf/roundtrip_37x23_libuemf.wmf", 37, 23},
    {"emf/bitmap_37x23.emf", 37, 23},
    {"emf/composite.emf", 240, 160},
    {"emf/libemf2svg_EA-test-file-001.emf", 614, 672},
    {"emf/libemf2svg_test-000.emf", 464, 239},
    {"emf/libemf2svg_test-013.emf", 554, 663},
    {"emf/libemf2svg_test-020.emf", 623, 467},
    {"emf/libemf2svg_test-031.emf", 672, 480},
    {"emf/libemf2svg_test-068.emf", 777, 553},
    {"emf/libemf2svg_test-071.emf", 605, 454},
    {"emf/libemf2svg_test-142.emf", 623, 467},
    {"emf/libuemf_test_mm_text.emf", 1123, 794},
    {"emf/libuemf_test_mm_twips.emf", 1123, 794},
    {"emf/libuemf_test_ref.emf", 1123, 794},
    {"gif/animated.gif", 120, 80},
    {"gif/animated_offset_transparent.gif", 100, 60},
    {"gif/gif87a.gif", 227, 149},
    {"gif/interlaced.gif", 227, 149},
    {"gif/plain.gif", 227, 149},
    {"gif/transparent.gif", 64, 64},
    {"ico/icon_16_32_48_256.ico", 256, 256},
    {"ico/icon_256_48_32_16.ico", 256, 256},
    {"ico/icon_48_16_32.ico", 48, 48},
    {"ico/icon_classic_16x4_32x4_48x8.ico", 48, 48},
    {"ico/icon_classic_32x4_16x8_32x1.ico", 32, 32},
    {"ico/icon_single_32.ico", 32, 32},
    {"bmp/bmpsuite-g/pal1.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal1bg.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal1wb.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal4.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal4gs.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal4rle.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8-0.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8gs.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8nonsquare.bmp", 127, 32},
    {"bmp/bmpsuite-g/pal8os2.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8rle.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8topdown.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8v4.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8v5.bmp", 127, 64},
    {"bmp/bmpsuite-g/pal8w124.bmp", 124, 61},
    {"bmp/bmpsuite-g/pal8w125.bmp", 125, 62},
    {"bmp/bmpsuite-g/pal8w126.bmp", 126, 63},
    {"bmp/bmpsuite-g/rgb16-565.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb16-565pal.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb16.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb16bfdef.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb24.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb24pal.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb32.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb32bf.bmp", 127, 64},
    {"bmp/bmpsuite-g/rgb32bfdef.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal1p1.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal4rlecut.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal4rletrns.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8offs.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8os2-hs.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8os2-sz.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8os2sp.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8os2v2-40sz.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8os2v2-sz.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8os2v2.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8rlecut.bmp", 127, 64},
    {"bmp/bmpsuite-q/pal8rletrns.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb16-231.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb16-3103.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb16faketrns.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb24largepal.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb24lprof.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb32-111110.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb32-7187.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb32-xbgr.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgb32fakealpha.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba16-1924.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba16-4444.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba16-5551.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba32-1.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba32-1010102.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba32-2.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba32-61754.bmp", 127, 64},
    {"bmp/bmpsuite-q/rgba32-81284.bmp", 127, 64},
    {"bmp/shira_bird8.bmp", 192, 144},
    {"bmp/vgl_6434_0018a.bmp", 119, 96},
    {"bmp/vgl_6548_0026a.bmp", 128, 95},
    {"jpeg/cmyk.jpg", 227, 149},
    {"jpeg/exif_orient6.jpg", 227, 149},
    {"jpeg/grayscale.jpg", 227, 149},
    {"jpeg/progressive.jpg", 227, 149},
    {"jpeg/q95_444.jpg", 227, 149},
    {"jpeg/restart.jpg", 227, 149},
    {"jpeg/testimgari.jpg", 227, 149},
    {"jpeg/testimgint.jpg", 227, 149},
    {"jpeg/testorig.jpg", 227, 149},
    {"jpeg/testorig_pixels_encoded_defaults.jpg", 227, 149},
};

// Pairs a path with the problem its opening must report; the unreadable table and the cases in
// NamesTheProblem both use it.
struct BadFile {
    const char* path;
    PictureProblem problem;
};

// The files outside bad/ that the corpus records as unreadable, and why.
const BadFile kUnreadableFiles[] = {
    {"wmf/libuemf_test_ref.wmf", PictureProblem::Corrupt},  // libwmf rejects a region record
    {"jpeg/monkey12.jpg", PictureProblem::Unsupported},     // 12-bit samples
    {"bmp/bmpsuite-q/pal1huffmsb.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/pal2.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/pal2color.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/pal8os2v2-16.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/pal8oversizepal.bmp", PictureProblem::Corrupt},
    {"bmp/bmpsuite-q/rgb24jpeg.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/rgb24png.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/rgb24rle24.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/rgb32h52.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/rgba32abf.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/rgba32h56.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-q/rgba64.bmp", PictureProblem::Unsupported},
    {"bmp/bmpsuite-x/ba-bm.bmp", PictureProblem::Unsupported},
};

// The words each kind of failure is reported with.
QString PhraseFor(PictureProblem problem)
{
    // The phrase only has to appear somewhere in the error text, so it can be any fragment;
    // WriteFailed and EncodeFailed share one phrase.
    switch (problem) {
    case PictureProblem::MissingFile: return QStringLiteral("does not exist");
    case PictureProblem::UnknownType: return QStringLiteral("type is unknown");
    case PictureProblem::ReadFailed: return QStringLiteral("cannot be read");
    case PictureProblem::Empty: return QStringLiteral("is empty");
    case PictureProblem::Truncated: return QStringLiteral("is truncated");
    case PictureProblem::Corrupt: return QStringLiteral("is damaged");
    case PictureProblem::Unsupported: return QStringLiteral("not supported");
    case PictureProblem::TooLarge: return QStringLiteral("too large");
    case PictureProblem::NoApplication: return QStringLiteral("running application");
    case PictureProblem::Cancelled: return QStringLiteral("was cancelled");
    case PictureProblem::WriteFailed:
    case PictureProblem::EncodeFailed: return QStringLiteral("Cannot save");
    }
    return {};
}

// Opens the file expecting a failure; returns the error (problem WriteFailed if none was thrown).
PictureError OpenFailure(const QString& path)
{
    // If LoadPicture returns, the test has already failed, and the message reports the size the
    // file opened at.
    try {
        const QImage picture = LoadPicture(path);
        ADD_FAILURE() << path.toStdString() << " opened as " << picture.width() << "x" << picture.height();
    } catch (const PictureError& e) {
        // The prefix holds the path exactly as passed in, so callers must give the same string
        // that LoadPicture receives.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot open \"%1\": ").arg(path))) << e.what();
        EXPECT_TRUE(e.text().contains(PhraseFor(e.problem()))) << e.what();
        // Returning the caught error lets callers compare its problem and file type with what they
        // expect.
        return e;
    }
    // Reached only when nothing was thrown; EveryFileFails rejects the WriteFailed problem
    // returned here as a second signal of that.
    return PictureError(PictureProblem::WriteFailed, QString());
}

// EnsureGuiApplication runs once before the suite's first case, so every parameterized load has
// the application already created.
class FormatsOpenGood : public ::testing::TestWithParam<GoodFile> {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(FormatsOpenGood, OpensAtTheRecordedSize)
{
    // TestData turns a path relative to the corpus folder into the full path the loader is given.
    const QString path = TestData(QString::fromLatin1(GetParam().path));
    const QImage picture = LoadPicture(path);
    // Whatever the file's own depth or palette, the opened picture must come back in the one
    // PictureFormat.
    EXPECT_EQ(picture.format(), PictureFormat);
    EXPECT_EQ(picture.width(), GetParam().width);
    EXPECT_EQ(picture.height(), GetParam().height);
}

// Each instance is named after its entry's path field, which is what shows in the test list and in
// failures.
INSTANTIATE_TEST_SUITE_P(FormatsCorpus, FormatsOpenGood, ::testing::ValuesIn(kGoodFiles), pf::test::NameByUnique<&GoodFile::path>());

// Same set-up as FormatsOpenGood, for the table of files that must fail.
class FormatsOpenUnreadable : public ::testing::TestWithParam<BadFile> {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(FormatsOpenUnreadable, FailsWithItsReason)
{
    // Only the problem is compared here; OpenFailure has already checked the message prefix and
    // phrase.
    EXPECT_EQ(OpenFailure(TestData(QString::fromLatin1(GetParam().path))).problem(), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(FormatsCorpus, FormatsOpenUnreadable, ::testing::ValuesIn(kUnreadableFiles),
                         pf::test::NameByUnique<&BadFile::path>());

// Walks the folder and every subfolder for plain files; sorting gives failures a stable order from
// run to run.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The tables above must cover the corpus: a file added to it without an expectation is a gap.
TEST(FormatsCorpus, EveryPictureFileHasAnExpectation)
{
    // Built with the same TestData call as the walk below, so the strings compare equal when a
    // file is covered.
    QSet<QString> known;
    for (const GoodFile& f : kGoodFiles)
        known << TestData(QString::fromLatin1(f.path));
    for (const BadFile& f : kUnreadableFiles)
        known << TestData(QString::fromLatin1(f.path));
    for (const QString& file : FilesUnder(TestData(QString()))) {
        // Files under bad/ are checked by EveryFileFails; .png files are skipped along with notes
        // in .md files.
        if (file.contains(QLatin1String("/bad/")) || file.endsWith(QLatin1String(".png")) ||
            file.endsWith(QLatin1String(".md")))
            continue;
        // A file added to the corpus without a row in either table fails here, naming its path.
        EXPECT_TRUE(known.contains(file)) << file.toStdString();
    }
}

// This fuzzed file's only flaw is a byte of a font name's unused tail, flipped to half a UTF-16
// surrogate pair: every record is whole and consistent, and the good libemf2svg_test-000.emf has
// the same kind of left-over bytes after its font names. It opens.
const char kSoundCorruptedFile[] = "bad/emf-corrupted/bad_corrupted_2014-12-07-140817.emf";

// Every other damaged, truncated or crafted file fails with a message naming the file and the problem.
TEST(FormatsOpenBad, EveryFileFails)
{
    EnsureGuiApplication();
    const QStringList files = FilesUnder(TestData(QStringLiteral("bad")));
    // An empty or misplaced bad folder would let the loop pass with nothing checked; more than 70
    // files must be found.
    ASSERT_GT(files.size(), 70);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Compared by full path: this one file in the bad folder must open, and at 624x468.
        if (file == TestData(QString::fromLatin1(kSoundCorruptedFile))) {
            EXPECT_EQ(LoadPicture(file).size(), QSize(624, 468));
            continue;
        }
        const PictureError e = OpenFailure(file);
        // WriteFailed here means OpenFailure caught nothing, so the file opened.
        EXPECT_NE(e.problem(), PictureProblem::WriteFailed);
        // Comparing two booleans checks both ways: .ico files must report Icon, and no other file
        // may.
        EXPECT_EQ(e.fileType() == PictureType::Icon, file.endsWith(QLatin1String(".ico")));
    }
}

// Where a file's name says what is wrong with it, the error says the same.
TEST(FormatsOpenBad, NamesTheProblem)
{
    EnsureGuiApplication();
    // Each file's name states its fault; the expected problem follows that name.
    const BadFile cases[] = {
        {"bad/jpeg_empty.jpg", PictureProblem::Empty},
        {"bad/bmp_truncated_half.bmp", PictureProblem::Truncated},
        {"bad/emf_truncated_half.emf", PictureProblem::Truncated},
        {"bad/gif_truncated_half.gif", PictureProblem::Truncated},
        {"bad/ico_truncated_half.ico", PictureProblem::Truncated},
        {"bad/jpeg_truncated_half.jpg", PictureProblem::Truncated},
        {"bad/jpeg_truncated_header.jpg", PictureProblem::Truncated},
        {"bad/jpeg_no_eoi.jpg", PictureProblem::Truncated},
        {"bad/wmf_truncated_half.wmf", PictureProblem::Truncated},
        {"bad/bmpsuite-b/shortfile.bmp", PictureProblem::Truncated},
        {"bad/bmp_huge_dims.bmp", PictureProblem::TooLarge},
        {"bad/emf_huge_bounds.emf", PictureProblem::TooLarge},
        {"bad/gif_huge_screen.gif", PictureProblem::TooLarge},
        {"bad/ico_huge_entry.ico", PictureProblem::TooLarge},
        {"bad/jpeg_huge_dims.jpg", PictureProblem::TooLarge},
        {"bad/wmf_huge_bbox.wmf", PictureProblem::TooLarge},
        {"bad/wmf_dib_claims_huge.wmf", PictureProblem::TooLarge},
        {"bad/bmpsuite-b/reallybig.bmp", PictureProblem::TooLarge},
        {"bad/jpeg_garbage.jpg", PictureProblem::Corrupt},
        {"bad/gif_garbage.gif", PictureProblem::Corrupt},
        {"bad/jpeg_corrupt_scan.jpg", PictureProblem::Corrupt},
        {"bad/wmf_bad_checksum.wmf", PictureProblem::Corrupt},
        {"bad/gif_frame_outside_screen.gif", PictureProblem::Corrupt},
        {"bad/bmpsuite-b/pal8badindex.bmp", PictureProblem::Corrupt},
        {"bad/bmpsuite-b/badrle.bmp", PictureProblem::Corrupt},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.path);
        // SCOPED_TRACE above puts the path into any failure from this line.
        EXPECT_EQ(OpenFailure(TestData(QString::fromLatin1(c.path))).problem(), c.problem);
    }
}

TEST(FormatsOpenBad, IconFailuresSayTheyWereIcons)
{
    // Both crafted icon files, one of garbage bytes and one with a zero count, still report the
    // Icon type.
    EXPECT_EQ(OpenFailure(TestData(QStringLiteral("bad/ico_garbage.ico"))).fileType(), PictureType::Icon);
    EXPECT_EQ(OpenFailure(TestData(QStringLiteral("bad/ico_zero_count.ico"))).fileType(), PictureType::Icon);
    // A garbage JPEG must not be taken for an icon.
    EXPECT_NE(OpenFailure(TestData(QStringLiteral("bad/jpeg_garbage.jpg"))).fileType(), PictureType::Icon);
}

TEST(FormatsOpenNames, MissingFileAndUnknownTypes)
{
    // The temporary folder and every file written into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder exists but the file in it does not, so the problem is MissingFile rather than
    // ReadFailed.
    EXPECT_EQ(OpenFailure(dir.filePath(QStringLiteral("nothing.jpg"))).problem(), PictureProblem::MissingFile);
    // Real JPEG bytes under names the reader table does not know: the type comes from the name
    // alone, so the content cannot rescue them.
    const QByteArray jpeg = ReadBytes(TestData(QStringLiteral("jpeg/testorig.jpg")));
    for (const char* name : {"photo.jpe", "photo.tif", "photo", "photo.jpg.txt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(WriteBytes(path, jpeg));
        EXPECT_EQ(OpenFailure(path).problem(), PictureProblem::UnknownType) << name;
    }
}

// The reader is chosen by the last four characters, upper-cased: photo.JPEG, photo.jpeg and
// photo.jpg are JPEG files; a name ending in "jpeg" without a dot is one too.
TEST(FormatsOpenNames, TagChoosesTheReader)
{
    // Only names are classified here; no file is opened.
    const struct {
        const char* name;
        PictureType type;
    } cases[] = {
        {"photo.JPEG", PictureType::Jpeg}, {"photo.jpeg", PictureType::Jpeg}, {"photo.jpg", PictureType::Jpeg},
        {"photo.Jpg", PictureType::Jpeg},  {"photojpeg", PictureType::Jpeg},  {"photo.jpe", PictureType::Unknown},
        {"face.bmp", PictureType::Bitmap}, {"a.GIF", PictureType::Gif},       {"x.ico", PictureType::Icon},
        {"d.wmf", PictureType::Metafile},  {"d.EMF", PictureType::EnhancedMetafile},
        {"c.png", PictureType::Png},       {"c.tif", PictureType::Unknown},   {"bmp", PictureType::Unknown},
    };
    // The failure message names the case.
    for (const auto& c : cases)
        EXPECT_EQ(PictureTypeOf(QString::fromLatin1(c.name)), c.type) << c.name;

    // Files that really exist under the accepted spellings must decode like the reference.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg = ReadBytes(TestData(QStringLiteral("jpeg/testorig.jpg")));
    const QImage expected = ReadExpected(TestData(QStringLiteral("jpeg/testorig_decoded.png")));
    for (const char* name : {"photo.JPEG", "photo.jpeg", "photo.jpg"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(WriteBytes(path, jpeg));
        // Each spelling gives exactly the reference pixels, so the same JPEG reader was chosen for
        // all three.
        EXPECT_TRUE(SamePixels(LoadPicture(path), expected)) << name;
    }
}

TEST(FormatsOpenNames, FolderIsNotAPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder with a picture's name passes the name check, so opening it has to fail as
    // ReadFailed, not as MissingFile or UnknownType.
    const QString folder = dir.filePath(QStringLiteral("album.jpg"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(OpenFailure(folder).problem(), PictureProblem::ReadFailed);
}

}  // namespace

namespace {

// A corpus file and the image holding its expected pixels, both relative to the corpus folder.
struct Reference {
    const char* file;
    const char* expected;
};

// Files whose expected pixels the corpus records.
const Reference kReferences[] = {
    {"wmf/roundtrip_1x1.wmf", "wmf/roundtrip_1x1.png"},
    {"wmf/roundtrip_37x23.wmf", "wmf/roundtrip_37x23.png"},
    {"wmf/roundtrip_37x23_libuemf.wmf", "wmf/roundtrip_37x23.png"},
    {"emf/bitmap_37x23.emf", "emf/bitmap_37x23.png"},
    {"jpeg/testorig.jpg", "jpeg/testorig_decoded.png"},
    {"jpeg/exif_orient6.jpg", "jpeg/testorig_decoded.png"},  // the EXIF orientation is not applied
    {"gif/interlaced.gif", "gif/interlaced_expected.png"},
    {"gif/animated_offset_transparent.gif", "gif/animated_offset_transparent_frame0_on_white.png"},
};

class FormatsReference : public ::testing::TestWithParam<Reference> {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(FormatsReference, PixelsMatchExactly)
{
    // The expected image is read apart from LoadPicture, and a missing one stops the case before
    // the comparison.
    const QImage expected = ReadExpected(TestData(QString::fromLatin1(GetParam().expected)));
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(SamePixels(LoadPicture(TestData(QString::fromLatin1(GetParam().file))), expected));
}

INSTANTIATE_TEST_SUITE_P(FormatsCorpus, FormatsReference, ::testing::ValuesIn(kReferences),
                         pf::test::NameByUnique<&Reference::file>());

// The same picture stored at other depths, with colour masks or with unused fourth bytes.
TEST(FormatsPixels, BitmapVariantsAgree)
{
    // The plain 24-bit file is the baseline every variant below must match.
    const QImage rgb24 = LoadPicture(TestData(QStringLiteral("bmp/bmpsuite-g/rgb24.bmp")));
    for (const char* name : {"bmpsuite-g/rgb32.bmp", "bmpsuite-g/rgb32bf.bmp", "bmpsuite-g/rgb32bfdef.bmp",
                             "bmpsuite-q/rgb32fakealpha.bmp", "bmpsuite-q/rgb32-xbgr.bmp", "bmpsuite-g/rgb24pal.bmp"}) {
        EXPECT_TRUE(SamePixels(LoadPicture(TestData(QStringLiteral("bmp/") + QLatin1String(name))), rgb24)) << name;
    }
    // Top-down rows and run-length compression give the same picture as plain bottom-up rows.
    const QImage pal8 = LoadPicture(TestData(QStringLiteral("bmp/bmpsuite-g/pal8.bmp")));
    // Rows stored top to bottom must come out in the same order as the usual bottom-up layout.
    EXPECT_TRUE(SamePixels(LoadPicture(TestData(QStringLiteral("bmp/bmpsuite-g/pal8topdown.bmp"))), pal8));
    EXPECT_TRUE(SamePixels(LoadPicture(TestData(QStringLiteral("bmp/bmpsuite-g/pal8rle.bmp"))), pal8));
}

// Colour masks widen each colour to 8 bits as Qt's reader did: the value times 256 / (its largest
// value + 1), so 5 bits of 31 give 248 and 6 bits of 63 give 252.
TEST(FormatsPixels, BitmapMasksWidenAsBefore)
{
    // Little-endian writers for the hand-built file below.
    auto u16 = [](QByteArray& out, int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& out, int64_t v) { u16(out, int(v & 0xFFFF)); u16(out, int((v >> 16) & 0xFFFF)); };
    // A 3x1 16-bit bitmap with colour masks: a 14-byte file header, a 40-byte info header, 12
    // bytes of masks and 8 bytes of pixels.
    QByteArray bmp("BM");
    // The whole file's size, 74 bytes.
    u32(bmp, 14 + 40 + 12 + 8);
    u32(bmp, 0);
    // The pixels start at offset 66, right after the three masks.
    u32(bmp, 14 + 40 + 12);
    for (const int64_t v : {40, 3, 1})  // header size, width, height
        u32(bmp, v);
    // One plane, 16 bits a pixel.
    u16(bmp, 1);
    u16(bmp, 16);
    // Compression 3 means the masks follow the header; next come an 8-byte image size, 2835 pixels
    // a metre both ways, no palette counts, then the red, green and blue masks of 5-6-5.
    for (const int64_t v : {3, 8, 2835, 2835, 0, 0, 0xF800, 0x07E0, 0x001F})  // bit fields, 565
        u32(bmp, v);
    // A row of 3 pixels is 6 bytes and rows are padded to 4-byte multiples, so one zero word
    // follows. 0x0841 is 00001 000010 00001 in binary: red 1, green 2, blue 1.
    for (const int pixel : {0xFFFF, 0x0841, 0xF800, 0})  // white, (1, 2, 1), red, row padding
        u16(bmp, pixel);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("masks.bmp"));
    ASSERT_TRUE(WriteBytes(path, bmp));
    const QImage picture = LoadPicture(path);
    ASSERT_EQ(picture.size(), QSize(3, 1));
    // White: 31 * 256 / 32 = 248 and 63 * 256 / 64 = 252.
    EXPECT_EQ(GetPixel(picture, 0, 0), RGBColor(248, 252, 248));
    // 1 * 256 / 32 = 8 and 2 * 256 / 64 = 8, so all three come out at 8.
    EXPECT_EQ(GetPixel(picture, 1, 0), RGBColor(8, 8, 8));
    // Only the 5 red bits are set: 248, 0, 0.
    EXPECT_EQ(GetPixel(picture, 2, 0), RGBColor(248, 0, 0));
}

// An icon opens as its largest image wherever it stands in the file; transparent pixels are white.
TEST(FormatsPixels, IconLargestImageOnWhite)
{
    const QImage first = LoadPicture(TestData(QStringLiteral("ico/icon_16_32_48_256.ico")));
    const QImage last = LoadPicture(TestData(QStringLiteral("ico/icon_256_48_32_16.ico")));
    // The same images stored in opposite orders must give the same picture, so the choice goes by
    // size and not by position in the file.
    EXPECT_TRUE(SamePixels(first, last));
    for (const char* name : {"icon_16_32_48_256.ico", "icon_48_16_32.ico", "icon_classic_16x4_32x4_48x8.ico",
                             "icon_classic_32x4_16x8_32x1.ico", "icon_single_32.ico"}) {
        const QImage icon = LoadPicture(TestData(QStringLiteral("ico/") + QLatin1String(name)));
        // Both far corners must be white and the centre must not, so the image is laid on white
        // and is not simply blanked out.
        EXPECT_EQ(GetPixel(icon, 0, 0), clWhite) << name;
        EXPECT_EQ(GetPixel(icon, icon.width() - 1, icon.height() - 1), clWhite) << name;
        EXPECT_NE(GetPixel(icon, icon.width() / 2, icon.height() / 2), clWhite) << name;
    }
}

// PNG alpha is composed on white: c * a + 255 * (255 - a), over 255, rounded.
TEST(FormatsPixels, PngAlphaOnWhite)
{
    // One opaque pixel, one half transparent and one fully transparent, saved through Qt's own PNG
    // writer.
    QImage rgba(3, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(200, 100, 0, 255));
    rgba.setPixel(1, 0, qRgba(200, 100, 0, 128));
    rgba.setPixel(2, 0, qRgba(200, 100, 0, 0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(rgba.save(path, "PNG"));
    const QImage picture = LoadPicture(path);
    EXPECT_EQ(GetPixel(picture, 0, 0), RGBColor(200, 100, 0));
    // With a = 128 this is (227, 177, 127): red (25600 + 32385 + 127) / 255 = 227, green 45312 /
    // 255 = 177, blue 32512 / 255 = 127; adding 127 before dividing rounds to the nearest value.
    EXPECT_EQ(GetPixel(picture, 1, 0), RGBColor((200 * 128 + 255 * 127 + 127) / 255, (100 * 128 + 255 * 127 + 127) / 255,
                                                (255 * 127 + 127) / 255));
    // Alpha 0 leaves only the white.
    EXPECT_EQ(GetPixel(picture, 2, 0), clWhite);
    // A real photo in PNG also comes out in PictureFormat.
    EXPECT_EQ(LoadPicture(DataDir() + QStringLiteral("/photos/cat.png")).format(), PictureFormat);
}

// Cut-off PNG, GIF and JPEG files made here from good ones: every length that ends inside the
// picture's data is an error, never a half-filled picture.
TEST(FormatsPixels, TruncatedCopiesFail)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One file for each reader: PNG, GIF, JPEG, run-length bitmap, icon, WMF and EMF.
    for (const char* name : {"photos/cat.png", "corpus/gif/plain.gif", "corpus/jpeg/progressive.jpg",
                             "corpus/bmp/bmpsuite-g/pal4rle.bmp", "corpus/ico/icon_single_32.ico",
                             "corpus/wmf/roundtrip_37x23.wmf", "corpus/emf/composite.emf"}) {
        const QString source = DataDir() + QLatin1Char('/') + QLatin1String(name);
        const QByteArray bytes = ReadBytes(source);
        // Keeping the suffix makes the same reader open each cut copy; one path is rewritten for
        // every length.
        const QString path = dir.filePath(QStringLiteral("cut.") + QFileInfo(source).suffix());
        // Cuts from 10% up to all but the last 1% of the bytes.
        for (const double part : {0.1, 0.5, 0.9, 0.99}) {
            ASSERT_TRUE(WriteBytes(path, bytes.left(qsizetype(bytes.size() * part))));
            const PictureError e = OpenFailure(path);
            // Either problem is accepted, as a cut can end in the middle of a structure that is
            // then read as damaged.
            EXPECT_TRUE(e.problem() == PictureProblem::Truncated || e.problem() == PictureProblem::Corrupt)
                << name << " at " << part << ": " << e.what();
        }
    }
}

// ImageMagick, when installed, decodes the corpus JPEG and GIF files to the same pixels.
TEST(FormatsPixels, SameAsImageMagick)
{
    // Without the convert program the test is skipped, not failed.
    if (ConvertProgram().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("im.png"));
    for (const char* name : {"jpeg/cmyk.jpg", "jpeg/grayscale.jpg", "jpeg/progressive.jpg", "jpeg/q95_444.jpg",
                             "jpeg/restart.jpg", "jpeg/testimgari.jpg", "jpeg/testimgint.jpg", "gif/plain.gif",
                             "gif/gif87a.gif", "gif/transparent.gif", "gif/animated.gif"}) {
        const QString file = TestData(QString::fromLatin1(name));
        // The [0] suffix takes the first frame, -flatten on white matches the loader's white
        // background, sRGB brings CMYK and grey files to RGB, and PNG24 writes 8-bit RGB with no
        // alpha.
        ASSERT_TRUE(RunConvert({file + QStringLiteral("[0]"), QStringLiteral("-background"), QStringLiteral("white"),
                                QStringLiteral("-flatten"), QStringLiteral("-colorspace"), QStringLiteral("sRGB"),
                                QStringLiteral("PNG24:") + out}))
            << name;
        // The decoding must match ImageMagick pixel for pixel, with no tolerance.
        EXPECT_TRUE(SamePixels(LoadPicture(file), ReadExpected(out))) << name;
    }
}

}  // namespace

namespace {

// EMF text given as glyph numbers is refused: the converter would shut fontconfig down while
// the application's text drawing still uses it, and fontconfig aborts the program.
TEST(FormatsOpenBad, EmfGlyphIndexTextIsRefused)
{
    EnsureGuiApplication();
    QByteArray emf = ReadBytes(TestData(QStringLiteral("emf/libemf2svg_test-068.emf")));
    // At least the header record's first 88 bytes must be present before any field is read.
    ASSERT_GT(emf.size(), 88);
    // Find the first EXTTEXTOUTW record and set ETO_GLYPH_INDEX in its options.
    const auto* p = reinterpret_cast<const uchar*>(emf.constData());
    // Reads a little-endian 32-bit value at a byte offset; EMF records start with a type and then
    // a size, both in this form.
    auto u32 = [&](qsizetype at) { return uint32_t(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (uint32_t(p[at + 3]) << 24)); };
    // The header record's size sits at offset 4, so the walk starts at the second record.
    qsizetype pos = u32(4);
    // Steps over records by their size until it meets type 84, the wide-character text record, or
    // the end of the data.
    while (pos + 8 <= emf.size() && u32(pos) != 84)
        pos += u32(pos + 4);
    // If no text record was found, pos has run past the end and this assertion stops the test.
    ASSERT_LT(pos + 56, emf.size());
    // Offset 52 in the record is 8 bytes of type and size, 16 of bounds, 12 of mode and scales, 8
    // of reference point and 8 of count and string offset; bit 0x10 is ETO_GLYPH_INDEX.
    emf[pos + 52] = char(emf[pos + 52] | 0x10);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("glyphs.emf"));
    ASSERT_TRUE(WriteBytes(path, emf));
    const PictureError e = OpenFailure(path);
    // The refusal is reported as Unsupported rather than as damage.
    EXPECT_EQ(e.problem(), PictureProblem::Unsupported);
    // The message has to say that the text is given as glyph numbers.
    EXPECT_TRUE(e.text().contains(QStringLiteral("glyph numbers"))) << e.what();
}

}  // namespace
