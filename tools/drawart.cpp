// Redraws every image in assets/: the two window backgrounds, the Next, close and minimise
// buttons, the four banner previews and the program icon. The artwork is code so that it can be
// changed and redrawn at will; the output is committed beside it.
//
// The output is the same byte for byte on every run: speckle comes from a fixed-seed generator
// and noise from hashed lattice points, never from the clock. Lettering uses the DejaVu fonts, so
// a machine with other fonts draws slightly different letters.
//
// Usage: quelvara-drawart <assets-dir>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Colour, coverage and noise

struct Rgb {
    float r = 0, g = 0, b = 0;
};

constexpr Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
constexpr Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
constexpr Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}

constexpr Rgb hex(std::uint32_t v) {
    return {float((v >> 16) & 0xff) / 255.f, float((v >> 8) & 0xff) / 255.f,
            float(v & 0xff) / 255.f};
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

Rgb lerp(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float gauss(float x, float sigma) {
    return std::exp(-0.5f * (x / sigma) * (x / sigma));
}

// A colour ramp through the given stops, evenly spaced over 0..1.
template <std::size_t N> Rgb ramp(const std::array<Rgb, N>& stops, float t) {
    const float x = clamp01(t) * float(N - 1);
    const auto i = std::min(std::size_t(x), N - 2);
    return lerp(stops[i], stops[i + 1], x - float(i));
}

// Black through dark red and red to a pale orange-red: every glow of the frames.
Rgb fire(float t) {
    static constexpr std::array<Rgb, 6> stops = {hex(0x000000), hex(0x2e0202), hex(0x6e0604),
                                                 hex(0xb81408), hex(0xf24a24), hex(0xffb48c)};
    return ramp(stops, t);
}

// splitmix64: a fixed seed gives the same speckle on every run.
class Prng {
public:
    explicit Prng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    float unit() { return float(next() >> 40) / float(1u << 24); }

private:
    std::uint64_t state_;
};

float lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) / float(1u << 24);
}

// Smooth value noise in 0..1 with features about one unit across.
float noise(float x, float y, std::uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = lattice(ix, iy, seed) * (1 - sx) + lattice(ix + 1, iy, seed) * sx;
    const float bottom = lattice(ix, iy + 1, seed) * (1 - sx) + lattice(ix + 1, iy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Noise in 0..1 with detail at several scales: mottle and blotches.
float fbm(float x, float y, std::uint32_t seed, int octaves = 4) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x, y, seed + std::uint32_t(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

// What a shape covers of each pixel, 0 to 1.
class Mask {
public:
    Mask(int w, int h) : w_(w), h_(h), a_(std::size_t(w) * std::size_t(h), 0.f) {}

    static Mask of(const QPainterPath& path, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(path);
        p.end();
        Mask m(w, h);
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                m.at(x, y) = float(qAlpha(line[x])) / 255.f;
        }
        return m;
    }

    int width() const { return w_; }
    int height() const { return h_; }
    float& at(int x, int y) { return a_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    float at(int x, int y) const { return a_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }

    // A soft halo of the shape: separable Gaussian blur.
    Mask blurred(float sigma) const {
        const int radius = int(std::ceil(3 * sigma));
        std::vector<float> kernel(std::size_t(2 * radius + 1));
        float total = 0;
        for (int i = -radius; i <= radius; ++i)
            total += kernel[std::size_t(i + radius)] = gauss(float(i), sigma);
        for (auto& k : kernel)
            k /= total;
        Mask across(w_, h_), out(w_, h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float s = 0;
                for (int i = -radius; i <= radius; ++i)
                    if (x + i >= 0 && x + i < w_)
                        s += at(x + i, y) * kernel[std::size_t(i + radius)];
                across.at(x, y) = s;
            }
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float s = 0;
                for (int i = -radius; i <= radius; ++i)
                    if (y + i >= 0 && y + i < h_)
                        s += across.at(x, y + i) * kernel[std::size_t(i + radius)];
                out.at(x, y) = s;
            }
        return out;
    }

private:
    int w_, h_;
    std::vector<float> a_;
};

// A picture being drawn, in linear floating point until it is written.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h)) {}

    int width() const { return w_; }
    int height() const { return h_; }
    Rgb& at(int x, int y) { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }

    // Sets every pixel from its centre point and its present colour.
    template <class F> void shade(F f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                at(x, y) = f(float(x) + 0.5f, float(y) + 0.5f, at(x, y));
    }

    // Lays paint of colour(x, y) over the picture where the mask covers it.
    template <class F> void paint(const Mask& m, F colour, float opacity = 1) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (const float a = m.at(x, y) * opacity; a > 0)
                    at(x, y) = lerp(at(x, y), colour(float(x) + 0.5f, float(y) + 0.5f), a);
    }
    void paint(const Mask& m, Rgb c, float opacity = 1) {
        paint(
            m, [c](float, float) { return c; }, opacity);
    }

    // Adds light: glows brighten what lies under them.
    void glow(const Mask& m, Rgb c, float gain) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                at(x, y) = at(x, y) + c * (m.at(x, y) * gain);
    }

    QImage image() const {
        QImage img(w_, h_, QImage::Format_RGB32);
        for (int y = 0; y < h_; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w_; ++x) {
                const Rgb c = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
                line[x] =
                    qRgb(int(std::lround(clamp01(c.r) * 255)), int(std::lround(clamp01(c.g) * 255)),
                         int(std::lround(clamp01(c.b) * 255)));
            }
        }
        return img;
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// Signed distance from a point to a rectangle with rounded corners, negative inside.
float roundedRectDistance(float px, float py, QRectF r, float radius) {
    const float qx = std::abs(px - float(r.center().x())) - (float(r.width()) / 2 - radius);
    const float qy = std::abs(py - float(r.center().y())) - (float(r.height()) / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Signed distance to a horizontal capsule: the segment x0..x1 at height y, grown by radius.
float capsuleDistance(float px, float py, float x0, float x1, float y, float radius) {
    return std::hypot(px - std::clamp(px, x0, x1), py - y) - radius;
}

// ---------------------------------------------------------------------------------------------
// Lettering

QFont font(const char* family, int pixelSize, QFont::Weight weight,
           int stretch = QFont::Unstretched) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setStretch(stretch);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    if (QFontInfo(f).family() != f.family())
        std::fprintf(stderr, "quelvara-drawart: font %s not found, using %s\n", family,
                     qPrintable(QFontInfo(f).family()));
    return f;
}

QPainterPath text(const QString& s, const QFont& f, QPointF at = {}) {
    QPainterPath p;
    p.addText(at, f, s);
    return p;
}

// Scales and moves a drawing so that its outline exactly fills the box.
QPainterPath fitted(const QPainterPath& p, QRectF box) {
    const QRectF b = p.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / b.width(), box.height() / b.height());
    t.translate(-b.left(), -b.top());
    return t.map(p);
}

QPainterPath outline(const QPainterPath& p, qreal width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(p).united(p);
}

// ---------------------------------------------------------------------------------------------
// Writers

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "quelvara-drawart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// JPEG through TurboJPEG, with colour at full resolution (4:4:4): the usual 4:2:0 halves the
// colour resolution, which turns the small red crosses of the buttons pink and smears them into
// the black. The accurate DCT is libjpeg's integer one, so the bytes depend on no compiler's
// floating point.
QByteArray encodeJpeg(const QImage& source, int quality, QString& error) {
    const QImage img = source.convertToFormat(QImage::Format_RGB888);
    const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
    if (!tj) {
        error = QString::fromLocal8Bit(tjGetErrorStr2(nullptr));
        return {};
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int failed =
        tjCompress2(tj.get(), img.constBits(), img.width(), int(img.bytesPerLine()), img.height(),
                    TJPF_RGB, &out, &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(out, tjFree);
    if (failed) {
        error = QString::fromLocal8Bit(tjGetErrorStr2(tj.get()));
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
}

bool writeJpeg(const QString& path, const Canvas& c) {
    const QImage img = c.image();
    QString failure;
    const QByteArray bytes = encodeJpeg(img, 92, failure);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "quelvara-drawart: cannot encode %s: %s\n", qPrintable(path),
                     qPrintable(failure));
        return false;
    }
    // Read it back: a wrong pixel layout or quality shows at once, not in the program's windows.
    const QImage back = QImage::fromData(bytes, "jpeg");
    double error = 0;
    if (back.size() == img.size())
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
                error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b));
            }
    if (back.size() != img.size() || error / (3.0 * img.width() * img.height()) > 4) {
        std::fprintf(stderr, "quelvara-drawart: %s does not read back as drawn\n",
                     qPrintable(path));
        return false;
    }
    return writeFile(path, bytes);
}

void put16(QByteArray& b, unsigned v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

void putInfoHeader(QByteArray& b, int w, int h, int bits, std::uint32_t imageSize,
                   std::uint32_t coloursUsed) {
    put32(b, 40); // BITMAPINFOHEADER
    put32(b, std::uint32_t(w));
    put32(b, std::uint32_t(h));
    put16(b, 1);
    put16(b, unsigned(bits));
    put32(b, 0); // BI_RGB
    put32(b, imageSize);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, coloursUsed);
    put32(b, 0);
}

void putPalette(QByteArray& b, const std::vector<QRgb>& palette) {
    for (QRgb c : palette) {
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
}

// An indexed picture: one palette index a pixel, rows top first.
struct Indexed {
    int w, h;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }
};

// An 8-bit BMP that states its palette size (biClrUsed), 256 or short; written here because
// Qt's writer does not keep a short palette as it is.
QByteArray bmp8(const Indexed& img) {
    const int stride = (img.w + 3) & ~3;
    const auto imageSize = std::uint32_t(stride * img.h);
    const auto offset = std::uint32_t(14 + 40 + 4 * img.palette.size());
    QByteArray b;
    b.append("BM");
    put32(b, offset + imageSize);
    put32(b, 0);
    put32(b, offset);
    putInfoHeader(b, img.w, img.h, 8, imageSize, std::uint32_t(img.palette.size()));
    putPalette(b, img.palette);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x)
            b.append(char(img.at(x, y)));
        for (int x = img.w; x < stride; ++x)
            b.append(char(0));
    }
    return b;
}

// A 16-colour icon file: one 4-bit image with its transparency mask.
QByteArray ico4(const Indexed& img, const std::vector<bool>& transparent) {
    const int xorStride = ((img.w * 4 + 31) / 32) * 4;
    const int andStride = ((img.w + 31) / 32) * 4;
    const auto imageSize = std::uint32_t((xorStride + andStride) * img.h);
    const auto bytes = std::uint32_t(40 + 4 * 16) + imageSize;
    QByteArray b;
    put16(b, 0); // ICONDIR
    put16(b, 1); // icon
    put16(b, 1); // one image
    b.append(char(img.w));
    b.append(char(img.h));
    b.append(char(16)); // colours
    b.append(char(0));
    put16(b, 1); // planes
    put16(b, 4); // bits a pixel
    put32(b, bytes);
    put32(b, 6 + 16);
    putInfoHeader(b, img.w, 2 * img.h, 4, imageSize, 16);
    putPalette(b, img.palette);
    for (int y = img.h - 1; y >= 0; --y) {
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < img.w; ++x)
            row[x / 2] = char(row[x / 2] | (img.at(x, y) << (x % 2 ? 0 : 4)));
        b.append(row);
    }
    for (int y = img.h - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < img.w; ++x)
            if (transparent[std::size_t(y) * std::size_t(img.w) + std::size_t(x)])
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// The pictures

// The game-directory window: a black field in a dark-red frame with a bright ridge.
Canvas introBackground() {
    Canvas c(425, 283);
    const QRectF all(0, 0, 425, 283);
    c.shade([&](float x, float y, Rgb) {
        // Inset from the edge, measured so that every contour has curved corners.
        const float s = -roundedRectDistance(x, y, all, 40);
        const float mottle = fbm(x / 9, y / 9, 11) - 0.5f;
        float level;
        if (s < 4)
            level = 0.40f + 0.04f * std::max(s, 0.f);
        else
            level = 0.34f + 0.52f * gauss(s - 7.5f, 1.5f) + 0.14f * gauss(s - 13, 3.5f);
        if (s > 15)
            level = std::min(level, 0.50f * std::exp(-std::pow((s - 15) / 3.2f, 1.4f)));
        level *= 1 + 0.22f * mottle * (1 - smoothstep(14, 22, s));
        return fire(level);
    });
    return c;
}

// The bevelled square of the close and minimise images, black inside.
Canvas bevelFrame() {
    Canvas c(20, 20);
    static constexpr std::array<Rgb, 4> rings = {hex(0xf4cc58), hex(0xc89434), hex(0x8a5a20),
                                                 hex(0x4a2a10)};
    static const Rgb corner = hex(0xb8642a);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int ring = std::min({x, y, 19 - x, 19 - y});
            if (ring > 3)
                continue;
            Rgb col = rings[std::size_t(ring)];
            // Light from the top left: the upper and left sides are the lit faces.
            const bool lit = (y == ring && x < 19 - ring) || (x == ring && y < 19 - ring);
            col = lit ? lerp(col, hex(0xfff0b0), 0.18f) : col * 0.82f;
            // The mitres where the sides meet.
            if (x == y || x == 19 - y)
                col = lerp(col, corner, 0.75f);
            c.at(x, y) = col;
        }
    return c;
}

// Coverage of a thick line inside one pixel, by 4 x 4 samples.
float lineCoverage(int px, int py, QPointF a, QPointF b, float halfWidth) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const QPointF p(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4);
            const QPointF ab = b - a;
            const double t =
                std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
            const QPointF d = p - (a + ab * t);
            inside += std::hypot(d.x(), d.y()) <= halfWidth ? 1 : 0;
        }
    return float(inside) / 16;
}

const Rgb brightRed = hex(0xff1c14);

Canvas closeImage() {
    Canvas c = bevelFrame();
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) {
            const float a = std::max(lineCoverage(x, y, {6, 6}, {14, 14}, 1.05f),
                                     lineCoverage(x, y, {14, 6}, {6, 14}, 1.05f));
            c.at(x, y) = brightRed * a;
        }
    return c;
}

Canvas minimiseImage() {
    Canvas c = bevelFrame();
    for (int y = 9; y <= 10; ++y)
        for (int x = 5; x <= 14; ++x)
            c.at(x, y) = brightRed;
    return c;
}

// The lettering of the Next button: N, a smaller E, X, T and two chevrons.
QPainterPath nextLettering(QRectF box) {
    const QFont big = font("DejaVu Sans", 40, QFont::Bold);
    const QFont small = font("DejaVu Sans", 29, QFont::Bold);
    const QFontMetricsF mb(big), ms(small);
    QPainterPath p;
    qreal x = 0;
    auto letter = [&](const QString& s, const QFont& f, const QFontMetricsF& m) {
        p.addText(x, 0, f, s);
        x += m.horizontalAdvance(s) - 1;
    };
    letter(QStringLiteral("N"), big, mb);
    letter(QStringLiteral("E"), small, ms);
    letter(QStringLiteral("X"), big, mb);
    letter(QStringLiteral("T"), big, mb);
    // Two chevrons of the cap height, drawn rather than typed so they match the letters.
    const qreal cap = mb.capHeight();
    x += 6;
    for (int i = 0; i < 2; ++i) {
        QPolygonF chevron;
        const qreal w = cap * 0.42, t = cap * 0.27;
        chevron << QPointF(x, -cap) << QPointF(x + t, -cap) << QPointF(x + t + w, -cap / 2)
                << QPointF(x + t, 0) << QPointF(x, 0) << QPointF(x + w, -cap / 2);
        p.addPolygon(chevron);
        p.closeSubpath();
        x += w * 0.95 + t;
    }
    p.setFillRule(Qt::WindingFill);
    return fitted(p, box);
}

// The Next button, plain or lit: a glowing capsule on a speckled dark-red haze.
Canvas nextButton(bool lit) {
    Canvas c(171, 92);
    constexpr float x0 = 36, x1 = 135, cy = 46, radius = 23;
    const QRectF letters(37, 35, 97, 22);
    const Mask glyphs = Mask::of(nextLettering(letters), c.width(), c.height());
    Prng speckle(0x5153454cu); // the same speckle in both images
    c.shade([&](float x, float y, Rgb) {
        const float d = capsuleDistance(x, y, x0, x1, cy, radius);
        const float grain = speckle.unit();
        Rgb col;
        if (d > 0) {
            // The haze: a dim glow that thins out into scattered specks.
            // It dies away towards the image's edges, so the image melts into the black field.
            const float edge = smoothstep(0, 14, std::min({x, y, 171 - x, 92 - y}));
            const float haze = 0.20f * std::exp(-d / 9) + 0.06f * std::exp(-d / 30);
            const float speck = grain > 0.8f ? (grain - 0.8f) * 1.5f * std::exp(-d / 40) : 0;
            const float glow = lit ? 0.06f * std::exp(-d / 14) : 0;
            col = fire(std::min(0.45f, (haze + speck + glow) * edge));
        } else if (!lit) {
            const float speck = grain > 0.6f ? (grain - 0.6f) * 0.7f : 0;
            col = fire(0.20f + 0.08f * fbm(x / 6, y / 6, 7) + speck);
        } else {
            // Lit: bright red, paler towards the middle where the letters stand.
            const float ex = (x - 85.5f) / 62, ey = (y - cy) / 26;
            const float centre = 1 - clamp01(std::sqrt(ex * ex + ey * ey));
            col = fire(0.62f + 0.22f * centre + 0.03f * (grain - 0.5f));
        }
        // The outline: a bright core with a soft glow either side.
        const float rim = 0.55f * gauss(d, 1.3f) + 0.22f * gauss(d, 4.0f);
        return lerp(col, fire(lit ? 0.95f : 0.82f), clamp01(rim * (lit ? 1.3f : 1.0f)));
    });
    const Rgb peach = hex(0xffdcc0);
    if (lit) {
        c.paint(glyphs.blurred(1.2f), hex(0x6a0604), 0.7f);
    } else {
        c.glow(glyphs.blurred(2.5f), hex(0xff6a40), 0.35f);
    }
    c.paint(glyphs, peach);
    return c;
}

// The title banner: "Q -|[ QuELvarA ]|- Q" in gold-to-orange letters outlined in red.
void drawTitle(Canvas& c, QRectF box) {
    const QFont f = font("DejaVu Serif", 60, QFont::Bold, QFont::SemiCondensed);
    const QPainterPath letters =
        fitted(text(QStringLiteral("Q -|[ QuELvarA ]|- Q"), f), box.adjusted(1.5, 1.5, -1.5, -1.5));
    const Mask fill = Mask::of(letters, c.width(), c.height());
    const Mask rim = Mask::of(outline(letters, 3.0), c.width(), c.height());
    c.glow(rim.blurred(4), hex(0xc01008), 0.55f);
    c.paint(rim, hex(0xb01208));
    const float top = float(box.top()), height = float(box.height());
    c.paint(fill, [&](float, float y) {
        const float t = clamp01((y - top) / height);
        static constexpr std::array<Rgb, 4> gold = {hex(0xfff4b0), hex(0xffd040), hex(0xffa020),
                                                    hex(0xf06a10)};
        return ramp(gold, t);
    });
}

// The credit at the foot of the selection window, in small golden capitals.
void drawCredit(Canvas& c, QRectF box) {
    QFont f = font("DejaVu Sans", 20, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    const QPainterPath letters = fitted(text(QStringLiteral("ADDONS BY QUELVARA"), f), box);
    const Mask fill = Mask::of(letters, c.width(), c.height());
    // A dark bed under the letters keeps them legible on the glowing ridge.
    c.paint(Mask::of(outline(letters, 2.5), c.width(), c.height()).blurred(1.5f), hex(0x100000),
            0.9f);
    const float top = float(box.top()), height = float(box.height());
    c.paint(fill, [&](float, float y) {
        return lerp(hex(0xffe88a), hex(0xd09a28), clamp01((y - top) / height));
    });
}

// The selection window: a wide dark-red frame, the title, a dim emblem and the credit.
Canvas mainBackground() {
    Canvas c(567, 567);
    const QRectF all(0, 0, 567, 567);
    constexpr float cx = 283.5f, cy = 283.5f;
    c.shade([&](float x, float y, Rgb) {
        const float s = -roundedRectDistance(x, y, all, 56);
        const float mottle = fbm(x / 14, y / 14, 23) - 0.5f;
        float level;
        if (s < 35) {
            // Dull red at the edge, brightening towards the ridge.
            level = 0.33f + 0.10f * smoothstep(0, 30, s) + 0.48f * gauss(s - 35, 2.2f) +
                    0.10f * gauss(s - 35, 7);
            level *= 1 + 0.35f * mottle;
        } else {
            level = 0.81f * std::exp(-std::pow((s - 35) / 5.0f, 1.5f)) + 0.10f * gauss(s - 35, 7);
        }
        Rgb col = fire(level);
        if (s > 44) {
            // The emblem: a ring of dark teal blotches around a dark red shape.
            const float r = std::hypot(x - cx, y - cy);
            const float ring = smoothstep(112, 130, r) * (1 - smoothstep(180, 198, r));
            const float blotch = smoothstep(0.48f, 0.68f, fbm(x / 22, y / 22, 5));
            col = col + hex(0x08201e) * (ring * blotch * (0.75f + 0.5f * mottle));
            const float angle = std::atan2(y - cy, x - cx);
            const float band = smoothstep(48, 60, r) * (1 - smoothstep(92, 104, r));
            // The monogram's tail, leaving the ring to the lower right.
            const float along = ((x - cx) + (y - cy)) / std::sqrt(2.f);
            const float across = std::abs((x - cx) - (y - cy)) / std::sqrt(2.f);
            const float tail = smoothstep(70, 80, along) * (1 - smoothstep(118, 126, along)) *
                               (1 - smoothstep(9, 14, across));
            const float shape = std::max(band, tail) * (0.8f + 0.2f * std::cos(4 * angle));
            col = col + hex(0x240505) * (shape * (0.85f + 0.3f * mottle));
        }
        return col;
    });
    drawTitle(c, QRectF(152, 52, 262, 36));
    drawCredit(c, QRectF(208, 530, 150, 7));
    return c;
}

// ---- banner previews and the icon: small indexed pictures

// The nearest palette entry to a colour.
std::uint8_t nearest(const std::vector<QRgb>& palette, Rgb c) {
    std::size_t best = 0;
    float bestDistance = 1e9f;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb p = hex(palette[i] & 0xffffff);
        const float d = (p.r - c.r) * (p.r - c.r) * 0.3f + (p.g - c.g) * (p.g - c.g) * 0.59f +
                        (p.b - c.b) * (p.b - c.b) * 0.11f;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return std::uint8_t(best);
}

// A pixel design: each letter of a row names one of the colours.
Indexed design(const std::vector<std::string_view>& rows, std::string_view keys,
               const std::vector<QRgb>& colours, std::vector<QRgb> palette) {
    const int w = int(rows.front().size()), h = int(rows.size());
    Indexed img{w, h, std::move(palette), std::vector<std::uint8_t>(std::size_t(w * h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto k = keys.find(rows[std::size_t(y)][std::size_t(x)]);
            img.pixels[std::size_t(y * w + x)] = nearest(img.palette, hex(colours[k] & 0xffffff));
        }
    return img;
}

// The squad badge: a Q on a bevelled plate, the first column black. Keys: K black, h lit edge,
// o shaded edge, G plate, C letter, c letter shade.
const std::vector<std::string_view> badgeRows = {
    "KhGGcCCCcGGo", //
    "KhGcCGGGCcGo", //
    "KhGCGGGGGCGo", //
    "KhGCGGGGGCGo", //
    "KhGCGGCGGCGo", //
    "KhGcCGGCCcGo", //
    "KhGGcCCCCCco", //
    "KoooooooooCC", //
};
constexpr std::string_view badgeKeys = "KhoGCc";

// The official colours: black, three golds, two crimsons.
const std::vector<QRgb> officialColours = {0x000000, 0xffe070, 0x9a6a10,
                                           0xf0b830, 0xc0102c, 0x70081a};
// The cadet's: the same design in blue-grey.
const std::vector<QRgb> cadetColours = {0x000000, 0xc4d0dc, 0x46525e, 0x8c9aaa, 0x1e2a3a, 0x344252};

// The official banner carries a full 256-colour palette: its own colours first, then a colour
// cube and a grey ramp as a paint program would leave it.
std::vector<QRgb> fullPalette(const std::vector<QRgb>& own) {
    std::vector<QRgb> p = own;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(qRgb(r * 51, g * 51, b * 51) & 0xffffff);
    for (int i = 1; p.size() < 256; ++i)
        p.push_back(qRgb(i * 7, i * 7, i * 7) & 0xffffff);
    return p;
}

// Eleven colours: the design's own, then in-between shades of them.
std::vector<QRgb> elevenColours(const std::vector<QRgb>& own) {
    std::vector<QRgb> p = own;
    for (std::size_t i = 1; p.size() < 11; ++i) {
        const Rgb a = hex(own[i]), b = hex(own[i % (own.size() - 1) + 1]);
        const Rgb c = lerp(a, b, 0.5f);
        p.push_back(QRgb(std::lround(c.r * 255)) << 16 | QRgb(std::lround(c.g * 255)) << 8 |
                    QRgb(std::lround(c.b * 255)));
    }
    return p;
}

// A large Q on gold, 12 x 16, for a banner of two halves: the turret banners show the upper
// and the lower half. Keys as for the badge.
const std::vector<std::string_view> largeQRows = {
    "hhhhhhhhhhhh", //
    "GGGcCCCCcGGG", //
    "GGCCcccCCCGG", //
    "GcCcGGGGcCCG", //
    "GCCGGGGGGCCo", //
    "GCCGGGGGGCCo", //
    "GCCGGGGGGCCo", //
    "GCCGGGGGGCCo", //
    "GCCGGGGGGCCo", //
    "GCCGGGGGGCCo", //
    "GCCGGcCGGCCo", //
    "GcCcGGCCcCCo", //
    "GGCCcccCCCGo", //
    "GGGcCCCCCCco", //
    "GGGGGGGGcCCc", //
    "oooooooooocC", //
};

std::vector<std::string_view> half(const std::vector<std::string_view>& rows, bool upper) {
    const auto mid = rows.begin() + std::ptrdiff_t(rows.size() / 2);
    return upper ? std::vector<std::string_view>(rows.begin(), mid)
                 : std::vector<std::string_view>(mid, rows.end());
}

// The program icon: a prohibition sign in black outlined in white, transparent around it.
// Palette: the sixteen standard colours.
struct Icon {
    Indexed picture;
    std::vector<bool> transparent;
};

Icon prohibitionSign() {
    const std::vector<QRgb> vga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                                   0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
    Icon icon{{32, 32, vga, std::vector<std::uint8_t>(32 * 32)}, std::vector<bool>(32 * 32)};
    constexpr float c = 16, outer = 12.5f, inner = 9.5f, bar = 1.6f, line = 1.0f;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float r = std::hypot(dx, dy);
            const float fromBar = std::abs(dx - dy) / std::sqrt(2.f);
            const bool black = (r >= inner && r <= outer) || (fromBar <= bar && r <= outer);
            const bool white =
                !black && r <= outer + line && (r >= inner - line || fromBar <= bar + line);
            const auto i = std::size_t(y * 32 + x);
            icon.picture.pixels[i] = white ? 15 : 0;
            icon.transparent[i] = !black && !white;
        }
    return icon;
}

QImage rgba(const Icon& icon) {
    QImage img(icon.picture.w, icon.picture.h, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const auto i = std::size_t(y * img.width() + x);
            img.setPixel(x, y,
                         icon.transparent[i]
                             ? 0u
                             : 0xff000000u | icon.picture.palette[icon.picture.pixels[i]]);
        }
    return img;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quelvara-drawart <assets-dir>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // TurboJPEG reads these to change its coding; the images must not depend on who runs the tool.
    for (const char* name : {"TJ_OPTIMIZE", "TJ_ARITHMETIC", "TJ_RESTART", "TJ_PROGRESSIVE"})
        qunsetenv(name);
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "quelvara-drawart: no directory %s\n", argv[1]);
        return 1;
    }
    auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    bool ok = true;
    ok = writeJpeg(at("intro-background.jpg"), introBackground()) && ok;
    ok = writeJpeg(at("close.jpg"), closeImage()) && ok;
    ok = writeJpeg(at("minimise.jpg"), minimiseImage()) && ok;
    ok = writeJpeg(at("next-off.jpg"), nextButton(false)) && ok;
    ok = writeJpeg(at("next-on.jpg"), nextButton(true)) && ok;
    ok = writeJpeg(at("main-background.jpg"), mainBackground()) && ok;

    ok = writeFile(at("banner-official.bmp"), bmp8(design(badgeRows, badgeKeys, officialColours,
                                                          fullPalette(officialColours)))) &&
         ok;
    ok = writeFile(at("banner-cadet.bmp"),
                   bmp8(design(badgeRows, badgeKeys, cadetColours, elevenColours(cadetColours)))) &&
         ok;
    for (const bool upper : {false, true})
        ok = writeFile(at(upper ? "banner-turret-top.bmp" : "banner-turret-lower.bmp"),
                       bmp8(design(half(largeQRows, upper), badgeKeys, officialColours,
                                   elevenColours(officialColours)))) &&
             ok;

    const Icon icon = prohibitionSign();
    ok = writeFile(at("quelvara.ico"), ico4(icon.picture, icon.transparent)) && ok;
    QImageWriter png(at("quelvara.png"), "png");
    if (!png.write(rgba(icon))) {
        std::fprintf(stderr, "quelvara-drawart: cannot write quelvara.png: %s\n",
                     qPrintable(png.errorString()));
        ok = false;
    }
    return ok ? 0 : 1;
}
