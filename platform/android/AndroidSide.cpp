/*
 * Stands in for the Android half of the game: it records static calls, answers ad requests as the
 * settings prescribe and logs toasts. A call goes from AndroidJavaClass to AndroidSide, where it
 * is recorded and its replies are queued with a due time. OnFrame later sends the due replies as
 * JSON text to components on the receiver object. AndroidJavaClass::Find comes first, since it can
 * install the system from the scene settings; later calls and toasts only look for an installed
 * one. Calls, toasts and waiting replies are kept for Dump.
 */
#include "platform/android/AndroidSide.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {

// These names are both the keys allowed under "network" and the results of FormatOf. The two must
// agree, or a call would use a format that cannot be configured.
const char* const kFormats[] = {"reward", "interstitial", "fullVideo", "banner", "feed"};

bool KnownAnswer(const std::string& a) { return a == "fill" || a == "noFill" || a == "fail" || a == "silent"; }

/// The ad format a call asks for, or "" for calls the network does not answer.
std::string FormatOf(const std::string& method) {
    if (method == "showRewardAd") return "reward";
    if (method == "showInterstitialAd") return "interstitial";
    if (method == "fullRewardAd") return "fullVideo";
    // Both banner calls map to one format, so they share its delay and use up the same list of
    // scripted answers.
    if (method == "showBannerAd" || method == "loadBannerAd") return "banner";
    if (method == "showFeedAd") return "feed";
    return "";
}

}  // namespace

// Returns the installed system, or tries to install one from the "android" settings. After a
// failure nothing is remembered, so the next call tries again and logs again.
AndroidSide* AndroidSide::Find(Engine& engine) {
    if (auto* a = engine.FindSystem<AndroidSide>()) return a;
    const auto& s = engine.scene().settings();
    if (!s.contains("android")) return nullptr;
    std::string err;
    AndroidSide* a = Install(engine, s["android"], &err);
    if (!a) engine.log().Write(engine.time(), LogLevel::Error, "android settings: " + err + "; no Android side");
    return a;
}

AndroidSide* AndroidSide::Install(Engine& engine, const nlohmann::json& settings, std::string* error) {
    // The settings are first tried on a throwaway object, so bad ones return null before the
    // engine is asked for its system. The second Configure needs no error text, as the same
    // settings were just accepted.
    AndroidSide probe;
    if (!probe.Configure(settings, error)) return nullptr;
    AndroidSide& a = engine.GetSystem<AndroidSide>();
    a.Configure(settings, nullptr);
    return &a;
}

bool AndroidSide::ConfigureFormat(const std::string& format, const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = format + ": " + what;
        return false;
    };
    if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats))
        return fail("unknown ad format (expected reward, interstitial, fullVideo, banner or feed)");
    if (!j.is_object()) return fail("expected an object");
    // Works on a copy of the present format, so omitted keys keep their values and a failure
    // changes nothing. If the delay was 2, passing only an answer leaves it at 2.
    AdNetworkFormat f = formats_.count(format) ? formats_[format] : AdNetworkFormat{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if (k == "answer") {
            if (!v.is_string() || !KnownAnswer(v.get<std::string>())) return fail("answer: expected fill, noFill, fail or silent");
            f.answer = v.get<std::string>();
        } else if (k == "answers") {
            if (!v.is_array()) return fail("answers: expected a list");
            // A new list replaces the old script instead of extending it; an empty list brings
            // back the plain answer.
            f.answers.clear();
            for (const auto& a : v) {
                if (!a.is_string() || !KnownAnswer(a.get<std::string>()))
                    return fail("answers: expected fill, noFill, fail or silent");
                f.answers.push_back(a.get<std::string>());
            }
        } else if (k == "delay") {
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 3600)
                return fail("delay: expected seconds from 0 to 3600");
            f.delay = v.get<double>();
        } else if (k == "ad") {
            if (!v.is_object()) return fail("ad: expected an object");
            f.ad = v;
        } else {
            return fail(k + ": unknown (expected answer, answers, delay or ad)");
        }
    }
    formats_[format] = std::move(f);
    return true;
}

bool AndroidSide::Configure(const nlohmann::json& s, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!s.is_object()) return fail("expected an object");
    AndroidSide next;  // built aside so that a bad value changes nothing
    // The current values are carried over, so keys that are not given stay as they are.
    next.receiver = receiver;
    next.className = className;
    next.dpi = dpi;
    next.formats_ = formats_;
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if (k == "className" || k == "receiver") {
            if (!v.is_string()) return fail(k + ": expected a text");
            (k == "className" ? next.className : next.receiver) = v.get<std::string>();
        } else if (k == "dpi") {
            // Written as a negated comparison so that NaN, for which every comparison is false, is
            // refused as well.
            if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > 100) return fail("dpi: expected a number above 0");
            next.dpi = v.get<float>();
        } else if (k == "network") {
            if (!v.is_object()) return fail("network: expected an object");
            for (auto f = v.begin(); f != v.end(); ++f)
                if (!next.ConfigureFormat(f.key(), f.value(), error)) {
                    // Puts the path in front of the inner message, giving for example
                    // "network/reward: delay: expected seconds from 0 to 3600".
                    if (error) *error = "network/" + *error;
                    return false;
                }
        } else {
            return fail(k + ": unknown (expected className, receiver, dpi or network)");
        }
    }
    // Only the settings are copied back, so recorded calls, toasts and waiting replies survive a
    // new configuration.
    receiver = next.receiver;
    className = next.className;
    dpi = next.dpi;
    formats_ = std::move(next.formats_);
    return true;
}

const AdNetworkFormat* AndroidSide::format(const std::string& name) const {
    auto it = formats_.find(name);
    return it == formats_.end() ? nullptr : &it->second;
}

// An empty configured name accepts every class.
bool AndroidSide::HasClass(const std::string& name) const { return className.empty() || className == name; }

// Records the call, then queues its replies. Only GetDPI returns a value directly; ad results
// arrive later as messages.
std::string AndroidSide::CallStatic(const std::string& cls, const std::string& method, const std::vector<std::string>& args) {
    calls_.push_back({engine() ? engine()->time() : 0.0, cls, method, args});
    Answer(method, args);
    if (method == "GetDPI") {
        nlohmann::json d = dpi;
        return d.dump();
    }
    return "";
}

void AndroidSide::Answer(const std::string& method, const std::vector<std::string>& args) {
    const std::string fmt = FormatOf(method);
    if (fmt.empty()) return;
    // Creates a default entry for a format that was never configured. It must be a reference, so
    // that removing a scripted answer lasts beyond this call.
    AdNetworkFormat& f = formats_[fmt];
    std::string answer = f.answer;
    // Scripted answers are used up one per call before the plain answer applies. With the script
    // noFill, fill and the answer silent, the first call fails, the second fills and the third
    // gets no reply.
    if (!f.answers.empty()) {
        answer = f.answers.front();
        f.answers.pop_front();
    }
    // The script has already advanced, so a scripted "silent" uses up its turn even though nothing
    // is queued.
    if (answer == "silent") return;
    const std::string position = args.empty() ? "" : args.front();
    const bool fill = answer == "fill";
    const std::string why = answer == "noFill" ? "no fill" : "error 3: the ad network failed";
    if (fmt == "reward") {
        if (fill) {
            // Both messages fall due at the same time; the queue number keeps the success ahead of
            // the reward.
            Queue(f.delay, "onAdSuccess", "", position);
            Queue(f.delay, "onReward", "", position);
        } else {
            Queue(f.delay, "onAdFailed", why, position);
        }
    } else if (fmt == "interstitial") {
        Queue(f.delay, fill ? "onIntertstialSuccess" : "onIntertstialFail", fill ? "" : why, position);
    } else if (fmt == "fullVideo") {
        Queue(f.delay, fill ? "onAdSuccess" : "onAdFailed", fill ? "" : why, position);
    } else if (fmt == "banner") {
        // Banners report only failure, and the feed below reports only a fill, with the ad as its
        // message text.
        if (!fill) Queue(f.delay, "ReCallBanner", why, position);
    } else if (fmt == "feed") {
        if (fill) Queue(f.delay, "Messads", f.ad.dump(), position);
    }
}

void AndroidSide::Queue(double delay, std::string function, std::string message, const std::string& position) {
    const double now = engine() ? engine()->time() : 0.0;
    // The running number records the order of queueing, which OnFrame uses to settle equal due
    // times.
    pending_.push_back({now + delay, order_++, std::move(function), std::move(message), position});
}

void AndroidSide::Toast(const std::string& text) {
    toasts_.push_back(text);
    if (engine()) engine()->log().Write(engine()->time(), LogLevel::Info, "android toast: " + text);
}

bool AndroidSide::SendToReceiver(const std::string& method, const std::string& text) {
    Engine* e = engine();
    if (!e) return false;
    GameObject* go = e->scene().Find(receiver);
    if (go) {
        for (const auto& c : go->components()) {
            if (!c->IsAlive()) continue;
            // The first live component that accepts the message ends the search; one that returns
            // false passes it on to the next.
            if (auto* r = dynamic_cast<IAndroidMessageReceiver*>(c.get()); r && r->OnAndroidMessage(method, text))
                return true;
        }
    }
    e->log().Write(e->time(), LogLevel::Warning, "android: no receiver of " + method + " on the scene object \"" + receiver + "\"");
    return false;
}

// Due replies are moved out of the queue before any is sent. A receiver may request another ad
// while handling one, which adds to the queue; that reply waits for a later frame even with a
// delay of 0.
void AndroidSide::OnFrame(float) {
    Engine* e = engine();
    if (!e || pending_.empty()) return;
    const double now = e->time();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small margin absorbs rounding: 0.1 + 0.2 is slightly more than 0.3 in floating
        // point, yet counts as due at 0.3.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // A long frame can collect several replies. Those due at 0.5 go out before those due at 1.0,
    // whichever was queued first.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const auto& p : due) {
        nlohmann::json m{{"function", p.function}, {"message", p.message}, {"position", p.position}, {"callbackObj", 0}};
        SendToReceiver("AndroidCallGame", m.dump());
    }
}

void AndroidSide::Dump(nlohmann::json& out) const {
    out["className"] = className;
    out["receiver"] = receiver;
    nlohmann::json calls = nlohmann::json::array();
    for (const auto& c : calls_) calls.push_back({{"time", c.time}, {"class", c.className}, {"method", c.method}, {"args", c.args}});
    out["calls"] = std::move(calls);
    out["toasts"] = toasts_;
    nlohmann::json pend = nlohmann::json::array();
    for (const auto& p : pending_) pend.push_back({{"due", p.due}, {"function", p.function}, {"position", p.position}});
    out["pendingAnswers"] = std::move(pend);
    nlohmann::json net = nlohmann::json::object();
    for (const auto& [name, f] : formats_) {
        nlohmann::json j{{"answer", f.answer}, {"delay", f.delay}};
        // Lists only the scripted answers still to come, as used ones have been removed.
        if (!f.answers.empty()) j["answers"] = std::vector<std::string>(f.answers.begin(), f.answers.end());
        net[name] = std::move(j);
    }
    out["network"] = std::move(net);
}

// Gives no class when there is no Android side or its configured name differs, so callers must
// test the result.
std::optional<AndroidJavaClass> AndroidJavaClass::Find(Engine& engine, const std::string& className) {
    AndroidSide* a = AndroidSide::Find(engine);
    if (!a || !a->HasClass(className)) return std::nullopt;
    return AndroidJavaClass(&engine, className);
}

std::string AndroidJavaClass::CallStatic(const std::string& method, const std::vector<std::string>& args) const {
    // The system is looked up at each call and not kept as a pointer, since it may disappear while
    // this object lives on.
    AndroidSide* a = engine_->FindSystem<AndroidSide>();
    if (!a) return "";  // the Android side went away
    return a->CallStatic(className_, method, args);
}

void AndroidToast(Engine& engine, const std::string& text) {
    // Only looks for an installed system and does not install one, so a toast before that goes to
    // the plain log.
    if (AndroidSide* a = engine.FindSystem<AndroidSide>()) {
        a->Toast(text);
        return;
    }
    engine.log().Write(engine.time(), LogLevel::Info, "toast (no Android side): " + text);
}

}  // namespace ash
