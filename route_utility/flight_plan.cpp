#include "route_utility/flight_plan.h"

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <cstdio>

#include "route_utility/settings_file.h"
#include "route_utility/utility_messages.h"

namespace {

constexpr int seconds_per_tenth_minute = 6;
// A plan is a few kilobytes; anything this large is not one and is not read into memory.
constexpr qint64 max_plan_file_bytes = 16 * 1024 * 1024;
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

std::string without_blanks(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

std::string padded(const std::string& digits, size_t width) {
    return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The count of digits from pos on.
size_t digit_run(const std::string& text, size_t pos) {
    size_t n = 0;
    while (pos + n < text.size() && is_digit(text[pos + n])) {
        ++n;
    }
    return n;
}

// A text-plan coordinate starting at pos (the hemisphere letter): letter, 1 to `degree_digits`
// digits, '*', blanks, 1 or 2 digits, '.', digits, then the closing "'". The index of that "'",
// or npos when the text there is not a coordinate.
size_t text_coordinate_end(const std::string& line, size_t pos, const char* letters, size_t degree_digits) {
    if (pos >= line.size() || std::string_view(letters).find(line[pos]) == std::string_view::npos) {
        return std::string::npos;
    }
    size_t i = pos + 1;
    while (i < line.size() && is_blank(line[i])) {
        ++i;
    }
    const size_t degrees = digit_run(line, i);
    if (degrees == 0 || degrees > degree_digits) {
        return std::string::npos;
    }
    i += degrees;
    if (i >= line.size() || line[i] != '*') {
        return std::string::npos;
    }
    ++i;
    while (i < line.size() && is_blank(line[i])) {
        ++i;
    }
    const size_t minutes = digit_run(line, i);
    if (minutes == 0 || minutes > 2) {
        return std::string::npos;
    }
    i += minutes;
    if (i >= line.size() || line[i] != '.') {
        return std::string::npos;
    }
    ++i;
    const size_t decimals = digit_run(line, i);
    if (decimals == 0) {
        return std::string::npos;
    }
    i += decimals;
    return i < line.size() && line[i] == '\'' ? i : std::string::npos;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "Заданы неверные координаты: точка плана 3 (SOKOL), широта "..": why" when either coordinate
// is not one the card can hold; empty when both are.
std::string plan_point_problem(const std::string& point, const std::string& lat, const std::string& lon) {
    for (const bool latitude : {true, false}) {
        const std::string& text = latitude ? lat : lon;
        const std::string problem = coordinate_problem(text, latitude);
        if (!problem.empty()) {
            return std::string(msg::bad_coordinates) + ": точка плана " + point + (latitude ? ", широта " : ", долгота ") +
                   quoted(text) + ": " + problem + "; точка не импортирована";
        }
    }
    return {};
}

void summarize(PlanResult& result) {
    result.summary = "Импортировано ППМ: " + std::to_string(result.points) + " из " + std::to_string(result.waypoints) +
                     " точек плана";
}

// Fills turning points 1, 2, ... in order and keeps the names of the waypoints that come after
// the card's last one.
struct PointFiller {
    int number = 0;  // the last turning point filled
    int first_lost = 0;
    std::vector<std::string> lost;
    bool put(RouteCard& card, int waypoint, const std::string& point, const std::string& lat, const std::string& lon) {
        if (number == ppm_last) {
            if (lost.empty()) {
                first_lost = waypoint;
            }
            lost.push_back(point);
            return false;
        }
        card.ppm_slot(++number) = {lat, lon};
        return true;
    }
};

// The note on waypoints beyond the card's 49 turning points.
void note_overflow(PlanResult& result, const PointFiller& filled) {
    const std::vector<std::string>& lost = filled.lost;
    const int first_lost = filled.first_lost;
    if (lost.empty()) {
        return;
    }
    std::string names;
    for (size_t i = 0; i < lost.size(); ++i) {
        names += (i ? ", " : "") + lost[i];
    }
    result.notes.push_back("План длиннее перфокарты: в плане " + std::to_string(result.waypoints) + " точек, перфокарта вмещает " +
                           std::to_string(ppm_last) + " ППМ; не импортированы точки " + std::to_string(first_lost) + "-" +
                           std::to_string(first_lost + static_cast<int>(lost.size()) - 1) + " (" + names + ")");
}

}  // namespace

std::string text_plan_coordinate(const std::string& text, bool latitude) {
    std::string t = without_blanks(text);
    if (!t.empty()) {
        t.pop_back();  // the second decimal of the minutes
    }
    const size_t star = t.find('*');
    if (t.empty() || star == std::string::npos) {
        return t;
    }
    const std::string degrees = t.substr(1, star - 1);
    const std::string minutes = t.substr(star + 1);
    const size_t point = minutes.find('.');
    const std::string whole = point == std::string::npos ? minutes : minutes.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : minutes.substr(point);
    return t.substr(0, 1) + padded(degrees, latitude ? 2 : 3) + "*" + padded(whole, 2) + fraction;
}

std::optional<std::string> xml_plan_coordinate(const std::string& text, bool latitude) {
    const QString t = QString::fromStdString(without_blanks(text));
    const QString letters = latitude ? QStringLiteral("NS") : QStringLiteral("EW");
    if (t.isEmpty() || !letters.contains(t.at(0))) {
        return std::nullopt;
    }
    const qsizetype deg_mark = t.indexOf(QChar(0x00B0));
    const qsizetype min_mark = t.indexOf(QChar('\''), deg_mark + 1);
    if (deg_mark < 2 || min_mark < deg_mark + 2 || !t.endsWith(QChar('"'))) {
        return std::nullopt;
    }
    const auto all_digits = [](const QString& part) {
        if (part.isEmpty()) {
            return false;
        }
        for (const QChar c : part) {
            if (!c.isDigit() || c.unicode() > 0x7F) {
                return false;
            }
        }
        return true;
    };
    const QString degree_text = t.mid(1, deg_mark - 1);
    const QString minute_text = t.mid(deg_mark + 1, min_mark - deg_mark - 1);
    const QString seconds_text = t.mid(min_mark + 1, t.size() - min_mark - 2);
    bool seconds_ok = false;
    const double seconds = seconds_text.toDouble(&seconds_ok);
    if (!all_digits(degree_text) || degree_text.size() > (latitude ? 2 : 3) || !all_digits(minute_text) ||
        minute_text.size() > 2 || !seconds_ok || !all_digits(QString(seconds_text).remove(QChar('.'))) ||
        seconds >= 60.0) {
        return std::nullopt;
    }
    int degrees = degree_text.toInt();
    int minutes = minute_text.toInt();
    // Seconds in hundredths, rounded to tenths of a minute (600 hundredths), half up.
    const int hundredths = static_cast<int>(seconds * 100.0 + 0.5);
    int tenths = (hundredths + seconds_per_tenth_minute * 100 / 2) / (seconds_per_tenth_minute * 100);
    if (tenths >= 10) {
        tenths -= 10;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    char out[24];
    std::snprintf(out, sizeof out, latitude ? "%c%02d*%02d.%d" : "%c%03d*%02d.%d", t.at(0).toLatin1(), degrees, minutes,
                  tenths);
    return std::string(out);
}

PlanForm detect_plan_form(std::string_view content) {
    if (content.substr(0, utf8_bom.size()) == utf8_bom) {
        content.remove_prefix(utf8_bom.size());
    }
    size_t first = 0;
    while (first < content.size() && (is_blank(content[first]) || content[first] == '\r' || content[first] == '\n')) {
        ++first;
    }
    if (first < content.size() && content[first] == '<') {
        return PlanForm::xml;
    }
    size_t pos = first;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        const std::string_view line = content.substr(pos, end - pos);
        if (line.substr(0, 9) == "waypoint." || line.substr(0, 12) == "[flightplan]") {
            return PlanForm::text;
        }
        pos = end + 1;
    }
    return PlanForm::unknown;
}

PlanResult import_text_plan(RouteCard& card, std::string_view text) {
    ensure_defaults(card);
    PlanResult result;
    size_t pos = 0;
    bool after_departure = false;
    PointFiller filled;
    bool last_stored = false;  // the last waypoint line went into a turning point
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!after_departure) {
            after_departure = line.compare(0, 10, "waypoint.0") == 0;
            continue;
        }
        // The latitude is the first ", N" or ", S" that opens a coordinate (an ident such as
        // N5530 does not); the longitude follows it after "', ".
        size_t mark = std::string::npos;
        size_t lat_end = std::string::npos;
        for (size_t i = 0; i + 3 < line.size(); ++i) {
            if (line[i] == ',' && line[i + 1] == ' ' && (line[i + 2] == 'N' || line[i + 2] == 'S') && is_digit(line[i + 3])) {
                lat_end = text_coordinate_end(line, i + 2, "NS", 2);
                if (lat_end != std::string::npos) {
                    mark = i + 2;
                    break;
                }
            }
        }
        if (mark == std::string::npos) {
            continue;  // no latitude on this line
        }
        const size_t eq = line.find('=');
        const size_t comma = line.find(',', eq == std::string::npos ? 0 : eq);
        const std::string key = line.substr(0, eq == std::string::npos ? 0 : eq);
        std::string ident = eq == std::string::npos ? std::string() : line.substr(eq + 1, comma - eq - 1);
        ident = without_blanks(ident);
        const std::string point = key + (ident.empty() ? "" : " (" + ident + ")");
        ++result.waypoints;
        last_stored = false;
        size_t lon_start = lat_end + 1;
        while (lon_start < line.size() && (line[lon_start] == ',' || is_blank(line[lon_start]))) {
            ++lon_start;
        }
        const size_t lon_end = text_coordinate_end(line, lon_start, "EW", 3);
        const std::string lat = text_plan_coordinate(line.substr(mark, lat_end - mark), true);
        const std::string lon = lon_end == std::string::npos
                                    ? line.substr(lon_start, line.find('\'', lon_start) - lon_start)
                                    : text_plan_coordinate(line.substr(lon_start, lon_end - lon_start), false);
        const std::string problem = plan_point_problem(point, lat, lon);
        if (!problem.empty()) {
            result.notes.push_back(problem);
            continue;
        }
        last_stored = filled.put(card, result.waypoints, point, lat, lon);
    }
    if (filled.number > 0 && last_stored) {
        // The last waypoint is the destination, not a turning point.
        card.ppm_slot(filled.number) = {default_latitude, default_longitude};
        --filled.number;
    } else if (!filled.lost.empty()) {
        filled.lost.pop_back();  // the destination among the ones beyond the card: not a loss
    }
    if (result.waypoints > 0) {
        --result.waypoints;  // the destination is not counted as a point to import
    }
    note_overflow(result, filled);
    result.points = filled.number;
    summarize(result);
    result.ok = true;
    return result;
}

PlanResult import_xml_plan(RouteCard& card, std::string_view xml) {
    ensure_defaults(card);
    PlanResult result;
    QXmlStreamReader reader(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    PointFiller filled;
    bool found_plan = false;
    if (reader.readNextStartElement() && reader.name() == QLatin1String("SimBase.Document")) {
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("FlightPlan.FlightPlan")) {
                reader.skipCurrentElement();
                continue;
            }
            found_plan = true;
            bool waypoints = false;
            while (reader.readNextStartElement()) {
                waypoints = waypoints || reader.name() == QLatin1String("ATCWaypoint");
                if (!waypoints) {
                    reader.skipCurrentElement();
                    continue;
                }
                ++result.waypoints;
                const std::string id = reader.attributes().value(QLatin1String("id")).toString().toStdString();
                const std::string point = std::to_string(result.waypoints) + (id.empty() ? "" : " (" + id + ")");
                QString position;
                bool has_position = false;
                while (reader.readNextStartElement()) {
                    if (reader.name() == QLatin1String("WorldPosition")) {
                        position = reader.readElementText();
                        has_position = true;
                    } else {
                        reader.skipCurrentElement();
                    }
                }
                if (reader.hasError()) {
                    break;
                }
                if (!has_position) {
                    result.notes.push_back("Точка плана " + point + " не импортирована: у нее нет WorldPosition");
                    continue;
                }
                const QStringList parts = position.split(QChar(','));
                const std::string lat_text = parts.value(0).toStdString();
                const std::string lon_text = parts.value(1).toStdString();
                const std::optional<std::string> lat = xml_plan_coordinate(lat_text, true);
                const std::optional<std::string> lon = xml_plan_coordinate(lon_text, false);
                const std::string problem = plan_point_problem(point, lat.value_or(lat_text), lon.value_or(lon_text));
                if (!problem.empty() || !lat || !lon) {
                    result.notes.push_back(!problem.empty() ? problem
                                                            : std::string(msg::bad_coordinates) + ": точка плана " + point +
                                                                  ", WorldPosition " + quoted(position.toStdString()) +
                                                                  "; точка не импортирована");
                    continue;
                }
                filled.put(card, result.waypoints, point, *lat, *lon);
            }
        }
    }
    result.points = filled.number;
    summarize(result);
    note_overflow(result, filled);
    if (reader.hasError()) {
        result.error = "Ошибка в плане полета (строка " + std::to_string(reader.lineNumber()) + ", позиция " +
                       std::to_string(reader.columnNumber()) + "): " + reader.errorString().toStdString();
        return result;
    }
    if (!found_plan) {
        result.error = "В файле нет плана полета (элементы SimBase.Document / FlightPlan.FlightPlan)";
        return result;
    }
    result.ok = true;
    return result;
}

PlanResult import_plan_file(RouteCard& card, const std::string& path, int sim_type) {
    PlanResult result;
    if (sim_type != sim_type_fs9 && sim_type != sim_type_fs10) {
        result.error = msg::no_sim_type;
        return result;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = "Не удалось открыть файл " + path + ": " + file.errorString().toStdString();
        return result;
    }
    const QByteArray bytes = file.read(max_plan_file_bytes + 1);
    if (bytes.size() > max_plan_file_bytes) {
        result.error = "Файл " + path + " не является планом полета: он больше 16 МБ";
        return result;
    }
    const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    const PlanForm form = detect_plan_form(text);
    if (form == PlanForm::unknown) {
        result.error = "Файл " + path +
                       " не является планом полета: в нем нет ни XML-документа (Flight Simulator 10), ни строк "
                       "waypoint.N текстового плана (Flight Simulator 9). Перфокарта не изменена.";
        return result;
    }
    const PlanForm expected = sim_type == sim_type_fs9 ? PlanForm::text : PlanForm::xml;
    result = form == PlanForm::text ? import_text_plan(card, text) : import_xml_plan(card, text);
    if (result.ok && result.points == 0) {
        // Nothing to put into the card: the route the crew has is kept.
        result.ok = false;
        result.error = "В плане " + path + " нет точек, которые можно занести в ППМ (" + result.summary +
                       "). Перфокарта не изменена.";
    }
    if (form != expected) {
        result.notes.insert(result.notes.begin(),
                            form == PlanForm::xml
                                ? "План " + path + " - XML-план Flight Simulator 10, а в настройках выбран Flight Simulator 9: "
                                                   "план прочитан как XML"
                                : "План " + path + " - текстовый план Flight Simulator 9, а в настройках выбран Flight "
                                                   "Simulator 10: план прочитан как текстовый");
    }
    return result;
}
