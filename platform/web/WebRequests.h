#pragma once
/// Web requests of the game: GET of a text or of a picture, run on a worker thread and
/// handed back on the main thread at a fixed frame (`deliveryFrames` frames after the
/// request, waiting for the worker if it is not done by then), so that a run with the
/// same answers is the same run. Only http and https addresses are fetched; connect and
/// total timeouts, a body size limit and a redirect limit are always set. Pictures are
/// decoded (PNG, JPEG …) into RGBA pixels; a picture that does not decode is a failure.
///
/// Limits come from the scene settings' "web" object when the system is first made
/// (`Of`): {"connectTimeout": s, "totalTimeout": s, "maxBytes": n, "maxRedirects": n,
/// "maxPictureSide": px, "deliveryFrames": n}.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/web/Picture.h"

namespace ash {

struct WebLimits {
    double connectTimeout = 5;            ///< seconds to reach the host
    double totalTimeout = 10;             ///< seconds for the whole transfer
    size_t maxBytes = 4u << 20;           ///< largest body taken, bytes
    int maxRedirects = 3;                 ///< redirects followed at most
    int maxPictureSide = 4096;            ///< widest / tallest picture decoded, pixels
};

struct WebResult {
    std::string url;
    bool ok = false;
    long status = 0;       ///< HTTP status of the last answer; 0 when none came
    std::string error;     ///< why it failed; empty when ok
    std::string text;      ///< the body of a text request
    std::shared_ptr<const Picture> picture;  ///< the decoded picture of a picture request
};

using WebRequestId = uint64_t;

class WebRequests : public EngineSystem {
public:
    using Callback = std::function<void(const WebResult&)>;

    WebRequests();
    ~WebRequests() override;
    const char* Name() const override { return "web"; }

    /// The engine's web system, made on first use with the scene's "web" settings.
    static WebRequests& Of(Engine& engine);

    WebLimits limits;
    int deliveryFrames = 2;  ///< frames between a request and its result (at least 1)
    int maxInFlight = 8;     ///< requests running at once; more fail at once

    /// Starts a GET of a text. `done` runs on the main thread at the delivery frame,
    /// unless `owner` (when given) has been destroyed by then.
    WebRequestId GetText(const std::string& url, Callback done, const Object* owner = nullptr);
    /// Starts a GET of a picture, decoded on the worker.
    WebRequestId GetPicture(const std::string& url, Callback done, const Object* owner = nullptr);
    /// Requests not yet handed back.
    size_t pending() const { return requests_.size(); }

    /// Applies a "web" settings object; false with `error` on a bad value (nothing changed).
    bool Configure(const nlohmann::json& web, std::string* error);

    void OnFrame(float dt) override;
    void Dump(nlohmann::json& out) const override;

    /// Checks an address: only http:// and https:// with a host. Empty when fine.
    static std::string CheckUrl(const std::string& url);

private:
    struct Request;
    WebRequestId Start(const std::string& url, bool picture, Callback done, const Object* owner);
    void Deliver(Request& r);

    std::vector<std::unique_ptr<Request>> requests_;
    struct Done {
        WebRequestId id;
        std::string url;
        bool picture;
        long long requestedFrame, deliveredFrame;
        bool ok;
        long status;
        std::string error;
        size_t bytes;
        int width, height;
    };
    std::deque<Done> history_;  ///< the latest handed-back requests, for the dump
    WebRequestId nextId_ = 1;
};

}  // namespace ash
