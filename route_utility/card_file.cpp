/*
 * Converts a route card to the punched-card text and back, and puts that text on disk. Writing
 * goes from create_card, which checks the simulator folder, to write_card_file, which builds the
 * text before it takes the lock and hands the bytes to replace_file. Loading goes from
 * load_card_file, which vets path and size, to load_card_text, which checks the shape and fills
 * the slots line by line. Both directions share the key numbers and field order, so they must
 * change together. Loading takes no lock: a caller that reads, edits and writes back holds a
 * CardLock throughout.
 */
#include "route_utility/card_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/file_replace.h"
#include "platform/file_system.h"
#include "route_utility/utility_messages.h"

namespace {

// Longest text of each field in a written line.
constexpr size_t file_coordinate_len = 10;
constexpr size_t file_course_len = 5;
constexpr size_t file_variation_len = 5;
constexpr size_t file_beacon_number_len = 5;
constexpr size_t file_frequency_len = 7;
// One limit serves point number, distance and frequency; six characters just hold a frequency such
// as the 122500 of num_90.
constexpr size_t file_rds_len = 6;

// The loader's line buffer and its per-field cuts.
constexpr size_t load_line_len = 50;
constexpr size_t load_course_len = 5;
constexpr size_t load_variation_len = 5;
constexpr size_t load_beacon_number_len = 5;
constexpr size_t load_frequency_len = 7;  // both decimals of 117.95 come back
constexpr size_t load_rds_point_len = 2;
constexpr size_t load_rds_distance_len = 3;
constexpr size_t load_rds_frequency_len = 7;

constexpr const char* unset_latitude_file = "00*00.0";
constexpr const char* unset_longitude_file = "000*00.0";
// Sixth aerodrome field: shown by the navigation computer beside the beacon number.
constexpr const char* aerodrome_sixth_field = "1049";

constexpr const char* crlf = "\r\n";

constexpr int max_link_hops = 40;  // as the system itself follows them
// The longest file the loader takes: a card is at most 100 lines of 50 characters; the margin
// leaves room for comments a crew may add by hand.
constexpr size_t max_card_file_bytes = 64 * 1024;
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The buffer fits a two-digit number exactly: "num_07=" is seven characters plus the terminating
// zero. A three-digit number would lose its '='.
std::string key(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "num_%02d=", number);
    return text;
}

// Collects the file in memory. Callers pass a line without its ending, since line() adds CR LF
// itself.
struct LineWriter {
    std::string text;
    void line(const std::string& content) {
        text += content;
        text += crlf;
    }
};

// Gives the file form of one coordinate, or the unset text when it is refused. A null messages
// pointer is allowed and drops the report, not the check.
std::string file_coordinate(int number, const std::string& card_text, bool latitude,
                            std::vector<std::string>* messages) {
    const std::optional<std::string> converted =
        latitude ? latitude_to_file(card_text) : longitude_to_file(card_text);
    const std::string problem = coordinate_problem(card_text, latitude);
    // Both tests are needed: a text can convert and still be out of range.
    if (!converted || !problem.empty()) {
        if (messages) {
            messages->push_back(coordinate_message(number, latitude, card_text, problem));
        }
        return latitude ? unset_latitude_file : unset_longitude_file;
    }
    return cut(*converted, file_coordinate_len);
}

std::string position(int number, const std::string& lat, const std::string& lon, std::vector<std::string>* messages) {
    // Separate statements fix the order of the two calls, so a bad latitude is reported before a
    // bad longitude of the same slot; inside one + expression that order would be unspecified.
    std::string text = file_coordinate(number, lat, true, messages);
    text += ',';
    text += file_coordinate(number, lon, false, messages);
    return text;
}

// Splits a loaded value field by field: next() takes the text up to the next comma, rest() all
// that is left.
struct FieldReader {
    std::string_view value;
    size_t pos = 0;
    std::string next(size_t length) {
        // pos one past the end means the last field has been taken; pos equal to the size is still
        // valid and yields the empty field after a trailing comma.
        if (pos > value.size()) {
            return {};
        }
        size_t comma = value.find(',', pos);
        if (comma == std::string_view::npos) {
            comma = value.size();
        }
        std::string field(value.substr(pos, comma - pos));
        // Steps over the comma. For "55*45.2,037*30.5" (16 characters) the first call leaves pos
        // at 8 and the second at 17, so a third call returns an empty text.
        pos = comma + 1;
        return cut(field, length);
    }
    // Takes further commas as part of the field, so it suits the last field of a line; afterwards
    // the reader is exhausted.
    std::string rest(size_t length) {
        if (pos > value.size()) {
            return {};
        }
        std::string field(value.substr(pos));
        pos = value.size() + 1;
        return cut(field, length);
    }
};

// Compares as text, not as numbers: "num_1x" lies between "num_01" and "num_49" and passes, so the
// caller still has to check the digits.
bool in_text_range(std::string_view head, const char* first, const char* last) {
    return head >= std::string_view(first) && head <= std::string_view(last);
}

// The folder part without its slash: "a/b" gives "a", "/b" gives "/", and a bare name gives "." so
// that a relative link target can still be joined to it.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// stat follows links, so a link to a folder counts as one; a path that cannot be examined counts
// as none.
bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Falls back to the path as given when the lookup fails, leaving the later folder check or write
// to report the trouble.
std::string resolved(const std::string& path) {
    std::string out(path.size() + 256, '\0');
    if (!resolve_path_case(path.c_str(), out.data(), out.size())) {
        return path;
    }
    // The buffer was filled as a C string; without this cut the zero bytes after it would stay in
    // the path.
    out.resize(std::strlen(out.c_str()));
    return out;
}

}  // namespace

// The slot ranges the loader accepts (01-49, 61-68, 71-79, 80-89) give 76 lines, and the fixed
// lines, blank ones included, add 24: the 100 of the format. Adding or dropping a line here breaks
// that count.
std::string card_file_text(RouteCard& card, std::vector<std::string>* messages) {
    ensure_defaults(card);
    LineWriter out;
    out.line("[punkt]");
    out.line(" ");
    out.line("//PPM");
    out.line("num_00=00*00.0,000*00.0");
    for (int n = ppm_first; n <= ppm_last; ++n) {
        const PpmSlot& slot = card.ppm_slot(n);
        out.line(key(n) + position(n, slot.shirota, slot.dolgota, messages));
    }
    out.line("//");
    out.line("num_50=00*00.0,000*00.0");
    out.line("num_51=00*00.0,000*00.0");
    out.line("num_52=00*00.0,000*00.0");
    out.line("num_53=00*00.0,000*00.0");
    out.line(" ");
    out.line("//Aer");
    out.line("num_60=00*00.0,000*00.0,262.2,13.3,73,1093");
    out.line("//");
    for (int n = aer_first; n <= aer_last; ++n) {
        const AerSlot& slot = card.aer_slot(n);
        out.line(key(n) + position(n, slot.shirota, slot.dolgota, messages) + ',' + cut(slot.kurs, file_course_len) +
                 ',' + cut(slot.ms, file_variation_len) + ',' + cut(slot.rm, file_beacon_number_len) + ',' +
                 aerodrome_sixth_field);
    }
    out.line("");
    out.line("//RM");
    out.line("");
    out.line("num_70=00*00.0,000*00.0,113.30,13.3");
    out.line("//");
    for (int n = rm_first; n <= rm_last; ++n) {
        const RmSlot& slot = card.rm_slot(n);
        out.line(key(n) + position(n, slot.shirota, slot.dolgota, messages) + ',' +
                 cut(slot.frequency, file_frequency_len) + ',' + cut(slot.ms, file_variation_len));
    }
    out.line(" ");
    out.line("//RDS");
    out.line(" ");
    for (int n = rds_first; n <= rds_last; ++n) {
        const RdsSlot& slot = card.rds_slot(n);
        out.line(key(n) + cut(slot.nomer_pm, file_rds_len) + ',' + cut(slot.s, file_rds_len) + ',' +
                 cut(slot.frequency, file_rds_len));
    }
    out.line("");
    out.line("num_90=33,323,122500");
    out.line("num_91=35,323,119000");
    return out.text;
}

// Follows the links one hop at a time. A path that does not exist is returned as it stands, so a
// new card, or the missing target of a dangling link, can still be created.
std::string link_target(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        // Some file systems report a link size of 0, hence the PATH_MAX fallback.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            return current;
        }
        // readlink writes no terminating zero; its return value is the length.
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] != '/') {
            target = folder_of(current) + "/" + target;  // relative to the link's own folder
        }
        current = target;
    }
    return current;  // a loop of links: the write fails on it and says so
}

std::string replace_file(const std::string& given_path, const std::string& bytes) {
    // A symbolic link is written through: its target is replaced, the link stays.
    const int error = replace_file_whole(link_target(given_path), bytes);
    // The message names the path the caller gave, not the link target that was replaced.
    return error == 0 ? std::string() : "Не удалось записать файл " + given_path + ": " + std::strerror(error);
}

std::string card_lock_failure(const std::string& path, int error) {
    return "Не удалось заблокировать файл " + FileLock::lock_path(path) + ": " + std::strerror(error);
}

CardWriteResult write_card_file(RouteCard& card, const std::string& path) {
    CardWriteResult result;
    const std::string text = card_file_text(card, &result.messages);
    // Held until the function returns, so the replacement happens under the lock. The text is
    // already built, so coordinate messages reach the caller even when the lock fails.
    const CardLock lock(path);
    if (!lock.locked()) {
        result.error = card_lock_failure(path, lock.error());
        return result;
    }
    result.error = replace_file(path, text);
    result.written = result.error.empty();
    return result;
}

// An empty folder would give a path from the root, "/Gauges/...", so create_card rejects it
// beforehand.
std::string card_path_in_sim_folder(const std::string& sim_folder) {
    std::string path = sim_folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return resolved(path + "Gauges/pizma_cfg/pizma.txt");
}

CardWriteResult create_card(RouteCard& card, const std::string& sim_folder) {
    CardWriteResult result;
    if (sim_folder.empty()) {
        result.error = msg::no_sim_folder;
        return result;
    }
    const std::string path = card_path_in_sim_folder(sim_folder);
    const std::string card_folder = folder_of(path);
    // Two steps up from the file: .../Gauges/pizma_cfg/pizma.txt to pizma_cfg, then to Gauges.
    // Gauges is tested first so that a mistyped simulator path does not get folders created in it.
    const std::string gauges_folder = folder_of(card_folder);
    if (!is_folder(gauges_folder)) {
        result.error = "В папке симулятора " + sim_folder +
                       " нет папки Gauges. Проверьте путь к симулятору в пункте \"Настройки\" меню \"Файл\".";
        return result;
    }
    if (!is_folder(card_folder) && !make_folders(card_folder.c_str())) {
        result.error = "Не удалось создать папку " + card_folder + ": " + std::strerror(errno);
        return result;
    }
    return write_card_file(card, path);
}

namespace {

// A line that the navigation computer takes as a key of section [punkt]: num_ and two digits
// followed by '='.
bool is_key_line(std::string_view line) {
    return line.size() >= 7 && line.substr(0, 4) == "num_" && line[4] >= '0' && line[4] <= '9' && line[5] >= '0' &&
           line[5] <= '9' && line[6] == '=';
}

// Why a text is not a card at all, empty when it has the card's shape.
std::string not_a_card(std::string_view text) {
    // With CR alone the text would count as one long line, so it gets its own explanation instead
    // of the general one below.
    if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
        return "Файл не является перфокартой: строки разделены только символом CR (нужны CR LF)";
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // One key line is enough, even a fixed one: a file holding just num_90= passes and loads
        // with ok set and lines_read 0. An empty text has none and is refused.
        if (is_key_line(text.substr(pos, end - pos))) {
            return {};
        }
        pos = end + 1;
    }
    return "Файл не является перфокартой: в нем нет ни одного ключа раздела [punkt] (строки вида num_01=...)";
}

}  // namespace

// Writes straight into the card as lines are read, so a stop halfway leaves the earlier slots
// changed. A shape failure is found before a slot is overwritten.
CardLoadResult load_card_text(RouteCard& card, std::string_view text) {
    ensure_defaults(card);
    CardLoadResult result;
    if (text.substr(0, utf8_bom.size()) == utf8_bom) {
        text.remove_prefix(utf8_bom.size());  // an editor's byte-order mark is not part of the first line
    }
    result.error = not_a_card(text);
    if (!result.error.empty()) {
        return result;
    }
    size_t pos = 0;
    int line_number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counts comments and blank lines too, so the number in an error matches what a text
        // editor shows.
        ++line_number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = line.substr(0, load_line_len);
        if (line.size() < 6) {
            continue;
        }
        const std::string_view head = line.substr(0, 6);
        if (line.size() < 7 || line[6] != '=') {
            continue;  // not a key (num_01:... included): the navigation computer skips it too
        }
        // The fixed keys 00, 50-53, 60, 70, 90 and 91 fall outside these ranges and are passed
        // over.
        const bool ppm = in_text_range(head, "num_01", "num_49");
        const bool aer = in_text_range(head, "num_61", "num_68");
        const bool rm = in_text_range(head, "num_71", "num_79");
        const bool rds = in_text_range(head, "num_80", "num_89");
        if (ppm || aer || rm || rds) {
            const char d1 = head[4];
            const char d2 = head[5];
            // Reached by heads such as "num_1x" that pass the text comparison; the subtraction
            // below would turn them into a wrong slot number.
            if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') {
                result.error = "Строка " + std::to_string(line_number) + ": \"" + std::string(head.substr(4)) +
                               "\" не является номером. Загрузка остановлена.";
                return result;
            }
            const int number = (d1 - '0') * 10 + (d2 - '0');
            // A bare "num_75=" is valid and gives empty fields, which replace the slot's frequency
            // and variation instead of leaving the old ones.
            FieldReader fields{line.size() > 7 ? line.substr(7) : std::string_view{}};
            if (ppm) {
                PpmSlot& slot = card.ppm_slot(number);
                slot.shirota = cut(latitude_to_card(fields.next(coordinate_field_len)), coordinate_field_len);
                slot.dolgota = cut(longitude_to_card(fields.rest(coordinate_field_len)), coordinate_field_len);
            } else if (aer) {
                AerSlot& slot = card.aer_slot(number);
                slot.shirota = cut(latitude_to_card(fields.next(coordinate_field_len)), coordinate_field_len);
                slot.dolgota = cut(longitude_to_card(fields.next(coordinate_field_len)), coordinate_field_len);
                slot.kurs = fields.next(load_course_len);
                slot.ms = fields.next(load_variation_len);
                // next(), not rest(), because the writer adds a sixth field: from "73,1049" rest()
                // would keep "73,10" as the beacon number. The sixth field is not stored and is
                // written afresh from its constant.
                slot.rm = fields.next(load_beacon_number_len);
            } else if (rm) {
                RmSlot& slot = card.rm_slot(number);
                slot.shirota = cut(latitude_to_card(fields.next(coordinate_field_len)), coordinate_field_len);
                slot.dolgota = cut(longitude_to_card(fields.next(coordinate_field_len)), coordinate_field_len);
                slot.frequency = fields.next(load_frequency_len);
                slot.ms = fields.rest(load_variation_len);
            } else {
                RdsSlot& slot = card.rds_slot(number);
                slot.nomer_pm = cut(fields.next(load_rds_point_len), rds_field_len);
                slot.s = cut(fields.next(load_rds_distance_len), rds_field_len);
                slot.frequency = cut(fields.rest(load_rds_frequency_len), rds_field_len);
            }
            ++result.lines_read;
        }
        // The last key of the layout ends the reading; text after it is ignored, even further slot
        // lines.
        if (head == "num_91") {
            break;
        }
    }
    result.ok = true;
    return result;
}

CardLoadResult load_card_file(RouteCard& card, const std::string& path) {
    ensure_defaults(card);
    CardLoadResult result;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        result.error = "Не удалось открыть файл " + path + ": " + std::strerror(errno);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.error = path + " - это папка, а не перфокарта";
        return result;
    }
    // Checked before opening, because opening a named pipe could block until something writes to
    // it.
    if (!S_ISREG(st.st_mode)) {
        result.error = path + " не является файлом перфокарты (это не обычный файл)";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "Не удалось открыть файл " + path + ": " + std::strerror(errno);
        return result;
    }
    // Read with a bound: a file that grows or never ends is refused, not taken into memory.
    std::string text(max_card_file_bytes + 1, '\0');
    // Asks for one byte more than the limit: a file of exactly 65536 bytes passes, while 65537
    // bytes read prove it too long.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end early sets the fail and eof flags, which is normal for a short card; bad()
    // singles out a real read error.
    if (in.bad()) {
        result.error = "Не удалось прочитать файл " + path;
        return result;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > max_card_file_bytes) {
        result.error = path + " не является перфокартой: файл больше " + std::to_string(max_card_file_bytes / 1024) +
                       " КБ";
        return result;
    }
    result = load_card_text(card, text);
    // Shape errors from not_a_card begin with this word and lack the path, so it is put in front
    // here; "Строка N" errors pass unchanged. Rewording those messages would break the match.
    if (!result.ok && result.lines_read == 0 && result.error.rfind("Файл", 0) == 0) {
        result.error = path + ": " + result.error;
    }
    return result;
}
