// The route card held in memory: turning points, aerodromes, correction beacons and RDS zones,
// each field a short single-byte text exactly as the crew typed it. Slot numbers are the card's
// own numbering, the same in the window, the listing and the file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

struct PpmSlot {
    std::string shirota;  // latitude, card form N55*45.2
    std::string dolgota;  // longitude, card form E037*30.5
    bool operator==(const PpmSlot&) const = default;
};

struct AerSlot {
    std::string shirota;
    std::string dolgota;
    std::string kurs;  // runway course, degrees with one decimal
    std::string ms;    // magnetic variation, minus for westerly
    std::string rm;    // number of the correction beacon, 71-79
    bool operator==(const AerSlot&) const = default;
};

struct RmSlot {
    std::string shirota;
    std::string dolgota;
    std::string frequency;  // VOR/DME in MHz ("113.3") or the RSBN channel ("35")
    std::string ms;
    bool operator==(const RmSlot&) const = default;
};

struct RdsSlot {
    std::string nomer_pm;   // route point number
    std::string s;          // distance
    std::string frequency;  // kHz, six digits ending in "00"
    bool operator==(const RdsSlot&) const = default;
};

// Slot numbers of the four tables.
constexpr int ppm_first = 1;
constexpr int ppm_last = 49;
constexpr int ppm_capacity = 50;  // slot 50 exists in the table but is never shown, written or loaded
constexpr int aer_first = 61;
constexpr int aer_last = 68;
constexpr int rm_first = 71;
constexpr int rm_last = 79;
constexpr int rds_first = 80;
constexpr int rds_last = 89;

// Bounded lengths of the fields in the card, in characters.
constexpr size_t coordinate_field_len = 10;
constexpr size_t aer_field_len = 10;
constexpr size_t rm_field_len = 10;
constexpr size_t rds_field_len = 6;

// Default texts of a fresh card.
inline constexpr const char* default_latitude = "N00*00.0";
inline constexpr const char* default_longitude = "E000*00.0";
inline constexpr const char* default_aer_kurs = "000.0";
inline constexpr const char* default_aer_ms = "00.0";
inline constexpr const char* default_aer_rm = "0";
inline constexpr const char* default_rm_frequency = "000.00";
inline constexpr const char* default_rm_ms = "00.0";
inline constexpr const char* default_rds_nomer_pm = "00";
inline constexpr const char* default_rds_s = "000";
inline constexpr const char* default_rds_frequency = "135500";

struct RouteCard {
    bool filled = false;
    std::array<PpmSlot, ppm_capacity> ppm{};            // index = slot - ppm_first
    std::array<AerSlot, aer_last - aer_first + 1> aer{};  // index = slot - aer_first
    std::array<RmSlot, rm_last - rm_first + 1> rm{};
    std::array<RdsSlot, rds_last - rds_first + 1> rds{};

    // The slot of the given card number; the caller keeps the number within the table's range.
    PpmSlot& ppm_slot(int number) { return ppm[static_cast<size_t>(number - ppm_first)]; }
    AerSlot& aer_slot(int number) { return aer[static_cast<size_t>(number - aer_first)]; }
    RmSlot& rm_slot(int number) { return rm[static_cast<size_t>(number - rm_first)]; }
    RdsSlot& rds_slot(int number) { return rds[static_cast<size_t>(number - rds_first)]; }

    bool operator==(const RouteCard&) const = default;
};

// The card of the running utility (the window and the command line work on this one).
RouteCard& route_card();

// Fills every slot of all four tables with the defaults when the card is not filled yet.
void ensure_defaults(RouteCard& card);

// Returns the whole card to the defaults ("Новый план" and the flight-plan import).
void reset(RouteCard& card);

// Coordinates between the card form (hemisphere letter) and the file form (sign). The letters are
// compared case-sensitively; a text whose first character is not N/S (E/W) gives no value.
std::optional<std::string> latitude_to_file(const std::string& card_text);
std::optional<std::string> longitude_to_file(const std::string& card_text);
std::string latitude_to_card(const std::string& file_text);
std::string longitude_to_card(const std::string& file_text);

// Why a coordinate in the card form is not a position, empty when it is one. The form is the
// masks' one: hemisphere letter, two (three) characters of degrees, '*', two of minutes, '.',
// one of tenths, each part's leading characters blank or digits; degrees at most 90 (180) and
// not beyond it with the minutes, minutes below 60. `full` checks everything, the letter N/S
// (E/W) as written with its case (writing the card, imports); `range` only the degrees and
// minutes of a text in the form ("Добавить": the letter and the form are checked on writing).
enum class CoordinateCheck { full, range };
std::string coordinate_problem(const std::string& text, bool latitude, CoordinateCheck check = CoordinateCheck::full);

// How the windows and messages name a slot: "ППМ 7", "аэродром 61", "маяк 71".
std::string slot_name(int number);

// "Заданы неверные координаты: ППМ 7, широта "N95*10.0": градусов больше 90".
std::string coordinate_message(int number, bool latitude, const std::string& text, const std::string& problem);

// The first `length` characters of text.
std::string cut(const std::string& text, size_t length);
