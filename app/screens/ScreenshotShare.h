#pragma once
#include <filesystem>
#include <string>

// What the two share buttons (quiz screen and result panel) have in common: the screenshot
// written to the cache folder and the share request made of it.
class ScreenshotShare {
  public:
    ScreenshotShare() = delete;

    // The shared file's name, with its space.
    inline static const std::string FILE_NAME = "shared img.png";

    // Captures the whole screen as drawn in the last frame into an RGB texture, writes it as a
    // PNG to the temporary cache folder (replacing the earlier file) and frees the texture.
    // Returns the file's path (FILE_NAME, or a name of this user's own when the cache folder is
    // shared and FILE_NAME there is another user's file). Throws engine::Error when the file cannot be
    // written: the task that called it then ends there, and nothing is shared.
    static std::filesystem::path SaveScreenshot();

    // Opens the share sheet with the file (kept only if it exists), the subject and the text,
    // under an empty title.
    static void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text);
};
