// The history screens refit every column title on each layout pass; this measures one refit
// of a typical title, and the worst case of a title that fits at no size.
#include "TextFitting.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void refit(benchmark::State& state, QRectF box)
{
    application();
    const QString title = QStringLiteral("2026-12-15 10:30 (12)");
    const QFont descriptor;
    for (auto _ : state)
        benchmark::DoNotOptimize(tessarin::view::fittingFontSize(title, descriptor, std::nullopt, box));
}

void BM_FitColumnTitle(benchmark::State& state) { refit(state, QRectF(0, 0, 150, 24)); }
void BM_FitTitleThatNeverFits(benchmark::State& state) { refit(state, QRectF(0, 0, 40, 60)); }

} // namespace

BENCHMARK(BM_FitColumnTitle);
BENCHMARK(BM_FitTitleThatNeverFits);
