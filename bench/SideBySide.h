#pragma once
// Timing our path beside a baseline written apart, in one run: each round
// runs both in turn (the first of the pair alternating), each timed on this
// thread's CPU clock, so time the thread spends waiting for a core on a
// loaded machine counts for neither side. The figures are medians over the
// rounds; the ratio is the median of the rounds' own ratios, each taken from
// two runs made moments apart.
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench_support {

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

class SideBySide {
public:
    // One round: `ours` and `baseline` each once, timed apart.
    template <class A, class B>
    void Round(A&& ours, B&& baseline) {
        double a = 0, b = 0;
        if (rounds_++ % 2 == 0) {
            a = Time(ours);
            b = Time(baseline);
        } else {
            b = Time(baseline);
            a = Time(ours);
        }
        ours_.push_back(a);
        base_.push_back(b);
        if (b > 0) ratios_.push_back(a / b);
    }
    double oursSeconds() const { return Median(ours_); }
    double baselineSeconds() const { return Median(base_); }
    double ratio() const { return Median(ratios_); }

private:
    template <class F>
    static double Time(F& f) {
        const double t0 = ThreadCpuSeconds();
        f();
        return ThreadCpuSeconds() - t0;
    }
    std::vector<double> ours_, base_, ratios_;
    long rounds_ = 0;
};

}  // namespace bench_support
