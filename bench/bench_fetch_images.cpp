// Writes COUNT distinct JPEGs of about 60 KB into a folder, and a
// stac-items.geojson whose items link them at BASE_URL/N.jpg: the material of
// fetch_speed.sh.  Usage: bench_fetch_images FOLDER BASE_URL [COUNT]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestJpeg.h"

// Builds each picture in memory as a gradient with noise on top, encodes it at quality 90 and
// writes it under FOLDER/images, which must already exist. One string gathers the matching
// features along the way and is written last.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER BASE_URL [COUNT]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string base = argv[2];
    const int count = argc > 3 ? std::atoi(argv[3]) : 300;
    std::string items = R"({"type":"FeatureCollection","features":[)";
    unsigned state = 12345;
    for (int n = 1; n <= count; ++n) {
        const int w = 320, h = 240;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            // Unsigned arithmetic wraps, so overflow is well defined here. The fixed start repeats
            // the same noise on every run, while the state carries on from one image into the
            // next.
            state = state * 1103515245u + 12345u;
            // Three bytes make a pixel: byte 964 belongs to pixel 321, which is x 1, y 1 at a
            // width of 320.
            const int x = static_cast<int>((i / 3) % w), y = static_cast<int>((i / 3) / w);
            rgb[i] = static_cast<unsigned char>((x * 3 + y * 2 + n * 17 + static_cast<int>((state >> 16) % 48)) & 0xFF);
        }
        const std::string jpeg = sg::test::EncodeTestJpeg(rgb.data(), w, h, 90);
        std::ofstream(folder + "/images/" + std::to_string(n) + ".jpg", std::ios::binary) << jpeg;
        items += std::string(n > 1 ? "," : "") + R"({"type":"Feature","stac_version":"1.0.0","id":"scene)" +
                 std::to_string(n) + R"(","properties":{"datetime":"2000-01-15T10:22:33Z"},"assets":{"thumbnail":{"href":")" +
                 base + "/" + std::to_string(n) + R"(.jpg","type":"image/jpeg"}}})";
    }
    std::ofstream(folder + "/stac-items.geojson") << items << "]}";
    return 0;
}
