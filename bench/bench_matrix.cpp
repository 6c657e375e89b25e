// CMatrix least squares (Golub-Reinsch SVD) on a tall 100,000 x 4 system, against Eigen's
// SVDs (Jacobi, and the divide-and-conquer one, the anchor) solving the same system in the
// same run; both answers are checked against the known
// coefficients before timing.
#include "model/matrix.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 4;
const double kTruth[kCols] = {1.5, -2.0, 0.25, 3.0};

// A polynomial-like design with noise: columns 1, t, t^2, sin(3t) for t in [-1, 1].
struct System {
    CMatrix a{kRows, kCols};
    CMatrix b{kRows, 1};
    Eigen::MatrixXd ea{kRows, kCols};
    Eigen::VectorXd eb{kRows};

    System()
    {
        std::mt19937 gen(2024);
        std::normal_distribution<double> noise(0.0, 1e-3);
        for (int i = 0; i < kRows; ++i) {
            const double t = -1.0 + 2.0 * i / (kRows - 1);
            const double row[kCols] = {1.0, t, t * t, std::sin(3.0 * t)};
            double rhs = noise(gen);
            for (int j = 0; j < kCols; ++j) {
                a.Set(i + 1, j + 1, row[j]);
                ea(i, j) = row[j];
                rhs += kTruth[j] * row[j];
            }
            b.Set(i + 1, 1, rhs);
            eb(i) = rhs;
        }
    }
};

const System& TheSystem()
{
    static const System system;
    return system;
}

void Check(const char* who, const double* x)
{
    for (int j = 0; j < kCols; ++j) {
        // Noise of 1e-3 over 1e5 rows moves the coefficients by about 1e-5.
        if (std::fabs(x[j] - kTruth[j]) > 1e-4) {
            std::fprintf(stderr, "%s: coefficient %d is %.9f, expected about %.9f\n", who, j, x[j], kTruth[j]);
            std::exit(1);
        }
    }
}

void BM_CMatrixSolveLeastSquares(benchmark::State& state)
{
    const System& s = TheSystem();
    for (auto _ : state) {
        state.PauseTiming();
        CMatrix a(s.a); // the solve overwrites its matrix with U
        state.ResumeTiming();
        const CMatrix x = a.SolveLeastSquares(s.b);
        benchmark::DoNotOptimize(x.Get(1, 1));
        state.PauseTiming();
        const double values[kCols] = {x.Get(1, 1), x.Get(2, 1), x.Get(3, 1), x.Get(4, 1)};
        Check("CMatrix", values);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CMatrixSolveLeastSquares)->Unit(benchmark::kMillisecond);

void BM_EigenJacobiSvdSolve(benchmark::State& state)
{
    const System& s = TheSystem();
    for (auto _ : state) {
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(s.ea, Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd x = svd.solve(s.eb);
        benchmark::DoNotOptimize(x.data());
        state.PauseTiming();
        Check("Eigen", x.data());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EigenJacobiSvdSolve)->Unit(benchmark::kMillisecond);

// The anchor: Eigen's divide-and-conquer SVD, its general least-squares solver.
void BM_AnchorEigenBdcSvdSolve(benchmark::State& state)
{
    const System& s = TheSystem();
    for (auto _ : state) {
        const Eigen::BDCSVD<Eigen::MatrixXd> svd(s.ea, Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd x = svd.solve(s.eb);
        benchmark::DoNotOptimize(x.data());
        state.PauseTiming();
        Check("Eigen BDCSVD", x.data());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnchorEigenBdcSvdSolve)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
