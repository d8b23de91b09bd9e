#include "stac/StacItems.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "stac/JsonBytes.h"
#include "stac/StacSearch.h"
#include "state/StepError.h"

namespace sg::stac {
namespace {

// Object members in file order: the first asset with the role "overview" is
// the first in the file.
using json = nlohmann::ordered_json;

// The highest path or row number read; a larger one is no WRS number.
constexpr long long kMaxWrsNumber = 999;
// How many items a notice names before it counts the rest.
constexpr std::size_t kNamedInNotice = 10;

// False for an empty text, so a caller may pass what it accepts to std::stoi, which throws on one.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A null or a value of another type counts as missing, so callers need to test only for an empty
// text.
std::string TextOf(const json& object, const char* key) {
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// ---- The browse asset ----

enum class Kind { Other, Jpeg, Png };

// The media type without parameters, in lower case; empty when none is given.
std::string BareMediaType(const json& asset) {
    std::string text = TextOf(asset, "type");
    text = text.substr(0, text.find(';'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return Lower(text);
}

// What the href's path ends in, its query and fragment left out.
Kind KindOfHref(std::string href) {
    href = Lower(href.substr(0, href.find_first_of("?#")));
    const auto endsWith = [&href](std::string_view end) {
        return href.size() >= end.size() && std::string_view(href).substr(href.size() - end.size()) == end;
    };
    if (endsWith(".jpg") || endsWith(".jpeg")) return Kind::Jpeg;
    if (endsWith(".png")) return Kind::Png;
    return Kind::Other;
}

// An asset's image kind: by its media type, or without one by its href.
Kind KindOf(const json& asset) {
    if (!asset.is_object()) return Kind::Other;
    const std::string type = BareMediaType(asset);
    if (type.empty()) return KindOfHref(TextOf(asset, "href"));
    if (type == "image/jpeg" || type == "image/jpg") return Kind::Jpeg;
    if (type == "image/png") return Kind::Png;
    return Kind::Other;
}

bool HasRole(const json& asset, std::string_view role) {
    const auto roles = asset.find("roles");
    if (roles == asset.end() || !roles->is_array()) return false;
    for (const json& r : *roles) {
        if (r.is_string() && r.get<std::string>() == role) return true;
    }
    return false;
}

// "thumbnail", "thumbnail_N", or an asset with the role "thumbnail".
bool IsThumbnail(const std::string& key, const json& asset) {
    if (key == "thumbnail") return true;
    constexpr std::string_view kNumbered = "thumbnail_";
    if (key.size() > kNumbered.size() && key.compare(0, kNumbered.size(), kNumbered) == 0 &&
        IsDigits(std::string_view(key).substr(kNumbered.size()))) {
        return true;
    }
    return HasRole(asset, "thumbnail");
}

// The key of the browse asset among images of one kind: the
// reduced_resolution_browse, else the first overview, else the first thumbnail.
std::string BrowseOfKind(const json& assets, Kind kind) {
    const auto browse = assets.find("reduced_resolution_browse");
    if (browse != assets.end() && KindOf(*browse) == kind) return browse.key();
    for (auto it = assets.begin(); it != assets.end(); ++it) {
        if (KindOf(*it) == kind && HasRole(*it, "overview")) return it.key();
    }
    for (auto it = assets.begin(); it != assets.end(); ++it) {
        if (KindOf(*it) == kind && IsThumbnail(it.key(), *it)) return it.key();
    }
    return {};
}

// The key of the browse asset, or empty: `chosen` when given; a JPEG, else a PNG.
std::string BrowseAssetKey(const json& assets, const std::string& chosen) {
    if (!assets.is_object()) return {};
    if (!chosen.empty()) return assets.contains(chosen) ? chosen : std::string();
    std::string key = BrowseOfKind(assets, Kind::Jpeg);
    if (key.empty()) key = BrowseOfKind(assets, Kind::Png);
    return key;
}

// The absolute href of the item's "self" link, or empty.
std::string SelfHref(const json& feature) {
    const auto links = feature.find("links");
    if (links == feature.end() || !links->is_array()) return {};
    for (const json& link : *links) {
        if (!link.is_object() || TextOf(link, "rel") != "self") continue;
        const std::string href = TextOf(link, "href");
        // A relative self link is passed over, since nothing could be resolved against it.
        if (href.find("://") != std::string::npos) return href;
    }
    return {};
}

void ChooseBrowseAsset(const json& feature, const std::string& assetKey, StacItem& item) {
    const auto assets = feature.find("assets");
    if (assets == feature.end()) return;
    item.assetKey = BrowseAssetKey(*assets, assetKey);
    if (item.assetKey.empty()) return;
    const json& asset = assets->at(item.assetKey);
    const std::string href = asset.is_object() ? TextOf(asset, "href") : std::string();
    if (href.empty()) {
        item.assetKey.clear();
        return;
    }
    item.format = KindOf(asset) == Kind::Png ? ImageFormat::Png : ImageFormat::Jpeg;
    if (href.find("://") != std::string::npos) {
        item.link = href;
        return;
    }
    // A relative href is relative to the item's own address; without one it
    // leads nowhere, and is never handed on as it stands.
    const std::string self = SelfHref(feature);
    if (!self.empty()) {
        item.link = ResolveHref(self, href);
    } else {
        item.linkProblem = "no usable link: the asset \"" + item.assetKey + "\" has the relative href \"" + href +
                           "\" and the item no absolute self link";
    }
}

// ---- Properties ----

// A path or row number given as a number or as a text of digits ("044");
// nullopt for anything else or beyond kMaxWrsNumber.
std::optional<int> WrsNumber(const json& properties, const char* key) {
    const auto value = properties.find(key);
    if (value == properties.end()) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto n = value->get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(kMaxWrsNumber)) return static_cast<int>(n);
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        const auto n = value->get<std::int64_t>();
        if (n >= 0 && n <= kMaxWrsNumber) return static_cast<int>(n);
        return std::nullopt;
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (std::isfinite(d) && d >= 0 && d <= static_cast<double>(kMaxWrsNumber) && d == std::floor(d)) {
            return static_cast<int>(d);
        }
        return std::nullopt;
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        if (!IsDigits(text) || text.size() > 6) return std::nullopt;
        const int n = std::stoi(text);
        if (n <= kMaxWrsNumber) return n;
    }
    return std::nullopt;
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
    const std::string type = TextOf(*geometry, "type");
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
    ring.shrink_to_fit();
    return ring;
}

// The bbox recorded by the search that wrote the file.
std::optional<std::array<double, 4>> SearchBoxOf(const json& search) {
    if (!search.is_object()) return std::nullopt;
    const auto bbox = search.find("bbox");
    if (bbox == search.end() || !bbox->is_array() || bbox->size() != 4) return std::nullopt;
    std::array<double, 4> box{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*bbox)[i].is_number()) return std::nullopt;
        box[i] = (*bbox)[i].get<double>();
        if (!std::isfinite(box[i])) return std::nullopt;
    }
    return box;
}

// The id of a feature as its text; nullopt when it has none a file can be named from.
std::optional<std::string> IdOf(const json& feature) {
    const auto id = feature.find("id");
    if (id == feature.end()) return std::nullopt;
    if (id->is_string()) return id->get<std::string>();
    if (id->is_number_unsigned()) return std::to_string(id->get<std::uint64_t>());
    if (id->is_number_integer()) return std::to_string(id->get<std::int64_t>());
    return std::nullopt;
}

// `index`: the item's place among those read, counted from 1.
StacItem ItemOf(const json& feature, std::string id, std::size_t position, std::size_t index,
                const std::string& assetKey) {
    StacItem item;
    item.position = position;
    item.id = std::move(id);

    static const json kNoObject = json::object();
    const auto props = feature.find("properties");
    const json& properties = props != feature.end() && props->is_object() ? *props : kNoObject;
    // A datetime of null (or one that does not read) gives way to the start of the item's span.
    for (const char* key : {"datetime", "start_datetime"}) {
        const std::string text = TextOf(properties, key);
        item.acquired = AcquiredText(text);
        if (!item.acquired.empty()) {
            item.datetime = text;
            break;
        }
    }
    item.platform = TextOf(properties, "platform");
    if (item.platform.empty()) item.platform = TextOf(properties, "eo:platform");
    const auto cloud = properties.find("eo:cloud_cover");
    if (cloud != properties.end() && cloud->is_number() && std::isfinite(cloud->get<double>())) {
        item.cloudCover = cloud->get<double>();
    }
    item.wrsPath = WrsNumber(properties, "landsat:wrs_path");
    item.wrsRow = WrsNumber(properties, "landsat:wrs_row");
    if (!item.wrsPath) item.wrsPath = WrsNumber(properties, "eo:column");
    if (!item.wrsRow) item.wrsRow = WrsNumber(properties, "eo:row");
    if (!item.wrsPath || !item.wrsRow) {
        if (const auto wrs = WrsFromGridCode(TextOf(properties, "grid:code"))) {
            item.wrsPath = wrs->first;
            item.wrsRow = wrs->second;
        }
    }
    item.footprint = FootprintOf(feature);
    ChooseBrowseAsset(feature, assetKey, item);
    item.image = ImageStem(item.id, index);
    item.image += ExtensionOf(item.format);
    return item;
}

// ---- The stream ----

// Builds each value of interest from the parser's events and hands on each
// feature as soon as it is whole: a top-level member, or one element of the
// top-level "features" array. Nothing else is kept.
class ItemsReader {
public:
    using string_t = json::string_t;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using binary_t = json::binary_t;

    ItemsReader(const std::string& assetKey, const ItemSink& sink) : assetKey_(assetKey), sink_(sink) {}

    bool null() { return Value(json(nullptr)); }
    bool boolean(bool value) { return Value(json(value)); }
    bool number_integer(number_integer_t value) { return Value(json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Value(json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Value(json(value)); }
    bool string(string_t& value) { return Value(json(std::move(value))); }
    bool binary(binary_t& value) { return Value(json(std::move(value))); }

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) {
        if (depth_ == 1 && key_ == "features" && !inFeatures_) {
            // The features are taken one by one, never as one array.
            inFeatures_ = true;
            sawFeatures_ = true;
            ++depth_;
            return true;
        }
        return Open(json::array());
    }
    bool end_object() { return Close(); }
    bool end_array() {
        if (inFeatures_ && depth_ == 2 && stack_.empty()) {
            inFeatures_ = false;
            --depth_;
            return true;
        }
        return Close();
    }
    bool key(string_t& key) {
        if (depth_ == 1) {
            key_ = key;
            return true;
        }
        json& object = *stack_.back();
        object[key] = nullptr;
        pendingKey_ = &object[key];
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        syntaxError_ = true;
        errorAt_ = position;
        return false;
    }

    bool TooDeep() const { return tooDeep_; }
    bool SyntaxError() const { return syntaxError_; }
    std::size_t ErrorAt() const { return errorAt_; }
    bool TopIsObject() const { return topIsObject_; }
    bool SawFeatures() const { return sawFeatures_; }
    const json& Top() const { return top_; }
    StacItemsFacts& Facts() { return facts_; }

    // Items skipped and items without a time, told once each.
    void Tell() {
        if (facts_.skipped > 0) {
            std::string text = std::to_string(facts_.skipped) + (facts_.skipped == 1 ? " item" : " items") +
                               " skipped: ";
            for (std::size_t i = 0; i < skippedWhy_.size(); ++i) text += (i ? "; " : "") + skippedWhy_[i];
            if (facts_.skipped > skippedWhy_.size()) text += "; …";
            facts_.notices.push_back(std::move(text));
        }
        if (timeless_ > 0) {
            std::string text = std::to_string(timeless_) + (timeless_ == 1 ? " item gives" : " items give") +
                               " no readable acquisition time (datetime or start_datetime): ";
            for (std::size_t i = 0; i < timelessIds_.size(); ++i) text += (i ? ", " : "") + timelessIds_[i];
            if (timeless_ > timelessIds_.size()) text += " and " + std::to_string(timeless_ - timelessIds_.size()) + " more";
            facts_.notices.push_back(std::move(text));
        }
    }

    // The one Feature a file holds by itself.
    void TakeFeature(const json& feature) { Feature(feature, 1); }

private:
    bool Open(json value) {
        if (++depth_ > kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        if (depth_ == 1) {
            topIsObject_ = value.is_object();
            return topIsObject_;  // anything else is no FeatureCollection
        }
        stack_.push_back(Place(std::move(value)));
        return true;
    }

    bool Close() {
        --depth_;
        if (depth_ == 0) return true;
        stack_.pop_back();
        if (stack_.empty()) Done();
        return true;
    }

    bool Value(json value) {
        if (depth_ == 0) return false;  // a bare value is no FeatureCollection
        Place(std::move(value));
        if (stack_.empty()) Done();
        return true;
    }

    // Where the next value goes: into the container being built, or it starts one of its own.
    json* Place(json value) {
        if (stack_.empty()) {
            current_ = std::move(value);
            return &current_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *pendingKey_ = std::move(value);
        return pendingKey_;
    }

    // A value at the top of what is built is whole.
    void Done() {
        if (inFeatures_) {
            Feature(current_, ++position_);
        } else if (key_ == kSearchMember) {
            facts_.searchBox = SearchBoxOf(current_);
        } else if (key_ != "features") {
            // Top-level members are small in a collection; in a Feature file they are the item.
            top_[key_] = std::move(current_);
        }
        current_ = json();
    }

    void Feature(const json& feature, std::size_t position) {
        std::optional<std::string> id;
        if (!feature.is_object()) {
            Skip(position, "is not a JSON object");
            return;
        }
        id = IdOf(feature);
        if (!id) {
            Skip(position, "has no id");
            return;
        }
        StacItem item = ItemOf(feature, std::move(*id), position, ++kept_, assetKey_);
        if (facts_.stacVersion.empty()) facts_.stacVersion = TextOf(feature, "stac_version");
        if (item.acquired.empty()) {
            ++timeless_;
            if (timelessIds_.size() < kNamedInNotice) timelessIds_.push_back(item.id);
        }
        sink_(std::move(item));
    }

    void Skip(std::size_t position, const char* why) {
        ++facts_.skipped;
        if (skippedWhy_.size() < kNamedInNotice) skippedWhy_.push_back("item " + std::to_string(position) + " " + why);
    }

    const std::string& assetKey_;
    const ItemSink& sink_;
    StacItemsFacts facts_;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool syntaxError_ = false;
    bool topIsObject_ = false;
    bool inFeatures_ = false;
    bool sawFeatures_ = false;
    std::size_t errorAt_ = 0;
    std::size_t position_ = 0;  // of the last feature read
    std::size_t kept_ = 0;      // items handed on
    std::string key_;            // the top-level member being read
    json* pendingKey_ = nullptr;  // the member the next value of an object fills
    json current_;                // the value being built
    std::vector<json*> stack_;    // its open containers, outermost first
    json top_ = json::object();  // the top-level members other than the features
    std::vector<std::string> skippedWhy_;
    std::size_t timeless_ = 0;
    std::vector<std::string> timelessIds_;
};

StacItemsFacts Read(JsonBytes& bytes, const std::string& assetKey, const ItemSink& sink) {
    ItemsReader reader(assetKey, sink);
    const bool parsed = json::sax_parse(bytes.begin(), JsonBytes::end(), &reader);
    if (bytes.ReadFailed()) throw StepError("Reading the STAC items failed");
    if (reader.TooDeep()) {
        throw StepError("The STAC items nest arrays or objects deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels");
    }
    if (reader.SyntaxError()) {
        throw StepError("The STAC items are not valid JSON (at byte " + std::to_string(reader.ErrorAt()) + ")");
    }
    if (!parsed || !reader.TopIsObject()) throw StepError("The STAC items are not a FeatureCollection");
    const std::string type = TextOf(reader.Top(), "type");
    if (type == "Feature" && !reader.SawFeatures()) {
        // A file of one item stands or falls with it.
        if (!IdOf(reader.Top())) throw StepError("The STAC item has no id");
        reader.TakeFeature(reader.Top());
    } else if (type != "FeatureCollection" || !reader.SawFeatures()) {
        throw StepError("The STAC items are not a FeatureCollection");
    }
    reader.Tell();
    StacItemsFacts facts = std::move(reader.Facts());
    if (facts.stacVersion.empty()) facts.stacVersion = TextOf(reader.Top(), "stac_version");
    return facts;
}

} // namespace

StacItemsFacts ReadItems(std::string_view text, const std::string& assetKey, const ItemSink& sink) {
    JsonBytes bytes(text);
    return Read(bytes, assetKey, sink);
}

StacItemsFacts ReadItemsFile(const std::string& path, const std::string& assetKey, const ItemSink& sink) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw StepError("Cannot read \"" + path + "\"");
    JsonBytes bytes(file.get());
    return Read(bytes, assetKey, sink);
}

StacItems ParseItems(std::string_view text, const std::string& assetKey) {
    StacItems result;
    static_cast<StacItemsFacts&>(result) =
        ReadItems(text, assetKey, [&result](StacItem&& item) { result.items.push_back(std::move(item)); });
    std::vector<std::string> names;
    names.reserve(result.items.size());
    for (StacItem& item : result.items) names.push_back(std::move(item.image));
    MakeImageNamesDistinct(names);
    for (std::size_t i = 0; i < names.size(); ++i) result.items[i].image = std::move(names[i]);
    return result;
}

std::optional<std::pair<int, int>> WrsFromGridCode(std::string_view code) {
    constexpr std::string_view kPrefix = "WRS2-";
    // The exact length makes the two cuts below fall on three digits each: "WRS2-044034" gives
    // path 44 and row 34.
    if (code.size() != kPrefix.size() + 6 || code.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::string_view digits = code.substr(kPrefix.size());
    if (!IsDigits(digits)) return std::nullopt;
    return std::make_pair(std::stoi(std::string(digits.substr(0, 3))), std::stoi(std::string(digits.substr(3))));
}

} // namespace sg::stac
