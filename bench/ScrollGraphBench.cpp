// The measurement screen's load on a live trace: about 500 values a second appended to a
// sweeping graph of 2500 steps with the automatic range on, and one repaint per received
// serial block (about 60 a second), on a 1366 × 768 view. The trace is a real recording of
// tests/data (its changing beat heights keep rescaling the range), or a synthetic pulse when
// it cannot be read.
#include "ScrollGraphView.h"
#include "SharedData.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>
#include <memory>

namespace {

constexpr int valuesPerSecond = 500;
constexpr int blocksPerSecond = 60;
const QSize screenSize(1366, 768);

QApplication& application()
{
    static int argc = 1;
    static char name[] = "scroll-graph-bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

const std::vector<std::int32_t>& recording()
{
    static const std::vector<std::int32_t> samples = [] {
        return tessarin::testing::readInt32File(tessarin::testing::recordingFolder()
                                                / "neurokit_rest_ppg_0-300s_500hz_150000.i32");
    }();
    return samples;
}

double pulseSample(long long index)
{
    const auto& samples = recording();
    if (!samples.empty())
        return samples[static_cast<std::size_t>(index) % samples.size()];
    const double phase = static_cast<double>(index % 400) / 400.0; // 75 beats a minute
    return 30000 + 8000 * std::exp(-std::pow((phase - 0.25) / 0.08, 2))
        + 3000 * std::exp(-std::pow((phase - 0.55) / 0.12, 2));
}

// A live trace in its sweep phase, as it is most of a recording.
std::unique_ptr<tessarin::ScrollGraphView> sweepingTrace(long long& next)
{
    application();
    auto view = std::make_unique<tessarin::ScrollGraphView>();
    view->graphMode = tessarin::GRAPH_MODE::Redraw;
    view->maxXCount = 2500;
    view->lineColor = QColor(0, 255, 0);
    for (; next < 2501 + 700; ++next)
        view->addValue(pulseSample(next));
    return view;
}

void BM_AddValue(benchmark::State& state)
{
    long long next = 0;
    auto view = sweepingTrace(next);
    for (auto _ : state)
        view->addValue(pulseSample(next++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddValue);

// The whole line drawn afresh, as a printed page or a new scale does.
void BM_FullDrawing(benchmark::State& state)
{
    long long next = 0;
    auto view = sweepingTrace(next);
    QImage image(screenSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        view->paint(painter, QRectF(QPointF(0, 0), QSizeF(screenSize)));
    }
}
BENCHMARK(BM_FullDrawing)->Unit(benchmark::kMicrosecond);

void repaint(tessarin::ScrollGraphView& view, QImage& image)
{
    image.fill(Qt::black);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// What clearing the target costs by itself: the floor under every repaint.
void BM_ClearOnly(benchmark::State& state)
{
    QImage image(QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        image.fill(Qt::black);
}
BENCHMARK(BM_ClearOnly)->Args({1366, 768})->Args({1366, 256})->Unit(benchmark::kMicrosecond);

// One block of a sweep (8 or 9 values) and the repaint it asks for, on screen, for a view
// of the whole window and one of a third of its height.
void BM_BlockRepaint(benchmark::State& state)
{
    long long next = 0;
    auto view = sweepingTrace(next);
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    repaint(*view, image);
    for (auto _ : state) {
        for (int v = 0; v < valuesPerSecond / blocksPerSecond; ++v)
            view->addValue(pulseSample(next++));
        repaint(*view, image);
    }
    state.counters["fullRedraws"] = view->traceLayer().fullRedraws();
}
BENCHMARK(BM_BlockRepaint)->Args({1366, 768})->Args({1366, 256})->Unit(benchmark::kMicrosecond);

// One second of recording: the wall time of this benchmark divided by one second is the
// share of one core the trace costs.
void BM_OneSecondOfRecording(benchmark::State& state)
{
    long long next = 0;
    auto view = sweepingTrace(next);
    view->resize(screenSize);
    QImage image(screenSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int block = 0; block < blocksPerSecond; ++block) {
            const int until = (block + 1) * valuesPerSecond / blocksPerSecond;
            for (int v = block * valuesPerSecond / blocksPerSecond; v < until; ++v)
                view->addValue(pulseSample(next++));
            repaint(*view, image);
        }
    }
    // seconds of work per recorded second, in percent
    state.counters["coreShare%"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneSecondOfRecording)->Unit(benchmark::kMillisecond);

} // namespace
