// The page around the game: the loading bar, sound (Web Audio, started by the first touch, click
// or key, as browsers require), the back gesture as the back key, the save download on the
// settings page, and `pipkeep`, the calls a test driver makes (index.html?drive).
"use strict";

const statusText = document.getElementById("status");
const fill = document.getElementById("fill");

// Sound: buffers by clip id, voices by source. Clips that arrive before the first touch wait as
// samples; a play asked of a clip not yet made waits for it, as a pending clip's source does.
const pkAudio = {
  ctx: null, samples: new Map(), buffers: new Map(), voices: [], waiting: [],
  unlock() {
    if (this.ctx) { if (this.ctx.state === "suspended") this.ctx.resume(); return; }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    this.ctx = new AC();
    for (const [id, s] of this.samples) this.makeBuffer(id, s);
    this.samples.clear();
    const held = this.waiting;
    this.waiting = [];
    for (const v of held) this.buffers.has(v.id) ? this.start(v) : this.waiting.push(v);
  },
  makeBuffer(id, s) {
    if (s.data.length === 0) return;  // a clip without samples has nothing to play
    const buffer = this.ctx.createBuffer(1, s.data.length, s.rate);
    const out = buffer.getChannelData(0);
    for (let i = 0; i < s.data.length; i++) out[i] = s.data[i] / 32768;
    this.buffers.set(id, {buffer, loop: s.loop});
    const ready = this.waiting.filter((w) => w.id === id);
    this.waiting = this.waiting.filter((w) => w.id !== id);
    for (const w of ready) this.start(w);
  },
  clip(id, int16, rate, loop) {
    const s = {data: Int16Array.from(int16), rate, loop};
    if (this.ctx) this.makeBuffer(id, s); else this.samples.set(id, s);
  },
  play(source, id, oneShot, muted, loop, volume) {
    if (!oneShot) this.stopMain(source);
    const voice = {source, id, oneShot, muted, loop, volume};
    if (this.ctx && this.buffers.has(id)) this.start(voice);
    else if (this.ctx || loop) this.waiting.push(voice);  // music asked before the first touch starts with it
  },
  start(v) {
    const b = this.buffers.get(v.id);
    const node = this.ctx.createBufferSource();
    node.buffer = b.buffer;
    node.loop = v.loop || b.loop;
    const gain = this.ctx.createGain();
    gain.gain.value = v.muted ? 0 : v.volume;
    node.connect(gain).connect(this.ctx.destination);
    node.start();
    v.node = node; v.gain = gain;
    node.onended = () => { this.voices = this.voices.filter((x) => x !== v); };
    this.voices.push(v);
  },
  stopMain(source) {
    for (const v of this.voices) if (v.source === source && !v.oneShot) v.node.stop();
    this.waiting = this.waiting.filter((w) => !(w.source === source && !w.oneShot));
  },
  stop(source) {
    for (const v of this.voices) if (v.source === source) v.node.stop();
    this.waiting = this.waiting.filter((w) => w.source !== source);
  },
  mute(source, muted) {
    for (const v of this.voices) if (v.source === source) { v.muted = muted; v.gain.gain.value = muted ? 0 : v.volume; }
  },
};
for (const type of ["pointerdown", "touchstart", "keydown"]) window.addEventListener(type, () => pkAudio.unlock(), {capture: true});

var Module = {
  canvas: document.getElementById("canvas"),
  pkAudio,
  setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    if (text) statusText.textContent = text.replace(/\s*\(.*$/, "");
  },
  pkReady() {
    fill.style.width = "100%";
    document.getElementById("loading").style.display = "none";
  },
  pkFailed(message) { statusText.textContent = "This browser cannot run the game: " + message; },
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
};

// The back gesture (or the browser's back button) is the back key: one history entry is kept
// for the game to take it.
history.pushState({pipkeep: true}, "");
window.addEventListener("popstate", () => {
  if (Module._pk_web_back) Module._pk_web_back();
  history.pushState({pipkeep: true}, "");
});

// The save, as `pipkeep save --dump` prints it, downloadable while the settings page is shown.
const saveButton = document.getElementById("save");
saveButton.addEventListener("click", () => {
  const json = Module.UTF8ToString(Module._pk_web_save_json());
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([json + "\n"], {type: "application/json"}));
  link.download = "pipkeep-save.json";
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});
setInterval(() => {
  if (Module._pk_web_settings_shown) saveButton.style.display = Module._pk_web_settings_shown() ? "block" : "none";
}, 250);

// The test driver's calls.
window.pipkeep = {
  ready: () => typeof Module._pk_web_next === "function" && document.getElementById("loading").style.display === "none",
  start: (script) => Module.UTF8ToString(Module.ccall("pk_web_start", "number", ["string"], [script])),
  next: () => JSON.parse(Module.UTF8ToString(Module._pk_web_next())),
  step: (frames) => Module._pk_web_step(frames),
  events: () => Module._pk_web_events(),
  screen: () => Module._pk_web_screen(),
  save: () => Module.UTF8ToString(Module._pk_web_save_json()),
  ending: () => Module.UTF8ToString(Module._pk_web_ending()),
  hangInNextBatch: () => Module._pk_web_hang_in_next_batch(),
  runFree: () => Module._pk_web_run_free(),
  frameStats: () => JSON.parse(Module.UTF8ToString(Module._pk_web_frame_stats())),
};
