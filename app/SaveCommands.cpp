/*
 * Converts save files to JSON and back through the show and write subcommands. Both read their
 * whole input into memory with ReadWhole, under the same size limit. Show then prints while it
 * walks the bytes, whereas Write parses the text into save data, serializes that into a buffer and
 * puts the buffer on disk. Each returns 0 or, after a message on stderr, 3.
 */
#include "app/SaveCommands.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "persistence/SaveFile.h"
#include "persistence/SaveJson.h"
#include "persistence/SaveJsonParse.h"
#include "persistence/SaveJsonStream.h"
#include "persistence/SaveSerializer.h"
#include "platform/storage/Files.h"

namespace ash::cli {

namespace {

struct SaveArgs {
    std::string file;
    std::string json;
    std::string library = std::string(SaveSerializer::kDefaultLibraryName);
    bool names = false;
};

// The size is checked before anything is allocated, so an oversized file costs no memory. The
// limit applies to JSON input as well as to save files. An empty file is read successfully, and
// judging it is left to the parser.
bool ReadWhole(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": cannot read: " + ec.message();
        return false;
    }
    if (size > SaveFile::kMaxFileBytes) {
        error = path + ": the file is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(SaveFile::kMaxFileBytes) + " a save file can be";
        return false;
    }
    // straight into the string: a big file is held once
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    // A file that could not be opened or that shrank after its size was taken ends here, so a
    // partly filled string is never reported as success.
    if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
        error = path + ": read failed";
        return false;
    }
    return true;
}

int Show(const SaveArgs& a) {
    std::string bytes, error;
    if (!ReadWhole(a.file, bytes, error)) {
        std::cerr << error << "\n";
        return 3;
    }
    SaveJsonOptions options;
    options.names = a.names;
    // printed as the file is walked (nothing when it is refused); strings are written as
    // they stand, bytes that are not UTF-8 show as U+FFFD
    nrbf::ReadError readError;
    // PrintSaveJson writes through C stdio, so text pending in the C++ stream has to go out first
    // to keep the order.
    std::cout.flush();
    if (!PrintSaveJson(bytes, options, stdout, readError)) {
        std::cerr << a.file << ": " << readError.ToString() << "\n";
        return 3;
    }
    std::fflush(stdout);
    return 0;
}

int Write(const SaveArgs& a) {
    std::string text, error;
    if (!ReadWhole(a.json, text, error)) {
        std::cerr << error << "\n";
        return 3;
    }
    // read as it is parsed: no JSON document of the whole file is built
    SaveJsonParseError parseError;
    auto data = SaveFromJsonText(text, parseError);
    if (!data) {
        // Tells text that is not JSON at all from JSON that does not describe a save.
        std::cerr << a.json << (parseError.notJson ? ": not JSON: " : ": ") << parseError.message << "\n";
        return 3;
    }
    SaveSerializer serializer(a.library);
    // the text is not needed any more; the file is about as long as the text was
    const size_t textSize = text.size();
    // Swapping with an empty temporary releases the buffer, where clear() could keep its capacity.
    // The size is taken first because text is empty afterwards.
    std::string().swap(text);
    std::string bytes;
    // Only an estimate that spares repeated growth; the string still grows if the output is
    // longer.
    bytes.reserve(textSize);
    serializer.Write(*data, bytes);
    if (!WriteFileAtomic(a.file, bytes, &error)) {
        std::cerr << error << "\n";
        return 3;
    }
    return 0;
}

}  // namespace

void AddSaveCommands(CLI::App& app, int& exitCode) {
    // One argument object serves both subcommands, and exactly one of them must be given, so the
    // shared FILE is filled by a single command.
    auto args = std::make_shared<SaveArgs>();
    auto* save = app.add_subcommand("save", "Read and write the game's save file (MS-NRBF)");
    save->require_subcommand(1);

    auto* show = save->add_subcommand("show", "Print a save file as JSON");
    show->add_option("FILE", args->file, "The save file (SavedData)")->required();
    show->add_flag("--names", args->names, "Show enumeration member names next to their values");
    show->callback([args, &exitCode] { exitCode = Show(*args); });

    auto* write = save->add_subcommand("write", "Write JSON (as printed by save show) as a save file");
    // Positionals fill in the order they are added, so the JSON input comes before the save file
    // to write.
    write->add_option("JSON", args->json, "The JSON file")->required();
    write->add_option("FILE", args->file, "The save file to write")->required();
    write->add_option("--library", args->library, "Library name written into the file")
        ->default_str(std::string(SaveSerializer::kDefaultLibraryName));
    write->callback([args, &exitCode] { exitCode = Write(*args); });
}

}  // namespace ash::cli
