#include "engine/engine.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

} // namespace

ResourceSearch find_resources(const Options& options, const AppInfo& info,
                              const std::filesystem::path& executable_folder) {
    ResourceSearch search;
    // Returns true when the search is over: the place is a folder, or it was named outright.
    auto look = [&](const std::filesystem::path& place, const std::string& why, bool final) {
        search.looked.push_back(place.string() + " (" + why + ")");
        if (is_folder(place)) {
            search.found = place;
            return true;
        }
        return final;
    };
    // A folder the user named is the only one tried: falling back to another would hide the mistake.
    if (!options.resources_dir.empty()) {
        look(options.resources_dir, "--resources", true);
        return search;
    }
    if (!info.resources_variable.empty()) {
        const char* value = std::getenv(info.resources_variable.c_str());
        if (value && *value) {
            look(value, "$" + info.resources_variable, true);
            return search;
        }
    }
    if (!info.installed_resources.empty() && !executable_folder.empty() &&
        look((executable_folder / info.installed_resources).lexically_normal(),
             "installed, beside the program", false))
        return search;
    if (!info.default_resources.empty())
        look(info.default_resources, "the source tree", false);
    return search;
}

std::filesystem::path executable_folder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

} // namespace engine
