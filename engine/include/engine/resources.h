#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Something the resource loader gives out. Shared: freed when the last user lets go.
class Asset {
  public:
    virtual ~Asset() = default;
    // The resource path it was loaded from ("Flashcards/Animal/cat").
    const std::string& resource_path() const { return m_resource_path; }

  private:
    friend class Resources;
    std::string m_resource_path;
};

// When load_all() decodes the assets it gives: all of them now, or each when it is first used
// (the pictures of a long grid, decoded as they come into view), where the kind can wait.
enum class Decode { Now, WhenUsed };

// The resource loader. A resource path is "/"-separated names without extension, relative to
// the resource root; the kind asked for picks the extension (a loader is registered per kind).
// Paths are taken exactly as written (case matters), and a path that leaves the root (an
// absolute path, "..", an empty name) gives nothing.
class Resources {
  public:
    explicit Resources(std::filesystem::path root);
    ~Resources();

    const std::filesystem::path& root() const { return m_root; }

    // Registers the loader of one kind: files with `extension` (".png") become assets of the
    // kind. The loader returns null for a file it cannot decode. Kinds are tried in the order
    // they were registered by load(path).
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file)>;
    void add_loader(std::string extension, Loader loader);
    // Registers a loader that decodes many files of one kind at once (the platform's pictures,
    // on worker threads where it has them); it gives one asset or null per file, in order.
    // load_all() uses it; load() keeps to the single loader.
    using BatchLoader =
        std::function<std::vector<std::shared_ptr<Asset>>(const std::vector<std::filesystem::path>& files)>;
    void add_batch_loader(std::string extension, BatchLoader loader);
    // Registers a loader that gives an asset before decoding it (a picture's size, from its
    // file's header): the asset decodes itself when first used. load_all() with
    // Decode::WhenUsed uses it; a kind without one is decoded now.
    void add_deferred_loader(std::string extension, Loader loader);

    // The asset of kind T (T::extension names its file type), or null: a missing file, a file
    // that does not decode, or a path that holds an asset of another kind all give null. A
    // missing or undecodable file is logged (path and reason) once per path in a run.
    template <class T> std::shared_ptr<T> load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(load_kind(path, T::extension));
    }
    // The assets of kind T at every path, in order, each as load<T>(path) would give it (the
    // same asset for a path already in use; null for one that gives nothing, logged once).
    // The files not yet loaded are decoded together, so a screen that is about to show many
    // pictures asks for them all here first; the result keeps them loaded while it is held.
    // With Decode::WhenUsed each file not yet loaded is only opened now (a file that is not
    // there gives null); one that turns out not to decode when used is logged then and shows
    // nothing.
    template <class T>
    std::vector<std::shared_ptr<T>> load_all(const std::vector<std::string>& paths,
                                             Decode when = Decode::Now) {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(paths.size());
        for (auto& asset : load_all_kind(paths, T::extension, when))
            out.push_back(std::dynamic_pointer_cast<T>(asset));
        return out;
    }
    // Whatever asset is at the path, trying the kinds in registration order; null when none.
    std::shared_ptr<Asset> load(std::string_view path);

    // Asks for the assets of kind T at the paths to be ready for a tap that may follow the
    // press now under way (the pictures of the screen the tap would open). They are loaded
    // together, as load_all() loads them, at the start of the next frame, so the frame that
    // asked (the press) is drawn first. The resources hold them until the end of the first
    // frame in which no pointer is held down and no scene load is pending: a tap's screen,
    // built by then, holds its own; after a cancelled tap they go the way of any asset
    // nobody holds. A path that gives nothing is logged as load() would log it.
    template <class T> void warm(const std::vector<std::string>& paths) { warm_kind(paths, T::extension); }

    // The file of the resource path with the extension, if it exists and lies inside the root.
    std::optional<std::filesystem::path> file(std::string_view path, std::string_view extension) const;

    // Loaded assets still alive (debug reporting at exit).
    std::vector<std::string> alive() const;

  private:
    // What a load does with a file that does not decode: logs it once per file in a run and
    // gives null (load()), or throws it to a caller that reports it itself (RethrowingLoad).
    enum class Failure { LogOnce, Throw };
    std::shared_ptr<Asset> load_kind(std::string_view path, std::string_view extension,
                                     Failure failure = Failure::LogOnce);
    std::vector<std::shared_ptr<Asset>> load_all_kind(const std::vector<std::string>& paths,
                                                      std::string_view extension, Decode when = Decode::Now);
    void warm_kind(const std::vector<std::string>& paths, std::string_view extension);
    // Names a freshly loaded asset by its path and shares it under `key`; gives it back.
    std::shared_ptr<Asset> keep(std::string key, std::string_view path, std::shared_ptr<Asset> asset);
    // Logs, once per path in a run, that nothing is at the path.
    void report_missing(std::string_view path, std::string_view extension) const;

    std::filesystem::path m_root;
    std::vector<std::pair<std::string, Loader>> m_loaders;
    std::vector<std::pair<std::string, BatchLoader>> m_batch_loaders;
    std::vector<std::pair<std::string, Loader>> m_deferred_loaders;
    // Assets are shared while in use: a second load of a path in use gives the same asset.
    std::map<std::string, std::weak_ptr<Asset>, std::less<>> m_cache;
    // Parsed templates stay, used or not, while their file is unchanged: a screen instantiated
    // again (a card on every visit to a grid) is not read and parsed again.
    struct KeptTemplate {
        std::shared_ptr<Asset> asset;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
    };
    std::map<std::string, KeptTemplate, std::less<>> m_templates;
    // warm(): the paths asked for, by kind, and the assets loaded for them and held.
    std::vector<std::pair<std::string, std::vector<std::string>>> m_warm_asked;
    std::vector<std::shared_ptr<Asset>> m_warm;
    // Whether the files under the root stay as they are for the whole run (a page's packed
    // resources): each file is then looked for once, and what was found is remembered.
    bool m_files_fixed = false;
    mutable std::map<std::string, std::optional<std::filesystem::path>, std::less<>> m_found;

  public:
    // The loader the shorthands act on: the running engine's, or null.
    static Resources* current();
    // The engine's side of warm(): its frame steps, defined in engine/src (core/warm_step.h).
    struct WarmStep;
    // Resources whose files cannot change during the run, defined in engine/src (core/fixed_files.h).
    struct FixedFiles;
    // Loads whose failures go to the caller, defined in engine/src (core/rethrowing_load.h).
    struct RethrowingLoad;
};

// Shorthands on Resources::current(), for app code: null when nothing is running.
template <class T> std::shared_ptr<T> load(std::string_view path) {
    Resources* r = Resources::current();
    return r ? r->load<T>(path) : nullptr;
}
// All nulls when nothing is running.
template <class T>
std::vector<std::shared_ptr<T>> load_all(const std::vector<std::string>& paths, Decode when = Decode::Now) {
    Resources* r = Resources::current();
    return r ? r->load_all<T>(paths, when) : std::vector<std::shared_ptr<T>>(paths.size());
}
// Nothing when nothing is running.
template <class T> void warm(const std::vector<std::string>& paths) {
    if (Resources* r = Resources::current())
        r->warm<T>(paths);
}

} // namespace engine
