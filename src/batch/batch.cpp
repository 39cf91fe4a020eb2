#include "batch/batch.h"

#include "batch/file_names.h"
#include "batch/steps.h"
#include "editor/document.h"
#include "files/formats.h"
#include "files/save_types.h"
#include "picture/parallel.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <future>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace pf::batch {

namespace {

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name without its extension; a name that only starts with a dot keeps it.
std::string Stem(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

const SaveType* TypeOfExtension(const std::string& extension)
{
    return extension.empty() ? nullptr : SaveTypeOfName(QStringLiteral("x.") + ShownName(extension));
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Exists(const std::string& name)
{
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

// Why the output may not be written now; empty when it may.
std::string Refusal(const std::string& input, const std::string& output, bool overwrite)
{
    if (overwrite || !Exists(output))
        return {};
    const std::string shown = ShownName(output).toStdString();
    if (SameFile(input, output))
        return "'" + shown + "' is the input itself: it is replaced only with --overwrite";
    return "'" + shown + "' exists: it is replaced only with --overwrite";
}

// Opens an input whose output may be written.
QImage LoadInput(const std::string& input, const std::string& output, const BatchOptions& options)
{
    if (!SaveTypeOfName(ShownName(output)))
        throw UsageError("cannot write '" + ShownName(output).toStdString() + "'");
    if (const std::string no = Refusal(input, output, options.overwrite); !no.empty())
        throw UsageError(no);
    return LoadPictureNamed(input);
}

// The steps on the opened input, and its output file written; throws on any error.
void Finish(const std::string& input, const std::string& output, const BatchOptions& options, const QImage& picture)
{
    Document doc;
    doc.replace(picture);
    RunSteps(options.steps, doc, options.zoom);
    const QByteArray bytes = SaveTypeOfName(ShownName(output))->encode(doc.picture());
    // An output made meanwhile (by another program) is not replaced either.
    if (const std::string no = Refusal(input, output, options.overwrite); !no.empty())
        throw UsageError(no);
    WriteFileNamed(bytes, output);
}

// The error line for an input: the message, with the input's name when it does not say it.
std::string ErrorLine(const std::string& input, const char* what)
{
    const std::string shown = ShownName(input).toStdString();
    std::string line = what;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line.find(shown) == std::string::npos ? shown + ": " + line : line;
}

}  // namespace

std::string OutputNameFor(const std::string& input, const BatchOptions& options)
{
    std::string extension = options.type;
    if (extension.empty()) {
        const std::string base = BaseName(input);
        const size_t dot = base.rfind('.');
        extension = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot + 1);
        if (!TypeOfExtension(extension))
            extension = "png";
    } else if (!TypeOfExtension(extension)) {
        return {};
    }
    std::string dir = options.outDir.empty() ? std::string(".") : options.outDir;
    if (dir.back() != '/')
        dir += '/';
    return dir + Stem(BaseName(input)) + "." + extension;
}

std::vector<BatchResult> RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options,
                                  BatchObserver& observer, const std::atomic<bool>* cancel)
{
    const int n = int(inputs.size());
    std::vector<BatchResult> results(inputs.size());
    std::set<std::string> taken;
    for (size_t i = 0; i < results.size(); ++i) {
        BatchResult& r = results[i];
        r.input = inputs[i];
        r.output = OutputNameFor(inputs[i], options);
        if (r.output.empty())
            r.error = ErrorLine(r.input, ("cannot write the type '" + options.type + "'").c_str());
        else if (!taken.insert(r.output).second)
            r.error = ErrorLine(r.input, ("an earlier input is written to '" + ShownName(r.output).toStdString()
                                          + "' too: this one is not written").c_str());
    }

    // Each thread takes the inputs one after another; while it works on one, the next it takes
    // is already being opened (its decoder decodes beside the encoding of the one before). An
    // input counts as started when its steps begin: a cancel drops one only opened.
    std::atomic<int> next{0};
    const auto take = [&]() -> int {
        for (int i; (i = next.fetch_add(1)) < n;) {
            BatchResult& r = results[size_t(i)];
            if (r.error.empty())
                return i;
            observer.finished(i, r);
        }
        return -1;
    };
    const auto open = [&](int i) {
        return std::async(std::launch::async, [&, i] {
            const BatchResult& r = results[size_t(i)];
            return LoadInput(r.input, r.output, options);
        });
    };
    const auto work = [&] {
        int i = take();
        std::future<QImage> opening;
        if (i >= 0)
            opening = open(i);
        while (i >= 0) {
            BatchResult& r = results[size_t(i)];
            QImage picture;
            try {
                picture = opening.get();
            } catch (const std::bad_alloc&) {
                r.error = ErrorLine(r.input, "not enough memory");
            } catch (const std::exception& e) {
                r.error = ErrorLine(r.input, e.what());
            }
            const bool cancelled = cancel && cancel->load();
            const int following = cancelled ? -1 : take();
            if (following >= 0)
                opening = open(following);
            if (cancelled && r.error.empty()) {
                r.error = ErrorLine(r.input, "cancelled");
            } else if (r.error.empty()) {
                observer.started(i, r.input);
                try {
                    Finish(r.input, r.output, options, picture);
                    r.ok = true;
                } catch (const std::bad_alloc&) {
                    r.error = ErrorLine(r.input, "not enough memory");
                } catch (const std::exception& e) {
                    r.error = ErrorLine(r.input, e.what());
                }
            }
            picture = QImage();
            observer.finished(i, r);
            i = following;
        }
        // Once cancelled, what is left is not started.
        for (int k; (k = next.fetch_add(1)) < n;) {
            BatchResult& r = results[size_t(k)];
            if (r.error.empty())
                r.error = ErrorLine(r.input, "cancelled");
            observer.finished(k, r);
        }
    };
    // With at least as many inputs as threads, each thread runs whole inputs, one after another,
    // and the work inside each runs on its thread alone; with fewer, the inputs' own work is
    // spread over the threads left.
    const int threads = std::min(WorkerThreads(), n);
    if (threads <= 1) {
        work();
    } else if (threads == WorkerThreads()) {
        ParallelRows(threads, 1, [&](int, int) { work(); });
    } else {
        std::vector<std::thread> others;
        for (int t = 1; t < threads; ++t)
            others.emplace_back(work);
        work();
        for (std::thread& t : others)
            t.join();
    }
    return results;
}

}  // namespace pf::batch
