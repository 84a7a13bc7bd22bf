/*
 * Reads the drawn frame into a PNG on disk and passes a file to the share sheet. Share needs the
 * path SaveScreenshot returned, because the name on disk can differ from FILE_NAME.
 */
#include "screens/ScreenshotShare.h"

#include <engine/app.h>
#include <engine/capture.h>
#include <engine/services/share.h>

#include <memory>

std::filesystem::path ScreenshotShare::SaveScreenshot() {
    const int width = engine::app::screen_width();
    const int height = engine::app::screen_height();
    auto texture = std::make_unique<engine::Texture2D>(width, height);
    texture->read_pixels(0, 0, width, height, 0, 0);
    texture->apply();
    const std::filesystem::path path = engine::app::temporary_cache_path() / FILE_NAME;
    // In a cache folder that several users share, the name may be another user's file.
    const std::filesystem::path written = engine::files::write_own_file(path, texture->encode_to_png());
    // Skipped when the write throws; the unique_ptr then releases the texture as the stack
    // unwinds.
    engine::destroy(texture);
    return written;
}

void ScreenshotShare::Share(const std::filesystem::path& file, const std::string& subject,
                            const std::string& text) {
    engine::share::NativeShare request;
    request.add_file(file).set_subject(subject).set_text(text);
    request.set_title("");
    request.share();
}
