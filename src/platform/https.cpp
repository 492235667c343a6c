/*
 * Runs HTTPS GETs and cached-picture decodes on two worker threads and hands the results back to
 * the main thread. get() and get_cached() file a callback under a new id and push a job into
 * Shared under its mutex; the workers push ids and responses into the done lists, and deliver()
 * matches them to the callbacks. An answer counts only while its callback is still in m_callbacks,
 * so erasing that entry is what makes a cancel certain. Each worker starts with the first request
 * that needs it, and the destructor joins both.
 */
#include "platform/https.h"
#include "platform/https_text.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "platform/threads.h"

namespace pk {

namespace {

// The casts keep isspace defined for bytes over 127, which are negative where char is signed. The
// result still points into the caller's memory.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl holds raw pointers to this object (callback data, error buffer, private pointer), so a
// Job stays at one address behind its unique_ptr until its easy handle is cleaned up. The settings
// are a copy, so set_settings() does not touch a request already made.
struct Job {
    Https::Id id = 0;
    HttpsBody kind = HttpsBody::Text;
    HttpsSettings settings;
    HttpsResponse response;
    Https::Prepare prepare;
    CURL* easy = nullptr;
    size_t header_bytes = 0;
    bool too_large = false;
    bool headers_too_large = false;
    char error_buffer[CURL_ERROR_SIZE] = {};
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& job = *static_cast<Job*>(user);
    const size_t n = size * count;
    // A body of exactly the cap passes. With the default cap of 4194304 bytes, 4194000 held and
    // 1000 more arriving would make 4195000, so the transfer is cut before that piece is stored.
    if (job.response.body.size() + n > job.settings.max_body_bytes) {
        job.too_large = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    job.response.body.append(data, n);
    return n;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& job = *static_cast<Job*>(user);
    const size_t n = size * count;
    // Counted over the whole transfer: the lines of an interim answer still count after its
    // headers are cleared.
    job.header_bytes += n;
    if (job.header_bytes > job.settings.max_header_bytes) {
        job.headers_too_large = true;
        return 0;
    }
    std::string_view line = trim(std::string_view(data, n));
    if (line.starts_with("HTTP/")) {
        // A new status line (after an interim 100) starts a fresh header set.
        job.response.status_line = std::string(line);
        job.response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        job.response.headers.emplace_back(std::string(name), std::string(value));
        // Room for the announced body at once (within the cap), not grown by doubling as it comes.
        if (iequals(name, "Content-Length")) {
            // Only a hint for the reservation; on_body() still counts what really comes. Text that
            // is no number gives 0.
            const unsigned long long length = std::strtoull(std::string(value).c_str(), nullptr, 10);
            if (length <= job.settings.max_body_bytes) job.response.body.reserve(size_t(length));
        }
    }
    return n;
}

void configure(Job& job) {
    CURL* e = job.easy;
    const auto& s = job.settings;
    curl_easy_setopt(e, CURLOPT_URL, job.response.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.ca_file.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.total_timeout_ms);
    // Ends the transfer early when the announced length is already over the cap; a body without an
    // announced length is left to on_body().
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.max_body_bytes));
    // Without this libcurl may use signals for name lookup time-outs, which do not mix with
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Loopback addresses are reached directly even when the environment names a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pipkeep");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.error_buffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
}

// The size flags are tested before the result, because a callback that returned 0 shows up there
// only as a general write error. After an error the body is emptied but prepare still runs, so it
// has to expect a response with `error` set.
void finish(Job& job, CURLcode result) {
    auto& r = job.response;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.code);
    if (job.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body larger than " + std::to_string(job.settings.max_body_bytes) + " bytes";
    } else if (job.headers_too_large) {
        r.error = "headers larger than " + std::to_string(job.settings.max_header_bytes) + " bytes";
    } else if (result != CURLE_OK) {
        r.error = job.error_buffer[0] ? job.error_buffer : curl_easy_strerror(result);
    }
    if (!r.error.empty()) r.body.clear();
    if (job.kind == HttpsBody::Image && r.error.empty()) {
        // A picture request answered with another code gets neither image nor image_error; the
        // code alone tells.
        if (r.code == 200) {
            auto decoded = decode_png(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size(),
                                      job.settings.image_limits);
            if (auto* image = std::get_if<Bitmap>(&decoded)) r.image = std::move(*image);
            else r.image_error = std::get<std::string>(decoded);
        }
        if (job.prepare) job.prepare(r);  // the PNG's bytes are still in the body here
        r.body.clear();
        r.body.shrink_to_fit();
        return;
    }
    if (job.prepare) job.prepare(r);
}

// Pictures downloading at once; more wait their turn. A picture's body is held whole until it is
// decoded, so ten slides sent at once would otherwise hold ten bodies.
constexpr size_t k_max_pictures = 2;

struct CachedJob {
    Https::Id id = 0;
    const Files* files = nullptr;
    std::string name;
    ImageLimits limits;
};

HttpsResponse read_cached(const CachedJob& job) {
    HttpsResponse r;
    r.url = job.name;
    auto bytes = job.files->read_cache(job.name, job.limits.max_bytes);
    if (!bytes) {
        r.error = "cannot read the cache file " + job.name;
        return r;
    }
    // Set once the file is read, even if the decode then fails: image_error tells that case apart.
    r.code = 200;
    auto decoded = decode_png(bytes->data(), bytes->size(), job.limits);
    if (auto* image = std::get_if<Bitmap>(&decoded)) r.image = std::move(*image);
    else r.image_error = std::get<std::string>(decoded);
    return r;
}

}  // namespace

// State shared by the main thread and the workers; the network worker owns every curl handle.
struct Https::Shared {
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;
    std::vector<Id> cancels;
    // done_ids[i] belongs to done_responses[i], so both lists are pushed, swapped and cleared
    // together under one lock.
    std::vector<HttpsResponse> done_responses;
    std::vector<Id> done_ids;
    bool stop = false;
    bool cancel_everything = false;
    CURLM* multi = nullptr;
    std::thread worker;
    std::deque<CachedJob> cached;  // waiting for the picture worker
    bool decoding = false;         // the picture worker holds one
    std::condition_variable cached_ready, cached_done;
    std::thread picture_worker;

    void run();
    void run_pictures();
    // get() calls this with the mutex held, so the new thread's first pass waits for the lock and
    // then finds the job. The multi handle is made before the thread that uses it.
    void start() {
        global_init();
        multi = curl_multi_init();
        worker = std::thread([this] { run(); });
    }
    // curl_multi_wakeup may be called from another thread, and it is remembered: a wake that comes
    // just before curl_multi_poll makes that poll return at once.
    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }
};

// One picture at a time, below the frame's priority: a decode may take a while, never a frame.
void Https::Shared::run_pictures() {
    lower_thread_priority();
    for (;;) {
        CachedJob job;
        {
            std::unique_lock lock(mutex);
            cached_ready.wait(lock, [this] { return stop || !cached.empty(); });
            // Tested before the list is looked at, so waiting pictures are abandoned and the
            // destructor waits only for the one being decoded.
            if (stop) return;
            job = std::move(cached.front());
            cached.pop_front();
            // Set under the same lock as the pop, so finish_cached() cannot see an empty list
            // while a picture is still in hand.
            decoding = true;
        }
        HttpsResponse response = read_cached(job);
        {
            std::lock_guard lock(mutex);
            done_ids.push_back(job.id);
            done_responses.push_back(std::move(response));
            decoding = false;
        }
        cached_done.notify_all();
    }
}

// Each pass takes the new requests and cancels under the lock, applies the cancels, starts jobs,
// lets libcurl work, reports what finished and sleeps in the poll. Ask for ten pictures and one
// text together, and the text and two pictures start while eight pictures stay queued.
void Https::Shared::run() {
    std::map<Id, std::unique_ptr<Job>> running;
    std::deque<std::unique_ptr<Job>> queued;  // pictures waiting for a free picture slot
    size_t pictures = 0;                      // picture transfers running
    auto add = [&](std::unique_ptr<Job> job) {
        job->easy = curl_easy_init();
        configure(*job);
        curl_multi_add_handle(multi, job->easy);
        pictures += job->kind == HttpsBody::Image;
        const Id id = job->id;
        running.emplace(id, std::move(job));
    };
    // The handle leaves the multi handle and is cleaned up before the Job it points to is freed.
    // An id that is not running is ignored, so a cancel may arrive after its transfer ended.
    auto drop = [&](Id id) {
        auto it = running.find(id);
        if (it == running.end()) return;
        pictures -= it->second->kind == HttpsBody::Image;
        curl_multi_remove_handle(multi, it->second->easy);
        curl_easy_cleanup(it->second->easy);
        running.erase(it);
    };
    auto start_queued = [&] {
        while (!queued.empty() && pictures < k_max_pictures) {
            add(std::move(queued.front()));
            queued.pop_front();
        }
    };
    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        std::vector<Id> cancelled;
        bool everything = false;
        {
            std::lock_guard lock(mutex);
            if (stop) break;
            fresh.swap(incoming);
            cancelled.swap(cancels);
            everything = std::exchange(cancel_everything, false);
        }
        // Jobs in `fresh` are kept: cancel_all() emptied `incoming` when it set the flag, so what
        // is there now was asked for afterwards.
        if (everything) {
            queued.clear();
            while (!running.empty()) drop(running.begin()->first);
        }
        for (Id id : cancelled) {
            drop(id);
            queued.erase(std::remove_if(queued.begin(), queued.end(), [id](const auto& j) { return j->id == id; }), queued.end());
        }
        for (auto& job : fresh) {
            // A request made and cancelled between two passes is in both lists and is dropped
            // before it gets a handle.
            if (std::find(cancelled.begin(), cancelled.end(), job->id) != cancelled.end()) continue;
            if (job->kind == HttpsBody::Image) queued.push_back(std::move(job));
            else add(std::move(job));
        }
        start_queued();
        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Job* job = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
            if (!job) continue;
            // Done without the lock, since a decode or a prepare step may take long and the main
            // thread needs the mutex meanwhile.
            finish(*job, msg->data.result);
            {
                std::lock_guard lock(mutex);
                done_ids.push_back(job->id);
                done_responses.push_back(std::move(job->response));
            }
            // Comes last, because it frees the Job that the lines above read.
            drop(job->id);
        }
        if (!queued.empty() && pictures < k_max_pictures) continue;  // a slot came free: start the next at once
        // Sleeps until a socket is ready, wake() is called or 250 ms have passed.
        curl_multi_poll(multi, nullptr, 0, 250, nullptr);
    }
    while (!running.empty()) drop(running.begin()->first);
}

Https::Https(HttpsSettings settings) : m_shared(std::make_shared<Shared>()), m_settings(std::move(settings)) {}

// The flag is set under the mutex so the picture worker cannot miss it between testing its
// condition and falling asleep. The multi handle is cleaned up only after the join, when run() has
// taken every transfer out of it.
Https::~Https() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->cached_ready.notify_all();
    if (m_shared->picture_worker.joinable()) m_shared->picture_worker.join();
    if (!m_shared->multi) return;
    m_shared->wake();
    m_shared->worker.join();
    curl_multi_cleanup(m_shared->multi);
}

void Https::set_settings(HttpsSettings settings) { m_settings = std::move(settings); }

Https::Id Https::get(std::string url, HttpsBody kind, Callback callback, Prepare prepare) {
    const Id id = m_next_id++;
    m_callbacks.emplace_back(id, std::move(callback));
    auto job = std::make_unique<Job>();
    job->id = id;
    job->kind = kind;
    job->prepare = std::move(prepare);
    job->settings = m_settings;
    job->response.url = std::move(url);
    const bool https = job->response.url.size() > 8 && iequals(job->response.url.substr(0, 8), "https://");
    std::lock_guard lock(m_shared->mutex);
    // The refusal goes through the done lists like any answer, so the callback still waits for
    // deliver(). No worker is started and m_sent does not count it.
    if (!https) {
        HttpsResponse refused;
        refused.url = job->response.url;
        refused.error = "refused: not an https address";
        m_shared->done_ids.push_back(id);
        m_shared->done_responses.push_back(std::move(refused));
        return id;
    }
    if (!m_shared->multi) m_shared->start();
    m_shared->incoming.push_back(std::move(job));
    ++m_sent;
    m_shared->wake();
    return id;
}

Https::Id Https::get_cached(const Files& files, std::string name, Callback callback) {
    const Id id = m_next_id++;
    m_callbacks.emplace_back(id, std::move(callback));
    std::lock_guard lock(m_shared->mutex);
    if (!m_shared->picture_worker.joinable()) m_shared->picture_worker = std::thread([shared = m_shared.get()] { shared->run_pictures(); });
    m_shared->cached.push_back({id, &files, std::move(name), m_settings.image_limits});
    m_shared->cached_ready.notify_one();
    return id;
}

bool Https::finish_cached(double max_seconds) {
    std::unique_lock lock(m_shared->mutex);
    // True means the answers are already in the done lists, as the worker adds them under the lock
    // that clears `decoding`. Running out of time gives false.
    return m_shared->cached_done.wait_for(lock, std::chrono::duration<double>(max_seconds),
                                          [this] { return m_shared->cached.empty() && !m_shared->decoding; });
}

// A picture being decoded or a response already in the done lists is not recalled; deliver() finds
// no callback for it and skips it.
void Https::cancel(Id id) {
    auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(), [id](const auto& c) { return c.first == id; });
    if (it == m_callbacks.end()) return;
    m_callbacks.erase(it);
    std::lock_guard lock(m_shared->mutex);
    auto& cached = m_shared->cached;  // one not started yet is never read
    cached.erase(std::remove_if(cached.begin(), cached.end(), [id](const CachedJob& j) { return j.id == id; }), cached.end());
    if (!m_shared->multi) return;  // nothing was ever sent
    m_shared->cancels.push_back(id);
    m_shared->wake();
}

void Https::cancel_all() {
    m_callbacks.clear();
    std::lock_guard lock(m_shared->mutex);
    m_shared->cached.clear();
    m_shared->incoming.clear();
    // A transfer that finishes before the worker sees this flag may still add a response; its
    // callback is gone, so deliver() skips it.
    m_shared->cancel_everything = true;
    m_shared->done_ids.clear();
    m_shared->done_responses.clear();
    m_shared->wake();
}

void Https::deliver() {
    std::vector<Id> ids;
    std::vector<HttpsResponse> responses;
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->done_ids.empty()) return;
        // Swapped out so the callbacks run without the mutex: get() and cancel() lock it, and a
        // callback may call them.
        ids.swap(m_shared->done_ids);
        responses.swap(m_shared->done_responses);
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        // Looked up afresh for each answer, so a callback that cancels a later one of the same
        // batch still stops it.
        auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                               [&](const auto& c) { return c.first == ids[i]; });
        if (it == m_callbacks.end()) continue;  // cancelled meanwhile
        // Moved out and erased before the call, because a callback that calls get() may reallocate
        // m_callbacks and leave `it` dangling.
        Callback callback = std::move(it->second);
        m_callbacks.erase(it);
        if (callback) callback(responses[i]);
    }
}

}  // namespace pk
