#include "stac/StacItems.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "stac/StacSearch.h"
#include "state/StepError.h"

namespace sg::stac {
namespace {

// Object members in file order: the first asset with the role "overview" is
// the first in the file.
using json = nlohmann::ordered_json;

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The media type without parameters, in lower case.
std::string BareMediaType(const json& asset) {
    const auto type = asset.find("type");
    if (type == asset.end() || !type->is_string()) return {};
    std::string text = type->get<std::string>();
    text = text.substr(0, text.find(';'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasRole(const json& asset, std::string_view role) {
    const auto roles = asset.find("roles");
    if (roles == asset.end() || !roles->is_array()) return false;
    for (const json& r : *roles) {
        if (r.is_string() && r.get<std::string>() == role) return true;
    }
    return false;
}

std::string HrefOf(const json& asset) {
    if (!asset.is_object()) return {};
    const auto href = asset.find("href");
    return href != asset.end() && href->is_string() ? href->get<std::string>() : std::string();
}

bool IsJpegAsset(const json& asset) { return asset.is_object() && BareMediaType(asset) == "image/jpeg"; }

// The key of the browse asset, or empty.
std::string BrowseAssetKey(const json& assets, const std::string& chosen) {
    if (!assets.is_object()) return {};
    if (!chosen.empty()) return assets.contains(chosen) ? chosen : std::string();
    const auto browse = assets.find("reduced_resolution_browse");
    if (browse != assets.end() && IsJpegAsset(*browse)) return browse.key();
    for (auto it = assets.begin(); it != assets.end(); ++it) {
        if (IsJpegAsset(*it) && HasRole(*it, "overview")) return it.key();
    }
    const auto thumbnail = assets.find("thumbnail");
    if (thumbnail != assets.end() && IsJpegAsset(*thumbnail)) return thumbnail.key();
    return {};
}

// A whole number given as a number or as a text of digits ("044").
std::optional<int> WholeNumber(const json& properties, const char* key) {
    const auto value = properties.find(key);
    if (value == properties.end()) return std::nullopt;
    if (value->is_number_integer()) return value->get<int>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (d == static_cast<double>(static_cast<int>(d))) return static_cast<int>(d);
        return std::nullopt;
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        if (IsDigits(text) && text.size() <= 6) return std::stoi(text);
    }
    return std::nullopt;
}

std::string TextOf(const json& object, const char* key) {
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// The absolute href of the item's "self" link, or empty.
std::string SelfHref(const json& feature) {
    const auto links = feature.find("links");
    if (links == feature.end() || !links->is_array()) return {};
    for (const json& link : *links) {
        if (!link.is_object() || TextOf(link, "rel") != "self") continue;
        const std::string href = TextOf(link, "href");
        if (href.find("://") != std::string::npos) return href;
    }
    return {};
}

// A position [lon, lat, ...] of finite numbers.
std::optional<std::array<double, 2>> PositionOf(const json& position) {
    if (!position.is_array() || position.size() < 2 || !position[0].is_number() || !position[1].is_number()) {
        return std::nullopt;
    }
    const double lon = position[0].get<double>();
    const double lat = position[1].get<double>();
    if (!std::isfinite(lon) || !std::isfinite(lat)) return std::nullopt;
    return std::array<double, 2>{lon, lat};
}

// The outer ring of a Polygon or of a MultiPolygon's first polygon, without
// its closing point; empty for any other geometry or a ring of fewer than
// three positions.
std::vector<std::array<double, 2>> FootprintOf(const json& feature) {
    const auto geometry = feature.find("geometry");
    if (geometry == feature.end() || !geometry->is_object()) return {};
    const std::string type = geometry->value("type", std::string());
    const auto coordinates = geometry->find("coordinates");
    if (coordinates == geometry->end() || !coordinates->is_array() || coordinates->empty()) return {};
    const json* rings = nullptr;
    if (type == "Polygon") {
        rings = &*coordinates;
    } else if (type == "MultiPolygon" && (*coordinates)[0].is_array()) {
        rings = &(*coordinates)[0];
    }
    if (rings == nullptr || rings->empty() || !(*rings)[0].is_array()) return {};
    std::vector<std::array<double, 2>> ring;
    for (const json& position : (*rings)[0]) {
        const auto point = PositionOf(position);
        if (!point) return {};
        ring.push_back(*point);
    }
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    if (ring.size() < 3) return {};
    return ring;
}

// The bbox recorded by the search that wrote the file.
std::optional<std::array<double, 4>> SearchBoxOf(const json& document) {
    const auto search = document.find(kSearchMember);
    if (search == document.end() || !search->is_object()) return std::nullopt;
    const auto bbox = search->find("bbox");
    if (bbox == search->end() || !bbox->is_array() || bbox->size() != 4) return std::nullopt;
    std::array<double, 4> box{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*bbox)[i].is_number()) return std::nullopt;
        box[i] = (*bbox)[i].get<double>();
        if (!std::isfinite(box[i])) return std::nullopt;
    }
    return box;
}

StacItem ItemOf(const json& feature, std::size_t number, const std::string& assetKey) {
    if (!feature.is_object()) throw StepError("Item " + std::to_string(number) + " is not a JSON object");
    const auto id = feature.find("id");
    if (id == feature.end() || !(id->is_string() || id->is_number_integer())) {
        throw StepError("Item " + std::to_string(number) + " has no id");
    }
    StacItem item;
    item.id = id->is_string() ? id->get<std::string>() : std::to_string(id->get<long long>());
    if (IsSafeItemId(item.id)) item.image = item.id + ".jpg";

    static const json kNoObject = json::object();
    const auto props = feature.find("properties");
    const json& properties = props != feature.end() && props->is_object() ? *props : kNoObject;
    item.datetime = TextOf(properties, "datetime");
    item.acquired = AcquiredText(item.datetime);
    item.platform = TextOf(properties, "platform");
    const auto cloud = properties.find("eo:cloud_cover");
    if (cloud != properties.end() && cloud->is_number()) item.cloudCover = cloud->get<double>();
    item.wrsPath = WholeNumber(properties, "landsat:wrs_path");
    item.wrsRow = WholeNumber(properties, "landsat:wrs_row");
    if (!item.wrsPath || !item.wrsRow) {
        if (const auto wrs = WrsFromGridCode(TextOf(properties, "grid:code"))) {
            item.wrsPath = wrs->first;
            item.wrsRow = wrs->second;
        }
    }

    item.footprint = FootprintOf(feature);

    const auto assets = feature.find("assets");
    if (assets != feature.end()) {
        item.assetKey = BrowseAssetKey(*assets, assetKey);
        if (!item.assetKey.empty()) item.link = HrefOf(assets->at(item.assetKey));
        if (item.link.empty()) item.assetKey.clear();
    }
    // A relative href is relative to the item's own address.
    if (!item.link.empty() && item.link.find("://") == std::string::npos) {
        const std::string self = SelfHref(feature);
        if (!self.empty()) item.link = ResolveHref(self, item.link);
    }
    return item;
}

} // namespace

bool IsSafeItemId(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string AcquiredText(std::string_view datetime) {
    // YYYY-MM-DDTHH:MM:SS, with 't' or ' ' allowed for the T as RFC 3339 allows.
    if (datetime.size() < 19) return {};
    const std::string_view head = datetime.substr(0, 19);
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        switch (i) {
        case 4:
        case 7:
            if (c != '-') return {};
            break;
        case 10:
            if (c != 'T' && c != 't' && c != ' ') return {};
            break;
        case 13:
        case 16:
            if (c != ':') return {};
            break;
        default:
            if (c < '0' || c > '9') return {};
        }
    }
    std::string text(head);
    text[10] = 'T';
    return text;
}

std::optional<std::pair<int, int>> WrsFromGridCode(std::string_view code) {
    constexpr std::string_view kPrefix = "WRS2-";
    if (code.size() != kPrefix.size() + 6 || code.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::string_view digits = code.substr(kPrefix.size());
    if (!IsDigits(digits)) return std::nullopt;
    return std::make_pair(std::stoi(std::string(digits.substr(0, 3))), std::stoi(std::string(digits.substr(3))));
}

StacItems ParseItems(std::string_view text, const std::string& assetKey) {
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) throw StepError("The STAC items are not valid JSON");
    if (!document.is_object()) throw StepError("The STAC items are not a FeatureCollection");
    const std::string type = TextOf(document, "type");
    StacItems result;
    if (type == "Feature") {
        result.items.push_back(ItemOf(document, 1, assetKey));
    } else {
        const auto features = document.find("features");
        if (type != "FeatureCollection" || features == document.end() || !features->is_array()) {
            throw StepError("The STAC items are not a FeatureCollection");
        }
        result.items.reserve(features->size());
        for (std::size_t i = 0; i < features->size(); ++i) {
            result.items.push_back(ItemOf((*features)[i], i + 1, assetKey));
        }
        for (const json& feature : *features) {
            result.stacVersion = TextOf(feature, "stac_version");
            if (!result.stacVersion.empty()) break;
        }
    }
    if (result.stacVersion.empty()) result.stacVersion = TextOf(document, "stac_version");
    result.searchBox = SearchBoxOf(document);
    return result;
}

} // namespace sg::stac
