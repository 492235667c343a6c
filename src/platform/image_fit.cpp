/*
 * Shrinks RGBA pictures with a box filter fed one row at a time. reduction_for picks the factor,
 * add_row sums rows into m_sums, and flush turns the sums into one output row and clears them for
 * the next block. take comes last, because it flushes a partial block and moves the picture out.
 */
#include "platform/image_fit.h"

#include <algorithm>

namespace pk {

int reduction_for(int width, int height, const ImageLimits& limits) {
    int factor = 1;
    // Rounds up so the result fits the box: width 1000 with fit_width 300 gives 1299 / 300 = 4, so
    // 250 pixels.
    if (limits.fit_width > 0) factor = std::max(factor, (width + limits.fit_width - 1) / limits.fit_width);
    if (limits.fit_height > 0) factor = std::max(factor, (height + limits.fit_height - 1) / limits.fit_height);
    return factor;
}

RowReducer::RowReducer(int width, int height, int factor) : m_width(width), m_factor(std::max(1, factor)) {
    m_out.width = (width + m_factor - 1) / m_factor;
    m_out.height = (height + m_factor - 1) / m_factor;
    m_out.rgba.assign(size_t(m_out.width) * size_t(m_out.height) * 4, 0);
    m_sums.assign(size_t(m_out.width) * 4, 0);
}

void RowReducer::add_row(const uint8_t* rgba) {
    // Surplus rows are dropped, since flush would otherwise write past the picture.
    if (m_out_y >= m_out.height) return;
    for (int x = 0; x < m_width; ++x) {
        const uint8_t* p = rgba + size_t(x) * 4;
        uint64_t* s = &m_sums[size_t(x / m_factor) * 4];
        const uint64_t a = p[3];
        s[0] += p[0] * a;
        s[1] += p[1] * a;
        s[2] += p[2] * a;
        s[3] += a;
    }
    if (++m_rows == m_factor) flush(m_rows);
}

void RowReducer::flush(int rows) {
    uint8_t* out = &m_out.rgba[size_t(m_out_y) * size_t(m_out.width) * 4];
    for (int x = 0; x < m_out.width; ++x) {
        uint64_t* s = &m_sums[size_t(x) * 4];
        // The last column may be narrower: width 10 and factor 4 leave min(4, 10 - 8) = 2 pixels
        // per row.
        const uint64_t pixels = uint64_t(std::min(m_factor, m_width - x * m_factor)) * uint64_t(rows);
        // Colour weighted by alpha, so fully transparent pixels lend the block no colour.
        if (s[3] > 0)
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = uint8_t((s[c] + s[3] / 2) / s[3]);
        // Alpha is averaged over all pixels, transparent ones included; adding half the divisor
        // rounds to nearest.
        out[x * 4 + 3] = uint8_t((s[3] + pixels / 2) / pixels);
        s[0] = s[1] = s[2] = s[3] = 0;
    }
    m_rows = 0;
    ++m_out_y;
}

Bitmap RowReducer::take() {
    if (m_rows > 0) flush(m_rows);  // the last, shorter block
    return std::move(m_out);
}

Bitmap reduce(const Bitmap& image, int factor) {
    RowReducer reducer(image.width, image.height, factor);
    for (int y = 0; y < image.height; ++y) reducer.add_row(&image.rgba[size_t(y) * size_t(image.width) * 4]);
    return reducer.take();
}

}  // namespace pk
