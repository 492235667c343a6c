#pragma once
// Pictures kept no larger than they are shown. A picture over its limits' fit box is reduced by
// a whole factor as its rows arrive: each pixel becomes the alpha-weighted mean of a factor ×
// factor block (edge blocks are smaller), so a large picture never needs its full-size pixels.
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace pk {

// The factor a width × height picture is reduced by under these limits; 1 keeps it as it is.
int reduction_for(int width, int height, const ImageLimits& limits);

class RowReducer {
public:
    RowReducer(int width, int height, int factor);
    // The next source row: width * 4 bytes of straight RGBA, top to bottom.
    void add_row(const uint8_t* rgba);
    // The reduced picture, once every source row was added.
    Bitmap take();

private:
    void flush(int rows);
    int m_width, m_factor;
    int m_rows = 0;  // rows added to the block being summed
    int m_out_y = 0;
    std::vector<uint64_t> m_sums;  // per reduced pixel: red, green and blue times alpha, alpha
    Bitmap m_out;
};

// The whole picture through a RowReducer (where rows cannot be had one at a time).
Bitmap reduce(const Bitmap& image, int factor);

}  // namespace pk
