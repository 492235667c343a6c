// HTTPS GET through the browser's fetch (emscripten_fetch): the browser verifies certificates
// and host names. The same settings hold as in the native build where a browser lets them:
// https addresses only, the total time-out, the body and header caps (checked as the answer
// arrives; the browser has it whole by then), pictures decoded by the browser (PNG only, within
// the size limits). The browser follows redirects itself; the connect time-out is the total's.
// Results wait until deliver(), at the start of a frame, as in the native build. A cached picture
// is read from the cache folder and handed to the same browser decoder as a download, so the one
// thread never decodes it in a frame.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/files.h"
#include "platform/https.h"
#include "platform/https_text.h"

namespace pk {

namespace {

constexpr uint8_t k_png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Job;
std::unordered_map<uint32_t, Job*>& live_jobs() {
    static std::unordered_map<uint32_t, Job*> jobs;
    return jobs;
}
uint32_t g_next_key = 1;

}  // namespace

struct Https::Shared {
    std::vector<Id> done_ids;
    std::vector<HttpsResponse> done_responses;
    std::vector<std::unique_ptr<Job>> running;
    void finished(Job& job);
    void drop(Id id);
};

namespace {

struct Job {
    uint32_t key = 0;  // how the page's picture decoder names this job
    Https::Id id = 0;
    HttpsBody kind = HttpsBody::Text;
    HttpsSettings settings;
    HttpsResponse response;
    Https::Prepare prepare;
    emscripten_fetch_t* fetch = nullptr;
    // Hands the finished job to its Https (whose shared state is its own business).
    void (*finish)(void* owner, Job& job) = nullptr;
    void* owner = nullptr;
    void finished() { finish(owner, *this); }
    Job() : key(g_next_key++) { live_jobs()[key] = this; }
    ~Job() {
        live_jobs().erase(key);
        if (fetch) emscripten_fetch_close(fetch);
    }
};

// A picture over the fit box is drawn smaller by a whole factor, as the native decoder keeps it.
EM_JS(void, pk_decode_picture, (uint32_t key, const uint8_t* data, int size, int max_w, int max_h, int fit_w, int fit_h), {
    const bytes = HEAPU8.slice(data, data + size);
    createImageBitmap(new Blob([bytes]), {premultiplyAlpha: "none", colorSpaceConversion: "none"}).then((bmp) => {
        if (bmp.width > max_w || bmp.height > max_h) { bmp.close(); _pk_web_picture_failed(key, 1); return; }
        let k = 1;
        if (fit_w > 0) k = Math.max(k, Math.ceil(bmp.width / fit_w));
        if (fit_h > 0) k = Math.max(k, Math.ceil(bmp.height / fit_h));
        const w = Math.ceil(bmp.width / k), h = Math.ceil(bmp.height / k);
        const canvas = document.createElement("canvas");
        canvas.width = w;
        canvas.height = h;
        const g = canvas.getContext("2d");
        g.imageSmoothingQuality = "high";
        g.drawImage(bmp, 0, 0, w, h);
        bmp.close();
        const pixels = g.getImageData(0, 0, w, h).data;
        const p = _malloc(pixels.length);
        HEAPU8.set(pixels, p);
        _pk_web_picture_decoded(key, w, h, p);
    }, () => _pk_web_picture_failed(key, 0));
});

void decode_picture(uint32_t key, const uint8_t* data, size_t size, const ImageLimits& limits) {
    pk_decode_picture(key, data, int(size), limits.max_width, limits.max_height, limits.fit_width, limits.fit_height);
}

void parse_headers(emscripten_fetch_t* f, HttpsResponse& r, size_t cap, bool& too_large) {
    const size_t length = emscripten_fetch_get_response_headers_length(f);
    if (length > cap) { too_large = true; return; }
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(f, text.data(), text.size());
    text.resize(length);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            r.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        start = end + 1;
    }
}

void on_done(emscripten_fetch_t* f) {
    auto& job = *static_cast<Job*>(f->userData);
    HttpsResponse& r = job.response;
    r.code = f->status;
    if (f->status == 0) r.error = "no answer (refused, timed out or not trusted)";
    r.status_line = "HTTP/1.1 " + std::to_string(f->status) + " " + f->statusText;
    bool headers_too_large = false;
    if (f->status != 0) parse_headers(f, r, job.settings.max_header_bytes, headers_too_large);
    if (headers_too_large) r.error = "headers larger than " + std::to_string(job.settings.max_header_bytes) + " bytes";
    else if (size_t(f->numBytes) > job.settings.max_body_bytes)
        r.error = "body larger than " + std::to_string(job.settings.max_body_bytes) + " bytes";
    const bool picture = job.kind == HttpsBody::Image && r.error.empty() && r.code == 200;
    if (picture) {
        const auto* data = reinterpret_cast<const uint8_t*>(f->data);
        const size_t n = size_t(f->numBytes);
        if (n > job.settings.image_limits.max_bytes) r.image_error = "picture larger than its limit";
        else if (n < sizeof k_png_signature || std::memcmp(data, k_png_signature, sizeof k_png_signature) != 0) r.image_error = "not a PNG";
        else {
            r.body.assign(f->data, n);  // the server's bytes, for the request's prepare step
            decode_picture(job.key, data, n, job.settings.image_limits);
            emscripten_fetch_close(f);
            job.fetch = nullptr;
            return;  // finished when the browser has decoded it
        }
    } else if (job.kind == HttpsBody::Text && r.error.empty()) {
        r.body.assign(f->data, size_t(f->numBytes));
    }
    emscripten_fetch_close(f);
    job.fetch = nullptr;
    job.finished();
}

}  // namespace

void Https::Shared::finished(Job& job) {
    // One thread here: the prepare step runs as the response completes, before deliver(), as the
    // native client's network thread runs it; a picture's bytes are in the body until then.
    if (job.prepare) job.prepare(job.response);
    if (job.kind == HttpsBody::Image) {
        job.response.body.clear();
        job.response.body.shrink_to_fit();
    }
    done_ids.push_back(job.id);
    done_responses.push_back(std::move(job.response));
    drop(job.id);
}

void Https::Shared::drop(Id id) {
    running.erase(std::remove_if(running.begin(), running.end(), [id](const auto& j) { return j->id == id; }), running.end());
}

Https::Https(HttpsSettings settings) : m_shared(std::make_shared<Shared>()), m_settings(std::move(settings)) {}

Https::~Https() = default;  // a running fetch is closed (aborted) with its job

void Https::set_settings(HttpsSettings settings) { m_settings = std::move(settings); }

Https::Id Https::get(std::string url, HttpsBody kind, Callback callback, Prepare prepare) {
    const Id id = m_next_id++;
    m_callbacks.emplace_back(id, std::move(callback));
    if (!(url.size() > 8 && iequals(url.substr(0, 8), "https://"))) {
        HttpsResponse refused;
        refused.url = url;
        refused.error = "refused: not an https address";
        m_shared->done_ids.push_back(id);
        m_shared->done_responses.push_back(std::move(refused));
        return id;
    }
    auto job = std::make_unique<Job>();
    job->id = id;
    job->kind = kind;
    job->prepare = std::move(prepare);
    job->settings = m_settings;
    job->response.url = url;
    job->owner = m_shared.get();
    job->finish = [](void* owner, Job& j) { static_cast<Shared*>(owner)->finished(j); };
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(std::max(0L, m_settings.total_timeout_ms));
    attr.onsuccess = on_done;
    attr.onerror = on_done;
    attr.userData = job.get();
    Job* raw = job.get();
    m_shared->running.push_back(std::move(job));
    raw->fetch = emscripten_fetch(&attr, url.c_str());
    ++m_sent;
    return id;
}

Https::Id Https::get_cached(const Files& files, std::string name, Callback callback) {
    const Id id = m_next_id++;
    m_callbacks.emplace_back(id, std::move(callback));
    const ImageLimits& limits = m_settings.image_limits;
    HttpsResponse r;
    r.url = name;
    auto bytes = files.read_cache(name, limits.max_bytes);
    if (bytes) r.code = 200;
    const bool png = bytes && bytes->size() >= sizeof k_png_signature &&
                     std::memcmp(bytes->data(), k_png_signature, sizeof k_png_signature) == 0;
    if (!png) {
        if (bytes) r.image_error = "not a PNG";
        else r.error = "cannot read the cache file " + name;
        m_shared->done_ids.push_back(id);
        m_shared->done_responses.push_back(std::move(r));
        return id;
    }
    auto job = std::make_unique<Job>();
    job->id = id;
    job->kind = HttpsBody::Image;
    job->settings = m_settings;
    job->response = std::move(r);
    job->owner = m_shared.get();
    job->finish = [](void* owner, Job& j) { static_cast<Shared*>(owner)->finished(j); };
    Job* raw = job.get();
    m_shared->running.push_back(std::move(job));
    // The decoder copies the bytes before it returns.
    decode_picture(raw->key, bytes->data(), bytes->size(), limits);
    return id;
}

bool Https::finish_cached(double) { return m_shared->running.empty(); }  // the browser answers in its own time

void Https::cancel(Id id) {
    auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(), [id](const auto& c) { return c.first == id; });
    if (it == m_callbacks.end()) return;
    m_callbacks.erase(it);
    m_shared->drop(id);
}

void Https::cancel_all() {
    m_callbacks.clear();
    m_shared->running.clear();
    m_shared->done_ids.clear();
    m_shared->done_responses.clear();
}

void Https::deliver() {
    if (m_shared->done_ids.empty()) return;
    std::vector<Id> ids;
    std::vector<HttpsResponse> responses;
    ids.swap(m_shared->done_ids);
    responses.swap(m_shared->done_responses);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(), [&](const auto& c) { return c.first == ids[i]; });
        if (it == m_callbacks.end()) continue;  // cancelled meanwhile
        Callback callback = std::move(it->second);
        m_callbacks.erase(it);
        if (callback) callback(responses[i]);
    }
}

}  // namespace pk

extern "C" {

// The page's picture decoder answers here (the job may have been cancelled meanwhile).
EMSCRIPTEN_KEEPALIVE void pk_web_picture_decoded(uint32_t key, int w, int h, uint8_t* rgba) {
    auto it = pk::live_jobs().find(key);
    if (it != pk::live_jobs().end()) {
        pk::Job& job = *it->second;
        pk::Bitmap image;
        image.width = w;
        image.height = h;
        image.rgba.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
        job.response.image = std::move(image);
        job.finished();
    }
    std::free(rgba);
}

EMSCRIPTEN_KEEPALIVE void pk_web_picture_failed(uint32_t key, int too_large) {
    auto it = pk::live_jobs().find(key);
    if (it == pk::live_jobs().end()) return;
    pk::Job& job = *it->second;
    job.response.image_error = too_large ? "picture larger than its limit" : "the browser could not decode the picture";
    job.finished();
}

}  // extern "C"
