// The WebGL surface: every piece as textured triangles, in batches that end where the texture
// or the clip changes.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/log.h"
#include "platform/web/web_drawer.h"

namespace pk::web {

namespace {

// std::cos and std::sin take radians, while SurfaceQuad gives its angle in degrees.
constexpr float k_deg = 3.14159265f / 180.f;

// Positions arrive in target pixels with rows from the top and leave in clip space. With u_target
// 800 x 600, x 0 becomes -1 and 800 becomes 1, while y 0 becomes 1 and 600 becomes -1, so the y
// axis is turned over here. begin() sets u_target.
const char* k_vertex_shader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_target;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_target.x * 2.0 - 1.0, 1.0 - a_pos.y / u_target.y * 2.0, 0.0, 1.0);
}
)";

const char* k_fragment_shader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }
)";

// Clamps before scaling so a channel cannot spill into its neighbour, then rounds: 0.5 becomes
// 128. Red sits in the lowest byte, which on little-endian WebAssembly gives memory order r, g, b,
// a, as a_color reads it.
uint32_t pack(Color c) {
    auto to8 = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return to8(c.r) | (to8(c.g) << 8) | (to8(c.b) << 16) | (to8(c.a) << 24);
}

// A failed compile is only logged and the shader is returned all the same; link() then catches it
// through the link status.
unsigned compile(unsigned kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        log_line(std::string("shader: ") + log);
    }
    return shader;
}

class GlSurface final : public DrawSurface {
public:
    // Must succeed before any drawing call. The buffer binding, attribute pointers and blend mode
    // set here are never set again by this class, so other code changing them in the same context
    // would break the drawing.
    bool link() {
        const unsigned vs = compile(GL_VERTEX_SHADER, k_vertex_shader), fs = compile(GL_FRAGMENT_SHADER, k_fragment_shader);
        m_program = glCreateProgram();
        glAttachShader(m_program, vs);
        glAttachShader(m_program, fs);
        glLinkProgram(m_program);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        if (!linked) {
            log_line("cannot draw: the WebGL program did not link");
            glDeleteProgram(m_program);
            m_program = 0;
            return false;
        }
        glUseProgram(m_program);
        const int at_pos = glGetAttribLocation(m_program, "a_pos");
        const int at_uv = glGetAttribLocation(m_program, "a_uv");
        const int at_color = glGetAttribLocation(m_program, "a_color");
        m_u_target = glGetUniformLocation(m_program, "u_target");
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(unsigned(at_pos));
        glEnableVertexAttribArray(unsigned(at_uv));
        glEnableVertexAttribArray(unsigned(at_color));
        // The pointers refer to the buffer bound at this moment, so glBindBuffer has to come
        // first. The offsets are 0 for x, 8 for u and 16 for rgba, with a stride of 20 bytes.
        glVertexAttribPointer(unsigned(at_pos), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(unsigned(at_uv), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(unsigned(at_color), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, rgba)));
        glEnable(GL_BLEND);
        // The blend itself multiplies by the source alpha, so textures and colours must not be
        // premultiplied.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Room for 4096 quads of six vertices; a larger batch still works, but the vector has to
        // grow.
        m_vertices.reserve(6 * 4096);
        return true;
    }

    ~GlSurface() override {
        if (m_buffer) glDeleteBuffers(1, &m_buffer);
        if (m_program) glDeleteProgram(m_program);
    }

    // Flushes first because the queued vertices belong to the texture bound now, and the bind
    // below would replace it.
    unsigned make_texture(int w, int h, const uint8_t* rgba) override {
        flush();
        unsigned t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // No mipmaps are made, so the default minifying filter would leave the texture incomplete.
        // WebGL 1 also needs clamped edges for sizes that are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        m_bound = 0;
        return t;
    }

    // Queued triangles may still sample this texture, so they are drawn before it goes. GL may
    // hand the same name out again, hence the reset of m_bound.
    void delete_texture(unsigned texture) override {
        flush();
        glDeleteTextures(1, &texture);
        m_bound = 0;
    }

    void begin(int target_w, int target_h) override {
        m_target_h = target_h;
        glViewport(0, 0, target_w, target_h);
        glUseProgram(m_program);
        glUniform2f(m_u_target, float(target_w), float(target_h));
        // glClear obeys the scissor box, so with the test on, only the last clip rectangle would
        // turn black.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        m_bound = 0;
    }

    void clip(int x, int y, int w, int h) override {
        flush();
        // In a target 600 rows high, y 100 with h 200 gives a lower edge of 300.
        glScissor(x, m_target_h - (y + h), w, h);  // GL counts rows from the bottom
    }

    void quad(const SurfaceQuad& q) override {
        use(q.texture);
        float u0 = q.sx / q.tex_w, u1 = (q.sx + q.sw) / q.tex_w, v0 = q.sy / q.tex_h, v1 = (q.sy + q.sh) / q.tex_h;
        // Swapping only the u values mirrors the picture left to right; the corners stay where
        // they are.
        if (q.flip) std::swap(u0, u1);
        // Clockwise on the screen (y down), about the centre, as the window turns a picture.
        const float cs = std::cos(q.angle_deg * k_deg), sn = std::sin(q.angle_deg * k_deg);
        const uint32_t rgba = pack(q.color);
        // At 90 degrees cs is 0 and sn is 1, so the offset (10, 0) becomes (0, 10): the right side
        // turns to the bottom.
        const auto corner = [&](float lx, float ly, float u, float v) {
            return Vertex{q.cx + lx * cs - ly * sn, q.cy + lx * sn + ly * cs, u, v, rgba};
        };
        const float hw = q.w * 0.5f, hh = q.h * 0.5f;
        const Vertex a = corner(-hw, -hh, u0, v0), b = corner(hw, -hh, u1, v0), d = corner(-hw, hh, u0, v1), e = corner(hw, hh, u1, v1);
        // Two triangles share the diagonal from b (top right) to d (bottom left).
        m_vertices.insert(m_vertices.end(), {a, b, d, b, e, d});
    }

    void triangle(unsigned texture, const SurfaceVertex& a, const SurfaceVertex& b, const SurfaceVertex& c, Color color) override {
        use(texture);
        const uint32_t rgba = pack(color);
        for (const SurfaceVertex* v : {&a, &b, &c}) m_vertices.push_back({v->x, v->y, v->u, v->v, rgba});
    }

    void end() override { flush(); }
    const char* name() const override { return "webgl"; }

private:
    // The layout must match the attribute pointers set in link().
    struct Vertex {
        float x, y, u, v;
        uint32_t rgba;
    };

    // The flush comes before the bind because glDrawArrays samples whatever texture is bound when
    // it runs.
    void use(unsigned texture) {
        if (texture == m_bound) return;
        flush();
        glBindTexture(GL_TEXTURE_2D, texture);
        m_bound = texture;
    }

    // Each batch replaces the buffer's whole contents. clear() keeps the vector's capacity for the
    // next batch.
    void flush() {
        if (m_vertices.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_vertices.size()));
        m_vertices.clear();
    }

    // m_bound 0 means that no known texture is bound, which makes the next use() of a real texture
    // bind it.
    unsigned m_program = 0, m_buffer = 0, m_bound = 0;
    int m_u_target = -1, m_target_h = 0;
    std::vector<Vertex> m_vertices;
};

}  // namespace

std::unique_ptr<DrawSurface> make_webgl_surface() {
    auto surface = std::make_unique<GlSurface>();
    if (!surface->link()) return nullptr;
    return surface;
}

}  // namespace pk::web
