#pragma once

#include <cstddef>
#include <string_view>

namespace setup {

// Room for the licence as the dialog shows it, terminator included.
constexpr std::size_t licenceCapacity = 30000;

// Writes the licence as the dialog shows it into text[capacity]: the agreement followed by the
// limited warranty. The texts are stored with plain line feeds; the edit control breaks lines
// only at CR LF. Returns false when the licence does not fit (the text then stops at the last
// character that does).
bool joinLicenceText(std::string_view agreement, std::string_view warranty, char* text,
                     std::size_t capacity);

}  // namespace setup
