#pragma once
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QPoint>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace support {

// The pixel the X server holds at `point` of `window`, all 32 bits of it (0xAARRGGBB in a visual
// with alpha): what is on screen whether or not the window has drawn a frame.
inline std::optional<std::uint32_t> serverPixelBits(const QWindow& window, QPoint point) {
    auto* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto cookie =
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window.winId()),
                      static_cast<int16_t>(point.x()), static_cast<int16_t>(point.y()), 1, 1, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, cookie, nullptr), &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4) return std::nullopt;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(reply.get()), sizeof pixel);
    return pixel;
}

// The colour the X server shows at `point` of `window`, as 0xRRGGBB (a 24-bit visual in 32-bit
// pixels). 0xFFFFFFFF when the server gives no pixel.
inline std::uint32_t serverPixel(const QWindow& window, QPoint point) {
    const auto pixel = serverPixelBits(window, point);
    return pixel ? *pixel & 0xFFFFFFu : 0xFFFFFFFFu;
}

}  // namespace support
