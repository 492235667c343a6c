#!/usr/bin/python3
"""The browser build where the browser gives no WebGL: Chromium started with WebGL and the 3D
APIs switched off. The page must draw through its 2D canvas, reach the main screen with a
picture on it, and play the main walk to the headless player's end and save.

canvas2d_test.py BUILD_WEB PIPKEEP SCRIPTS_DIR OUT_DIR"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import web_test  # noqa: E402
from web_test import check  # noqa: E402

MAIN_SCREEN = 1

# Distinct colours on a 16 x 16 grid of the canvas, and the share of samples not black: a blank
# or failed frame is one colour.
SAMPLE = """(() => {
  const c = Module.canvas, ctx = c.getContext("2d");
  const seen = new Set(); let lit = 0, n = 0;
  for (let i = 0; i < 16; i++) for (let j = 0; j < 16; j++) {
    const p = ctx.getImageData(Math.floor((i + 0.5) * c.width / 16), Math.floor((j + 0.5) * c.height / 16), 1, 1).data;
    seen.add(p[0] + "," + p[1] + "," + p[2]); n++; if (p[0] + p[1] + p[2] > 30) lit++;
  }
  return [seen.size, lit / n];
})()"""


def main():
    served = web_test.serve_build(sys.argv)
    if not served:
        return 77
    (_, pipkeep, scripts, out), server, url = served
    browser = cdp.Browser(extra_args=("--disable-webgl", "--disable-3d-apis"))
    try:
        page = web_test.open_page(browser, url, drive=False)
        check(page.eval("!document.createElement('canvas').getContext('webgl')"), "the browser gives no WebGL")
        check(page.eval("pipkeep.surface()") == "canvas2d", "the page draws through the 2D canvas (%s)" % page.eval("pipkeep.surface()"))
        time.sleep(3)
        page.screenshot(os.path.join(out, "canvas2d-main-540x960.png"))
        check(page.eval("pipkeep.screen()") == MAIN_SCREEN, "the main screen is reached (screen %s)" % page.eval("pipkeep.screen()"))
        colours, lit = page.eval(SAMPLE)
        check(colours >= 8 and lit > 0.5, "the main screen is drawn (%d colours on a 16 x 16 grid, %.0f%% not black)" % (colours, lit * 100))
        page.close()
        web_test.compare_with_headless(browser, url, pipkeep, os.path.join(scripts, "main_walk.txt"), False,
                                       os.path.join(out, "walk"), "main walk on the 2D canvas (mouse)")
    finally:
        browser.close()
        server.shutdown()
    failed = len(web_test.failures)
    print("%d passed, %d failed" % (web_test.checks[0] - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
