/*
 * Builds clips from the file header alone and reads clip fields by way of Open, which turns each
 * failure into a text that Read throws as a FieldError.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/SoundFile.h"

namespace ash {

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file, const std::string& name, std::string* error) {
    // With an error code, a path that cannot be examined yields false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = "no sound clip file \"" + file.string() + "\"";
        return nullptr;
    }
    std::string why;
    auto info = ReadSoundFileInfo(file, &why);
    if (!info) {
        if (error) *error = "cannot read the sound clip \"" + file.string() + "\": " + why;
        return nullptr;
    }
    // Together with the rate check in OpenRead, this gives an opened clip a length above zero.
    if (info->frames <= 0) {
        if (error) *error = "the sound clip \"" + file.string() + "\" holds no samples";
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->file = file;
    c->frames = info->frames;
    c->frequency = info->sampleRate;
    c->channels = info->channels;
    return c;
}

void FieldIO<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& v, const nlohmann::json& j, FieldReader& r) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) throw FieldError("", "expected the path of a sound clip file (WAV or Ogg)");
    const std::string name = j.get<std::string>();
    std::string error;
    auto clip = AudioClip::Open(r.ResolveFile(name), name, &error);
    if (!clip) throw FieldError("", error);
    // Assigned only after a successful open, so a throw leaves the old clip in place.
    v = std::move(clip);
}

}  // namespace ash
