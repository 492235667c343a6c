// The 2D-canvas surface, for browsers that give no WebGL: textures are offscreen canvases drawn
// with drawImage under setTransform and globalAlpha. A 2D canvas cannot multiply a picture by a
// colour as it draws, so a tinted piece is tinted once on an offscreen canvas and kept, per
// (texture, source rectangle, colour); the cache is emptied whole when it grows large, as
// particles fading through colours would otherwise fill it.
#include <emscripten.h>

#include <algorithm>

#include "platform/web/web_drawer.h"

namespace {

EM_JS(int, pk_c2d_open, (), {
    const ctx = Module.canvas.getContext("2d", {alpha: false});
    if (!ctx) return 0;
    Module.pkCanvas2d = {
        ctx: ctx,
        textures: [null],
        tinted: new Map(),
        // The piece of texture `id` at (sx, sy, sw, sh) multiplied by the colour (0..255 channels).
        tint(id, sx, sy, sw, sh, r, g, b) {
            const key = id + "," + sx + "," + sy + "," + sw + "," + sh + "," + r + "," + g + "," + b;
            let piece = this.tinted.get(key);
            if (piece) return piece;
            if (this.tinted.size > 4096) this.tinted.clear();
            piece = document.createElement("canvas");
            piece.width = Math.max(1, Math.ceil(sw));
            piece.height = Math.max(1, Math.ceil(sh));
            const p = piece.getContext("2d");
            const source = this.textures[id];
            p.drawImage(source, sx, sy, sw, sh, 0, 0, sw, sh);
            p.globalCompositeOperation = "multiply";
            p.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
            p.fillRect(0, 0, piece.width, piece.height);
            p.globalCompositeOperation = "destination-in";  // the picture's own alpha back
            p.drawImage(source, sx, sy, sw, sh, 0, 0, sw, sh);
            this.tinted.set(key, piece);
            return piece;
        },
    };
    return 1;
});

EM_JS(int, pk_c2d_texture, (int w, int h, const uint8_t* rgba), {
    const c = Module.pkCanvas2d;
    const texture = document.createElement("canvas");
    texture.width = w;
    texture.height = h;
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h);
    texture.getContext("2d").putImageData(pixels, 0, 0);
    let id = c.textures.indexOf(null, 1);
    if (id < 0) id = c.textures.length;
    c.textures[id] = texture;
    return id;
});

EM_JS(void, pk_c2d_delete, (int id), {
    const c = Module.pkCanvas2d;
    c.textures[id] = null;
    const prefix = id + ",";
    for (const key of c.tinted.keys())
        if (key.startsWith(prefix)) c.tinted.delete(key);
});

EM_JS(void, pk_c2d_begin, (int w, int h), {
    const ctx = Module.pkCanvas2d.ctx;
    ctx.restore();  // the last frame's clip
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.imageSmoothingEnabled = true;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, w, h);
    ctx.save();
});

EM_JS(void, pk_c2d_clip, (int x, int y, int w, int h), {
    const ctx = Module.pkCanvas2d.ctx;
    ctx.restore();
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
});

EM_JS(void, pk_c2d_quad, (int id, double sx, double sy, double sw, double sh, double cx, double cy, double w, double h, double angle,
                          int flip, int r, int g, int b, double a), {
    const c = Module.pkCanvas2d;
    const ctx = c.ctx;
    const white = r === 255 && g === 255 && b === 255;
    const source = white ? c.textures[id] : c.tint(id, sx, sy, sw, sh, r, g, b);
    if (!source) return;
    const turn = angle * Math.PI / 180, cs = Math.cos(turn), sn = Math.sin(turn);
    // Clockwise on the screen (rows run down), about the centre.
    ctx.setTransform(flip ? -cs : cs, flip ? -sn : sn, -sn, cs, cx, cy);
    ctx.globalAlpha = a;
    if (white) ctx.drawImage(source, sx, sy, sw, sh, -w / 2, -h / 2, w, h);
    else ctx.drawImage(source, 0, 0, sw, sh, -w / 2, -h / 2, w, h);
});

// The texture mapped affinely onto the triangle, cut to it.
EM_JS(void, pk_c2d_triangle, (int id, const float* v, int r, int g, int b, double a), {
    const c = Module.pkCanvas2d;
    const ctx = c.ctx;
    const texture = c.textures[id];
    if (!texture) return;
    const tw = texture.width, th = texture.height;
    const f = HEAPF32.subarray(v >> 2, (v >> 2) + 12);
    const x0 = f[0], y0 = f[1], u0 = f[2] * tw, v0 = f[3] * th;
    const x1 = f[4], y1 = f[5], u1 = f[6] * tw, v1 = f[7] * th;
    const x2 = f[8], y2 = f[9], u2 = f[10] * tw, v2 = f[11] * th;
    // Only the texture's pixels under the triangle are drawn (and tinted).
    const sx = Math.max(0, Math.floor(Math.min(u0, u1, u2))), sy = Math.max(0, Math.floor(Math.min(v0, v1, v2)));
    const sw = Math.min(tw, Math.ceil(Math.max(u0, u1, u2))) - sx, sh = Math.min(th, Math.ceil(Math.max(v0, v1, v2))) - sy;
    if (sw <= 0 || sh <= 0) return;
    const white = r === 255 && g === 255 && b === 255;
    const source = white ? texture : c.tint(id, sx, sy, sw, sh, r, g, b);
    const det = (u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0);
    if (Math.abs(det) < 1e-9) return;
    // The affine map taking texture pixels (u, v) to target pixels (x, y).
    const ma = ((x1 - x0) * (v2 - v0) - (x2 - x0) * (v1 - v0)) / det;
    const mb = ((y1 - y0) * (v2 - v0) - (y2 - y0) * (v1 - v0)) / det;
    const mc = ((x2 - x0) * (u1 - u0) - (x1 - x0) * (u2 - u0)) / det;
    const md = ((y2 - y0) * (u1 - u0) - (y1 - y0) * (u2 - u0)) / det;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.lineTo(x2, y2);
    ctx.closePath();
    ctx.clip();
    ctx.setTransform(ma, mb, mc, md, x0 - ma * u0 - mc * v0, y0 - mb * u0 - md * v0);
    ctx.globalAlpha = a;
    if (white) ctx.drawImage(source, sx, sy, sw, sh, sx, sy, sw, sh);
    else ctx.drawImage(source, 0, 0, sw, sh, sx, sy, sw, sh);
    ctx.restore();
});

int to8(float v) { return int(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

namespace pk::web {

namespace {

class CanvasSurface final : public DrawSurface {
public:
    unsigned make_texture(int w, int h, const uint8_t* rgba) override { return unsigned(pk_c2d_texture(w, h, rgba)); }
    void delete_texture(unsigned texture) override { pk_c2d_delete(int(texture)); }
    void begin(int target_w, int target_h) override { pk_c2d_begin(target_w, target_h); }
    void clip(int x, int y, int w, int h) override { pk_c2d_clip(x, y, w, h); }

    void quad(const SurfaceQuad& q) override {
        pk_c2d_quad(int(q.texture), q.sx, q.sy, q.sw, q.sh, q.cx, q.cy, q.w, q.h, q.angle_deg, q.flip ? 1 : 0, to8(q.color.r),
                    to8(q.color.g), to8(q.color.b), std::clamp(q.color.a, 0.f, 1.f));
    }

    void triangle(unsigned texture, const SurfaceVertex& a, const SurfaceVertex& b, const SurfaceVertex& c, Color color) override {
        const float v[12] = {a.x, a.y, a.u, a.v, b.x, b.y, b.u, b.v, c.x, c.y, c.u, c.v};
        pk_c2d_triangle(int(texture), v, to8(color.r), to8(color.g), to8(color.b), std::clamp(color.a, 0.f, 1.f));
    }

    void end() override {}
    const char* name() const override { return "canvas2d"; }
};

}  // namespace

std::unique_ptr<DrawSurface> make_canvas2d_surface() {
    if (!pk_c2d_open()) return nullptr;
    return std::make_unique<CanvasSurface>();
}

}  // namespace pk::web
