// Many pictures through the same steps: each input is opened, the steps applied and the result
// written into one folder, byte for byte what a single pullface-cli run gives. Used by the
// pullface-cli batch and by the editor's Apply steps to pictures.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace pf::batch {

struct BatchOptions {
    double zoom = 100;                              // the zoom until a zoom step
    std::vector<std::vector<std::string>> steps;    // each step's words, checked (see steps_file.h)
    std::string outDir;                             // the folder the outputs go to
    std::string type;                               // "jpg", "png", ...; "" = each input's own or png
    bool overwrite = false;                         // replace existing files (the input too)
};

struct BatchResult {
    std::string input, output;   // file names as bytes; output empty when none could be made
    bool ok = false;
    std::string error;           // one line, naming the input, when not ok
};

class BatchObserver {
public:
    virtual ~BatchObserver() = default;
    // Called on any thread, from several at once.
    virtual void started(int /*index*/, const std::string& /*input*/) {}
    virtual void finished(int /*index*/, const BatchResult& /*result*/) {}
};

// The output file name for an input: DIR/NAME.EXT, EXT the type's (or the input's own extension
// when we write that type and no type is asked for, else png). Empty when `type` is unknown.
std::string OutputNameFor(const std::string& input, const BatchOptions& options);

// Runs every input (file names are bytes); returns one result per input, in input order. Inputs
// run side by side on every core (PULLFACE_THREADS), decoders started ahead. An existing output,
// or the input itself, is replaced only with `overwrite`; two inputs with the same output name
// make the later one fail. cancel (may be null): once set, inputs not yet started are not
// started (their result says cancelled); a started one finishes; nothing half-written ever
// remains (each output is written to a temporary file and renamed into place).
std::vector<BatchResult> RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options,
                                  BatchObserver& observer, const std::atomic<bool>* cancel = nullptr);

}  // namespace pf::batch
