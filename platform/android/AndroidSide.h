#pragma once
/// The Android layer of the app as the game sees it: static calls by method name on a
/// Java class, messages sent back to a named scene object, and toasts.
///
/// Off Android there is no Android side: AndroidJavaClass::Find answers none and the
/// caller skips its calls. A headless run may install a stand-in Android side (the scene
/// settings' "android" object, or Install): it records every call (class, method,
/// arguments, simulated time) and answers as a configurable ad network would, after a
/// delay, by sending messages to the receiver object:
///
///   "android": {"className": NAME?, "receiver": "NBSDKManager", "dpi": 2,
///               "network": {FORMAT: {"answer": "fill"|"noFill"|"fail"|"silent",
///                                    "answers": [...]?, "delay": seconds}, ...}}
///
/// Formats and what they answer (the message's "function"):
///   reward ("showRewardAd"):            fill "onAdSuccess" + "onReward"; else "onAdFailed"
///   interstitial ("showInterstitialAd"): fill "onIntertstialSuccess"; else "onIntertstialFail"
///   fullVideo ("fullRewardAd"):          fill "onAdSuccess"; else "onAdFailed"
///   banner ("showBannerAd", "loadBannerAd"): fill nothing; else "ReCallBanner"
///   feed ("showFeedAd"):                 fill "Messads" with the format's "ad" object as
///                                        its message; else nothing
/// "answers" is played in order, one per call, then "answer" for the rest.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"

namespace ash {

/// A component that takes the Android side's messages sent to its scene object.
class IAndroidMessageReceiver {
public:
    virtual ~IAndroidMessageReceiver() = default;
    /// `method` is the receiving operation's name (e.g. "AndroidCallGame"), `text` its
    /// argument. False when the component has no such operation.
    virtual bool OnAndroidMessage(const std::string& method, const std::string& text) = 0;
};

struct AndroidCall {
    double time = 0;  ///< simulated seconds
    std::string className;
    std::string method;
    std::vector<std::string> args;
};

/// How the stand-in ad network answers one ad format.
struct AdNetworkFormat {
    std::string answer = "fill";       ///< fill, noFill, fail or silent
    std::deque<std::string> answers;   ///< played first, one per call
    double delay = 0.5;                ///< seconds from the call to the answer
    nlohmann::json ad = nlohmann::json::object();  ///< feed: the ad sent with "Messads"
};

class AndroidSide : public EngineSystem {
public:
    const char* Name() const override { return "android"; }

    /// The engine's Android side, or none (off Android). The scene settings' "android"
    /// object installs the stand-in on first ask.
    static AndroidSide* Find(Engine& engine);
    /// Installs (or reconfigures) the stand-in; false with `error` on a bad setting.
    static AndroidSide* Install(Engine& engine, const nlohmann::json& settings, std::string* error);

    /// Applies an "android" settings object; nothing changes on error.
    bool Configure(const nlohmann::json& settings, std::string* error);
    /// Applies one format's answer settings ({"answer", "answers", "delay", "ad"}).
    bool ConfigureFormat(const std::string& format, const nlohmann::json& j, std::string* error);

    /// Whether the class exists here (any class when no className is set).
    bool HasClass(const std::string& className) const;
    /// A static call: recorded, answered later as configured. Returns the call's result
    /// text ("GetDPI" answers the dpi; every other call answers "").
    std::string CallStatic(const std::string& className, const std::string& method, const std::vector<std::string>& args);
    /// A toast on the device: recorded and logged.
    void Toast(const std::string& text);
    /// Sends a message to the receiver object now (what the Android side does when an SDK
    /// event happens); false when no component there takes it.
    bool SendToReceiver(const std::string& method, const std::string& text);

    const std::vector<AndroidCall>& calls() const { return calls_; }
    const std::vector<std::string>& toasts() const { return toasts_; }
    const AdNetworkFormat* format(const std::string& name) const;
    std::string receiver = "NBSDKManager";  ///< scene object the messages go to
    std::string className;                 ///< the one class here; empty = any
    float dpi = 2.0f;

    void OnFrame(float dt) override;
    void Dump(nlohmann::json& out) const override;

private:
    struct Pending {
        double due;
        long long order;
        std::string function, message, position;
    };
    void Answer(const std::string& method, const std::vector<std::string>& args);
    void Queue(double delay, std::string function, std::string message, const std::string& position);

    std::map<std::string, AdNetworkFormat> formats_;
    std::vector<AndroidCall> calls_;
    std::vector<std::string> toasts_;
    std::vector<Pending> pending_;
    long long order_ = 0;
};

/// A handle on a Java class of the Android side.
class AndroidJavaClass {
public:
    /// The class on the engine's Android side, or none off Android.
    static std::optional<AndroidJavaClass> Find(Engine& engine, const std::string& className);

    const std::string& name() const { return className_; }
    /// Calls a static method by name with text arguments.
    std::string CallStatic(const std::string& method, const std::vector<std::string>& args = {}) const;

private:
    AndroidJavaClass(Engine* e, std::string name) : engine_(e), className_(std::move(name)) {}
    Engine* engine_;
    std::string className_;
};

/// The device toast: on the Android side when there is one, else only the debug log.
void AndroidToast(Engine& engine, const std::string& text);

}  // namespace ash
