/*
 * Parses an SVG with librsvg, renders it on a temporary Cairo surface of one cell and copies the
 * result into the atlas buffer. The buffer is written only after a successful render. Surface,
 * context and handle are released whether the render succeeds or not; a failed load returns before
 * the surface and context exist.
 */
#include "scenes/icon_drawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

#include "platform/engine/log.h"

bool drawIcon(const std::string& file, std::vector<uint8_t>& pixels, int atlasWidth, int cellX, int cellY) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        engine::log("Icon ", file, " not loaded: ", error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return false;
    }
    const int cell = kIconCell;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell, cell);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(cell), double(cell)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!drawn) {
        engine::log("Icon ", file, " not drawn: ", error ? error->message : "unknown error");
        if (error) g_error_free(error);
    } else {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                // Cairo keeps premultiplied 0xAARRGGBB words in native byte order.
                uint32_t word;
                std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&word));
                const uint32_t a = word >> 24;
                uint8_t* out = &pixels[size_t(((cellY + y) * atlasWidth + cellX + x) * 4)];
                // Divides alpha back out, adding a / 2 to round: c = 64 at a = 128 gives (16320 +
                // 64) / 128 = 128. Alpha 0 yields 0 instead of a division by zero, and the cap
                // keeps the result within a byte.
                auto unpremultiply = [a](uint32_t c) { return uint8_t(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0); };
                out[0] = unpremultiply((word >> 16) & 0xff);
                out[1] = unpremultiply((word >> 8) & 0xff);
                out[2] = unpremultiply(word & 0xff);
                out[3] = uint8_t(a);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn;
}
