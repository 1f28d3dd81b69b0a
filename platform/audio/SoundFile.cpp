/*
 * Wraps libsndfile: OpenRead opens and checks a file for both readers, ReadSoundFileMono decodes
 * and averages it, Resample changes the rate in memory, and WavWriter writes samples out. The
 * readers close their handle before they return; WavWriter keeps its handle between calls and must
 * be opened before Write.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>

namespace ash {

namespace {
SNDFILE* OpenRead(const std::filesystem::path& file, SF_INFO& info, std::string* error) {
    // libsndfile wants the format field zero when opening for reading.
    info = {};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f) {
        // There is no handle yet, so the null argument asks for the error of the failed open.
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.samplerate <= 0 || info.channels <= 0) {
        if (error) *error = "the file has no sample rate or no channels";
        sf_close(f);
        return nullptr;
    }
    return f;
}
}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string* error) {
    SF_INFO info;
    SNDFILE* f = OpenRead(file, info, error);
    if (!f) return std::nullopt;
    sf_close(f);
    return SoundFileInfo{info.frames, info.samplerate, info.channels};
}

std::vector<float> ReadSoundFileMono(const std::filesystem::path& file, SoundFileInfo* out, std::string* error) {
    SF_INFO info;
    SNDFILE* f = OpenRead(file, info, error);
    if (!f) return {};
    if (out) *out = {info.frames, info.samplerate, info.channels};
    std::vector<float> mono;
    // The header's length only sizes the reserve; the count really decoded replaces it in `out` at
    // the end.
    mono.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)));
    std::vector<float> block(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(f, block.data(), 4096);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got; ++i) {
            float s = 0;
            for (int c = 0; c < info.channels; ++c) s += block[static_cast<size_t>(i * info.channels + c)];
            // Stereo samples 0.5 and -0.1 become 0.2.
            mono.push_back(s / static_cast<float>(info.channels));
        }
    }
    // The loop ends both at the end of the file and on an error; on an error the part decoded so
    // far is dropped.
    if (sf_error(f) != SF_ERR_NO_ERROR) {
        if (error) *error = sf_strerror(f);
        sf_close(f);
        return {};
    }
    sf_close(f);
    if (out) out->frames = static_cast<int64_t>(mono.size());
    return mono;
}

std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty()) return in;
    const double ratio = static_cast<double>(fromRate) / toRate;
    // 24000 to 48000 Hz gives ratio 0.5, so 3 samples become 6. Output 3 sits at 1.5, halfway
    // between inputs 1 and 2; output 5, at 2.5, has no right neighbour and holds the last sample.
    const size_t n = static_cast<size_t>(static_cast<double>(in.size()) / ratio);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * ratio;
        const size_t k = static_cast<size_t>(x);
        const float frac = static_cast<float>(x - static_cast<double>(k));
        const float a = in[k];
        const float b = k + 1 < in.size() ? in[k + 1] : a;
        out[i] = a + (b - a) * frac;
    }
    return out;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& file, int rate, std::string* error) {
    Close();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        if (error) *error = sf_strerror(nullptr);
        return false;
    }
    // Summed voices can pass full scale; without clipping they could wrap around in the 16-bit
    // conversion.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    handle_ = f;
    return true;
}

bool WavWriter::Write(const float* samples, size_t count, std::string* error) {
    auto* f = static_cast<SNDFILE*>(handle_);
    if (!f) {
        if (error) *error = "the file is not open";
        return false;
    }
    if (sf_writef_float(f, samples, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count)) {
        if (error) *error = sf_strerror(f);
        return false;
    }
    return true;
}

void WavWriter::Close() {
    if (handle_) sf_close(static_cast<SNDFILE*>(handle_));
    // Cleared so that a further Close, from Open or the destructor, does nothing.
    handle_ = nullptr;
}

}  // namespace ash
