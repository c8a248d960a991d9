#pragma once
// The demo song "zzzDemo" in the JSON form that `velotune build` turns into a song file:
// twelve bars of A minor - F - C - G, four bars of intro and a looped main part.
#include "app/cli/json_text.h"

namespace demo {

cli::Json makeSong();

} // namespace demo
