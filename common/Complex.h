#pragma once

namespace tonalux {

// One transform value: real part, then imaginary part.
struct Complex {
    double re = 0.0;
    double im = 0.0;
};

} // namespace tonalux
