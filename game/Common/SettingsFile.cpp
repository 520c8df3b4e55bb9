/*
 * Saves the sound choice by reading the whole settings text, merging one member into it and
 * swapping the result in through a temporary file beside the old one. A failure on the way returns
 * an error that names the file, and the old file is not touched before the final rename.
 */
#include "Common/SettingsFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/io/FieldVisitor.h"
#include "engine/io/JsonRecord.h"

namespace {
// The record handed to the merge: its one field names the only member that the save sets.
struct SoundSetting {
    bool sound = true;
    void Fields(engine::FieldVisitor& f) { f("sound", sound); }
};
} // namespace

engine::Status SettingsFile::SaveSound(const std::string& dataDirectory, bool sound) {
    if (dataDirectory.empty()) return engine::Error{"no data directory to keep the settings in"};
    const std::string path = PathIn(dataDirectory);
    std::error_code ec;
    std::string text;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) return engine::Error{path + ": cannot be read; the sound setting is not saved"};
    }
    SoundSetting setting{sound};
    auto merged = engine::JsonRecord::MergeInto(text, setting);
    if (!merged) return engine::Error{path + ": not a JSON object; the sound setting is not saved"};
    const std::string temporary = path + ".new";
    {
        // The inner scope closes the stream before the rename, and the flush brings buffered write
        // errors out in time for the check below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << merged.Value();
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return engine::Error{path + ": cannot be written; the sound setting is not saved"};
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The reason is copied first because the remove below reuses ec and would overwrite it.
        const std::string reason = ec.message();
        std::filesystem::remove(temporary, ec);
        return engine::Error{path + ": cannot be replaced (" + reason + "); the sound setting is not saved"};
    }
    return {};
}
