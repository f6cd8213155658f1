#pragma once
// Whole numbers of values that a peer or a file may have set to anything:
// held within int's range (NaN reads as 0), so a far position gives the
// farthest order, cell or size instead of an overflow.

#include <cmath>
#include <limits>

namespace engine::Mathf {

inline int SaturateToInt(double whole) {
    if (!(whole == whole)) return 0;
    if (whole >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(whole);
}
inline int TruncToInt(double v) { return SaturateToInt(std::trunc(v)); }
inline int FloorToInt(double v) { return SaturateToInt(std::floor(v)); }
inline int CeilToInt(double v) { return SaturateToInt(std::ceil(v)); }
inline int RoundToInt(double v) { return SaturateToInt(std::round(v)); }

}  // namespace engine::Mathf
