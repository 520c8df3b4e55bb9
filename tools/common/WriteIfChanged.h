#pragma once
// Writing a generated file only when its bytes change, shared by the content tools.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace content_tools {

// Writes bytes to path unless the file already holds exactly those bytes, so an unchanged file
// keeps its timestamp and later build steps do not rerun. Counts the files written; on failure
// prints "<tool>: cannot write <path>" and returns false.
inline bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes, const char* tool,
                           int& written) {
    {
        std::ifstream in(path, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && old == bytes) return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.string().c_str());
        return false;
    }
    ++written;
    return true;
}

} // namespace content_tools
