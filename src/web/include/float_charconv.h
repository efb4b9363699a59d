// Floating-point std::to_chars and std::from_chars for the browser build, whose C++ library has
// only the integer forms. Included before every C++ file of that build. to_chars writes the
// shortest text that reads back as the same number, as the standard's does; from_chars reads
// what strtod reads, in the "C" locale's format (this build has no other locale).
#pragma once

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {
namespace web_charconv {

template <class T>
to_chars_result shortest(char* first, char* last, T value) {
    char text[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(text, sizeof text, "%.*g", precision, double(value));
        if (T(std::strtod(text, nullptr)) == value || std::isnan(value)) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, size_t(n));
    return {first + n, errc()};
}

template <class T>
from_chars_result parse(const char* first, const char* last, T& value) {
    // strtod needs a terminated string and takes forms from_chars does not (spaces, "0x", '+').
    char text[128];
    const size_t size = size_t(last - first);
    if (size == 0 || size >= sizeof text || *first == '+' || std::strchr(" \t\n\r\f\v", *first))
        return {first, errc::invalid_argument};
    std::memcpy(text, first, size);
    text[size] = '\0';
    if (size > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text[1] = '\0';
    if (size > 2 && text[0] == '-' && text[1] == '0' && (text[2] == 'x' || text[2] == 'X')) text[2] = '\0';
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (end == text) return {first, errc::invalid_argument};
    const char* stop = first + (end - text);
    if (errno == ERANGE || (std::isinf(T(parsed)) && !std::isinf(parsed))) return {stop, errc::result_out_of_range};
    value = T(parsed);
    return {stop, errc()};
}

}  // namespace web_charconv

inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return web_charconv::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_charconv::parse(first, last, value);
}

}  // namespace std
