#include "engine/resources.h"

#include "core/diagnostics.h"
#include "core/process_state.h"
#include "core/warm_step.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/template.h"

#include <cstdint>
#include <system_error>

namespace engine {

namespace {

// When a file was last written and how long it is, to see whether it changed.
struct FileStamp {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    bool ok = false;
};

FileStamp stamp_of(const std::filesystem::path& file) {
    std::error_code time_error, size_error;
    FileStamp s{std::filesystem::last_write_time(file, time_error),
                std::filesystem::file_size(file, size_error)};
    s.ok = !time_error && !size_error;
    return s;
}

// A resource path is "/"-separated names below the root; anything that could step outside it
// (absolute paths, "..", empty names, backslashes, NUL) names nothing.
bool safe_resource_path(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (name.empty() || name == "." || name == "..")
            return false;
        for (char c : name)
            if (c == '\\' || c == '\0')
                return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace

Resources::Resources(std::filesystem::path root)
    : m_root(std::move(root)) {
    add_loader(Template::extension, [](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
        return Template::from_file(file);
    });
}

Resources::~Resources() {
    if (process_state().resources == this)
        process_state().resources = nullptr;
}

namespace {

// A kind's loader in one of the lists, in the place of the one it had.
template <class L>
void set_loader(std::vector<std::pair<std::string, L>>& loaders, std::string extension, L loader) {
    for (auto& [ext, existing] : loaders)
        if (ext == extension) {
            existing = std::move(loader);
            return;
        }
    loaders.emplace_back(std::move(extension), std::move(loader));
}

} // namespace

void Resources::add_loader(std::string extension, Loader loader) {
    set_loader(m_loaders, std::move(extension), std::move(loader));
}

void Resources::add_batch_loader(std::string extension, BatchLoader loader) {
    set_loader(m_batch_loaders, std::move(extension), std::move(loader));
}

void Resources::add_deferred_loader(std::string extension, Loader loader) {
    set_loader(m_deferred_loaders, std::move(extension), std::move(loader));
}

std::shared_ptr<Asset> Resources::load(std::string_view path) {
    for (auto& [ext, loader] : m_loaders)
        if (file(path, ext))
            return load_kind(path, ext);
    report_missing(path, ".*");
    return nullptr;
}

void Resources::report_missing(std::string_view path, std::string_view extension) const {
    // Once per path and run: a screen that asks again and again for a missing picture says so once.
    std::string key = "resources: " + m_root.string() + "\n" + std::string(path) + std::string(extension);
    if (!safe_resource_path(path))
        log::write_once(key, "resources: \"" + std::string(path) +
                                 "\" names nothing (a resource path is names below the resource folder)");
    else
        log::write_once(key, "resources: missing " +
                                 (m_root / (std::string(path) + std::string(extension))).string() +
                                 " (no such file)");
}

std::optional<std::filesystem::path> Resources::file(std::string_view path,
                                                     std::string_view extension) const {
    if (!safe_resource_path(path))
        return std::nullopt;
    std::string name = std::string(path) + std::string(extension);
    if (m_files_fixed)
        if (auto it = m_found.find(name); it != m_found.end())
            return it->second;
    std::optional<std::filesystem::path> found = m_root / std::filesystem::path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*found, ec))
        found.reset();
    if (m_files_fixed)
        m_found.emplace(std::move(name), found);
    return found;
}

std::vector<std::string> Resources::alive() const {
    std::vector<std::string> out;
    for (auto& [key, weak] : m_cache) {
        // A template kept by the cache alone is not in use.
        const bool kept = m_templates.count(key) > 0;
        if (weak.use_count() > (kept ? 1 : 0))
            out.push_back(key);
    }
    return out;
}

std::shared_ptr<Asset> Resources::load_kind(std::string_view path, std::string_view extension,
                                            Failure failure) {
    const Loader* loader = nullptr;
    for (auto& [ext, l] : m_loaders)
        if (ext == extension)
            loader = &l;
    if (!loader)
        return nullptr;
    const auto f = file(path, extension);
    if (!f) {
        if (failure == Failure::LogOnce)
            report_missing(path, extension);
        return nullptr;
    }

    std::string key(path);
    key += extension;
    // A kept template's file is looked at only where it matters: when nobody uses it (it may
    // have changed on disk since) and when it is read afresh. Fixed files never change.
    const bool is_template = extension == Template::extension;
    std::optional<FileStamp> stamp;
    const auto stamped = [&]() -> const FileStamp& {
        if (!stamp)
            stamp = m_files_fixed ? FileStamp{{}, 0, true} : stamp_of(*f);
        return *stamp;
    };
    if (auto kept = m_templates.find(key); kept != m_templates.end() && !m_files_fixed) {
        // Unused and changed on disk since: read again, as an asset nobody holds would be.
        if (kept->second.asset.use_count() == 1 &&
            (kept->second.written != stamped().written || kept->second.size != stamped().size))
            m_templates.erase(kept);
    }
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        if (auto asset = it->second.lock())
            return asset;
        m_cache.erase(it);
    }
    if (is_template)
        stamped(); // before the read: a change while reading is seen next time
    std::shared_ptr<Asset> asset;
    try {
        asset = (*loader)(*f);
    } catch (...) {
        if (failure == Failure::Throw)
            throw;
        // A file that does not decode gives nothing to the caller; the log says why, once.
        log::write_once(f->string(), describe_exception(std::current_exception()));
        return nullptr;
    }
    if (!asset) {
        if (failure == Failure::Throw)
            throw Error(f->string() + ": does not decode");
        return nullptr;
    }
    if (is_template && stamp->ok)
        m_templates[key] = KeptTemplate{asset, stamp->written, stamp->size};
    return keep(std::move(key), path, std::move(asset));
}

std::shared_ptr<Asset> Resources::keep(std::string key, std::string_view path, std::shared_ptr<Asset> asset) {
    asset->m_resource_path = std::string(path);
    m_cache[std::move(key)] = asset;
    return asset;
}

std::vector<std::shared_ptr<Asset>> Resources::load_all_kind(const std::vector<std::string>& paths,
                                                             std::string_view extension, Decode when) {
    std::vector<std::shared_ptr<Asset>> out(paths.size());
    const BatchLoader* batch = nullptr;
    for (auto& [ext, l] : m_batch_loaders)
        if (ext == extension)
            batch = &l;
    // Given out undecoded: each file opened in turn, by the loader that leaves the rest for later.
    BatchLoader deferred;
    if (when == Decode::WhenUsed)
        for (auto& [ext, l] : m_deferred_loaders)
            if (ext == extension) {
                deferred = [&loader = l](const std::vector<std::filesystem::path>& files) {
                    std::vector<std::shared_ptr<Asset>> given;
                    given.reserve(files.size());
                    for (const auto& f : files)
                        given.push_back(loader(f));
                    return given;
                };
                batch = &deferred;
            }
    if (!batch) {
        for (std::size_t i = 0; i < paths.size(); ++i)
            out[i] = load_kind(paths[i], extension);
        return out;
    }
    // What is in use already is shared; every other file is decoded once, all in one batch.
    std::vector<std::filesystem::path> files;
    std::vector<std::size_t> first_of_file;                  // index in `paths` of each file's first asker
    std::map<std::string, std::size_t, std::less<>> batched; // key -> index in `files`
    std::vector<std::size_t> file_of(paths.size(), SIZE_MAX);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto f = file(paths[i], extension);
        if (!f) {
            report_missing(paths[i], extension);
            continue;
        }
        std::string key = paths[i] + std::string(extension);
        if (auto it = m_cache.find(key); it != m_cache.end()) {
            if ((out[i] = it->second.lock()))
                continue;
            m_cache.erase(it);
        }
        if (auto it = batched.find(key); it != batched.end()) {
            file_of[i] = it->second;
            continue;
        }
        file_of[i] = files.size();
        batched.emplace(std::move(key), files.size());
        files.push_back(*f);
        first_of_file.push_back(i);
    }
    if (files.empty())
        return out;
    std::vector<std::shared_ptr<Asset>> loaded;
    try {
        loaded = (*batch)(files);
    } catch (...) {
        // Nothing of the batch is given out; the log says why, once.
        log::write_once(files.front().string(), describe_exception(std::current_exception()));
        return out;
    }
    loaded.resize(files.size());
    for (std::size_t n = 0; n < files.size(); ++n)
        if (loaded[n]) {
            const std::string& path = paths[first_of_file[n]];
            loaded[n] = keep(path + std::string(extension), path, std::move(loaded[n]));
        }
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (file_of[i] != SIZE_MAX)
            out[i] = loaded[file_of[i]];
    return out;
}

void Resources::warm_kind(const std::vector<std::string>& paths, std::string_view extension) {
    if (paths.empty())
        return;
    for (auto& [ext, asked] : m_warm_asked)
        if (ext == extension) {
            asked.insert(asked.end(), paths.begin(), paths.end());
            return;
        }
    m_warm_asked.emplace_back(std::string(extension), paths);
}

std::vector<std::shared_ptr<Asset>> Resources::WarmStep::load(Resources& r) {
    auto asked = std::move(r.m_warm_asked);
    r.m_warm_asked.clear();
    std::vector<std::shared_ptr<Asset>> loaded;
    for (auto& [extension, paths] : asked)
        for (auto& asset : r.load_all_kind(paths, extension))
            if (asset) {
                r.m_warm.push_back(asset);
                loaded.push_back(std::move(asset));
            }
    return loaded;
}

Resources* Resources::current() {
    return process_state().resources;
}

} // namespace engine
