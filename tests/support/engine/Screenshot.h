#pragma once
// A PNG the app wrote with --screenshot, read back as pixels for the app's window tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace AppTests {

// A box in canvas pixels (origin bottom left, y up).
struct PixelBox {
    int x, y, w, h;
};

struct Screenshot {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels; // ARGB, rows top down

    // Empty (w == 0) when the file is missing or unreadable; IMG_GetError() says why.
    static Screenshot Load(const std::filesystem::path& file) {
        Screenshot shot;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return shot;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return shot;
        shot.w = argb->w;
        shot.h = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            shot.pixels.insert(shot.pixels.end(), row, row + argb->w);
        }
        SDL_FreeSurface(argb);
        return shot;
    }

    // 0xRRGGBB at window pixel (x, y), y down.
    uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * w + x) & 0xFFFFFF; }

    // Pixels of a canvas box that differ from `other` there, or from `background` without it.
    int CountDiffering(const PixelBox& box, uint32_t background, const Screenshot* other = nullptr) const {
        int n = 0;
        for (int y = h - box.y - box.h; y < h - box.y; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                n += At(x, y) != (other ? other->At(x, y) : background) ? 1 : 0;
            }
        }
        return n;
    }

    // Pixels in the window rows [y0, y1) (y down) that differ from `background`.
    int CountOtherInRows(uint32_t background, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1 && y < h; ++y) {
            for (int x = 0; x < w; ++x) n += At(x, y) == background ? 0 : 1;
        }
        return n;
    }
};

// The sum of the red, green and blue channels of 0xRRGGBB.
inline int ChannelSum(uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
}

} // namespace AppTests
