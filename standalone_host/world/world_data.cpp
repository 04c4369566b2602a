/*
 * Reads aerodromes, runways and radio beacons from a folder of CSV tables or from one world file,
 * and answers position, frequency and runway queries on them. A load fills the record vectors,
 * then builds the grids and maps that hold indexes into those vectors, and then reads the ILS
 * table, whose entries are worked out through the finished lookups. That order is required, and
 * the vectors must not change once the indexes stand. Distances, courses and antenna positions all
 * come from the same spherical great-circle functions. Callers normally share one loaded,
 * read-only world through a cache guarded by a mutex.
 */
#include "world_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace volmar_world {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
// The sphere whose great circle is 40007 km long, so one degree of arc is about 111.13 km.
constexpr double kSphereRadiusM = 40007000.0 / (2.0 * kPi);
constexpr double kFeetToM = 0.3048;
constexpr int kMagvarNeighbours = 4;
constexpr double kFirstSearchRadiusM = 50000.0;   // nearest-point searches start here and widen 4 times
constexpr double kSearchGrowth = 4.0;
// More than half the great circle (20003.5 km), so a search of this radius or more leaves no point
// of the globe out.
constexpr double kWholeGlobeM = 2.1e7;
// Must stay at or below 1 kHz: tuned() looks only into the whole-kHz bins next to the rounded
// frequency.
constexpr double kFrequencyToleranceKhz = 0.6;

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Takes the whole text or fails: "12x", "12 " and "inf" are refused, while leading blanks pass
// because strtod skips them. An empty text leaves v as it was, so a default set beforehand
// survives; other failures may overwrite v, so it may be used only after true.
bool to_double(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

// Also false for NaN, since comparisons with NaN are false.
bool valid_position(double lat, double lon) { return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0; }

// Comma-separated fields; a field in double quotes may hold commas ("" is a quote).
void split_csv(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside quotes is one quote character, and the extra ++i steps over
            // its second half. So a,"b,""c""",d splits into the three fields a then b,"c" then d.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') { cur += '"'; ++i; }
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    // The last field has no comma after it and is stored here. Even an empty line therefore yields
    // one empty field, which is why callers may read the first field without a size test.
    out.push_back(cur);
}

// Binary mode keeps the bytes as they are; carriage returns are dropped later by split_csv. An
// empty file still counts as read, and CsvTable::open then reports it as empty.
bool read_whole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}


}  // namespace

// The haversine form, which stays accurate for short distances. A longitude difference across the
// date line needs no wrapping, because sin squared of half the angle repeats every 360 degrees:
// from 179.5 to -179.5 on the equator gives 1 degree, about 111.13 km.
double gc_distance_m(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
    const double a = std::sin((p2 - p1) / 2) * std::sin((p2 - p1) / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would return
    // NaN.
    return 2.0 * kSphereRadiusM * std::asin(std::min(1.0, std::sqrt(a)));
}

// Initial true course at the first point. It changes along a great circle, so the course back is
// in general not exactly this one plus 180. atan2 gives -180 .. 180 and the last line moves the
// negative half up: -90 becomes 270.
double gc_course_deg(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
    const double c = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / kRad;
    return c < 0.0 ? c + 360.0 : c;
}

// The point reached from a start along an initial true course. The course enters only through sine
// and cosine, so callers may pass values above 360, such as course + 180.
void gc_destination(double lat, double lon, double course, double distance, double& lat2, double& lon2) {
    const double p1 = lat * kRad, c = course * kRad, d = distance / kSphereRadiusM;
    const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(c));
    const double l2 = lon * kRad + std::atan2(std::sin(c) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
    lat2 = p2 / kRad;
    // Brings the longitude back into -180 .. 180: 180.1 becomes -179.9.
    lon2 = std::remainder(l2 / kRad, 360.0);
}

double Ils::course_mag_deg() const {
    // Variation is positive to the east, so it is subtracted: 273 true with 3 east is 270
    // magnetic, and 2 true with 5 east is 357. The second step matters only for a variation so
    // large that the sum is still negative, as fmod keeps the sign.
    const double c = std::fmod(course_true_deg - magvar_deg + 360.0, 360.0);
    return c < 0.0 ? c + 360.0 : c;
}

// Sorts point numbers by one-degree cell with a counting sort. Afterwards the points of cell c are
// items_[cell_start_[c]] up to, not including, items_[cell_start_[c + 1]], in ascending order.
// Both vectors must have the same length, and the stored numbers are positions in them, so the
// caller must keep its records in that order.
void GeoGrid::build(const std::vector<double>& lat, const std::vector<double>& lon) {
    const size_t cells = static_cast<size_t>(kRows) * kColumns;
    auto cell_of = [](double la, double lo) {
        // Latitude 90 and longitude 180 are valid positions but would start a cell past the last
        // one; the clamp puts them into the last row or column.
        const int row = std::clamp(static_cast<int>(std::floor(la)) + 90, 0, kRows - 1);
        const int col = std::clamp(static_cast<int>(std::floor(lo)) + 180, 0, kColumns - 1);
        return static_cast<size_t>(row) * kColumns + static_cast<size_t>(col);
    };
    cell_start_.assign(cells + 1, 0);
    // Counts go one place further on, so that the running sum turns them into start positions.
    // Points in cells 2, 0, 2 of three cells give 0 1 0 2, then 0 1 1 3, and items_ becomes 1 0 2.
    for (size_t i = 0; i < lat.size(); ++i) ++cell_start_[cell_of(lat[i], lon[i]) + 1];
    for (size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
    items_.assign(lat.size(), 0);
    // A copy of the starts serves as write positions, because advancing cell_start_ itself would
    // destroy the index.
    std::vector<uint32_t> fill(cell_start_.begin(), cell_start_.end() - 1);
    for (size_t i = 0; i < lat.size(); ++i) items_[fill[cell_of(lat[i], lon[i])]++] = static_cast<uint32_t>(i);
}

bool WorldData::load(const std::string& path, std::string& error) {
    // Everything is built in a separate object and moved over at the end, so a failed load leaves
    // this one as it was.
    WorldData w;
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path, ec);
    if (!(folder ? w.load_globe(path, error) : w.load_world_file(path, error))) return false;
    // Must come before the ILS table: make_ils finds runways, aerodromes and the magnetic
    // variation through these indexes.
    w.build_indexes();
    const std::string table = std::string(VOLMAR_WORLD_DATA_DIR) + "/ils.txt";
    // A missing table is no error and leaves the world without ILS; a table that exists but is
    // malformed fails the whole load.
    if (std::filesystem::exists(table, ec) && !w.load_ils_table(table, w.ils_, error)) return false;
    *this = std::move(w);
    return true;
}

namespace {

// The lines of a table after its header, with the columns it needs found by name once.
class CsvTable {
public:
    // Call once per object, since the column list is only appended to. The names must differ from
    // one another, because next() swaps each column's text out and a second request for the same
    // column would not get it.
    bool open(const std::string& path, const std::vector<const char*>& names, std::string& error) {
        if (!read_whole(path, text_)) {
            error = "cannot read " + path;
            return false;
        }
        std::string header;
        if (!next_line(header)) {
            error = path + ": empty";
            return false;
        }
        split_csv(header, fields_);
        for (const char* n : names) {
            const auto it = std::find(fields_.begin(), fields_.end(), n);
            if (it == fields_.end()) {
                error = path + ": the header has no column " + n;
                return false;
            }
            columns_.push_back(static_cast<size_t>(it - fields_.begin()));
        }
        width_ = fields_.size();
        return true;
    }
    // The next row's fields in the order of the names; false at the end. Short rows are skipped.
    bool next(std::vector<std::string>& out) {
        std::string line;
        while (next_line(line)) {
            split_csv(line, fields_);
            // A blank line splits into a single field, so it falls out here too.
            if (fields_.size() < width_) continue;
            out.resize(columns_.size());
            // Swapping avoids copying the texts; what lands in fields_ is old content that the
            // next split_csv clears.
            for (size_t i = 0; i < columns_.size(); ++i) out[i].swap(fields_[columns_[i]]);
            return true;
        }
        return false;
    }

private:
    bool next_line(std::string& line) {
        // pos_ may stand one past the end after a last line without a newline, hence >= and not
        // ==. A newline at the very end of the file produces no extra empty line.
        if (pos_ >= text_.size()) return false;
        const size_t nl = text_.find('\n', pos_);
        const size_t stop = nl == std::string::npos ? text_.size() : nl;
        line.assign(text_, pos_, stop - pos_);
        pos_ = stop + 1;
        return true;
    }
    std::string text_;
    size_t pos_ = 0, width_ = 0;
    std::vector<std::string> fields_;
    std::vector<size_t> columns_;
};

}  // namespace

bool WorldData::load_globe(const std::string& folder, std::string& error) {
    // Runways: both ends, each with its threshold; the aerodromes from their runways.
    enum { kIdent, kLength, kWidth, kClosed, kEnd0 };
    // Offsets within one end's block of five columns. Both enums must follow the order of the
    // names passed to open() below: the second end starts at 4 + 5 = 9, which is he_ident.
    enum { kEndIdent, kEndLat, kEndLon, kEndElev, kEndCourse, kEndColumns };
    CsvTable runways;
    if (!runways.open(folder + "/runways.csv",
                      {"airport_ident", "length_ft", "width_ft", "closed", "le_ident", "le_latitude_deg", "le_longitude_deg",
                       "le_elevation_ft", "le_heading_degT", "he_ident", "he_latitude_deg", "he_longitude_deg", "he_elevation_ft",
                       "he_heading_degT"},
                      error))
        return false;
    // Totals over all thresholds of an aerodrome. Elevations are counted apart, since a threshold
    // may have a position but no elevation.
    struct Sum { double lat = 0, lon = 0, elev = 0; int n = 0, n_elev = 0; };
    std::unordered_map<std::string, Sum> sums;
    std::vector<std::string> f;
    while (runways.next(f)) {
        if (f[kClosed] == "1" || f[kIdent].empty()) continue;
        struct End { std::string name; double lat, lon, elev, course; bool has_elev, has_course; } ends[2];
        bool ok = true;
        for (int e = 0; e < 2; ++e) {
            const std::string* c = &f[kEnd0 + e * kEndColumns];
            End& x = ends[e];
            x.name = upper(c[kEndIdent]);
            ok = ok && !x.name.empty() && to_double(c[kEndLat], x.lat) && to_double(c[kEndLon], x.lon) && valid_position(x.lat, x.lon);
            // Elevation and course are optional. Without the flag the number may be unset, so it
            // is read only behind has_elev or has_course.
            x.has_elev = to_double(c[kEndElev], x.elev);
            x.has_course = to_double(c[kEndCourse], x.course) && x.course >= 0.0 && x.course <= 360.0;
        }
        if (!ok) continue;   // the source lists only runways with both thresholds; others are left out
        double length_ft = 0, width_ft = 0;
        to_double(f[kLength], length_ft);
        to_double(f[kWidth], width_ft);
        const std::string ad = upper(f[kIdent]);
        // Created only after the row has passed the checks, so each entry has n of at least 2 and
        // the division further down cannot be by zero.
        Sum& s = sums[ad];
        for (int e = 0; e < 2; ++e) {
            const End& x = ends[e];
            const End& other = ends[1 - e];
            s.lat += x.lat; s.lon += x.lon; ++s.n;
            if (x.has_elev) { s.elev += x.elev * kFeetToM; ++s.n_elev; }
            Runway r;
            r.aerodrome = ad;
            r.end = x.name;
            r.lat_deg = x.lat;
            r.lon_deg = x.lon;
            // An end without elevation borrows the other end's, and with neither it is 0. The
            // factor then applies to whichever was taken: 1000 ft becomes 304.8 m.
            r.elevation_m = (x.has_elev ? x.elev : other.has_elev ? other.elev : 0.0) * kFeetToM;
            // The published true course, else the course from this threshold to the other.
            r.course_true_deg = x.has_course ? x.course : gc_course_deg(x.lat, x.lon, other.lat, other.lon);
            r.length_m = length_ft * kFeetToM;
            r.width_m = width_ft * kFeetToM;
            runways_.push_back(std::move(r));
        }
    }
    for (const auto& [ident, s] : sums) {
        if (s.n_elev == 0) continue;   // no elevation known: the ground there follows a neighbour
        aerodromes_.push_back({ident, s.lat / s.n, s.lon / s.n, s.elev / s.n_elev});
    }
    // The map hands out its entries in no defined order; sorting gives the same aerodrome indexes
    // on every load of the same data.
    std::sort(aerodromes_.begin(), aerodromes_.end(), [](const Aerodrome& a, const Aerodrome& b) { return a.ident < b.ident; });
    // Runways of aerodromes left out go too (their ground would be at sea level).
    runways_.erase(std::remove_if(runways_.begin(), runways_.end(), [&](const Runway& r) { return sums[r.aerodrome].n_elev == 0; }),
                   runways_.end());

    // Beacons.
    enum { kBIdent, kBName, kBType, kBFreq, kBLat, kBLon, kBElev, kBVar, kBAerodrome };
    CsvTable navaids;
    if (!navaids.open(folder + "/navaids.csv",
                      {"ident", "name", "type", "frequency_khz", "latitude_deg", "longitude_deg", "elevation_ft",
                       "magnetic_variation_deg", "associated_airport"},
                      error))
        return false;
    while (navaids.next(f)) {
        Beacon b;
        // Identifier, positive frequency and valid position are mandatory. Elevation falls back to
        // 0, and a missing variation only keeps the beacon out of the variation grid.
        if (f[kBIdent].empty() || !to_double(f[kBFreq], b.frequency_khz) || b.frequency_khz <= 0.0 ||
            !to_double(f[kBLat], b.lat_deg) || !to_double(f[kBLon], b.lon_deg) || !valid_position(b.lat_deg, b.lon_deg))
            continue;
        b.ident = std::move(f[kBIdent]);
        b.name = std::move(f[kBName]);
        b.type = std::move(f[kBType]);
        b.aerodrome = std::move(f[kBAerodrome]);
        double elev_ft = 0.0;
        b.elevation_m = to_double(f[kBElev], elev_ft) ? elev_ft * kFeetToM : 0.0;
        b.has_magvar = to_double(f[kBVar], b.magvar_deg);
        beacons_.push_back(std::move(b));
    }
    if (aerodromes_.empty() && beacons_.empty()) {
        error = folder + ": no aerodromes and no beacons";
        return false;
    }
    return true;
}

// Stops at the first bad line, naming file and line number, where the globe tables skip incomplete
// rows. Records read before the error stay in the vectors; load() discards them with its temporary
// object. A file holding only comments is accepted.
bool WorldData::load_world_file(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open world data file " + path;
        return false;
    }
    std::string line;
    std::vector<std::string> f;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#' || line == "\r") continue;
        split_csv(line, f);
        // Returns false itself, so that a failing branch can set the message and leave in one
        // statement.
        auto bad = [&](const char* what) {
            error = path + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        if (f[0] == "AERODROME") {
            Aerodrome a;
            if (f.size() < 5 || f[1].empty() || !to_double(f[2], a.lat_deg) || !to_double(f[3], a.lon_deg) || !to_double(f[4], a.elevation_m) ||
                !valid_position(a.lat_deg, a.lon_deg))
                return bad("bad AERODROME line");
            a.ident = upper(f[1]);
            aerodromes_.push_back(a);
        } else if (f[0] == "RUNWAY") {
            Runway r;
            if (f.size() < 9 || f[1].empty() || f[2].empty() || !to_double(f[3], r.lat_deg) || !to_double(f[4], r.lon_deg) ||
                !to_double(f[5], r.elevation_m) || !to_double(f[6], r.course_true_deg) || !to_double(f[7], r.length_m) ||
                !to_double(f[8], r.width_m) || !valid_position(r.lat_deg, r.lon_deg) || r.course_true_deg < 0.0 ||
                r.course_true_deg > 360.0)
                return bad("bad RUNWAY line");
            r.aerodrome = upper(f[1]);
            r.end = upper(f[2]);
            runways_.push_back(r);
        } else if (f[0] == "BEACON") {
            Beacon b;
            if (f.size() < 10 || f[1].empty() || !to_double(f[3], b.frequency_khz) || !to_double(f[4], b.lat_deg) ||
                !to_double(f[5], b.lon_deg) || !to_double(f[6], b.elevation_m) || !valid_position(b.lat_deg, b.lon_deg) ||
                b.frequency_khz <= 0.0)
                return bad("bad BEACON line");
            b.ident = f[1];
            b.type = f[2];
            // An empty variation field is allowed and means that none is published; the field
            // itself must still be there, as ten are required.
            b.has_magvar = to_double(f[7], b.magvar_deg);
            b.aerodrome = f[8];
            b.name = f[9];
            beacons_.push_back(b);
        } else {
            return bad("unknown record");
        }
    }
    // getline also ends the loop at the normal end of the file; only bad() tells a real read error
    // from that.
    if (in.bad()) {
        error = "cannot read world data file " + path;
        return false;
    }
    return true;
}

// Meant for a freshly filled object: the frequency and runway maps are appended to without being
// cleared, so a second call would list entries twice.
void WorldData::build_indexes() {
    std::vector<double> lat, lon;
    for (const Aerodrome& a : aerodromes_) { lat.push_back(a.lat_deg); lon.push_back(a.lon_deg); }
    aerodrome_grid_.build(lat, lon);
    lat.clear();
    lon.clear();
    magvar_beacons_.clear();
    for (size_t i = 0; i < beacons_.size(); ++i) {
        const Beacon& b = beacons_[i];
        beacons_by_khz_[std::llround(b.frequency_khz)].push_back(static_cast<uint32_t>(i));
        if (!b.has_magvar) continue;
        // The variation grid numbers positions in this list, not in beacons_, because beacons
        // without a variation are left out. A lookup therefore goes through magvar_beacons_ first.
        magvar_beacons_.push_back(static_cast<uint32_t>(i));
        lat.push_back(b.lat_deg);
        lon.push_back(b.lon_deg);
    }
    magvar_grid_.build(lat, lon);
    // If an identifier occurs twice, the later aerodrome replaces the earlier one here; among
    // equal runway ends runway() returns the first.
    for (size_t i = 0; i < aerodromes_.size(); ++i) aerodrome_by_ident_[aerodromes_[i].ident] = static_cast<uint32_t>(i);
    for (size_t i = 0; i < runways_.size(); ++i) runways_by_aerodrome_[runways_[i].aerodrome].push_back(static_cast<uint32_t>(i));
}

// Identifiers are stored in capitals, so the query is raised too. The pointer goes into
// aerodromes_ and lasts only as long as this world's data is unchanged.
const Aerodrome* WorldData::aerodrome(const std::string& ident) const {
    const auto it = aerodrome_by_ident_.find(upper(ident));
    return it == aerodrome_by_ident_.end() ? nullptr : &aerodromes_[it->second];
}

const Runway* WorldData::runway(const std::string& aerodrome, const std::string& end) const {
    const auto it = runways_by_aerodrome_.find(upper(aerodrome));
    if (it == runways_by_aerodrome_.end()) return nullptr;
    const std::string e = upper(end);
    for (uint32_t i : it->second)
        if (runways_[i].end == e) return &runways_[i];
    return nullptr;
}

const Aerodrome* WorldData::nearest_aerodrome(double lat, double lon, double* distance_m) const {
    const Aerodrome* best = nullptr;
    double best_d = 0.0;
    // Tries 50, 200, 800, 3200, 12800 and 51200 km until something is found. The last radius
    // covers the globe, so null means that there are no aerodromes at all.
    for (double radius = kFirstSearchRadiusM; !best && radius < kWholeGlobeM * kSearchGrowth; radius *= kSearchGrowth) {
        aerodrome_grid_.visit(lat, lon, radius, [&](uint32_t i) {
            const Aerodrome& a = aerodromes_[i];
            const double d = gc_distance_m(lat, lon, a.lat_deg, a.lon_deg);
            // A hit beyond the radius does not count yet: a nearer aerodrome might lie in a part
            // the search has not covered, so it waits for the next wider circle.
            if (d <= radius && (!best || d < best_d)) {
                best = &a;
                best_d = d;
            }
            return true;
        });
    }
    if (distance_m) *distance_m = best_d;
    return best;
}

double WorldData::ground_elevation_m(double lat, double lon) const {
    double d = 0.0;
    const Aerodrome* a = nearest_aerodrome(lat, lon, &d);
    // Away from the aerodromes the ground is at sea level. The null test is needed because the
    // distance is 0 when nothing was found.
    if (!a || d > kAerodromeAreaM) return 0.0;
    return a->elevation_m;
}

double WorldData::magnetic_variation_deg(double lat, double lon) const {
    // The few nearest beacons that publish a variation, weighted by 1 / distance^2.
    struct Near { double d; double v; };
    Near near[kMagvarNeighbours];
    int count = 0;
    for (double radius = kFirstSearchRadiusM * kSearchGrowth; radius < kWholeGlobeM * kSearchGrowth; radius *= kSearchGrowth) {
        // Each wider search meets the earlier beacons again, so the collection starts over.
        count = 0;
        magvar_grid_.visit(lat, lon, radius, [&](uint32_t k) {
            const Beacon& b = beacons_[magvar_beacons_[k]];
            const double d = gc_distance_m(lat, lon, b.lat_deg, b.lon_deg);
            if (d > radius) return true;
            if (count < kMagvarNeighbours) {
                near[count++] = {d, b.magvar_deg};
            } else {
                int worst = 0;
                for (int i = 1; i < count; ++i)
                    if (near[i].d > near[worst].d) worst = i;
                // With the places full, a nearer beacon replaces the farthest one kept, which
                // leaves the nearest four whatever the visiting order.
                if (d < near[worst].d) near[worst] = {d, b.magvar_deg};
            }
            return true;
        });
        // Fewer than four are accepted only once the whole globe has been searched.
        if (count == kMagvarNeighbours || (count > 0 && radius >= kWholeGlobeM)) break;
    }
    if (count == 0) return 0.0;
    double sw = 0.0, sv = 0.0;
    for (int i = 0; i < count; ++i) {
        // Practically on top of the beacon, its own value is taken; this also avoids dividing by a
        // zero distance.
        if (near[i].d < 1.0) return near[i].v;
        const double w = 1.0 / (near[i].d * near[i].d);
        sw += w;
        sv += w * near[i].v;
    }
    // Beacons at 10 km with 2 degrees and at 20 km with 5 degrees weigh 4 to 1, giving (4 * 2 + 5)
    // / 5 = 2.6 degrees.
    return sv / sw;
}

// The nearest matching beacon however far away it is, so reception range is left to the caller;
// null when none matches.
const Beacon* WorldData::tuned(double frequency_khz, bool vor, double lat, double lon) const {
    const Beacon* best = nullptr;
    double best_d = 0.0;
    const int64_t key = std::llround(frequency_khz);
    // The neighbouring bins are needed because rounding can part close frequencies. Tuned to
    // 350.45 (bin 350), a beacon on 351.0 is 0.55 away and matches, while one on 349.6 shares the
    // bin but is 0.85 away and fails.
    for (int64_t k = key - 1; k <= key + 1; ++k) {
        const auto it = beacons_by_khz_.find(k);
        if (it == beacons_by_khz_.end()) continue;
        for (uint32_t i : it->second) {
            const Beacon& b = beacons_[i];
            if (vor ? !(b.is_vor() || b.type == "DME" || b.type == "TACAN") : !b.is_ndb()) continue;
            if (std::fabs(b.frequency_khz - frequency_khz) > kFrequencyToleranceKhz) continue;
            const double d = gc_distance_m(lat, lon, b.lat_deg, b.lon_deg);
            if (!best || d < best_d) {
                best = &b;
                best_d = d;
            }
        }
    }
    return best;
}

// Derives a whole ILS from a runway and a frequency. It needs the indexes built, and writes out
// only on success.
bool WorldData::make_ils(const std::string& aerodrome_ident, const std::string& end, double frequency_mhz, const std::string& ident,
                         Ils& out, std::string& error) const {
    const Runway* r = runway(aerodrome_ident, end);
    if (!r) {
        error = "no runway " + end + " at " + aerodrome_ident + " in the world data";
        return false;
    }
    // Localiser channels: 108.10 .. 111.95 MHz with an odd tenth.
    const long hundredths = std::lround(frequency_mhz * 100.0);
    // Works on whole hundredths: 109.30 is 10930, whose tenth 3 is odd, and 109.35 passes too.
    // 110.20 fails on its even tenth and 109.32 because it is no multiple of 0.05. The negated
    // range test also turns NaN away.
    if (!(frequency_mhz >= 108.0 && frequency_mhz < 112.0) || ((hundredths / 10) % 10) % 2 == 0 || hundredths % 5 != 0) {
        error = "an ILS frequency is 108.10 .. 111.95 MHz with an odd tenth";
        return false;
    }
    Ils s;
    s.aerodrome = r->aerodrome;
    s.end = r->end;
    s.ident = ident.empty() ? "I" + r->end : ident;
    // Taken from the rounded hundredths, so the stored value is exactly on the channel: 10930
    // gives 109300 kHz.
    s.frequency_khz = static_cast<double>(hundredths) * 10.0;
    s.course_true_deg = r->course_true_deg;
    s.thr_lat_deg = r->lat_deg;
    s.thr_lon_deg = r->lon_deg;
    s.magvar_deg = magnetic_variation_deg(r->lat_deg, r->lon_deg);
    // The runway lies in the plane of its aerodrome's elevation, and so does the ILS.
    const Aerodrome* ad = aerodrome(r->aerodrome);
    s.elevation_m = ad ? ad->elevation_m : r->elevation_m;
    s.glide_path_deg = kGlidePathDeg;
    s.threshold_crossing_m = kThresholdCrossingM;
    const double loc_from_threshold = r->length_m + kLocaliserBeyondEndM;
    gc_destination(r->lat_deg, r->lon_deg, r->course_true_deg, loc_from_threshold, s.loc_lat_deg, s.loc_lon_deg);
    // The angle is chosen so that the beam has the same half width at the threshold for each
    // runway length, hence narrower on long runways; the upper limit takes over on short ones.
    s.loc_half_width_deg = std::min(std::atan(kLocaliserHalfWidthAtThresholdM / loc_from_threshold) / kRad, kLocaliserMaxHalfWidthDeg);
    // The glide-slope antenna: as far along that the path, measured from the antenna beside the
    // runway, is at the crossing height over the threshold on the centreline.
    const double path_distance = s.threshold_crossing_m / std::tan(s.glide_path_deg * kRad);
    // The distance from the antenna is the hypotenuse, its sideways offset one leg. With 300 m and
    // 120 m, for example, the antenna stands about 275 m along the runway. The max keeps the root
    // real if the offset were the larger.
    const double along = std::sqrt(std::max(path_distance * path_distance - kGlideSlopeOffsetM * kGlideSlopeOffsetM, 0.0));
    gc_destination(r->lat_deg, r->lon_deg, r->course_true_deg, along, s.gs_origin_lat_deg, s.gs_origin_lon_deg);
    gc_destination(s.gs_origin_lat_deg, s.gs_origin_lon_deg, r->course_true_deg + 90.0, kGlideSlopeOffsetM, s.gs_lat_deg, s.gs_lon_deg);
    const double marker_m[3] = {kOuterMarkerM, kMiddleMarkerM, kInnerMarkerM};
    for (int m = 0; m < 3; ++m) {
        gc_destination(r->lat_deg, r->lon_deg, r->course_true_deg + 180.0, marker_m[m], s.marker_lat_deg[m], s.marker_lon_deg[m]);
        // Computed anew from each marker toward the threshold, since a great circle's course is
        // not constant along the way.
        s.marker_course_deg[m] = gc_course_deg(s.marker_lat_deg[m], s.marker_lon_deg[m], r->lat_deg, r->lon_deg);
    }
    // Directions of the course line at the antennas, toward the outer marker's side.
    s.loc_approach_deg = gc_course_deg(s.loc_lat_deg, s.loc_lon_deg, r->lat_deg, r->lon_deg);
    // Taken from the point on the centreline abeam the antenna, not from the antenna itself, so
    // that the sideways offset does not tilt the direction.
    s.gs_approach_deg = gc_course_deg(s.gs_origin_lat_deg, s.gs_origin_lon_deg, s.marker_lat_deg[0], s.marker_lon_deg[0]);
    out = s;
    return true;
}

// The result is collected apart and handed over only when the whole table is good, so out keeps
// its content on failure.
bool WorldData::load_ils_table(const std::string& path, std::vector<Ils>& out, std::string& error) const {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open the ILS table " + path;
        return false;
    }
    std::vector<Ils> table;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string ad, end, mhz_text, ident, extra;
        if (!(words >> ad)) continue;
        double mhz = 0.0;
        // The identifier may be missing, in which case make_ils forms one from the runway end; a
        // fifth word is an error. This check comes before the runway lookup, so a malformed line
        // fails even for an aerodrome this world lacks.
        if (!(words >> end >> mhz_text) || !to_double(mhz_text, mhz) || (words >> ident && words >> extra)) {
            error = path + ":" + std::to_string(number) + ": expected AERODROME RUNWAY MHZ [IDENT]";
            return false;
        }
        Ils s;
        if (!runway(ad, end)) continue;   // a world without that aerodrome (a region file)
        if (!make_ils(ad, end, mhz, ident, s, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        table.push_back(s);
    }
    out = std::move(table);
    return true;
}

std::shared_ptr<const WorldData> shared_world_data(const std::string& path, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const WorldData>> loaded;
    // Held during the load as well, so that threads asking for the same world at once wait for one
    // load instead of each doing their own.
    std::lock_guard<std::mutex> lock(mutex);
    // A file is known by its size and time too, so that one written anew is read anew.
    std::error_code ec;
    std::string key = path;
    if (!std::filesystem::is_directory(path, ec) && std::filesystem::exists(path, ec)) {
        // A folder is known by its path alone. For a file, a changed size or time makes a new key,
        // and the older world stays in the map, valid for whoever uses it.
        key += "|" + std::to_string(std::filesystem::file_size(path, ec)) + "|" +
               std::to_string(std::filesystem::last_write_time(path, ec).time_since_epoch().count());
    }
    const auto it = loaded.find(key);
    if (it != loaded.end()) return it->second;
    auto data = std::make_shared<WorldData>();
    // A failure is not remembered, so the next call tries to load again.
    if (!data->load(path, error)) return nullptr;
    loaded[key] = data;
    return data;
}

}  // namespace volmar_world
