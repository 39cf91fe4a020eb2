// A test of the decoder process: the program is pointed at the decoder built here (the tests do
// not run next to it), or at another on request (one that misbehaves or attacks), and the
// decoder, its limits and the program's choice are put back afterwards.
#pragma once

#include "files/decoder/decoder_process.h"

#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace pf::test {

class DecoderFixture : public ::testing::Test {
protected:
    void SetUp() override { UseDecoder(PULLFACE_DECODER_PATH); }
    void TearDown() override
    {
        decoder::SetLimits(decoder::Limits());
        decoder::StopWarmDecoder();
        qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    }
    static void UseDecoder(const char* program)
    {
        decoder::StopWarmDecoder();
        qputenv("PULLFACE_DECODER", program);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace pf::test
