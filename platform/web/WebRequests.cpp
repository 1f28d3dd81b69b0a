/*
 * Downloads texts and pictures on one thread per request and gives the results back during the
 * engine's frame. Start checks the address and the number of held requests, then launches a worker
 * that runs Fetch and, for a picture, Decode. OnFrame picks the requests that are due, joins their
 * workers and passes them to Deliver, which records them and runs the callback. From launch to
 * join the result belongs to the worker; the main thread reaches a running one through the atomic
 * cancel flag.
 */
#include "platform/web/WebRequests.h"

#include <curl/curl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace ash {

namespace {

// curl's global setup is per process, so one flag serves all engines and workers.
std::once_flag curlInit;

// State shared by the two curl callbacks through their user pointers. It lives on Fetch's stack,
// which outlasts the blocking transfer; cancel points to the request's own flag.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    // Tested before appending, so the body cannot pass maxBytes even when the server announces no
    // size. With a limit of 100 and 90 bytes held, a block of 20 is refused whole.
    if (t->body.size() + len > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, len);
    return len;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return stops the transfer with CURLE_ABORTED_BY_CALLBACK, which Fetch reports as
    // cancelled.
    return t->cancel->load() ? 1 : 0;
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a signed char gives for bytes above
    // 127, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The GET itself, on the worker: fills `out` (ok, status, error, body).
void Fetch(const WebLimits& lim, const std::atomic<bool>& cancel, WebResult& out, std::string& body) {
    // Several workers may arrive here together; call_once makes the others wait until the global
    // setup has finished.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* c = curl_easy_init();
    if (!c) {
        out.error = "the HTTP client could not be made";
        return;
    }
    Transfer t;
    t.maxBytes = lim.maxBytes;
    t.cancel = &cancel;
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, out.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which do not suit worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With maxRedirects at 0 a redirect is not followed but counts as the answer, so a 302 ends as
    // the error "HTTP 302".
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, lim.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(lim.maxRedirects));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(lim.connectTimeout * 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(lim.totalTimeout * 1000));
    // Stops early when the server announces a larger body; WriteBody covers the bodies whose size
    // is not known beforehand.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // curl calls the progress function only while NOPROGRESS is 0, and cancelling depends on that
    // call.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Ashgrove");
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    // Must be read before the cleanup frees the handle; it stays 0 when no answer came.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    out.status = status;
    // tooLarge is tested first because a refusal by WriteBody arrives here as a plain write error
    // that says nothing about the size.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        out.error = "the body is larger than " + std::to_string(lim.maxBytes) + " bytes";
    } else if (rc == CURLE_TOO_MANY_REDIRECTS) {
        out.error = "more than " + std::to_string(lim.maxRedirects) + " redirects";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        out.error = "timed out (" + std::string(errbuf[0] ? errbuf : curl_easy_strerror(rc)) + ")";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        out.error = "cancelled";
    } else if (rc != CURLE_OK) {
        out.error = std::string(curl_easy_strerror(rc)) + (errbuf[0] ? std::string(": ") + errbuf : "");
    } else if (status < 200 || status > 299) {
        out.error = "HTTP " + std::to_string(status);
    } else {
        out.ok = true;
        // The body is handed over on success alone, so the page sent with an HTTP error is dropped
        // and the request's byte count stays 0.
        body = std::move(t.body);
    }
}

/// Decodes a downloaded picture; false with `error` when it is not one we take.
bool Decode(const std::string& body, int maxSide, Picture& pic, std::string& error) {
    // stb takes the length as an int, so a longer body could not be passed on correctly.
    if (body.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "the picture is too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(body.data());
    const int len = static_cast<int>(body.size());
    int w = 0, h = 0, n = 0;
    // the header first: a tiny file may claim a huge picture
    if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
        error = std::string("the picture does not decode (") + stbi_failure_reason() + ")";
        return false;
    }
    // Bounds the memory the decoder needs: at 4096 pixels a side the RGBA result is at most 4096 x
    // 4096 x 4 bytes, or 64 MiB.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", more than " +
                std::to_string(maxSide) + " pixels a side";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; n still receives the file's own channel
    // count.
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!px) {
        error = std::string("the picture does not decode (") + stbi_failure_reason() + ")";
        return false;
    }
    pic.width = w;
    pic.height = h;
    // Copied so that the picture owns its pixels and stb's buffer can go back through stb's own
    // free function.
    pic.pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

}  // namespace

// One request from Start to Deliver. It lives on the heap because the worker keeps a raw pointer
// to it while requests_ grows and shifts.
struct WebRequests::Request {
    WebRequestId id = 0;
    bool picture = false;
    Callback done;
    std::shared_ptr<LifeBlock> owner;  ///< none = no owner to outlive
    // Keeps "no owner given" apart from "the owner is gone"; Deliver drops the callback only in
    // the second case.
    bool hasOwner = false;
    long long requestedFrame = 0;
    long long dueFrame = 0;
    std::atomic<bool> cancel{false};
    WebResult result;
    size_t bytes = 0;
    std::thread worker;
};

WebRequests::WebRequests() = default;

WebRequests::~WebRequests() {
    // All flags are raised before the first join, so the workers wind down side by side and not
    // one after another. Callbacks of requests still held are not run.
    for (auto& r : requests_) r->cancel = true;
    for (auto& r : requests_)
        if (r->worker.joinable()) r->worker.join();
}

WebRequests& WebRequests::Of(Engine& engine) {
    if (auto* w = engine.FindSystem<WebRequests>()) return *w;
    WebRequests& w = engine.GetSystem<WebRequests>();
    const auto& s = engine.scene().settings();
    if (s.contains("web")) {
        std::string err;
        // Bad settings are logged and the limits in force stay, so the system is usable either
        // way.
        if (!w.Configure(s["web"], &err)) engine.log().Write(engine.time(), LogLevel::Error, "web settings: " + err);
    }
    return w;
}

bool WebRequests::Configure(const nlohmann::json& web, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!web.is_object()) return fail("expected an object");
    // Values are collected in copies and stored after the loop, so an error at a later key leaves
    // no half-applied settings.
    WebLimits l = limits;
    int frames = deliveryFrames;
    for (auto it = web.begin(); it != web.end(); ++it) {
        const auto& v = it.value();
        const std::string& k = it.key();
        if (!v.is_number()) return fail(k + ": expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d <= 0) return fail(k + ": expected a number above 0");
        // Each cap is applied to the double before the cast, since converting a double too large
        // for the target type is undefined. A maxRedirects of 1e30 thus becomes 20.
        if (k == "connectTimeout") l.connectTimeout = std::min(d, 600.0);
        else if (k == "totalTimeout") l.totalTimeout = std::min(d, 600.0);
        else if (k == "maxBytes") l.maxBytes = static_cast<size_t>(std::min(d, 256.0 * 1024 * 1024));
        else if (k == "maxRedirects") l.maxRedirects = static_cast<int>(std::min(d, 20.0));
        else if (k == "maxPictureSide") l.maxPictureSide = static_cast<int>(std::min(d, 16384.0));
        else if (k == "deliveryFrames") frames = static_cast<int>(std::min(d, 10000.0));
        else return fail(k + ": unknown (expected connectTimeout, totalTimeout, maxBytes, maxRedirects, maxPictureSide or deliveryFrames)");
    }
    limits = l;
    // A fraction such as 0.5 passes the test for a number above 0 but is cut to 0 by the cast; the
    // lower bound makes it 1.
    deliveryFrames = std::max(1, frames);
    return true;
}

std::string WebRequests::CheckUrl(const std::string& url) {
    const std::string low = Lower(url.substr(0, 8));
    size_t hostAt = 0;
    if (low.rfind("http://", 0) == 0) hostAt = 7;
    else if (low.rfind("https://", 0) == 0) hostAt = 8;
    else return "only http and https addresses are fetched";
    if (url.size() <= hostAt || url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#')
        return "the address has no host";
    // Without the cast, bytes above 127 could be negative as char and would be taken for control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
    return "";
}

WebRequestId WebRequests::GetText(const std::string& url, Callback done, const Object* owner) {
    return Start(url, false, std::move(done), owner);
}

WebRequestId WebRequests::GetPicture(const std::string& url, Callback done, const Object* owner) {
    return Start(url, true, std::move(done), owner);
}

// A refused request also gets an id and a place in the list, so callers learn of each failure
// through the same callback at the same delay. A request made at frame 100 with deliveryFrames 2
// is due at frame 102.
WebRequestId WebRequests::Start(const std::string& url, bool picture, Callback done, const Object* owner) {
    auto r = std::make_unique<Request>();
    r->id = nextId_++;
    r->picture = picture;
    r->done = std::move(done);
    if (owner) {
        r->owner = owner->life();
        r->hasOwner = true;
    }
    r->requestedFrame = engine() ? engine()->frameCount() : 0;
    r->dueFrame = r->requestedFrame + deliveryFrames;
    r->result.url = url;
    std::string bad = CheckUrl(url);
    // Counts each request not yet handed back, including finished and refused ones: with
    // maxInFlight 8 and 8 held, the ninth is refused.
    if (bad.empty() && static_cast<int>(requests_.size()) >= maxInFlight)
        bad = "more than " + std::to_string(maxInFlight) + " requests at once";
    if (!bad.empty()) {
        // refused before any transfer; still handed back at the fixed frame
        r->result.error = bad;
    } else {
        // The raw pointer stays good when the unique_ptr moves into requests_, because the Request
        // itself does not move and is joined before it is freed. The limits are copied so that a
        // later change on the main thread does not touch a running worker.
        Request* raw = r.get();
        const WebLimits lim = limits;
        raw->worker = std::thread([raw, lim] {
            std::string body;
            Fetch(lim, raw->cancel, raw->result, body);
            // Taken before the body is moved into the result; for a picture this is the downloaded
            // size, not the decoded one.
            raw->bytes = body.size();
            if (!raw->result.ok) return;
            if (raw->picture) {
                auto pic = std::make_shared<Picture>();
                std::string err;
                if (Decode(body, lim.maxPictureSide, *pic, err)) {
                    raw->result.picture = std::move(pic);
                } else {
                    raw->result.ok = false;
                    raw->result.error = err;
                }
            } else {
                raw->result.text = std::move(body);
            }
        });
    }
    const WebRequestId id = r->id;
    requests_.push_back(std::move(r));
    return id;
}

void WebRequests::OnFrame(float) {
    const long long now = engine() ? engine()->frameCount() : 0;
    // hand back in request order; a callback may start new requests (they wait their frames)
    for (size_t i = 0; i < requests_.size();) {
        // Skips rather than stops, since deliveryFrames can change between requests and a later
        // one may be due sooner.
        if (requests_[i]->dueFrame > now) {
            ++i;
            continue;
        }
        // Taken out of the list before the callback runs, as a callback that starts a request may
        // reallocate requests_. The index stays put because erase moves the next request into this
        // place.
        std::unique_ptr<Request> r = std::move(requests_[i]);
        requests_.erase(requests_.begin() + static_cast<long>(i));
        if (r->worker.joinable()) r->worker.join();  // bounded by the total timeout
        Deliver(*r);
    }
}

void WebRequests::Deliver(Request& r) {
    // Recorded before the owner check, so the dump also lists requests whose owner is gone.
    Done d{r.id, r.result.url, r.picture, r.requestedFrame, engine() ? engine()->frameCount() : 0, r.result.ok,
           r.result.status, r.result.error, r.bytes, r.result.picture ? r.result.picture->width : 0,
           r.result.picture ? r.result.picture->height : 0};
    history_.push_back(std::move(d));
    while (history_.size() > 50) history_.pop_front();
    if (r.hasOwner && !(r.owner && r.owner->target)) return;  // the asker is gone
    if (r.done) r.done(r.result);
}

void WebRequests::Dump(nlohmann::json& out) const {
    out["pending"] = requests_.size();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& d : history_) {
        nlohmann::json j{{"id", d.id},
                         {"url", d.url},
                         {"kind", d.picture ? "picture" : "text"},
                         {"requestedFrame", d.requestedFrame},
                         {"deliveredFrame", d.deliveredFrame},
                         {"ok", d.ok},
                         {"status", d.status},
                         {"bytes", d.bytes}};
        if (!d.ok) j["error"] = d.error;
        // The width is above 0 only when a picture was decoded.
        if (d.width > 0) j["picture"] = {d.width, d.height};
        list.push_back(std::move(j));
    }
    out["requests"] = std::move(list);
}

}  // namespace ash
