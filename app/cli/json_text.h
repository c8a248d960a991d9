#pragma once
// JSON as the tools write it: objects keep their keys in the order given, small objects and
// lists of numbers stay on one line, and every real number of the song (a 32-bit float) is
// written with the fewest digits that read back as the same float.
#include <nlohmann/json.hpp>

#include <string>

namespace cli {

using Json = nlohmann::ordered_json;

// The double whose shortest text is the shortest text of value: 0.7f becomes 0.7, not
// 0.699999988079071. Narrowed back to float it is value again.
double jsonReal(float value);

// Indented text, ending in a newline; an object or list without objects or lists of objects
// inside is kept on one line.
std::string formatJson(const Json& value);

} // namespace cli
