// The map as drawn: the browse image warped into its footprint, missing
// scenes as outlines, the outline colours, the antimeridian, the basemap's
// placement, the images hidden under others, and the three file formats.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>
#include <cmath>
#include <map>

#include "map/Basemap.h"
#include "map/MapContent.h"
#include "map/MapFile.h"
#include "map/MapPainter.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

using sg::map::LonLat;
using sg::map::MapContent;
using sg::map::MapProjection;
using sg::map::Ring;
using sg::review::SceneCatalogue;
using sg::review::SceneRow;

// Draws maps of made-up scenes and reads the pixels back to see what landed where. Most tests fill
// a SceneCatalogue through AddScene, turn it into a MapContent with BuildMapContent, and hand that
// to Imagery, RenderMap or WriteMap. Imagery paints the imagery layer alone and keeps the
// projection it used, so a test can ask for a colour by longitude and latitude; tests of RenderMap
// fit a projection again from the frame and the picture's size. Scenes are numbered from 1 in the
// order they are added, and that number is the key under which a test offers an image.
const QColor kSea(28, 62, 104);  // the plain sea without a basemap

// Compares channel by channel, since smoothing at edges and JPEG compression shift a colour a
// little. A channel may differ by exactly the tolerance: at 30, a red of 200 matches 230 but not
// 231.
bool Near(const QColor& a, const QColor& b, int tolerance = 30) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Text(const QColor& c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// A tilted footprint, as a descending pass draws one.
const LonLat kNw{10.0, 46.0}, kNe{11.8, 45.7}, kSe{11.5, 44.2}, kSw{9.7, 44.5};

// The reference returned points into catalogue.rows, so it holds only until the next call, whose
// push_back may move the rows elsewhere.
SceneRow& AddScene(SceneCatalogue& catalogue, Ring footprint, bool present = true,
                   sg::review::Mark mark = sg::review::Mark::None) {
    SceneRow row;
    // Taken before the row is pushed: the first scene finds no rows and becomes 1. The image maps
    // of the tests rely on these numbers.
    row.index = static_cast<int>(catalogue.rows.size()) + 1;
    row.image = "S" + std::to_string(row.index) + ".jpg";
    row.state = present ? sg::review::FileState::Present : sg::review::FileState::Missing;
    row.footprint = std::move(footprint);
    row.mark = mark;
    catalogue.rows.push_back(row);
    return catalogue.rows.back();
}

QImage Solid(const QColor& colour, int w = 40, int h = 36) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Keeps the picture together with the projection it was painted through, which At needs to turn a
// position into a pixel.
struct Drawn {
    QImage image;
    MapProjection projection;
    sg::map::ImageryResult result;
};

const sg::map::Basemap& NoBasemap() {
    // Loaded once, on the first call, from a path that does not exist, so the tests that use it
    // get the plain sea as background. Being static, it can be handed out by reference and serve
    // as a default argument.
    static const sg::map::Basemap basemap = sg::map::Basemap::Load("/nonexistent/earth.jpg");
    return basemap;
}

// The imagery layer alone (no grid or outlines over it).
Drawn Imagery(const MapContent& content, const std::map<int, QImage>& images, QSize size = QSize(800, 500),
              const sg::map::Basemap& basemap = NoBasemap()) {
    Drawn drawn;
    drawn.image = QImage(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels. Black is also far enough from kSea
    // (its blue is 104) that a spot the drawing leaves unpainted does not pass for sea.
    drawn.image.fill(Qt::black);
    drawn.projection = MapProjection::Fit(content.frame, QRectF(QPointF(0, 0), QSizeF(size)));
    QPainter painter(&drawn.image);
    drawn.result = sg::map::DrawImagery(painter, content, drawn.projection, basemap, [&images](int index) -> const QImage* {
        // Uses find because a scene without an image has to give a null pointer, and the const map
        // has no operator[]. The pointer returned leads into the caller's map.
        const auto it = images.find(index);
        return it == images.end() ? nullptr : &it->second;
    });
    return drawn;
}

QColor At(const Drawn& drawn, const LonLat& point) {
    const QPointF p = drawn.projection.ToPixel(point);
    // Rounds down to the pixel that holds the point: x = 12.7 lies in column 12. The point has to
    // be inside the picture, as pixelColor has no valid colour to give beyond its edges.
    return drawn.image.pixelColor(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

QPolygonF ScaledAboutCentre(const QPolygonF& polygon, double factor) {
    // The centre is the mean of the corner points, and each corner moves along its line to it:
    // with a factor of 0.95, a corner 100 pixels away ends up 95 pixels away.
    QPointF centre(0, 0);
    for (const QPointF& p : polygon) centre += p;
    centre /= static_cast<double>(polygon.size());
    QPolygonF out;
    for (const QPointF& p : polygon) out << centre + (p - centre) * factor;
    return out;
}

TEST(MapDrawing, ABrowseImagesCornersLandOnTheFootprintsCorners) {
    SceneCatalogue catalogue;
    AddScene(catalogue, {kSe, kNe, kNw, kSw});  // written from another corner, the other way round
    const MapContent content = sg::map::BuildMapContent(catalogue, {}, nullptr, std::nullopt, {});
    // Four quadrants: the image's top left red, top right green, bottom right blue, bottom left yellow.
    QImage quadrants(40, 40, QImage::Format_RGB32);
    // Listed clockwise from the top left, the same order as the corners below, so that colours[k]
    // belongs at corners[k].
    const QColor colours[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
    for (int y = 0; y < 40; ++y) {
        // The upper half picks 0 on the left and 1 on the right, the lower half 3 on the left and
        // 2 on the right, which keeps the clockwise order.
        for (int x = 0; x < 40; ++x) quadrants.setPixelColor(x, y, colours[y < 20 ? (x < 20 ? 0 : 1) : (x < 20 ? 3 : 2)]);
    }
    const Drawn drawn = Imagery(content, {{1, quadrants}});
    const LonLat corners[4] = {kNw, kNe, kSe, kSw};  // where the image's corners belong
    // The mean of the corners, here 10.75 east and 45.1 north.
    const LonLat centre{(kNw[0] + kNe[0] + kSe[0] + kSw[0]) / 4, (kNw[1] + kNe[1] + kSe[1] + kSw[1]) / 4};
    for (int k = 0; k < 4; ++k) {
        // A quarter of the way from the corner to the centre, clear of the blurred seams. For the
        // north-west corner that is 10.1875, 45.775, which matches pixel 5, 5 of the 40 by 40
        // image, well within the red quadrant.
        const LonLat inside{corners[k][0] + 0.25 * (centre[0] - corners[k][0]), corners[k][1] + 0.25 * (centre[1] - corners[k][1])};
        // The wide tolerance of 60 still tells the quadrants apart, because two of their colours
        // differ by 255 in at least one channel. A flipped or turned image fails here.
        EXPECT_TRUE(Near(At(drawn, inside), colours[k], 60)) << "corner " << k << ": " << Text(At(drawn, inside));
    }
    // North-east of the north-west corner, above the tilted top edge: the sea.
    EXPECT_TRUE(Near(At(drawn, {11.7, 45.95}), kSea)) << Text(At(drawn, {11.7, 45.95}));
    EXPECT_EQ(drawn.result.drawn, 1);
}

TEST(MapDrawing, ASolidImageFillsItsFootprintAndNothingElse) {
    SceneCatalogue catalogue;
    AddScene(catalogue, {kNw, kNe, kSe, kSw});
    const MapContent content = sg::map::BuildMapContent(catalogue, {}, nullptr, std::nullopt, {});
    const QColor colour(200, 30, 160);
    const Drawn drawn = Imagery(content, {{1, Solid(colour)}});
    const QPolygonF footprint = drawn.projection.ToPixels(content.scenes[0].ring);
    // The band between 95 and 105 per cent of the footprint is left unchecked, as pixels along the
    // edge blend the image with the sea.
    const QPolygonF inner = ScaledAboutCentre(footprint, 0.95), outer = ScaledAboutCentre(footprint, 1.05);
    int inside = 0, outside = 0;
    // Looks at every third pixel both ways, 267 by 167 or 44,589 samples in a picture of 800 by
    // 500.
    for (int y = 0; y < drawn.image.height(); y += 3) {
        for (int x = 0; x < drawn.image.width(); x += 3) {
            // Tests the middle of the pixel, not its top left corner, against the polygons.
            const QPointF p(x + 0.5, y + 0.5);
            const QColor got = drawn.image.pixelColor(x, y);
            if (inner.containsPoint(p, Qt::OddEvenFill)) {
                ++inside;
                // ASSERT ends the test at the first wrong pixel; EXPECT could report thousands of
                // them.
                ASSERT_TRUE(Near(got, colour)) << x << "," << y << ": " << Text(got);
            } else if (!outer.containsPoint(p, Qt::OddEvenFill)) {
                ++outside;
                ASSERT_TRUE(Near(got, kSea)) << x << "," << y << ": " << Text(got);
            }
        }
    }
    // Without these counts the loop would also pass if the footprint were empty or covered the
    // whole picture, since one of the branches would then never run.
    EXPECT_GT(inside, 2000);
    EXPECT_GT(outside, 2000);
}

// Pixels of `image` within 2 pixels of the polygon's edges that are near `colour`.
int EdgePixels(const QImage& image, const QPolygonF& polygon, const QColor& colour) {
    int count = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        // The remainder closes the ring: after the last corner comes the first again.
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // One sample for each whole pixel of the edge's length. An edge shorter than a pixel gets
        // none, so the division by steps below is never by zero.
        const int steps = static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()));
        for (int s = 0; s < steps; ++s) {
            // Starts on a and stops short of b, which the next edge samples as its own start, so a
            // corner is not counted twice.
            const QPointF p = a + (b - a) * (static_cast<double>(s) / steps);
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    // The search covers 5 by 5 pixels, so neighbouring samples can match the same
                    // pixel. The count is of samples along the edge, not of distinct pixels.
                    found = Near(image.pixelColor(static_cast<int>(p.x()) + dx, static_cast<int>(p.y()) + dy), colour, 25);
                }
            }
            count += found;
        }
    }
    return count;
}

TEST(MapDrawing, MissingScenesAreOutlinesAndMarksTellOutlinesApart) {
    SceneCatalogue catalogue;
    // Moves the tilted footprint as a whole. It is 2.1 degrees wide and 1.8 high, so steps of 3
    // degrees leave gaps of 0.9 and 1.2 between the four scenes, and no outline runs along
    // another's edge.
    const auto shifted = [](double dlon, double dlat) {
        Ring ring;
        for (const LonLat& p : {kNw, kNe, kSe, kSw}) ring.push_back({p[0] + dlon, p[1] + dlat});
        return ring;
    };
    AddScene(catalogue, shifted(0, 0), false);                             // 1 missing, unmarked
    AddScene(catalogue, shifted(3, 0), true, sg::review::Mark::Keep);      // 2 kept
    AddScene(catalogue, shifted(0, -3), true, sg::review::Mark::Reject);   // 3 rejected
    AddScene(catalogue, shifted(3, -3), true);                             // 4 suggested
    // The second argument names the suggested scenes by index. Scene 4 carries no mark of its own
    // and gets its outline colour from being listed here.
    const MapContent content = sg::map::BuildMapContent(catalogue, {4}, nullptr, std::nullopt, {});
    ASSERT_EQ(content.scenes.size(), 4u);
    std::map<int, QImage> images;
    for (int index : {1, 2, 3, 4}) images[index] = Solid(QColor(30, 30, 30));  // even offered, a missing scene gets none
    const QImage map = sg::map::RenderMap(content, NoBasemap(), [&images](int index) -> const QImage* {
        return &images.at(index);
    });
    // RenderMap returns just the picture, so the projection is worked out again. The checks below
    // hold as long as RenderMap fits the same frame to the whole picture.
    const MapProjection projection = MapProjection::Fit(content.frame, QRectF(0, 0, map.width(), map.height()));
    const sg::map::Outline expected[] = {sg::map::Outline::Unmarked, sg::map::Outline::Kept, sg::map::Outline::Rejected,
                                         sg::map::Outline::Suggested};
    for (std::size_t i = 0; i < 4; ++i) {
        const QPolygonF polygon = projection.ToPixels(content.scenes[i].ring);
        const QColor colour = sg::map::OutlineColour(expected[i]);
        // Its own colour has to show at more than 60 samples, while the other three may each turn
        // up at fewer than 5, which lets a few chance matches pass.
        EXPECT_GT(EdgePixels(map, polygon, colour), 60) << "scene " << i + 1;
        for (std::size_t other = 0; other < 4; ++other) {
            if (other == i) continue;
            EXPECT_LT(EdgePixels(map, polygon, sg::map::OutlineColour(expected[other])), 5) << i << " " << other;
        }
        QPointF centre = polygon.boundingRect().center() + QPointF(30, 0);  // beside the index label
        const QColor inside = map.pixelColor(centre.toPoint());
        if (i == 0) {
            // The offered image would be caught here: its 30, 30, 30 is 32 away from the sea in
            // green and 74 in blue, beyond the tolerance of 30.
            EXPECT_TRUE(Near(inside, kSea)) << Text(inside);  // an outline only
        } else {
            EXPECT_TRUE(Near(inside, QColor(30, 30, 30))) << i << ": " << Text(inside);
        }
    }
    EXPECT_FALSE(content.scenes[0].present);
}

TEST(MapDrawing, AFootprintAcrossTheAntimeridianIsDrawnOnceUnbroken) {
    SceneCatalogue catalogue;
    // Longitudes as a listing gives them, within 180 either way, so the ring jumps from 179.4 to
    // -179.2 between neighbouring corners.
    AddScene(catalogue, {{179.4, 11.2}, {-179.2, 11.3}, {-179.3, 10.1}, {179.3, 10.0}});
    AddScene(catalogue, {{177.5, 11}, {178.9, 11}, {178.9, 10}, {177.5, 10}});
    const MapContent content =
        sg::map::BuildMapContent(catalogue, {}, nullptr, std::array<double, 4>{177, 9, -178, 12}, "the search");
    EXPECT_LT(content.frame.Width(), 8);  // not the whole world
    ASSERT_TRUE(content.searchBox);
    // The east edge of -178 counts as 182, and 182 - 177 is 5.
    EXPECT_NEAR(content.searchBox->box.Width(), 5, 1e-9);
    for (const LonLat& p : content.scenes[0].ring) EXPECT_GT(p[0], 179) << p[0];  // one side, unwrapped
    const QColor colour(230, 120, 20);
    const Drawn drawn = Imagery(content, {{1, Solid(colour)}, {2, Solid(QColor(20, 200, 60))}});
    // Asked for in unwrapped longitudes. Written as -179.95, the point would fall a whole turn
    // further west, outside the picture.
    EXPECT_TRUE(Near(At(drawn, {180.05, 10.7}), colour)) << Text(At(drawn, {180.05, 10.7}));
    EXPECT_TRUE(Near(At(drawn, {179.7, 10.5}), colour));
    const QRectF bounds = drawn.projection.ToPixels(content.scenes[0].ring).boundingRect();
    // Unwrapped, the ring runs from 179.3 to 180.8, or 1.5 degrees. Left as given it would reach
    // from -179.3 to 179.4 and stretch across 358.7.
    EXPECT_LT(bounds.width(), drawn.image.width() / 3.0);
    EXPECT_TRUE(Near(At(drawn, {178.2, 10.5}), QColor(20, 200, 60)));
}

TEST(MapDrawing, TheBasemapLiesWhereItsLongitudesSayAcrossTheAntimeridianToo) {
    sg::test::TempDir dir;
    // A world image: the western hemisphere red, the eastern blue, the south a stripe of green.
    QImage world(360, 180, QImage::Format_RGB32);
    for (int y = 0; y < 180; ++y) {
        // One pixel a degree: longitude -15 is column 165 and so red, 15 is column 195 and blue.
        // Rows beyond 150 lie south of 60 degrees south, so latitude -65, row 155, is green.
        for (int x = 0; x < 360; ++x) world.setPixelColor(x, y, y > 150 ? QColor(0, 200, 0) : x < 180 ? QColor(220, 0, 0) : QColor(0, 0, 220));
    }
    // JPEG changes the colours slightly even at quality 95, hence the tolerance of 40 and the
    // probes kept well away from where colours meet.
    ASSERT_TRUE(world.save(QString::fromStdString(dir.file("world.jpg")), "JPEG", 95));
    const sg::map::Basemap basemap = sg::map::Basemap::Load(dir.file("world.jpg"));
    ASSERT_TRUE(basemap.Present());
    EXPECT_EQ(basemap.Image().size(), QSize(360, 180));
    MapContent content;
    // West, south, east, north. The 60 by 80 degrees fill 600 by 800 pixels exactly, at 10 pixels
    // a degree, with no spare room on either side.
    content.frame = {-30, -70, 30, 10};
    Drawn drawn = Imagery(content, {}, QSize(600, 800), basemap);
    EXPECT_TRUE(Near(At(drawn, {-15, 0}), QColor(220, 0, 0), 40)) << Text(At(drawn, {-15, 0}));
    EXPECT_TRUE(Near(At(drawn, {15, 0}), QColor(0, 0, 220), 40)) << Text(At(drawn, {15, 0}));
    EXPECT_TRUE(Near(At(drawn, {15, -65}), QColor(0, 200, 0), 40)) << Text(At(drawn, {15, -65}));
    // The frame runs past 180, so the basemap has to be laid down again from its western edge: 175
    // is column 355, still blue, while 185 is column 365, which comes round to column 5, red.
    content.frame = {170, -10, 190, 10};
    drawn = Imagery(content, {}, QSize(400, 400), basemap);
    EXPECT_TRUE(Near(At(drawn, {175, 0}), QColor(0, 0, 220), 40)) << Text(At(drawn, {175, 0}));
    EXPECT_TRUE(Near(At(drawn, {185, 0}), QColor(220, 0, 0), 40)) << Text(At(drawn, {185, 0}));

    const sg::map::Basemap absent = sg::map::Basemap::Load(dir.file("none.jpg"));
    EXPECT_FALSE(absent.Present());
    // The note has to name the path that was tried.
    EXPECT_NE(absent.AbsentNote().indexOf(QString::fromStdString(dir.file("none.jpg"))), -1);
}

// The picture of `scenes` with every image drawn, none left out.
QImage EveryImage(const MapContent& content, const MapProjection& projection, std::map<int, QImage>& images, QSize size) {
    // The result is compared for equality with what DrawImagery paints, so the background, the
    // hints and the order of the scenes here must go on giving the same pixels.
    QImage every(size, QImage::Format_RGB32);
    every.fill(Qt::black);
    QPainter painter(&every);
    NoBasemap().Draw(painter, projection);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const sg::map::MapScene& scene : content.scenes) {
        const QPolygonF polygon = projection.ToPixels(scene.ring);
        // Passes the ring's points straight on as the image's corners, which is right for rings of
        // four points written from the north-west clockwise, as in the test below. The lookup by
        // operator[] expects an image for the scene and would add an empty one otherwise.
        sg::map::DrawIntoFootprint(painter, images[scene.index], polygon, {polygon[0], polygon[1], polygon[2], polygon[3]});
    }
    return every;
}

TEST(MapDrawing, ImagesHiddenUnderLaterOnesAreLeftOutWithoutChangingThePicture) {
    const Ring square{{10, 46}, {12, 46}, {12, 44}, {10, 44}};
    const Ring middle{{10.5, 45.5}, {11.5, 45.5}, {11.5, 44.5}, {10.5, 44.5}};
    const Ring west{{9, 46.5}, {11.2, 46.5}, {11.2, 43.5}, {9, 43.5}}, east{{10.9, 46.5}, {13, 46.5}, {13, 43.5}, {10.9, 43.5}};
    struct Case {
        int under;          // scenes of `middle` under the rest
        // Together they make up the whole catalogue of under + 4 scenes. With one middle scene, 1
        // and 2 are left out and 3, 4 and 5 drawn; with 300, the second square goes too, leaving
        // just west and east out of 304.
        int covered, drawn;
    };
    // A few scenes: those that one later footprint holds are left out; among
    // many, also those that later ones hold together.
    for (const Case c : {Case{1, 2, 3}, Case{300, 302, 2}}) {
        SceneCatalogue catalogue;
        AddScene(catalogue, square);                       // under 2 and the square later: held by one
        for (int i = 0; i < c.under; ++i) AddScene(catalogue, middle);  // under the square
        AddScene(catalogue, square);
        AddScene(catalogue, west);                         // the west and east together hold the square
        AddScene(catalogue, east);
        std::map<int, QImage> images;
        // Red repeats after 256 scenes and green after 200, so no two of the 304 share a colour,
        // and leaving out a scene that shows would change the picture.
        for (const SceneRow& row : catalogue.rows) images[row.index] = Solid(QColor((37 * row.index) % 256, 255 - row.index % 200, 100));
        const MapContent all = sg::map::BuildMapContent(catalogue, {}, nullptr, std::nullopt, {});
        const Drawn drawn = Imagery(all, images);
        EXPECT_EQ(drawn.result.covered, c.covered) << c.under;
        EXPECT_EQ(drawn.result.drawn, c.drawn) << c.under;
        EXPECT_EQ(drawn.image, EveryImage(all, drawn.projection, images, drawn.image.size())) << c.under;
    }
}

TEST(MapDrawing, AClickFindsTheTopmostFootprint) {
    SceneCatalogue catalogue;
    AddScene(catalogue, {{9, 46.5}, {11.2, 46.5}, {11.2, 43.5}, {9, 43.5}});
    AddScene(catalogue, {{10.9, 46.5}, {13, 46.5}, {13, 43.5}, {10.9, 43.5}});
    const MapContent all = sg::map::BuildMapContent(catalogue, {}, nullptr, std::nullopt, {});
    const MapProjection p = MapProjection::Fit(all.frame, QRectF(0, 0, 800, 500));
    // Longitude 11 lies in the overlap from 10.9 to 11.2, where the later scene wins. Longitude 14
    // is beyond both and gives 0, which no scene has as its index.
    EXPECT_EQ(sg::map::SceneAt(all, p, p.ToPixel(11, 45)), 2);
    EXPECT_EQ(sg::map::SceneAt(all, p, p.ToPixel(9.5, 45)), 1);
    EXPECT_EQ(sg::map::SceneAt(all, p, p.ToPixel(14, 45)), 0);
}

TEST(MapDrawing, AListingWithoutFootprintsShowsItsBoxAndSaysSo) {
    SceneCatalogue catalogue;
    // An empty ring: the scene stays in the catalogue but gets no place in content.scenes.
    AddScene(catalogue, {});
    AddScene(catalogue, {});
    const MapContent content =
        sg::map::BuildMapContent(catalogue, {}, nullptr, std::array<double, 4>{103, 51, 110, 56}, "baikal.query");
    EXPECT_TRUE(content.scenes.empty());
    ASSERT_EQ(content.notes.size(), 1u);
    EXPECT_EQ(content.notes[0], QString(sg::map::kNoFootprintsNote));
    ASSERT_TRUE(content.searchBox);
    EXPECT_LT(content.frame.Width(), 10);  // framed on the box
    // An empty lookup will do, as the content holds no scene to ask an image for.
    const QImage map = sg::map::RenderMap(content, NoBasemap(), {});
    const MapProjection projection = MapProjection::Fit(content.frame, QRectF(0, 0, map.width(), map.height()));
    const QPolygonF box = projection.ToPixels({{103, 56}, {110, 56}, {110, 51}, {103, 51}});
    EXPECT_GT(EdgePixels(map, box, sg::map::kSearchBoxColour), 200);
}

TEST(MapDrawing, WritesPngSvgAndPdfByTheEnding) {
    sg::test::TempDir dir;
    SceneCatalogue catalogue;
    AddScene(catalogue, {kNw, kNe, kSe, kSw});
    AddScene(catalogue, {{12, 46}, {13, 46}, {13, 45}, {12, 45}}, false);
    const MapContent content = sg::map::BuildMapContent(catalogue, {}, nullptr, std::array<double, 4>{9, 44, 14, 47}, "the search");
    const QImage image = Solid(QColor(200, 30, 160));
    // Gives scene 1 its image and the missing scene 2 a null pointer. It holds a reference, so the
    // image must outlive the lookup.
    const sg::map::ImageLookup lookup = [&image](int index) { return index == 1 ? &image : nullptr; };

    // The ending in capitals must count as PNG too.
    sg::map::WriteMap(dir.file("map.PNG"), content, NoBasemap(), lookup);
    const QImage png(QString::fromStdString(dir.file("map.PNG")));
    ASSERT_FALSE(png.isNull());
    EXPECT_GE(png.width(), 1600);
    EXPECT_GE(png.height(), 1000);

    sg::map::WriteMap(dir.file("map.svg"), content, NoBasemap(), lookup);
    QFile svg(QString::fromStdString(dir.file("map.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int images = 0, paths = 0;
    QString root;
    // atEnd also turns true at an error, so a broken file ends the loop and is told apart by
    // hasError afterwards.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (root.isEmpty()) root = xml.name().toString();
            images += xml.name() == QLatin1String("image");
            paths += xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline");
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, "svg");
    EXPECT_EQ(images, 1);  // the imagery as one picture
    EXPECT_GT(paths, 3);   // outlines, box and grid as vectors

    sg::map::WriteMap(dir.file("map.pdf"), content, NoBasemap(), lookup);
    // With a start position of 0, rfind matches at the very beginning or not at all.
    EXPECT_EQ(dir.read("map.pdf").rfind("%PDF", 0), 0u);

    // An ending other than the three formats is refused, and the last check makes sure no file is
    // left behind by it.
    EXPECT_THROW(sg::map::WriteMap(dir.file("map.jpg"), content, NoBasemap(), lookup), sg::StepError);
    EXPECT_THROW(sg::map::WriteMap(dir.file("no/such/map.png"), content, NoBasemap(), lookup), sg::StepError);
    EXPECT_FALSE(dir.exists("map.jpg"));
}

} // namespace
