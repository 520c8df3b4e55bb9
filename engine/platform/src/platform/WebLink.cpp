/*
 * Decides by syntax alone whether a string is an http or https link. IsWebLink refuses blanks and
 * control characters, strips the scheme and passes what precedes the path, query or fragment to
 * IsAuthority, which checks host and port.
 */
#include "engine/platform/WebLink.h"

#include <cctype>

namespace engine {
namespace {

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool IsHostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool IsPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// host[:port], the host a name or a bracketed IPv6 address.
bool IsAuthority(std::string_view authority) {
    std::string_view host = authority, port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        // No closing bracket, or nothing between the brackets ("[]").
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : authority.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        const std::string_view rest = authority.substr(close + 1);
        if (rest.empty()) return true;
        return rest.front() == ':' && IsPort(rest.substr(1));
    }
    // Splits at the first colon: "a:1:2" leaves "1:2" as port, which fails on its second colon.
    if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!IsPort(port)) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    // An '@' fails here, so "user@host" is refused.
    for (char c : host)
        if (!IsHostCharacter(c)) return false;
    return true;
}

} // namespace

bool IsWebLink(std::string_view link) {
    for (char c : link) {
        const auto u = static_cast<unsigned char>(c);
        // Unsigned, so bytes from 0x80 up don't turn negative and count as control characters.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(link, "https://")) rest = link.substr(8);
    else if (StartsWithNoCase(link, "http://")) rest = link.substr(7);
    else return false;
    const size_t end = rest.find_first_of("/?#");
    return IsAuthority(rest.substr(0, end));
}

} // namespace engine
