#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::share {

// A request to share files and a message through the system's share sheet. Fill it, then call
// share(). On the desktop the sheet is drawn by the engine over everything else: a persistent
// root "ShareSheet" with a preview of the first file ("ImgSharePreview"), the subject
// ("TxtShareSubject") and text ("TxtShareText"), a button that copies subject and text to the
// clipboard, one that opens the file in the system's viewer, and a close button
// ("BtnCloseShare"). A second share() replaces a sheet that is still open.
class NativeShare {
  public:
    // Adds a file to send. A path that names no regular file at this moment is left out.
    NativeShare& add_file(const std::filesystem::path& path);
    NativeShare& set_subject(std::string subject);
    NativeShare& set_text(std::string text);
    // The heading of the sheet; empty gives the sheet's own heading.
    NativeShare& set_title(std::string title);

    // Opens the share sheet with what the request holds. Needs a running engine (a world to draw
    // the sheet in); without one the request is logged and dropped.
    void share();

    const std::vector<std::filesystem::path>& files() const { return m_files; }
    const std::string& subject() const { return m_subject; }
    const std::string& text() const { return m_text; }
    const std::string& title() const { return m_title; }

  private:
    std::vector<std::filesystem::path> m_files;
    std::string m_subject;
    std::string m_text;
    std::string m_title;
};

// The file:// link of an absolute path, every byte outside the unreserved characters and "/"
// percent-encoded ("/tmp/shared img.png" -> "file:///tmp/shared%20img.png").
std::string file_url(const std::filesystem::path& path);

// The text the sheet's copy button puts on the clipboard: the subject, an empty line, the text
// (either part alone when the other is empty).
std::string clipboard_text(std::string_view subject, std::string_view text);

} // namespace engine::share
