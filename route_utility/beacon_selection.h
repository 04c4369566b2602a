// Beacon auto-selection: the beacons of the database within a radius of a reference point,
// with their great-circle distance, nearest first. The arithmetic is the navigation unit's own:
// 3.14 for pi, a minute of arc taken as a nautical mile, distances rounded to whole kilometres
// with halves going to the even number. Where that formula is far off the true distance (across
// the antimeridian, near the poles) the true great-circle distance is taken instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct BeaconRecord {
    std::string name;
    std::string shirota;
    std::string dolgota;
    std::string frequency;
    std::string ms;
};

struct BeaconDistance {
    std::string name;
    long distance_km = 0;
    std::string frequency;
    std::string kind;         // "VOR/DME" or "РСБН" (a two-character frequency is a channel)
    double exact_km = 0.0;    // before rounding; the list is ordered by it, then by table order
    size_t index = 0;         // the record's place in the table
};

// Angle in degrees of a card-form coordinate (N55*45.2, E037*30.5): negative for S and W;
// no value when a digit position does not hold a digit.
std::optional<double> latitude_angle_deg(const std::string& text);
std::optional<double> longitude_angle_deg(const std::string& text);

// Great-circle distance in km between two points given in degrees, by the unit's formula.
double beacon_distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);

// The same on the true sphere: pi, the longitude difference taken the short way round.
double true_distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);

// The distance auto-selection lists: the unit's formula, unless it differs from the true
// distance by more than 1 km and 0.5 % of it, when the true one is taken.
double selection_distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg);

// "VOR/DME" or "РСБН" by the frequency text.
std::string beacon_kind(const std::string& frequency);

// Whole kilometres, halves to the even number.
long round_half_even(double value);

struct SelectionResult {
    std::vector<BeaconDistance> rows;  // nearest first, equal distances in table order
    std::string error;                 // a coordinate that does not convert; rows of the records before it kept
};

// The beacons of a table ready for many selections: every position converted once and the
// records ordered by latitude, so that a selection looks only at the band of latitudes the
// radius can reach and, away from the poles, at the longitudes it can reach.
class BeaconIndex {
public:
    BeaconIndex() = default;
    explicit BeaconIndex(std::vector<BeaconRecord> beacons);

    SelectionResult select(const std::string& ref_lat, const std::string& ref_lon, long radius_km) const;
    // Every record looked at in table order, without the band: the reference for select().
    SelectionResult select_all(const std::string& ref_lat, const std::string& ref_lon, long radius_km) const;

    size_t size() const { return records_.size(); }
    const std::vector<BeaconRecord>& records() const { return records_; }

    struct Entry {
        double lat_deg;
        double lon_deg;
        size_t index;
    };

private:
    SelectionResult finish(std::vector<BeaconDistance> rows) const;
    std::vector<BeaconRecord> records_;
    std::vector<Entry> by_latitude_;  // the records before the first bad one, by latitude
    size_t usable_ = 0;               // records before the first one whose position does not convert
    std::string bad_error_;           // the message for that record, empty when all convert
};

SelectionResult select_beacons(const std::string& ref_lat, const std::string& ref_lon,
                               const std::vector<BeaconRecord>& beacons, long radius_km);
