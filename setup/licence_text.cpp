/*
 * Joins two texts into one zero-terminated buffer with bare line feeds made CR LF; when room runs
 * out, the text is cut and the result is false.
 */
#include "setup/licence_text.h"

#include <initializer_list>

namespace setup {

bool joinLicenceText(std::string_view agreement, std::string_view warranty, char* text,
                     std::size_t capacity)
{
    if (capacity == 0)
        return false;
    std::size_t length = 0;
    char previous = '\0';
    for (std::string_view part : {agreement, warranty}) {
        for (char c : part) {
            const bool addCr = c == '\n' && previous != '\r';
            // The 1 is the terminator's: "a\n" becomes three characters and just fits capacity 4.
            if (length + addCr + 1 >= capacity) {
                text[length] = '\0';
                return false;
            }
            if (addCr)
                text[length++] = '\r';
            text[length++] = c;
            previous = c;
        }
    }
    text[length] = '\0';
    return true;
}

}  // namespace setup
