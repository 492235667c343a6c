#!/usr/bin/python3
"""The browser build in a real headless Chromium (Debian's), against the headless player.

- Scripts are played on the page through real input events (mouse for the main walk, touch for
  the battle's drags, the Escape key for `key back`), frames stepped at exactly 1/60 s; the
  page's end state and stored save must equal the headless run of the same script and seed.
- A reload keeps the progress; a tab killed in the middle of a purchase's batch keeps the save
  from before it whole, and without the kill the purchase is kept whole.
- The frame rate of a busy battle, run on the browser's own frames, is printed (not judged:
  the machine is shared); screenshots go to the output folder.

web_test.py BUILD_WEB PIPKEEP SCRIPTS_DIR OUT_DIR"""
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

WIDTH, HEIGHT = 1080, 1920  # CSS pixels, one per canvas unit; shown at half scale (540 x 960)
failures = []
checks = [0]


def check(ok, what):
    checks[0] += 1
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def headless_run(pipkeep, script):
    data = tempfile.mkdtemp(prefix="pipkeep-web-headless-")
    run = subprocess.run([pipkeep, "--headless", "--play", script, "--data-dir", data], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise RuntimeError("headless run of %s failed: %s" % (script, run.stderr[-2000:]))
    ending = [l for l in run.stdout.splitlines() if l.startswith("pipkeep play:")][-1]
    dump = subprocess.run([pipkeep, "save", "--dump", "--data-dir", data], capture_output=True, text=True, timeout=60)
    return "screen=" + ending.split(" screen=", 1)[1], json.loads(dump.stdout)


def open_page(browser, url, drive=True):
    page = browser.new_page()
    page.size(WIDTH, HEIGHT, 0.5)
    page.goto(url + ("index.html?drive" if drive else "index.html"))
    page.wait_for("window.pipkeep && window.pipkeep.ready()", 120)
    return page


def play(page, script_text, touch=False, shots=None, stop_before_line=None, probe=None):
    """Plays a script on the page; returns the step it stopped before (or None at the end).
    `probe(page, step)` runs before each step the page hands out."""
    started = page.eval("pipkeep.start(%s)" % json.dumps(script_text))
    if started != "ok":
        raise RuntimeError("the page refused the script: %s" % started)
    while True:
        step = page.eval("pipkeep.next()")
        kind = step["do"]
        if kind == "end":
            return None, step["ending"]
        if kind == "fail":
            raise RuntimeError("the page's run failed (%s): %s" % (step["code"], step["message"]))
        if stop_before_line is not None and step.get("line", 0) >= stop_before_line:
            return step, None
        if probe:
            probe(page, step)
        before = page.eval("pipkeep.events()")
        if kind == "screenshot":
            page.screenshot(os.path.join(shots or ".", os.path.basename(step["name"])))
            continue
        if kind == "back":
            page.key("Escape", "Escape", 27)
            expected = 1
        elif kind == "tap":
            if shots:
                page.screenshot(os.path.join(shots, "line-%d.png" % step["line"]))
            x, y = step["at"]
            if touch:
                page.touch("touchStart", x, y)
                page.touch("touchEnd")
            else:
                page.mouse("mousePressed", x, y)
                page.mouse("mouseReleased", x, y)
            expected = 2
        elif kind == "drag":
            x, y = step["at"]
            page.touch("touchStart", x, y) if touch else page.mouse("mousePressed", x, y)
            for mx, my in step["moves"]:
                page.eval("pipkeep.step(1)")
                page.touch("touchMove", mx, my) if touch else page.mouse("mouseMoved", mx, my)
            ex, ey = step["end"]
            page.touch("touchEnd") if touch else page.mouse("mouseReleased", ex, ey)
            expected = 2 + len(step["moves"])
        else:
            x, y = step["at"]
            names = {"down": ("mousePressed", "touchStart"), "move": ("mouseMoved", "touchMove"), "up": ("mouseReleased", "touchEnd")}
            mouse_kind, touch_kind = names[kind]
            page.touch(touch_kind, x, y) if touch else page.mouse(mouse_kind, x, y)
            expected = 1
        got = page.eval("pipkeep.events()") - before
        if got != expected:
            raise RuntimeError("line %s: %d input events reached the game, %d expected" % (step["line"], got, expected))


def compare_with_headless(browser, url, pipkeep, script, touch, shots, name, probe=None):
    text = open(script).read()
    os.makedirs(shots, exist_ok=True)
    ending, save = headless_run(pipkeep, script)
    page = open_page(browser, url)
    try:
        page.eval("localStorage.clear()")  # the headless run starts from a fresh store too
        _, web_ending = play(page, text, touch=touch, shots=shots, probe=probe)
        web_save = json.loads(page.eval("pipkeep.save()"))
        sound = page.eval("[!!Module.pkAudio.ctx, Module.pkAudio.buffers.size, Module.pkAudio.samples.size]")
        check(sound[0] and sound[1] > 0, "%s: sound started with the first touch (%d clips in Web Audio; context %s, %d clips waiting)"
              % (name, sound[1], sound[0], sound[2]))
    finally:
        page.close()
    check(web_ending == ending, "%s: the page ends as the headless run (%s | headless %s)" % (name, web_ending, ending))
    differing = sorted(k for k in set(save) | set(web_save) if save.get(k) != web_save.get(k))
    check(not differing, "%s: the stored save equals the headless run's (%d keys%s)" % (
        name, len(save), "; differing: " + ", ".join("%s %r | headless %r" % (k, web_save.get(k), save.get(k)) for k in differing[:8])
        if differing else ""))
    return web_save


def serve_build(argv):
    """The arguments (BUILD_WEB PIPKEEP SCRIPTS_DIR OUT_DIR), the server of the build and its
    address; None without a browser build."""
    build, pipkeep, scripts, out = argv[1:5]
    if not os.path.exists(os.path.join(build, "pipkeep.wasm")):
        print("no browser build in %s (cmake --workflow --preset web): skipped" % build)
        return None
    os.makedirs(out, exist_ok=True)
    server = serve(build)
    return (build, pipkeep, scripts, out), server, "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    served = serve_build(sys.argv)
    if not served:
        return 77
    (build, pipkeep, scripts, out), server, url = served
    browser = cdp.Browser()
    try:
        # The page a player gets: the loading bar gives way to the main screen, letterboxed on a
        # desktop-shaped window.
        page = open_page(browser, url, drive=False)
        time.sleep(3)
        page.screenshot(os.path.join(out, "page-main-540x960.png"))
        page.size(1280, 720, 1.0, mobile=False)
        time.sleep(0.5)
        page.screenshot(os.path.join(out, "page-desktop-1280x720.png"))
        check(page.eval("pipkeep.screen()") >= 0, "the player's page runs a screen (%s)" % page.eval("pipkeep.screen()"))
        check(page.eval("pipkeep.surface()") == "webgl", "with WebGL at hand the page draws through it (%s)" % page.eval("pipkeep.surface()"))
        page.close()

        # The same scripts, the same ends and saves.
        walk = os.path.join(scripts, "main_walk.txt")
        title_line = next(i + 1 for i, l in enumerate(open(walk).read().splitlines()) if "press Title_Bttn" in l)
        seen = {}

        def on_settings_page(page, step):
            # The settings page is open before the walk leaves it: the save download is offered.
            if step.get("line") == title_line:
                time.sleep(0.5)
                seen["button"] = page.eval("getComputedStyle(document.getElementById('save')).display")
                seen["save"] = json.loads(page.eval("pipkeep.save()"))
        compare_with_headless(browser, url, pipkeep, walk, False, os.path.join(out, "walk"), "main walk (mouse)", on_settings_page)
        check(seen.get("button") == "block" and bool(seen.get("save")),
              "the settings page offers the save download (%s, %d keys)" % (seen.get("button"), len(seen.get("save") or {})))
        battle_save = compare_with_headless(browser, url, pipkeep, os.path.join(os.path.dirname(__file__), "battle_drags.txt"),
                                            True, os.path.join(out, "battle"), "battle with drags (touch)")

        # A reload keeps the progress: the store the walk left is read back whole.
        page = open_page(browser, url)
        page.eval("pipkeep.start('seed 3\\nat 0.5 expect-screen 1\\n')")
        reloaded = json.loads(page.eval("pipkeep.save()"))
        page.close()
        lost = sorted(k for k, v in battle_save.items() if reloaded.get(k) != v)
        check(not lost, "a reload keeps the progress (%d stored keys read back%s)" % (
            len(battle_save), "; lost: " + ", ".join(lost) if lost else ""))

        # A purchase is all or nothing: killed in the middle of its batch, the save is the one before it.
        spend = open(os.path.join(scripts, "meta_spend.txt")).read()
        buy_line = next(i + 1 for i, l in enumerate(spend.splitlines()) if "press Buy_Gold_Bttn" in l)
        page = open_page(browser, url)
        page.eval("localStorage.clear()")
        step, _ = play(page, spend, stop_before_line=buy_line)
        before = json.loads(page.eval("pipkeep.save()"))
        page.eval("pipkeep.hangInNextBatch()")
        x, y = step["at"]
        page.mouse("mousePressed", x, y)
        page.mouse("mouseReleased", x, y)
        page.ws.send(json.dumps({"id": 999999, "method": "Runtime.evaluate", "params": {"expression": "pipkeep.step(2)"}}))
        hung = not page.responsive(3)
        killed = browser.renderer_pids()
        for pid in killed:
            os.kill(pid, 9)
        page.close()
        time.sleep(1)
        page = open_page(browser, url)
        page.eval("pipkeep.start('seed 3\\nat 0.5 expect-screen 1\\n')")
        after_kill = json.loads(page.eval("pipkeep.save()"))
        page.close()
        check(hung and bool(killed) and after_kill == before,
              "a tab killed inside the purchase's batch keeps the save from before it (page stuck in the batch: %s, %d renderer(s) killed)"
              % (hung, len(killed)))
        page = open_page(browser, url)
        page.eval("localStorage.clear()")
        play(page, spend, stop_before_line=buy_line + 1)
        bought = json.loads(page.eval("pipkeep.save()"))
        page.close()
        changed = sorted(k for k in set(before) | set(bought) if before.get(k) != bought.get(k))
        check(bool(changed), "without the kill the purchase is kept whole (%s)" % ", ".join(changed))

        # A busy battle on the browser's own frames, beside the rate the browser gives an empty page.
        page = browser.new_page()
        page.size(WIDTH, HEIGHT, 0.5)
        empty_rate = page.eval("new Promise((done) => { let n = 0; const t0 = performance.now();"
                               " const f = () => { n++; if (performance.now() - t0 < 3000) requestAnimationFrame(f);"
                               " else done(n * 1000 / (performance.now() - t0)); }; requestAnimationFrame(f); })")
        page.close()
        print("figure web_empty_page_fps %.1f" % empty_rate, flush=True)
        page = open_page(browser, url)
        page.eval("pipkeep.start('seed 2\\nscreen battle-busy\\n')")
        page.eval("pipkeep.step(60)")
        page.eval("pipkeep.runFree()")
        time.sleep(1)
        first = page.eval("pipkeep.frameStats()")
        t0 = time.time()
        time.sleep(5)
        last = page.eval("pipkeep.frameStats()")
        span = time.time() - t0
        page.screenshot(os.path.join(out, "busy-battle-540x960.png"))
        page.close()
        frames = last["frames"] - first["frames"]
        ms = (last["ms"] - first["ms"]) / max(1, frames)
        print("figure web_busy_battle_fps %.1f (%d frames in %.1f s, %.2f ms of game and drawing a frame, %d objects)" % (
            frames / span, frames, span, ms, last["objects"]), flush=True)
        check(frames > 0, "the busy battle runs on the browser's frames")
        wasm = os.path.getsize(os.path.join(build, "pipkeep.wasm"))
        print("figure web_wasm_bytes %d" % wasm)
    finally:
        browser.close()
        server.shutdown()
    print("%d passed, %d failed" % (checks[0] - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
