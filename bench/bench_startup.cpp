// Start-up and window pacing of the real executable, measured from outside.
// - Launch to the first frame and to the first frame of the main screen, headless and in a
//   window under Xvfb, on every core and pinned to one; the median of five launches each. The
//   window is launched warm (a data folder an earlier launch filled) and cold (a fresh data
//   folder each time, as the first launch after an install: no atlas cache). The
//   game prints a line as each is shown (PIPKEEP_TRACE_STARTUP=1); the time is taken here,
//   from just before the fork to the line's arrival.
// - For the window, where that time goes: the game's start-up marks (video up, window, renderer,
//   atlas ready and uploaded, first update, draw and present; on the workers the atlas and
//   tables read and the clips made), each the median arrival over the launches.
// - The window's frame rate at 540 x 960 and at 1080 x 1920 with SDL's software renderer during
//   a busy battle (PIPKEEP_FRAME_STATS=1): frames after the first second, and the spread of
//   their intervals.
// Usage: bench_startup [path/to/pipkeep]   (default: ../src/pipkeep next to this program)
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Launch {
    double first_frame_ms = -1, main_screen_ms = -1;
    std::map<std::string, double> marks;  // "startup mark NAME": first arrival
    std::string output;
};

int last_allowed_cpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    int cpu = 0;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set)) cpu = i;
    return cpu;
}

// Runs the program with `env` added, reading its output as it comes; kills it after `limit_s`.
Launch run(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool pinned, double limit_s) {
    Launch out;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return out;
    const auto t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (pinned) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(last_allowed_cpu(), &one);
            sched_setaffinity(0, sizeof one, &one);
        }
        dup2(pipe_fds[1], 1);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, 2);
        close(pipe_fds[0]);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    std::string line;
    char buf[4096];
    bool done = false;
    while (!done) {
        const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (n == 0) break;
        if (n < 0) {
            if (ms > limit_s * 1000) {
                kill(child, SIGKILL);
                break;
            }
            usleep(200);
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            out.output += buf[i];
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            if (line.rfind("startup first-frame", 0) == 0 && out.first_frame_ms < 0) out.first_frame_ms = ms;
            if (line.rfind("startup main-screen", 0) == 0 && out.main_screen_ms < 0) out.main_screen_ms = ms;
            if (line.rfind("startup mark ", 0) == 0) {
                const std::string name = line.substr(13, line.find(' ', 13) - 13);
                out.marks.emplace(name, ms);
            }
            line.clear();
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Xvfb {
    pid_t pid = -1;
    std::string display;
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int null_fd = open("/dev/null", O_WRONLY);
            if (null_fd >= 0) { dup2(null_fd, 1); dup2(null_fd, 2); }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x2048x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0) display = ":" + std::string(buf, size_t(n - (buf[n - 1] == '\n' ? 1 : 0)));
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// A fresh data folder, removed with what the game wrote into it.
class DataDir {
public:
    DataDir() : m_path((fs::temp_directory_path() / "pipkeep-bench-XXXXXX").string()) {
        if (!::mkdtemp(m_path.data())) m_path.clear();
    }
    ~DataDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// argv's "DATA" is replaced by a data folder: the shared `warm` one, or a fresh one each launch.
void startup_case(const char* name, std::vector<std::string> argv, const std::vector<std::string>& env, bool pinned,
                  double goal_ms, bool breakdown, const DataDir* warm) {
    std::vector<double> first, main;
    std::map<std::string, std::vector<double>> marks;
    std::string sample;
    const auto data_arg = std::find(argv.begin(), argv.end(), "DATA");
    for (int i = 0; i < 5; ++i) {
        DataDir fresh;
        if (data_arg != argv.end()) *data_arg = warm ? warm->path() : fresh.path();
        Launch l = run(argv, env, pinned, 20);
        if (l.first_frame_ms >= 0) first.push_back(l.first_frame_ms);
        if (l.main_screen_ms >= 0) main.push_back(l.main_screen_ms);
        for (const auto& [mark, ms] : l.marks) marks[mark].push_back(ms);
        sample = l.output;
    }
    if (main.empty()) std::printf("  %s: no main screen seen; output: %s\n", name, sample.c_str());
    std::printf("  %-26s first frame %7.1f ms   main screen %7.1f ms   (median of 5)\n", name, median(first), median(main));
    if (breakdown && !marks.empty()) {
        std::vector<std::pair<double, std::string>> order;
        for (const auto& [mark, times] : marks) order.emplace_back(median(times), mark + (times.size() < 5 ? " (" + std::to_string(times.size()) + " of 5)" : ""));
        std::sort(order.begin(), order.end());
        std::printf("    where it goes (median arrival, ms after the launch):");
        for (size_t i = 0; i < order.size(); ++i) std::printf("%s%s %.1f", i % 4 ? ", " : "\n      ", order[i].second.c_str(), order[i].first);
        std::printf("\n");
    }
    std::printf("figure startup.%s.first_frame %.1f ms <=%.0f\n", name, median(first), goal_ms);
    if (main.empty()) std::printf("figure startup.%s.main_screen missing ms <=%.0f\n", name, goal_ms);
    else std::printf("figure startup.%s.main_screen %.1f ms <=%.0f\n", name, median(main), goal_ms);
}

void busy_battle(const std::string& game, const std::string& data, const std::vector<std::string>& env, const char* size,
                 const char* name) {
    std::vector<std::string> stats_env = env;
    stats_env.push_back("PIPKEEP_FRAME_STATS=1");
    Launch busy = run({game, "--data-dir", data, "--screen", "battle-busy", "--size", size, "--quit-after", "6"}, stats_env, false, 60);
    double fps = -1, p1 = 0, p50 = 0, p99 = 0, max = 0;
    size_t frames = 0;
    const size_t at = busy.output.find("frames ");
    if (at != std::string::npos)
        std::sscanf(busy.output.c_str() + at, "frames %zu fps %lf interval p1 %lf p50 %lf p99 %lf max %lf", &frames, &fps, &p1, &p50,
                    &p99, &max);
    std::printf("  busy battle, %s, software renderer: %.2f fps over %zu frames; interval p1 %.2f p50 %.2f p99 %.2f max %.2f ms\n",
                size, fps, frames, p1, p50, p99, max);
    // Paced to 60: within 1 % of it counts as 60.
    if (fps < 0) std::printf("figure %s.fps missing fps >=59.4\n", name);
    else std::printf("figure %s.fps %.2f fps >=59.4\n", name, fps);
    std::printf("figure %s.interval_p99 %.2f ms info\n", name, p99);
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const std::string game = argc > 1 ? argv[1] : (self.parent_path() / ".." / "src" / "pipkeep").lexically_normal().string();
    const DataDir warm;
    if (warm.path().empty()) return 1;

    std::printf("start-up of %s (launch to the frame shown)\n", game.c_str());
    const std::vector<std::string> trace = {"PIPKEEP_TRACE_STARTUP=1", "SDL_AUDIODRIVER=dummy"};
    const std::vector<std::string> headless = {game, "--headless", "--frames", "3", "--data-dir", "DATA"};
    startup_case("headless", headless, trace, false, 150, false, &warm);
    startup_case("headless_one_core", headless, trace, true, 300, false, &warm);

    Xvfb x;
    if (x.display.empty()) {
        std::printf("  window: Xvfb did not start\n");
        for (const char* name : {"window", "window_one_core", "window_cold", "window_cold_one_core"})
            std::printf("figure startup.%s.main_screen missing ms <=150\n", name);
        std::printf("figure window.fps missing fps >=59.4\n");
        std::printf("figure window_full.fps missing fps >=59.4\n");
        return 0;
    }
    std::vector<std::string> env = trace;
    env.push_back("DISPLAY=" + x.display);
    env.push_back("SDL_RENDER_DRIVER=software");
    const std::vector<std::string> windowed = {game, "--data-dir", "DATA", "--quit-after", "0.3"};
    // Cold first: the warm cases then find what their first launch left.
    startup_case("window_cold", windowed, env, false, 150, true, nullptr);
    startup_case("window_cold_one_core", windowed, env, true, 300, true, nullptr);
    startup_case("window", windowed, env, false, 150, true, &warm);
    startup_case("window_one_core", windowed, env, true, 300, true, &warm);
    busy_battle(game, warm.path(), env, "540x960", "window");
    busy_battle(game, warm.path(), env, "1080x1920", "window_full");
    return 0;
}
