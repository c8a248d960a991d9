#pragma once
// How a sample played at another speed than its own is resampled: the nearest lower frame
// (the handheld's sound), or a line between the two neighbouring frames (smoother, for pitched
// notes). The command line names them "none" and "linear", in this order.
enum class Interpolation { None = 0, Linear = 1 };
