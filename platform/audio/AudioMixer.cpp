/*
 * Records voices as they are played and later renders them into one WAV. Start appends a voice and
 * returns its index in voices_, which SetGain and Stop use to change that voice; voices are not
 * removed, so ids stay valid. WriteWav turns the recorded times into output samples, gets decoded
 * clips through the cache in Samples, and sums the voices block by block.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFile.h"

namespace ash {

// A looping voice lasts until its stop, which is infinity if it was not stopped; one without a
// clip ends as it starts. Otherwise a 2 s clip started at 3 with offset 0.5 ends at 4.5, or at its
// stop if that is earlier.
double AudioMixer::Voice::End() const {
    if (loop || !clip) return clip ? stop : start;
    return std::min(stop, start + std::max(0.0, static_cast<double>(clip->frames) / clip->frequency - offset));
}

size_t AudioMixer::Start(std::shared_ptr<const AudioClip> clip, std::string source, bool oneShot, bool loop, double at,
                         double offset, float gain) {
    Voice v;
    v.clip = std::move(clip);
    v.source = std::move(source);
    v.oneShot = oneShot;
    v.loop = loop;
    v.start = at;
    v.offset = offset;
    v.gains.push_back({at, gain});
    voices_.push_back(std::move(v));
    return voices_.size() - 1;
}

// An id out of range is ignored. A change dated before the last one moves up to it and replaces
// its gain: after a change at 1.00, one at 0.98 overwrites the 1.00 entry. The list has at least
// one entry, as Start puts the first gain in.
void AudioMixer::SetGain(size_t voice, double at, float gain) {
    if (voice >= voices_.size()) return;
    Voice& v = voices_[voice];
    // physics steps run at their own (slightly earlier) time: keep the list in order
    at = std::max(at, v.gains.back().first);
    if (v.gains.back().first == at) v.gains.back().second = gain;
    else v.gains.push_back({at, gain});
}

void AudioMixer::Stop(size_t voice, double at) {
    if (voice >= voices_.size()) return;
    Voice& v = voices_[voice];
    // The earliest stop wins, and a stop dated before the start gives a voice of zero length.
    v.stop = std::min(v.stop, std::max(at, v.start));
}

const std::vector<float>& AudioMixer::Samples(const AudioClip& clip) {
    const std::string key = clip.file.string();
    auto it = decoded_.find(key);
    if (it != decoded_.end()) return it->second;
    SoundFileInfo info;
    std::string error;
    std::vector<float> mono = ReadSoundFileMono(clip.file, &info, &error);
    if (mono.empty() && engine()) engine()->log().Write(engine()->frameTime(), LogLevel::Warning, "audio: cannot read the samples of " + key + ": " + error);
    // Failed reads are cached too, as an empty list, so the warning comes once per file. Map
    // entries keep their address when others are added, which lets WriteWav hold pointers to them.
    return decoded_.emplace(key, Resample(mono, info.sampleRate > 0 ? info.sampleRate : kSampleRate, kSampleRate)).first->second;
}

namespace {
long long ToSample(double seconds) {
    // The infinite end of an unstopped loop cannot be rounded; the largest value takes its place
    // until WriteWav cuts it to the total.
    if (!std::isfinite(seconds)) return std::numeric_limits<long long>::max();
    return std::llround(seconds * AudioMixer::kSampleRate);
}

/// A voice being rendered: its samples and where its gain list stands.
struct Active {
    const AudioMixer::Voice* voice;
    const std::vector<float>* samples;
    long long first, end;  ///< output samples it covers
    long long offset;      ///< clip sample at `first`
    size_t gain = 0;       ///< index into the voice's gain list
};
}  // namespace

bool AudioMixer::WriteWav(const std::filesystem::path& file, double seconds, std::string* error, MixStats* stats) {
    const auto t0 = std::chrono::steady_clock::now();
    WavWriter out;
    if (!out.Open(file, kSampleRate, error)) return false;
    const long long total = std::max(0LL, ToSample(seconds));

    // voices in start order; each is mixed chunk by chunk while it sounds
    std::vector<Active> pending;
    for (const Voice& v : voices_) {
        if (!v.clip) continue;
        Active a{&v, nullptr, ToSample(v.start), std::min(ToSample(v.End()), total), ToSample(v.offset)};
        if (a.end <= a.first || a.first >= total) continue;
        a.samples = &Samples(*v.clip);
        if (a.samples->empty()) continue;
        pending.push_back(a);
    }
    std::stable_sort(pending.begin(), pending.end(), [](const Active& a, const Active& b) { return a.first < b.first; });

    constexpr long long kChunk = kSampleRate;  // one second per block
    std::vector<float> buf(static_cast<size_t>(kChunk));
    std::vector<Active> active;
    size_t next = 0;
    for (long long c = 0; c < total; c += kChunk) {
        const long long cEnd = std::min(total, c + kChunk);
        std::fill(buf.begin(), buf.end(), 0.0f);
        while (next < pending.size() && pending[next].first < cEnd) active.push_back(pending[next++]);
        for (Active& a : active) {
            const auto& g = a.voice->gains;
            const auto& s = *a.samples;
            const long long len = static_cast<long long>(s.size());
            const long long from = std::max(c, a.first), to = std::min(cEnd, a.end);
            long long n = from;
            while (n < to) {
                // the gain holds until the next change
                while (a.gain + 1 < g.size() && ToSample(g[a.gain + 1].first) <= n) ++a.gain;
                // The gain is constant up to this sample, so the inner loop needs no check for
                // changes.
                const long long until = a.gain + 1 < g.size() ? std::min(to, ToSample(g[a.gain + 1].first)) : to;
                const float gain = g[a.gain].second;
                // The clip position comes from n, not from a running counter, so a muted stretch
                // can be skipped and the clip still resumes at the right place.
                if (gain == 0.0f) {
                    n = until;
                    continue;
                }
                for (; n < until; ++n) {
                    // For a voice with first 96000 and offset 24000, n = 96010 reads clip sample
                    // 24010; in a loop of 48000 samples, 50000 wraps to 2000.
                    long long k = n - a.first + a.offset;
                    if (a.voice->loop) k %= len;
                    else if (k >= len) {
                        n = to;
                        break;
                    }
                    buf[static_cast<size_t>(n - c)] += s[static_cast<size_t>(k)] * gain;
                }
            }
        }
        active.erase(std::remove_if(active.begin(), active.end(), [&](const Active& a) { return a.end <= cEnd; }),
                     active.end());
        if (!out.Write(buf.data(), static_cast<size_t>(cEnd - c), error)) return false;
    }
    out.Close();
    if (stats) {
        stats->samples = total;
        stats->voices = pending.size();
        stats->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return true;
}

}  // namespace ash
