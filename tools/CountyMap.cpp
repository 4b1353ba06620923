// The county map: the state's outline is a fixed shape with a river along
// its eastern edge and a bay in the south-west (where the map window shows
// its hint); the counties are the cells of a relaxed Voronoi diagram of 100
// seed points inside it, drawn as white areas between one-pixel black lines.
// Two small lakes are white areas that belong to no county. Everything is
// drawn from a fixed random seed, so the same program draws the same map.

#include "tools/CountyMap.h"

#include "logstore/SeqFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <random>

namespace zr::datagen {

namespace {

// Makes a map of counties as a black-and-white picture and a table of label rectangles, checks it
// and writes it out. buildCountyMap works on a Grid holding one cell number per pixel: it marks
// the state's pixels, shares them out among seeds, mends cut-off pieces and sets the lakes. Then
// drawLines turns the grid into a picture, on which the labels are placed, so the grid must not
// change after that step. checkCountyMap judges picture and labels alone, without the grid.
// writeCountyData runs the whole chain; errors travel up as texts, an empty one meaning success.
constexpr int W = MapWidth;
constexpr int H = MapHeight;
constexpr int Outside = -1;
// Negative like Outside, so a test for c >= 0 picks out counties alone. Being different from
// Outside and from each other, lakes still get a black shore from drawLines.
constexpr int FirstLake = -2;   // lakes are -2, -3, ...
constexpr int LakeCount = 2;
constexpr std::uint32_t RandomSeed = 20260601;

struct Random {
    std::mt19937 gen{RandomSeed};
    // The C++ standard fixes the number sequence of mt19937 but not that of the library's
    // distributions, so the scaling is done by hand. Dividing by 2^32 gives a value from 0 up to,
    // but not including, 1.
    double next() { return gen() / 4294967296.0; }
    // Gives 0 to n - 1 for a positive n: with n = 30, a next() of 0.75 becomes 22.5 and is cut to
    // 22.
    int below(int n) { return int(next() * n); }
};

// Runs clockwise on the screen from the north-west corner; insidePolygon joins the last point to
// the first. The waves keep x within about 14 to 604 and y within about 5 to 233, so a strip of
// outside pixels surrounds the state. checkCountyMap relies on that strip, because an area
// touching the picture's edge counts as open.
std::vector<QPointF> stateOutline()
{
    std::vector<QPointF> p;
    auto add = [&](double x, double y) { p.emplace_back(x, y); };
    for (double x = 18; x < 598; x += 6)            // northern edge, west to east
        add(x, 9 + 2.5 * std::sin(x / 53.0) + 1.5 * std::sin(x / 17.0));
    for (double y = 10; y < 231; y += 3)            // the river, north to south
        add(598 - 4 * std::sin(y / 11.0) - 2 * std::sin(y / 4.3), y);
    for (double x = 600; x > 236; x -= 6)           // southern edge, east to west
        add(x, 231 + 2 * std::sin(x / 29.0));
    add(236, 231);                                  // the bay
    add(226, 205);
    add(218, 184);
    add(212, 170);
    for (double x = 206; x > 18; x -= 6)            // south of the western part
        add(x, 166 + 2 * std::sin(x / 31.0));
    for (double y = 166; y > 12; y -= 4)            // western edge, south to north
        add(16 + 2 * std::sin(y / 23.0), y);
    return p;
}

// Counts how many edges a ray from the point towards larger x crosses; an odd number means inside.
// Starting j at the last point closes the polygon.
bool insidePolygon(const std::vector<QPointF>& poly, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        // Comparing with > on both ends counts a corner lying exactly on the ray once for an edge
        // pair passing through it. It also skips level edges, so the division below cannot be by
        // zero.
        if ((a.y() > y) != (b.y() > y)
            && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

// Pixels are stored row by row, the index being y * W + x. at() does no range check, so callers
// test the coordinates first: x = W would silently land in the next row.
struct Grid {
    std::vector<int> cell = std::vector<int>(W * H, Outside);
    int& at(int x, int y) { return cell[y * W + x]; }
    int at(int x, int y) const { return cell[y * W + x]; }
};

// Gives every inside pixel the index of its nearest seed.
void assignToSeeds(Grid& g, const std::vector<QPoint>& inside, const std::vector<QPoint>& seeds)
{
    for (const QPoint& p : inside) {
        int best = 0;
        qint64 bestD = -1;
        for (int s = 0; s < int(seeds.size()); ++s) {
            const qint64 dx = p.x() - seeds[s].x();
            const qint64 dy = p.y() - seeds[s].y();
            const qint64 d = dx * dx + dy * dy;
            // Squared whole-number distances keep the comparison exact. On a tie the lower seed
            // index wins, so of two seeds on the same pixel the later one gets nothing;
            // buildCountyMap tests for that.
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = s;
            }
        }
        g.at(p.x(), p.y()) = best;
    }
}

// Pieces of a cell cut off from its main part (by the outline) join the
// neighbouring cell they touch most; a piece that touches no other cell
// leaves the state.
void joinStrayPieces(Grid& g, int cellCount)
{
    // Each pass labels all connected pieces afresh, keeps the largest of each cell and moves the
    // others. Another pass follows any move, since a moved piece may have joined a stray piece of
    // its new cell and not the main part.
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<int> piece(W * H, -1);
        std::vector<int> pieceCell;
        std::vector<std::vector<int>> piecePixels;
        for (int start = 0; start < W * H; ++start) {
            if (g.cell[start] < 0 || piece[start] >= 0)
                continue;
            const int id = int(pieceCell.size());
            pieceCell.push_back(g.cell[start]);
            piecePixels.emplace_back();
            std::deque<int> todo{start};
            // Marked when queued, not when taken out, so that no pixel enters the queue or
            // piecePixels twice.
            piece[start] = id;
            while (!todo.empty()) {
                const int i = todo.front();
                todo.pop_front();
                piecePixels[id].push_back(i);
                const int x = i % W, y = i / W;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[0] >= W || n[1] < 0 || n[1] >= H)
                        continue;
                    const int j = n[1] * W + n[0];
                    if (piece[j] < 0 && g.cell[j] == g.cell[start]) {
                        piece[j] = id;
                        todo.push_back(j);
                    }
                }
            }
        }
        std::vector<int> largest(cellCount, -1);
        for (int id = 0; id < int(pieceCell.size()); ++id) {
            int& l = largest[pieceCell[id]];
            // Of equally large pieces the one found first in row order stays as the main part.
            if (l < 0 || piecePixels[id].size() > piecePixels[l].size())
                l = id;
        }
        for (int id = 0; id < int(pieceCell.size()); ++id) {
            if (largest[pieceCell[id]] == id)
                continue;
            std::map<int, int> touching;
            for (int i : piecePixels[id]) {
                const int x = i % W, y = i / W;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[0] >= W || n[1] < 0 || n[1] >= H)
                        continue;
                    const int c = g.cell[n[1] * W + n[0]];
                    // Counts shared pixel sides, not pixels: one pixel with two neighbours in cell
                    // 7 adds 2 to that cell. Outside is left out, so a piece bordering nothing
                    // else ends with an empty table and becomes Outside below.
                    if (c >= 0 && c != pieceCell[id])
                        ++touching[c];
                }
            }
            int to = Outside;
            int most = 0;
            for (const auto& [c, count] : touching) {
                // The map is walked in ascending cell number, so a tie goes to the lowest one.
                if (count > most) {
                    most = count;
                    to = c;
                }
            }
            for (int i : piecePixels[id])
                g.cell[i] = to;
            changed = true;
        }
    }
}

// A line pixel is one whose cell differs from that of its right, lower,
// lower-right or lower-left neighbour, so no two white pixels of different
// cells touch, not even at a corner.
QImage drawLines(const Grid& g)
{
    QImage img(W, H, QImage::Format_RGB888);
    img.fill(Qt::white);
    // Looking only right and down compares each touching pair once and blackens just one of the
    // two, which keeps lines thin. In a row of cells 3 3 5 5 the second 3 turns black and the
    // first 5 stays white. No offset goes up, so ny needs no test against 0.
    const int next[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            for (const auto& n : next) {
                const int nx = x + n[0], ny = y + n[1];
                if (nx < 0 || nx >= W || ny >= H)
                    continue;
                if (g.at(nx, ny) != g.at(x, y)) {
                    img.setPixel(x, y, qRgb(0, 0, 0));
                    break;
                }
            }
        }
    }
    return img;
}

bool isWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }

// Places a lake in the cell: an ellipse with a margin of land around it, a
// little way from the cell's middle, where the label goes.
bool placeLake(Grid& g, int cell, int lakeIndex)
{
    constexpr double rx = 7, ry = 3, margin = 3;
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (g.at(x, y) == cell) {
                sx += x;
                sy += y;
                ++n;
            }
    const double gx = sx / n, gy = sy / n;
    auto inEllipse = [](int dx, int dy, double ax, double ay) {
        return (dx * dx) / (ax * ax) + (dy * dy) / (ay * ay) <= 1.0;
    };
    // Tests an ellipse of 10 by 6 pixels half-width and half-height, the lake's 7 by 3 plus the
    // margin. The whole of it must be land of this cell, so the lake cannot touch the border or
    // cut the county in two.
    auto fits = [&](int cx, int cy) {
        for (int dy = -int(ry + margin); dy <= int(ry + margin); ++dy)
            for (int dx = -int(rx + margin); dx <= int(rx + margin); ++dx) {
                if (!inEllipse(dx, dy, rx + margin, ry + margin))
                    continue;
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || x >= W || y < 0 || y >= H || g.at(x, y) != cell)
                    return false;
            }
        return true;
    };
    int bestX = -1, bestY = -1;
    double bestD = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (g.at(x, y) != cell)
                continue;
            // Vertical distance counts double, because its square is multiplied by 4. The limit of
            // 14 * 14 thus asks for 14 columns sideways or 7 rows up or down from the middle,
            // leaving a flat space there for the label.
            const double d = (x - gx) * (x - gx) + (y - gy) * (y - gy) * 4;
            if (d < 14 * 14 || !fits(x, y))
                continue;
            if (bestX < 0 || d < bestD) {
                bestD = d;
                bestX = x;
                bestY = y;
            }
        }
    if (bestX < 0)
        return false;
    // Needs no range test, since fits() has already accepted the larger ellipse round this point.
    // The overwritten pixels no longer belong to the county, so placeLabel and the area count in
    // checks leave them out.
    for (int dy = -int(ry); dy <= int(ry); ++dy)
        for (int dx = -int(rx); dx <= int(rx); ++dx)
            if (inEllipse(dx, dy, rx, ry))
                g.at(bestX + dx, bestY + dy) = FirstLake - lakeIndex;
    return true;
}

// The label of a county: its abbreviation on a white rectangle inside the
// county's white area, as near to the middle of that area as it fits.
bool placeLabel(const Grid& g, const QImage& img, int cell, const QString& abbrev, QRect& out)
{
    double sx = 0, sy = 0;
    int n = 0;
    std::vector<QPoint> own;
    // Takes the middle from the white pixels alone, so border lines and a lake do not count
    // towards it.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (g.at(x, y) == cell && isWhite(img, x, y)) {
                sx += x;
                sy += y;
                ++n;
                own.emplace_back(x, y);
            }
    if (n == 0)
        return false;
    const double gx = sx / n, gy = sy / n;
    const int len = int(abbrev.size());
    struct Size { int w, h, margin; };
    // For an abbreviation of four letters these are 30 x 14 with a one-pixel white rim, 30 x 14
    // without, 26 x 12 and 24 x 10. The first size that fits anywhere in the county wins, even if
    // a smaller one would lie nearer the middle.
    const Size sizes[] = {{6 * len + 6, 14, 1}, {6 * len + 6, 14, 0},
                          {6 * len + 2, 12, 0}, {6 * len, 10, 0}};
    for (const Size& s : sizes) {
        bool found = false;
        double bestD = 0;
        for (const QPoint& c : own) {
            // All widths and heights above are even, so labelCentre of the resulting rectangle
            // gives back exactly c, a white pixel of this cell. The fill in buildCountyMap starts
            // there and depends on it.
            const int left = c.x() - s.w / 2, top = c.y() - s.h / 2;
            bool ok = left - s.margin >= 0 && top - s.margin >= 0
                      && left + s.w + s.margin <= W && top + s.h + s.margin <= H;
            for (int y = top - s.margin; ok && y < top + s.h + s.margin; ++y)
                for (int x = left - s.margin; ok && x < left + s.w + s.margin; ++x)
                    ok = g.at(x, y) == cell && isWhite(img, x, y);
            if (!ok)
                continue;
            const double d = (c.x() - gx) * (c.x() - gx) + (c.y() - gy) * (c.y() - gy);
            if (!found || d < bestD) {
                found = true;
                bestD = d;
                out = QRect(left, top, s.w, s.h);
            }
        }
        if (found)
            return true;
    }
    return false;
}

} // namespace

// Computes from width and height because QRect's right() and bottom() are one less than left +
// width and top + height. In the default rounding mode nearbyint takes halves to the even number:
// left 10 and width 33 give 26.5 and so 26, left 11 gives 27.5 and so 28.
QPoint labelCentre(const QRect& r)
{
    return QPoint(int(std::nearbyint(r.left() + r.width() / 2.0)),
                  int(std::nearbyint(r.top() + r.height() / 2.0)));
}

QString buildCountyMap(const std::vector<County>& list, CountyMap& out)
{
    const int n = int(list.size());
    Random rnd;
    const std::vector<QPointF> outline = stateOutline();
    Grid g;
    std::vector<QPoint> inside;
    // Tests the middle of each pixel, hence the added 0.5.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (insidePolygon(outline, x + 0.5, y + 0.5)) {
                // Any number but Outside would do here; assignToSeeds overwrites it with the real
                // cell.
                g.at(x, y) = 0;
                inside.emplace_back(x, y);
            }

    // Seeds spread out by best-candidate sampling, then relaxed towards the
    // middles of their cells so that the counties come out of similar size.
    std::vector<QPoint> seeds;
    // Each new seed is the one of 30 random inside pixels that lies farthest from its nearest
    // earlier seed. All 30 are drawn even for the first seed, so changing this number shifts the
    // later random numbers too, and with them the shuffle of the counties.
    for (int i = 0; i < n; ++i) {
        QPoint best;
        qint64 bestD = -1;
        for (int k = 0; k < 30; ++k) {
            const QPoint p = inside[rnd.below(int(inside.size()))];
            // With no seeds yet, d stays at this maximum and the first candidate is kept, as later
            // ones only equal it.
            qint64 d = std::numeric_limits<qint64>::max();
            for (const QPoint& s : seeds) {
                const qint64 dx = p.x() - s.x(), dy = p.y() - s.y();
                d = std::min(d, dx * dx + dy * dy);
            }
            if (d > bestD) {
                bestD = d;
                best = p;
            }
        }
        seeds.push_back(best);
    }
    // Each round assigns the pixels and then moves each seed to the mean position of its cell,
    // which evens out the sizes.
    for (int round = 0; round < 40; ++round) {
        assignToSeeds(g, inside, seeds);
        std::vector<qint64> sumX(n), sumY(n), count(n);
        for (const QPoint& p : inside) {
            const int s = g.at(p.x(), p.y());
            sumX[s] += p.x();
            sumY[s] += p.y();
            ++count[s];
        }
        for (int s = 0; s < n; ++s) {
            // Must come before the division by count[s] below.
            if (count[s] == 0)
                return QStringLiteral("a county cell came out empty");
            // Rounds the mean to the nearest pixel in whole numbers: a sum of 7 over 2 pixels
            // gives (14 + 2) / 4 = 4 for the mean 3.5.
            seeds[s] = QPoint(int((2 * sumX[s] + count[s]) / (2 * count[s])),
                              int((2 * sumY[s] + count[s]) / (2 * count[s])));
        }
    }
    // The last round moved the seeds after assigning, so the grid has to be brought up to date
    // once more.
    assignToSeeds(g, inside, seeds);
    joinStrayPieces(g, n);

    // Lakes in the two largest counties.
    std::vector<int> area(n);
    for (int c : g.cell)
        if (c >= 0)
            ++area[c];
    std::vector<int> bySize(n);
    for (int i = 0; i < n; ++i)
        bySize[i] = i;
    // The stable sort keeps equally large cells in index order, so the choice of lake counties
    // does not depend on the library's sorting method.
    std::stable_sort(bySize.begin(), bySize.end(), [&](int a, int b) { return area[a] > area[b]; });
    for (int k = 0; k < LakeCount; ++k)
        if (!placeLake(g, bySize[k], k))
            return QStringLiteral("no room for a lake");

    // The bounds are inclusive, as QRect's bottom() and right() name the last row and column: here
    // y runs from 176 to 209 and x from 64 to 193.
    for (int y = MapHintArea.top(); y <= MapHintArea.bottom(); ++y)
        for (int x = MapHintArea.left(); x <= MapHintArea.right(); ++x)
            if (g.at(x, y) != Outside)
                return QStringLiteral("the state covers the hint area");

    const QImage img = drawLines(g);

    // Counties go to the cells in a shuffled order, as names fall on a real map.
    std::vector<int> cellOf(n);
    for (int i = 0; i < n; ++i)
        cellOf[i] = i;
    // A Fisher-Yates shuffle: place i swaps with one of 0 to i, itself included. It continues the
    // random sequence after the seeds, so its result depends on the draws made above.
    for (int i = n - 1; i > 0; --i)
        std::swap(cellOf[i], cellOf[rnd.below(i + 1)]);

    std::vector<MapLabel> labels;
    for (int i = 0; i < n; ++i) {
        MapLabel l{list[i].abbrev, {}};
        if (!placeLabel(g, img, cellOf[i], l.abbrev, l.rect))
            return QStringLiteral("no room for the label of %1").arg(list[i].name);
        labels.push_back(l);
    }

    // Each county is one white area: every white pixel of its cell is reached
    // by a fill from its label.
    for (int i = 0; i < n; ++i) {
        // A cell in one piece on the grid can still be split in the picture, where a narrow neck
        // turns wholly black. The fill steps to side neighbours only and cannot leak into another
        // cell, because drawLines lets no white pixels of different cells touch.
        const int cell = cellOf[i];
        const QPoint c = labelCentre(labels[i].rect);
        std::vector<char> seen(W * H, 0);
        std::deque<QPoint> todo{c};
        seen[c.y() * W + c.x()] = 1;
        int reached = 0;
        while (!todo.empty()) {
            const QPoint p = todo.front();
            todo.pop_front();
            ++reached;
            const QPoint next[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
            for (const QPoint& q : next) {
                if (q.x() < 0 || q.x() >= W || q.y() < 0 || q.y() >= H || seen[q.y() * W + q.x()]
                    || !isWhite(img, q.x(), q.y()))
                    continue;
                seen[q.y() * W + q.x()] = 1;
                todo.push_back(q);
            }
        }
        int white = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (g.at(x, y) == cell && isWhite(img, x, y))
                    ++white;
        // Fewer reached than counted means that some white pixels are cut off from the label.
        if (white != reached)
            return QStringLiteral("the county %1 is not one white area").arg(list[i].name);
    }

    QStringList abbrevs;
    for (const County& c : list)
        abbrevs << c.abbrev;
    // Repeats the test on the finished picture without help from the grid.
    if (QString error = checkCountyMap(img, labels, abbrevs); !error.isEmpty())
        return error;
    // Filled only now, so a call that fails leaves out as it was.
    out.image = img;
    out.labels = labels;
    return {};
}

QString checkCountyMap(const QImage& image, const std::vector<MapLabel>& labels,
                       const QStringList& abbrevs)
{
    if (image.size() != QSize(W, H))
        return QStringLiteral("the picture is %1 x %2 pixels").arg(image.width()).arg(image.height());
    // Brings the picture to one opaque 32-bit format, so that pixel() can be compared directly
    // with qRgb values whatever format came in.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QRgb c = img.pixel(x, y);
            if (c != qRgb(255, 255, 255) && c != qRgb(0, 0, 0))
                return QStringLiteral("pixel %1,%2 is neither white nor black").arg(x).arg(y);
        }

    // White areas, joined also across corners (a stricter test than the
    // map window's fill needs).
    std::vector<int> area(W * H, -1);
    std::vector<bool> areaTouchesEdge;
    for (int start = 0; start < W * H; ++start) {
        if (area[start] >= 0 || img.pixel(start % W, start / W) != qRgb(255, 255, 255))
            continue;
        const int id = int(areaTouchesEdge.size());
        bool edge = false;
        std::deque<int> todo{start};
        area[start] = id;
        while (!todo.empty()) {
            const int i = todo.front();
            todo.pop_front();
            const int x = i % W, y = i / W;
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1)
                edge = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || nx >= W || ny < 0 || ny >= H)
                        continue;
                    const int j = ny * W + nx;
                    if (area[j] < 0 && img.pixel(nx, ny) == qRgb(255, 255, 255)) {
                        area[j] = id;
                        todo.push_back(j);
                    }
                }
        }
        areaTouchesEdge.push_back(edge);
    }

    if (int(labels.size()) != int(abbrevs.size()))
        return QStringLiteral("%1 labels for %2 counties").arg(labels.size()).arg(abbrevs.size());
    QStringList seenAbbrevs;
    std::map<int, QString> areaOwner;
    for (const MapLabel& l : labels) {
        // Together with the equal counts above, refusing unknown and repeated abbreviations means
        // that none is left without a label, provided the given abbreviations are unique.
        if (!abbrevs.contains(l.abbrev) || seenAbbrevs.contains(l.abbrev))
            return QStringLiteral("label %1 is not one of a county").arg(l.abbrev);
        seenAbbrevs << l.abbrev;
        const QRect& r = l.rect;
        if (r.width() < 9 || r.width() > 33 || r.height() < 9 || r.height() > 33)
            return QStringLiteral("label %1 is %2 x %3 pixels").arg(l.abbrev).arg(r.width()).arg(r.height());
        // Has to precede the lookups below, which index area with the rectangle's pixels
        // unchecked.
        if (!QRect(0, 0, W, H).contains(r))
            return QStringLiteral("label %1 lies outside the picture").arg(l.abbrev);
        const QPoint c = labelCentre(r);
        const int a = area[c.y() * W + c.x()];
        if (a < 0)
            return QStringLiteral("the centre of label %1 is not white").arg(l.abbrev);
        // The surroundings of the state form an area that reaches the edge, so a label lying there
        // or in a county with a gap in its outer line is caught here.
        if (areaTouchesEdge[a])
            return QStringLiteral("the area of label %1 is not closed").arg(l.abbrev);
        if (areaOwner.count(a))
            return QStringLiteral("labels %1 and %2 share an area").arg(areaOwner[a], l.abbrev);
        areaOwner[a] = l.abbrev;
        // Black pixels hold -1 and so fail this test just as those of a neighbouring area do.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (area[y * W + x] != a)
                    return QStringLiteral("label %1 crosses a line").arg(l.abbrev);
    }
    for (int y = MapHintArea.top(); y <= MapHintArea.bottom(); ++y)
        for (int x = MapHintArea.left(); x <= MapHintArea.right(); ++x) {
            // Each pixel must be white and belong to an area open to the picture's edge; white
            // alone would also be true inside a county.
            const int a = area[y * W + x];
            if (a < 0 || !areaTouchesEdge[a])
                return QStringLiteral("the hint area is not clear of the state");
        }
    return {};
}

QByteArray labelTableBytes(const std::vector<MapLabel>& labels)
{
    SeqWriter w;
    for (const MapLabel& l : labels)
        w.text(l.abbrev).integer(l.rect.left()).integer(l.rect.top())
            .integer(l.rect.width()).integer(l.rect.height()).endLine();
    return w.bytes();
}

QString readLabelTable(const QByteArray& bytes, std::vector<MapLabel>& out)
{
    // Rows read before a faulty one stay in out, so the caller has to look at the returned text
    // before using them.
    out.clear();
    SeqReader r(bytes);
    while (!r.atEnd()) {
        const auto abbrev = r.next();
        int v[4];
        for (int& n : v) {
            const auto item = r.next();
            // A quoted number is refused, and toInt clears ok when the text is not a whole number
            // that fits an int.
            bool ok = item && !item->quoted;
            if (ok)
                n = item->text.toInt(&ok);
            if (!ok)
                return QStringLiteral("label row %1 does not read as a name and four numbers")
                    .arg(out.size() + 1);
        }
        // Checked after the numbers, so a row that ends early is reported for its missing numbers.
        if (!abbrev || !abbrev->quoted)
            return QStringLiteral("label row %1 has no quoted name").arg(out.size() + 1);
        out.push_back({abbrev->text, QRect(v[0], v[1], v[2], v[3])});
    }
    return {};
}

QString writeCountyData(const QString& outDir)
{
    // The list is checked, and all three contents are made in memory, before the first file is
    // written, so a bad list or map leaves the folder untouched. If a write fails, files written
    // before it remain.
    const std::vector<County>& list = counties();
    if (QString error = checkCounties(list); !error.isEmpty())
        return error;
    SeqWriter county2;
    for (const County& c : list)
        county2.text(QStringLiteral("ZR") + c.name).text(c.abbrev).endLine();

    CountyMap map;
    if (QString error = buildCountyMap(list, map); !error.isEmpty())
        return error;
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    if (!writer.write(map.image))
        return QStringLiteral("CountyMapZR.png: ") + writer.errorString();

    // The first pair names its type so that the compiler can deduce it for the list; the other two
    // are converted to it.
    for (const auto& [name, bytes] : {std::pair<QString, QByteArray>{"county2.txt", county2.bytes()},
                                      {"CountyMapZR.png", png.data()},
                                      {"CountyMapZR.txt", labelTableBytes(map.labels)}}) {
        if (QString error = writeOut(outDir, name, bytes); !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace zr::datagen
