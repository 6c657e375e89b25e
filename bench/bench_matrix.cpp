// CMatrix least squares (Golub-Reinsch SVD) on tall systems of 100,000 rows and 4 to 7
// columns, the shape of the fits, and on a square 100 x 100 one. The anchor is Eigen's
// Householder QR solving the same system from the same matrix (its copy included, as
// CMatrix's copy is: the solve overwrites its matrix). Before any timing both answers are
// checked against the known coefficients and against each other (1e-9). The
// *BesideTheAnchor benchmarks run both in turn and report the best time of each and
// their ratio, on a core and on the wall clock.
#include "model/matrix.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include "bench_paired.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

struct System {
    CMatrix a;
    CMatrix b;
    Eigen::MatrixXd ea;
    Eigen::VectorXd eb;
    std::vector<double> truth;
};

// Tall: the columns 1, t, t^2, sin 3t, cos 2t, t^3, exp t (the first cols of them) for t
// in [-1, 1], with noise. Square: normal random entries, exact right-hand side.
std::unique_ptr<System> MakeSystem(int rows, int cols)
{
    auto s = std::make_unique<System>();
    s->a = CMatrix(rows, cols);
    s->b = CMatrix(rows, 1);
    s->ea.resize(rows, cols);
    s->eb.resize(rows);
    const double truth[7] = {1.5, -2.0, 0.25, 3.0, -0.75, 0.5, 1.25};
    s->truth.assign(truth, truth + cols);
    std::mt19937 gen(2024);
    std::normal_distribution<double> unit(0.0, 1.0);
    const bool square = rows == cols;
    for (int i = 0; i < rows; ++i) {
        const double t = -1.0 + 2.0 * i / (rows - 1);
        const double columns[7] = {1.0, t, t * t, std::sin(3.0 * t), std::cos(2.0 * t), t * t * t, std::exp(t)};
        double rhs = square ? 0.0 : 1e-3 * unit(gen);
        for (int j = 0; j < cols; ++j) {
            const double value = square ? unit(gen) : columns[j];
            s->a.Set(i + 1, j + 1, value);
            s->ea(i, j) = value;
            rhs += s->truth[static_cast<size_t>(j)] * value;
        }
        s->b.Set(i + 1, 1, rhs);
        s->eb(i) = rhs;
    }
    return s;
}

const System& TheSystem(int rows, int cols)
{
    static std::map<std::pair<int, int>, std::unique_ptr<System>> cache;
    auto& s = cache[{rows, cols}];
    if (!s)
        s = MakeSystem(rows, cols);
    return *s;
}

std::vector<double> SolveWithCMatrix(const System& s)
{
    CMatrix a(s.a); // the solve overwrites its matrix with U
    const CMatrix x = a.SolveLeastSquares(s.b);
    std::vector<double> out;
    for (int j = 1; j <= x.GetRows(); ++j)
        out.push_back(x.Get(j, 1));
    return out;
}

std::vector<double> SolveWithHouseholderQr(const System& s)
{
    const Eigen::HouseholderQR<Eigen::MatrixXd> qr(s.ea);
    const Eigen::VectorXd x = qr.solve(s.eb);
    return {x.data(), x.data() + x.size()};
}

void Check(const System& s)
{
    const std::vector<double> mine = SolveWithCMatrix(s);
    const std::vector<double> anchor = SolveWithHouseholderQr(s);
    for (size_t j = 0; j < s.truth.size(); ++j) {
        // Noise of 1e-3 over 1e5 rows moves the coefficients by about 1e-5, by some 1e-3 on
        // the seven nearly dependent columns.
        const bool near = std::fabs(mine[j] - s.truth[j]) <= 1e-2 && std::fabs(anchor[j] - s.truth[j]) <= 1e-2;
        if (!near || std::fabs(mine[j] - anchor[j]) > 1e-9 * std::max(1.0, std::fabs(anchor[j]))) {
            std::fprintf(stderr, "%d x %d, coefficient %zu: CMatrix %.15g, Householder QR %.15g, known %.15g\n",
                         s.a.GetRows(), s.a.GetCols(), j, mine[j], anchor[j], s.truth[j]);
            std::exit(1);
        }
    }
}

void BM_CMatrixSolveLeastSquares(benchmark::State& state)
{
    const System& s = TheSystem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Check(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveWithCMatrix(s));
}

void BM_AnchorEigenHouseholderQrSolve(benchmark::State& state)
{
    const System& s = TheSystem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Check(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveWithHouseholderQr(s));
}

void BM_SolveBesideTheAnchor(benchmark::State& state)
{
    const System& s = TheSystem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Check(s);
    struct Best {
        double cpu = std::numeric_limits<double>::infinity();
        double wall = std::numeric_limits<double>::infinity();
    };
    const int batch = s.a.GetRows() >= 10000 ? 1 : 20;
    auto time = [&](std::vector<double> (*solve)(const System&), Best& best) {
        const double cpu = bench::ThreadCpuMs();
        const auto start = bench::Clock::now();
        for (int i = 0; i < batch; ++i)
            benchmark::DoNotOptimize(solve(s));
        best.wall = std::min(best.wall, bench::Ms(bench::Clock::now() - start) / batch);
        best.cpu = std::min(best.cpu, (bench::ThreadCpuMs() - cpu) / batch);
    };
    Best mine, anchor;
    time(SolveWithCMatrix, mine); // warm-up
    time(SolveWithHouseholderQr, anchor);
    mine = anchor = Best{};
    for (auto _ : state) {
        time(SolveWithCMatrix, mine);
        time(SolveWithHouseholderQr, anchor);
    }
    state.counters["cmatrix_cpu_ms"] = mine.cpu;
    state.counters["anchor_cpu_ms"] = anchor.cpu;
    state.counters["ratio_cpu"] = mine.cpu / anchor.cpu;
    state.counters["cmatrix_ms"] = mine.wall;
    state.counters["anchor_ms"] = anchor.wall;
    state.counters["ratio"] = mine.wall / anchor.wall;
}

} // namespace

#define SYSTEMS \
    Args({100000, 4})->Args({100000, 5})->Args({100000, 6})->Args({100000, 7})->Args({100, 100}) \
        ->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CMatrixSolveLeastSquares)->SYSTEMS;
BENCHMARK(BM_AnchorEigenHouseholderQrSolve)->SYSTEMS;
// The goal for the tall systems: CMatrix within 1.5 times the anchor.
BENCHMARK(BM_SolveBesideTheAnchor)->SYSTEMS->Iterations(15);

BENCHMARK_MAIN();
