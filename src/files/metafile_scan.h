// Bounds on the work a metafile asks of the converters (libwmf, libemf2svg) and of the SVG
// renderer behind them, tallied while the WMF and EMF readers walk the records and checked before
// any converter runs. Not for use outside src/files/.
#pragma once

#include "picture/zoom.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace pf::formats {

// What the converters are asked to do, counted record by record. Limits that do not depend on the
// picture's size are checked as the counts grow; CheckFits checks those that do.
class MetafileTally {
public:
    // Records and points a picture of any size may hold: one drawing element per this many of the
    // picture's pixels is as fine as a drawing can be seen; small pictures get a floor.
    static constexpr int64_t kPixelsPerRecord = 16;
    static constexpr uint64_t kRecordFloor = 100'000;
    static constexpr uint64_t kPointFloor = 200'000;
    // The SVG renderer fills a figure row by row, and its time for a row grows with the square of
    // the edges that cross the row. A figure's fill work is (rows it spans, at most 8192) x
    // (edges crossing an average row beyond the 4 of an ordinary outline)^2: a few hundred points
    // spread at random over a few thousand units take seconds, real drawings next to nothing (the
    // most of any the tests hold is 6000). The filled figures together may reach this, about 1.5 s
    // of filling on one core at the worst measured (points at random over 6000 units).
    static constexpr double kFillWork = 1e7;
    // Points of one figure (a polygon, line or curve), whatever its shape.
    static constexpr uint64_t kFigurePoints = 65'535;
    // States saved and not yet restored.
    static constexpr int kSavedStates = 256;
    // Lines cost the renderer their length in pixels, and a WMF's far more than an EMF's (its
    // pens are drawn as outlines that are filled: a slanted line of a thousand pixels takes about
    // 0.8 ms, an EMF's 0.05 ms). The lines of a drawing, outlines included, each counted at most
    // as long as the picture's longer side (the rest is clipped away), may be perPixel times as
    // long as the picture has pixels, and always `floor` pixels long: about a second of drawing
    // at most. The most of any file the tests hold is 0.7 times for a WMF, 7.4 for an EMF.
    struct LineBudget {
        double perPixel;
        double floor;
    };
    static constexpr LineBudget kWmfLines{1.2, 8e5};
    static constexpr LineBudget kEmfLines{20, 4e6};
    // Objects (pens, brushes, fonts...) the converter keeps: it looks for a free place in its table
    // from the start at each one made, so their cost grows with the square of the objects alive.
    // The places passed over together may reach this (about a tenth of a second).
    static constexpr double kObjectWork = 1e8;

    // The box of the drawing's units (edges in any order) that spans the picture of width x
    // height pixels: lines are measured at its scale. Without it, a unit is taken for a pixel.
    void DrawingBox(double left, double top, double right, double bottom, int width, int height);
    void SetLineBudget(const LineBudget& budget) { lineBudget_ = budget; }
    // A line drawn from the current position to (x, y), which becomes the current position; a move.
    void LineTo(int64_t x, int64_t y);
    void MoveTo(int64_t x, int64_t y);
    // An object made, an object deleted.
    void ObjectMade(size_t offset);
    void ObjectDeleted() { objects_ = std::max<int64_t>(0, objects_ - 1); }

    MetafileTally(const QString& fileName, const QString& kind);

    void Record();
    // A figure of `points` points at xy, each two coordinates of coordinateBytes (2 or 4) bytes,
    // little-endian, signed; the record has been checked to hold them all. Lines only drawn
    // (not filled) cost little whatever their shape.
    void Figure(const uint8_t* xy, uint64_t points, int coordinateBytes, bool filled, size_t offset);
    // A line drawn to one point, or a move.
    void Point() { ++points_; }
    // Characters of a text: each a small figure of its own, counted with the points.
    void Glyphs(uint64_t count) { points_ += count; }
    void Save(size_t offset);
    // A restore: relative < 0 goes back that many states; relative > 0 names the state to return to.
    void Restore(int64_t relative);
    // A bitmap of width x height pixels that a converter will decode.
    void BitmapPixels(int64_t width, int64_t height, size_t offset);
    // A device-independent bitmap (header, colour table and pixels as ValidateDib reads them, which
    // has checked them already): its pixels count against the limit, and run-length data must hold
    // enough runs for the pixels it claims.
    void Dib(const uint8_t* header, size_t headerBytes, const uint8_t* bits, size_t bitsBytes, size_t offset);

    // Throws PictureError unless the records and points fit a picture of width x height pixels.
    void CheckFits(int64_t width, int64_t height) const;
    // The same for the largest allowed picture: for when the size is known only later.
    void CheckFitsAnySize() const;

private:
    [[noreturn]] void TooComplex(const QString& why) const;
    void CheckAgainst(int64_t pixels, const QString& picture) const;

    const QString& fileName_;
    const QString& kind_;
    uint64_t records_ = 0;
    uint64_t points_ = 0;
    int64_t bitmapPixels_ = 0;
    int64_t saved_ = 0;
    double fillWork_ = 0;
    double lineLength_ = 0;  // in pixels
    double scale_ = 1;                          // pixels a unit
    double longestLine_ = double(kMaxPictureSide);  // in pixels
    LineBudget lineBudget_ = kWmfLines;
    // The pixels a line from (x0, y0) to (x1, y1) may cover on the picture.
    double Length(double x0, double y0, double x1, double y1) const;
    int64_t x_ = 0, y_ = 0;  // the current position
    int64_t objects_ = 0;    // objects alive
    double objectWork_ = 0;
};

// Whether the PNG stream of n bytes at p, standing in for a metafile bitmap's pixels, holds its
// whole picture: chunks whole with their check sums right up to the end of the image data, which
// inflates to exactly the rows the header gives. Decodes nothing and says nothing.
bool EmbeddedPngIsWhole(const uint8_t* p, size_t n);

// A picture of width x height pixels, all white (a metafile that paints nothing).
QImage WhitePicture(int width, int height, const QString& fileName, const QString& kind);

// Draws a converter's SVG document (its viewBox, when valid, onto the whole picture) onto a white
// picture of the given size, with no second canvas of the picture's size. Needs a QGuiApplication
// (fonts). Throws PictureError when the document cannot be read.
QImage DrawMetafileSvg(const QByteArray& svg, int width, int height, const QRectF& viewBox,
                       const QString& fileName, const QString& kind);

}  // namespace pf::formats
