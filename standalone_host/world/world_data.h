// The world around the aircraft: aerodromes with their runways and the radio beacons of the
// whole globe, read from the public-domain tables shipped in data/globe/ (or a smaller world
// file in the host's own format), the ILS table of data/ils.txt, and the services the flight
// model and the receivers need from them: the ground elevation (flat at the nearest
// aerodrome's elevation), the magnetic variation (interpolated between the beacons' published
// values), the beacons and ILS a receiver can tune and the marker beacons.
//
// Look-ups near a point go through a grid of one-degree cells (nearest aerodrome, variation);
// tuning goes through a table by frequency. Neither allocates, so the frame can use them.
// The loaded data is shared between worlds (shared_world_data): the globe is read once a run.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace volmar_world {

struct Runway {
    std::string aerodrome;
    std::string end;              // "24L"
    double lat_deg = 0.0, lon_deg = 0.0;   // threshold
    double elevation_m = 0.0;
    double course_true_deg = 0.0;
    double length_m = 0.0, width_m = 0.0;
};

struct Aerodrome {
    std::string ident;
    double lat_deg = 0.0, lon_deg = 0.0;
    double elevation_m = 0.0;
};

struct Beacon {
    std::string ident, type, aerodrome, name;
    double frequency_khz = 0.0;   // VOR in kHz (113300), NDB in kHz (338)
    double lat_deg = 0.0, lon_deg = 0.0, elevation_m = 0.0;
    double magvar_deg = 0.0;      // east positive
    bool has_magvar = false;
    bool is_vor() const { return type.rfind("VOR", 0) == 0; }
    bool is_ndb() const { return type.rfind("NDB", 0) == 0; }
    bool has_dme() const { return type == "VOR-DME" || type == "VORTAC" || type == "NDB-DME" || type == "DME" || type == "TACAN"; }
};

// An instrument landing system on a runway end, with its antennas placed by the rules below
// (the world's assumption of a standard installation; the table gives only runway and
// frequency):
//   localiser      on the extended centreline kLocaliserBeyondEndM beyond the far end; its front
//                  course is the runway's true course; its course sector is tailored to
//                  +-kLocaliserHalfWidthAtThresholdM at the threshold (half-width at most
//                  kLocaliserMaxHalfWidthDeg), the full-scale deviation of the needle
//   glide slope    kGlidePathDeg, beside the runway kGlideSlopeOffsetM from the centreline, as far
//                  from the threshold that the path crosses it at kThresholdCrossingM
//   DME            at the glide-slope antenna (it reads about zero at touchdown)
//   markers        outer, middle and inner on the extended centreline, kOuterMarkerM,
//                  kMiddleMarkerM and kInnerMarkerM before the threshold
struct Ils {
    std::string aerodrome, end, ident;
    double frequency_khz = 0.0;          // 109500 for 109.50 MHz
    double course_true_deg = 0.0;        // front course
    double magvar_deg = 0.0;             // east positive, at the threshold
    double glide_path_deg = 0.0;
    double threshold_crossing_m = 0.0;
    double thr_lat_deg = 0.0, thr_lon_deg = 0.0, elevation_m = 0.0;
    double loc_lat_deg = 0.0, loc_lon_deg = 0.0;
    double loc_approach_deg = 0.0;       // at the localiser antenna, the course line's direction
                                         // toward the approach (the meridians converge on the way)
    double loc_half_width_deg = 0.0;
    double gs_lat_deg = 0.0, gs_lon_deg = 0.0;
    double gs_origin_lat_deg = 0.0, gs_origin_lon_deg = 0.0;   // on the centreline abeam the antenna
    double gs_approach_deg = 0.0;        // the course line's direction there, toward the approach
    double marker_course_deg[3] = {};    // the front course at each marker
    bool has_dme = true;
    double marker_lat_deg[3] = {}, marker_lon_deg[3] = {};   // outer, middle, inner
    double course_mag_deg() const;
};

inline constexpr double kLocaliserBeyondEndM = 300.0;
inline constexpr double kLocaliserHalfWidthAtThresholdM = 105.0;   // 700 ft sector at the threshold
inline constexpr double kLocaliserMaxHalfWidthDeg = 3.0;
inline constexpr double kGlidePathDeg = 3.0;
inline constexpr double kThresholdCrossingM = 15.0;
inline constexpr double kGlideSlopeOffsetM = 120.0;
inline constexpr double kOuterMarkerM = 7200.0;
inline constexpr double kMiddleMarkerM = 1050.0;
inline constexpr double kInnerMarkerM = 300.0;

// Great-circle distance (m) and initial true course (deg) on the host's sphere, and the point
// at a distance and course from another.
double gc_distance_m(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);
double gc_course_deg(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);
void gc_destination(double lat_deg, double lon_deg, double course_deg, double distance_m, double& lat2_deg, double& lon2_deg);

// The points of a list in one-degree cells, for "everything within R of here".
class GeoGrid {
public:
    void build(const std::vector<double>& lat_deg, const std::vector<double>& lon_deg);
    // Calls f(index) for every point in the cells that a circle of radius_m around the point
    // touches (a superset of the points inside it); f returns false to stop.
    template <typename F>
    void visit(double lat_deg, double lon_deg, double radius_m, F&& f) const;

private:
    static constexpr int kRows = 180, kColumns = 360;
    std::vector<uint32_t> cell_start_;   // kRows * kColumns + 1
    std::vector<uint32_t> items_;
};

class WorldData {
public:
    // A world: the folder of the globe's tables (runways.csv, navaids.csv) or a world file of
    // the host's own format (AERODROME, RUNWAY, BEACON lines); false with an error text (line
    // number) when it cannot be used, the data as it was. The ILS table of the data folder is
    // placed on the runways it names.
    bool load(const std::string& path, std::string& error);
    bool empty() const { return aerodromes_.empty() && beacons_.empty(); }

    const std::vector<Aerodrome>& aerodromes() const { return aerodromes_; }
    const std::vector<Runway>& runways() const { return runways_; }
    const std::vector<Beacon>& beacons() const { return beacons_; }
    const std::vector<Ils>& ils() const { return ils_; }

    const Aerodrome* aerodrome(const std::string& ident) const;
    const Runway* runway(const std::string& aerodrome, const std::string& end) const;
    const Aerodrome* nearest_aerodrome(double lat_deg, double lon_deg, double* distance_m = nullptr) const;
    // Ground elevation under a point: the nearest aerodrome's within kAerodromeAreaM, else sea
    // level (the flat-world approximation).
    double ground_elevation_m(double lat_deg, double lon_deg) const;
    // Magnetic variation (east positive) by inverse-distance weighting of the nearest beacons.
    double magnetic_variation_deg(double lat_deg, double lon_deg) const;
    // The beacon of the kind on this frequency that is nearest to the point, or null.
    const Beacon* tuned(double frequency_khz, bool vor, double lat_deg, double lon_deg) const;

    // An ILS on a runway end of this world by the rules above; false when the runway is not here.
    bool make_ils(const std::string& aerodrome, const std::string& end, double frequency_mhz, const std::string& ident,
                  Ils& out, std::string& error) const;
    // Reads an ILS table ("ICAO END MHZ [IDENT]" lines); false with the line's number.
    bool load_ils_table(const std::string& path, std::vector<Ils>& out, std::string& error) const;

    static constexpr double kAerodromeAreaM = 500000.0;

private:
    bool load_globe(const std::string& folder, std::string& error);
    bool load_world_file(const std::string& path, std::string& error);
    void build_indexes();

    std::vector<Aerodrome> aerodromes_;
    std::vector<Runway> runways_;
    std::vector<Beacon> beacons_;
    std::vector<Ils> ils_;
    std::unordered_map<std::string, uint32_t> aerodrome_by_ident_;
    std::unordered_map<std::string, std::vector<uint32_t>> runways_by_aerodrome_;
    std::unordered_map<int64_t, std::vector<uint32_t>> beacons_by_khz_;   // whole kHz
    GeoGrid aerodrome_grid_;
    GeoGrid magvar_grid_;
    std::vector<uint32_t> magvar_beacons_;   // beacons that publish a variation
};

// The world data of a path, read once per run and shared by every world that uses it.
std::shared_ptr<const WorldData> shared_world_data(const std::string& path, std::string& error);

// --- GeoGrid::visit -----------------------------------------------------------------------------
template <typename F>
void GeoGrid::visit(double lat_deg, double lon_deg, double radius_m, F&& f) const {
    if (cell_start_.empty()) return;
    constexpr double kMetresPerDegree = 40007000.0 / 360.0;
    constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
    const double dlat = radius_m / kMetresPerDegree;
    int row0 = static_cast<int>(std::floor(lat_deg - dlat)) + 90, row1 = static_cast<int>(std::floor(lat_deg + dlat)) + 90;
    const bool over_pole = row0 < 0 || row1 >= kRows;
    row0 = row0 < 0 ? 0 : row0;
    row1 = row1 >= kRows ? kRows - 1 : row1;
    for (int row = row0; row <= row1; ++row) {
        const double edge = std::fmax(std::fabs(row - 90.0), std::fabs(row - 89.0));
        const double c = std::cos(edge * kDegToRad);
        int col0 = 0, col1 = kColumns - 1;
        if (!over_pole && edge < 89.0 && dlat / c < 179.0) {
            const double dlon = dlat / c;
            col0 = static_cast<int>(std::floor(lon_deg - dlon)) + 180;
            col1 = static_cast<int>(std::floor(lon_deg + dlon)) + 180;
            if (col1 - col0 + 1 >= kColumns) { col0 = 0; col1 = kColumns - 1; }
        }
        for (int col = col0; col <= col1; ++col) {
            const int wrapped = ((col % kColumns) + kColumns) % kColumns;
            const size_t cell = static_cast<size_t>(row) * kColumns + static_cast<size_t>(wrapped);
            for (uint32_t i = cell_start_[cell]; i < cell_start_[cell + 1]; ++i) {
                if (!f(items_[i])) return;
            }
        }
    }
}

}  // namespace volmar_world
