// ReadNumber on arbitrary text: it never fails, always gives a finite value,
// and the number texts of that value read back as written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double x = ReadNumber(text);
    if (!std::isfinite(x))
        std::abort();
    if (std::fabs(x) < 1e300 && ReadNumber(NumberText(x, '.')) != RoundSignificant15(x))
        std::abort();
    if (NumberText(x, ',').find('.') != std::string_view::npos)
        std::abort();
    const double even = RoundEven(x);
    if (even != std::floor(even) || std::fabs(even - x) > 0.5)
        std::abort();
    if (ReadNumber(WholeText(x)) != std::round(x) + 0.0 && std::fabs(x) < 1e15)
        std::abort();
    return 0;
}
