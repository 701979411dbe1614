// Reading QR codes from pictures: a phone-sized screenshot, a 4K screenshot (the largest searched
// at full size) and a picture far above the cap (scaled down first), each with one code, and a
// 4K picture with none (the slowest case: every search step runs, then again inverted).
// Goal: each under half a second, so that the sheet answers at once.

#include "core/qr_matrix.h"
#include "intake/qr_reader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QImage picture(QSize size, int module)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 230));
    if (module > 0) {
        const QrMatrix matrix = QrMatrix::encode(
            QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@a.example:443?type=ws&security=tls#Tokyo"));
        QPainter painter(&image);
        const int side = (matrix.size() + 2 * QrMatrix::quietZone) * module;
        const QPoint at(size.width() / 3, size.height() / 4);
        painter.fillRect(QRect(at, QSize(side, side)), Qt::white);
        for (int y = 0; y < matrix.size(); ++y)
            for (int x = 0; x < matrix.size(); ++x)
                if (matrix.dark(x, y))
                    painter.fillRect(at.x() + (x + QrMatrix::quietZone) * module,
                                     at.y() + (y + QrMatrix::quietZone) * module, module, module, Qt::black);
    }
    return image;
}

void read(benchmark::State &state, QSize size, int module)
{
    const QImage image = picture(size, module);
    for (auto _ : state)
        benchmark::DoNotOptimize(QrReader::read(image));
}

} // namespace

BENCHMARK_CAPTURE(read, phone_screenshot, QSize(1080, 2340), 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, screenshot_4k, QSize(3840, 2160), 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, huge_12000x8000, QSize(12000, 8000), 40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, no_code_4k, QSize(3840, 2160), 0)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
