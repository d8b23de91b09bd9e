#include "listing/DistinctNames.h"

#include <string_view>
#include <unordered_set>

namespace sg::listing {
namespace {

// A listing's names end in ".jpg"; a STAC item's PNG preview in ".png".
bool EndsWith(const std::string& name, std::string_view extension) {
    return name.size() >= extension.size() && std::string_view(name).substr(name.size() - extension.size()) == extension;
}

std::string WithSuffix(const std::string& name, const std::string& suffix) {
    const bool extension = EndsWith(name, ".jpg") || EndsWith(name, ".png");
    const std::size_t at = extension ? name.size() - 4 : name.size();
    return name.substr(0, at) + suffix + name.substr(at);
}

} // namespace

std::vector<int> MakeNamesDistinct(std::vector<std::string>& names) {
    std::vector<int> renamed;
    std::unordered_set<std::string> taken;
    taken.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (taken.insert(names[i]).second) continue;
        const std::string suffix = "-" + std::to_string(i + 1);
        // With "a-3.jpg", "a.jpg", "a.jpg", item 3 first gives "a-3.jpg", which is taken, then
        // "a-3-3.jpg".
        std::string name = WithSuffix(names[i], suffix);
        // Only a listing built to collide reaches this: the name with the suffix taken as well.
        while (!taken.insert(name).second) name = WithSuffix(name, suffix);
        names[i] = std::move(name);
        renamed.push_back(static_cast<int>(i + 1));
    }
    return renamed;
}

} // namespace sg::listing
