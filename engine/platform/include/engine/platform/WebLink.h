#pragma once
#include <string_view>

namespace engine {

// Whether a link is a web page the system's browser may be handed: "http://" or "https://" (the
// scheme in either case), then a host (letters, digits, '-' and '.', or an IPv6 address in
// brackets) with an optional ":port", then nothing or a path, query or fragment starting with '/',
// '?' or '#'. No white space or control characters anywhere, and no "user@" before the host. A
// local file ("file:///etc/passwd"), a program path ("/usr/bin/xterm") or an option ("--help") is
// not a web link.
bool IsWebLink(std::string_view link);

} // namespace engine
