// perfador-cli: the route utility's card operations for batches and scripts.
//   perfador-cli new-card FILE
//   perfador-cli show FILE [ppm|aer|rm|rds]
//   perfador-cli set FILE SLOT FIELD=TEXT... [--magnetic] [--rsbn]
//   perfador-cli import-plan PLAN.pln --type 9|10 CARD
//   perfador-cli nearest DB LAT LON [--radius KM]
//   perfador-cli map CARD OUT.svg
// Exit status: 0 done, 1 error (nothing written), 2 written with warnings.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "route_utility/card_file.h"
#include "route_utility/card_listing.h"
#include "route_utility/edit_mask.h"
#include "route_utility/flight_plan.h"
#include "route_utility/nav_database.h"
#include "route_utility/route_card.h"
#include "route_utility/route_map.h"
#include "route_utility/slot_entry.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_error = 1;
constexpr int exit_warnings = 2;

// The slot ranges and the 300 km radius are written out here as plain text. They repeat the
// constants of route_card.h and the default set in main, so a change there needs the same change
// here.
const char* const usage_text =
    "Использование:\n"
    "  perfador-cli new-card ФАЙЛ\n"
    "      записать перфокарту нового плана\n"
    "  perfador-cli show ФАЙЛ [ppm|aer|rm|rds]\n"
    "      контрольная распечатка перфокарты (без таблицы - все четыре)\n"
    "  perfador-cli set ФАЙЛ НОМЕР ПОЛЕ=ТЕКСТ... [--magnetic] [--rsbn]\n"
    "      занести поля в ячейку с номером (1-49, 61-68, 71-79, 80-89) и записать перфокарту;\n"
    "      поля: shirota, dolgota (ППМ); shirota, dolgota, kurs, ms, rm (аэродромы);\n"
    "      shirota, dolgota, frequency, ms (радиомаяки); nomer_pm, s, frequency (зоны РДС);\n"
    "      --magnetic: курс ВПП магнитный (МК), --rsbn: маяк РСБН\n"
    "  perfador-cli import-plan ПЛАН.pln --type 9|10 ПЕРФОКАРТА\n"
    "      новая перфокарта с ППМ из плана полета (9 - текстовый план, 10 - XML)\n"
    "  perfador-cli nearest БАЗА ШИРОТА ДОЛГОТА [--radius КМ]\n"
    "      маяки таблицы RM базы (файл NV.db или папка с ним) в радиусе (300 км) от точки N55*45.2 E037*30.5,\n"
    "      ближайшие первыми\n"
    "  perfador-cli map ПЕРФОКАРТА КАРТА.svg\n"
    "      карта маршрута перфокарты в файл SVG\n"
    "Код завершения: 0 - выполнено, 1 - ошибка, 2 - записано с предупреждениями.\n";

// Errors, warnings and notes go to stderr, which leaves stdout to the listing, the beacon rows and
// requested help.
void error_line(const std::string& text) { std::fprintf(stderr, "perfador-cli: %s\n", text.c_str()); }

int usage() {
    std::fputs(usage_text, stderr);
    return exit_error;
}

// Turns the outcome of a write into the exit status. The writer's messages are printed even when
// the write failed, and a failure outranks warnings. A written card gives 2 when either the caller
// had already warned or the writer left a message.
int report_write(const CardWriteResult& result, bool warned) {
    for (const std::string& m : result.messages) {
        error_line(m);
    }
    if (!result.written) {
        error_line(result.error);
        return exit_error;
    }
    return warned || !result.messages.empty() ? exit_warnings : exit_ok;
}

int new_card(const std::string& path) {
    RouteCard card;
    return report_write(write_card_file(card, path), false);
}

// The match is exact and case-sensitive, so "PPM" gives no value and main reports the name.
std::optional<CardTab> tab_named(const std::string& name) {
    static const std::map<std::string, CardTab> tabs = {
        {"ppm", CardTab::ppm}, {"aer", CardTab::aer}, {"rm", CardTab::rm}, {"rds", CardTab::rds}};
    const auto it = tabs.find(name);
    if (it == tabs.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The card is loaded in full before the first line is printed, so a failed load leaves stdout
// empty.
int show(const std::string& path, const std::vector<CardTab>& tabs) {
    RouteCard card;
    const CardLoadResult loaded = load_card_file(card, path);
    if (!loaded.ok) {
        error_line(loaded.error);
        return exit_error;
    }
    // Puts the empty line between tables only, not before the first or after the last.
    bool first = true;
    for (const CardTab tab : tabs) {
        if (!first) {
            std::puts("");
        }
        first = false;
        for (const std::string& line : card_listing(card, tab)) {
            std::puts(line.c_str());
        }
    }
    return exit_ok;
}

// A typed field brought into the form its entry mask gives; no value when characters would be
// dropped or a required position stays empty.
std::optional<std::string> through_mask(const std::string& text, const char* edit_mask) {
    // A field without a mask is never refused: it is cut to 10 characters, so a longer text loses
    // its end without a message. The ms fields take this path.
    if (!edit_mask) {
        return cut(text, coordinate_field_len);
    }
    // The mask marks unfilled positions with its own blank character. They become spaces here, the
    // form in which the text is compared, checked and stored.
    std::string laid = format_mask_text(text, edit_mask);
    const char blank = mask_blank(edit_mask);
    for (char& c : laid) {
        if (c == blank) {
            c = ' ';
        }
    }
    // Laying a text into a mask may move or add padding, so spaces are left out of the comparison.
    // Any other character dropped, added or changed makes the two texts differ, and the field is
    // refused instead of being altered silently.
    auto without_blanks = [](const std::string& s) {
        std::string out;
        for (const char c : s) {
            if (c != ' ') {
                out += c;
            }
        }
        return out;
    };
    if (without_blanks(laid) != without_blanks(text) || !fits_mask(laid, edit_mask)) {
        return std::nullopt;
    }
    return laid;
}

// One field that may be named on the command line. The target points into a local slot copy in
// set(), so a FieldSpec must not outlive that call. A null edit_mask means the text is only cut to
// length.
struct FieldSpec {
    const char* name;
    std::string* target;
    const char* edit_mask;
};

// Works on a copy of one slot: the named fields are laid over it, add_ppm, add_aer, add_rm or
// add_rds enters it into the card, and only then is the file written. Each earlier return
// therefore leaves the card file as it was.
int set(const std::string& path, const std::string& slot_text, const std::vector<std::string>& assignments,
        bool magnetic, bool rsbn) {
    const std::optional<int> number = parse_int(slot_text);
    if (!number) {
        error_line(not_a_number_message(slot_text));
        return exit_error;
    }
    // The card is read, changed and written under its lock: two changes at once both land.
    const CardLock lock(path);
    // The lock object is a local of this function, so it lives until the return and covers the
    // load, the change and the write. Moving the load above it would let another change slip in
    // between and be overwritten.
    if (!lock.locked()) {
        error_line(card_lock_failure(path, lock.error()));
        return exit_error;
    }
    RouteCard card;
    const CardLoadResult loaded = load_card_file(card, path);
    if (!loaded.ok) {
        error_line(loaded.error);
        return exit_error;
    }
    const int n = *number;
    // Only the copy for the slot's own table gets filled. It starts from the card's present texts,
    // so fields not named on the command line are handed on with the values they had.
    PpmSlot ppm;
    AerSlot aer;
    RmSlot rm;
    RdsSlot rds;
    std::vector<FieldSpec> fields;
    // The ranges have gaps. Number 50, for example, is above ppm_last (49) and below aer_first
    // (61), so it falls through to the error branch, as do 51-60, 69 and 70.
    if (n >= ppm_first && n <= ppm_last) {
        ppm = card.ppm_slot(n);
        fields = {{"shirota", &ppm.shirota, mask::latitude}, {"dolgota", &ppm.dolgota, mask::longitude}};
    } else if (n >= aer_first && n <= aer_last) {
        aer = card.aer_slot(n);
        fields = {{"shirota", &aer.shirota, mask::latitude}, {"dolgota", &aer.dolgota, mask::longitude},
                  {"kurs", &aer.kurs, mask::course},         {"ms", &aer.ms, nullptr},
                  {"rm", &aer.rm, mask::beacon_number}};
    } else if (n >= rm_first && n <= rm_last) {
        // The rsbn flag acts twice: here it picks the mask for the frequency field, and later it
        // is passed to add_rm. Both uses must agree on the kind of beacon.
        rm = card.rm_slot(n);
        fields = {{"shirota", &rm.shirota, mask::latitude},
                  {"dolgota", &rm.dolgota, mask::longitude},
                  {"frequency", &rm.frequency, rsbn ? mask::rsbn_channel : mask::vor_frequency},
                  {"ms", &rm.ms, nullptr}};
    } else if (n >= rds_first && n <= rds_last) {
        rds = card.rds_slot(n);
        fields = {{"nomer_pm", &rds.nomer_pm, mask::rds_point},
                  {"s", &rds.s, mask::rds_distance},
                  {"frequency", &rds.frequency, mask::rds_frequency}};
    } else {
        error_line("Нет ячейки с номером " + std::to_string(n) + " (1-49, 61-68, 71-79, 80-89)");
        return exit_error;
    }
    bool course_given = false;
    // Assignments are applied in order, so a field given twice keeps its last text. One bad
    // assignment ends the command, and the good ones before it are lost with the slot copy.
    for (const std::string& a : assignments) {
        // Only the first '=' separates name from text. An argument without one is taken whole as a
        // name and refused, which also catches a mistyped option such as --magnetik.
        const size_t eq = a.find('=');
        const std::string name = eq == std::string::npos ? a : a.substr(0, eq);
        FieldSpec* spec = nullptr;
        for (FieldSpec& f : fields) {
            if (name == f.name) {
                spec = &f;
            }
        }
        if (eq == std::string::npos || !spec) {
            error_line("Неизвестное поле \"" + name + "\" для ячейки " + std::to_string(n));
            return exit_error;
        }
        // Card fields are single-byte texts, so the argument is converted before the mask counts
        // its characters. The error message below shows the argument as it was typed.
        const std::optional<std::string> text = through_mask(utf8_to_latin1(a.substr(eq + 1)), spec->edit_mask);
        if (!text) {
            error_line("Поле " + name + ": \"" + a.substr(eq + 1) + "\" не соответствует формату");
            return exit_error;
        }
        *spec->target = *text;
        course_given = course_given || name == "kurs";
    }
    // Without this check the course already in the card would be handed to add_aer as a magnetic
    // one. Only aerodromes have a kurs field, so --magnetic with a slot of another table stops
    // here too.
    if (magnetic && !course_given) {
        error_line("С ключом --magnetic нужно задать магнитный курс: kurs=...");
        return exit_error;
    }
    EntryResult entry;
    // Upper bounds are enough here because numbers in the gaps were refused above. Slot 75 passes
    // 49 and 68, and stops at 79, the beacons.
    if (n <= ppm_last) {
        entry = add_ppm(card, slot_text, ppm);
    } else if (n <= aer_last) {
        entry = add_aer(card, slot_text, aer, magnetic);
    } else if (n <= rm_last) {
        entry = add_rm(card, slot_text, rm, rsbn);
    } else {
        entry = add_rds(card, slot_text, rds);
    }
    if (!entry.error.empty()) {
        error_line(entry.error);
        return exit_error;
    }
    // A warning does not stop the write; it only turns the final status into 2.
    if (!entry.warning.empty()) {
        error_line(entry.warning);
    }
    return report_write(write_card_file(card, path), !entry.warning.empty());
}

// Starts from a card of defaults and does not load card_path first, so nothing from a card already
// there is carried over into the new one.
int import_plan(const std::string& plan, int type, const std::string& card_path) {
    RouteCard card;
    reset(card);
    const PlanResult result = import_plan_file(card, plan, type);
    // Notes are printed before the result is checked, so they also appear when the import fails.
    // After a successful write they make the status 2.
    for (const std::string& note : result.notes) {
        error_line(note);
    }
    if (!result.ok) {
        error_line(result.error);
        return exit_error;
    }
    std::fprintf(stderr, "%s\n", result.summary.c_str());
    return report_write(write_card_file(card, card_path), !result.notes.empty());
}

int nearest(const std::string& db_path, const std::string& lat, const std::string& lon, long radius_km) {
    // The database named on the command line must exist: a mistyped path is an error, never an
    // empty database made on the spot.
    std::string folder = db_path;
    // Accepts either the folder or the database file in it. "data/NV.db" splits into the folder
    // "data" and the file name, and a bare "NV.db" gives the folder ".".
    if (folder.size() > 3 && folder.compare(folder.size() - 3, 3, ".db") == 0) {
        const size_t slash = folder.rfind('/');
        const std::string file = slash == std::string::npos ? folder : folder.substr(slash + 1);
        // The database is opened by folder, with the file name fixed. Another .db name has to be
        // refused, or a different file from the one named would be read.
        if (file != nav_database_file) {
            error_line("Файл базы данных должен называться " + std::string(nav_database_file) + ": " + db_path);
            return exit_error;
        }
        folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    }
    const std::string file = folder + "/" + nav_database_file;
    if (!std::filesystem::is_regular_file(file)) {
        error_line("Нет базы данных " + file);
        return exit_error;
    }
    NavDatabase db;
    QString error;
    if (!db.open(QString::fromStdString(folder), &error)) {
        error_line(error.toStdString());
        return exit_error;
    }
    const std::vector<BeaconRecord> beacons = db.beacons(&error);
    // Failure is told by the error text and not by an empty list, so a table without beacons still
    // goes on to the selection.
    if (!error.isEmpty()) {
        error_line(error.toStdString());
        return exit_error;
    }
    const SelectionResult result = select_beacons(utf8_to_latin1(lat), utf8_to_latin1(lon), beacons, radius_km);
    // Rows are printed, name and kilometres split by a tab, before the selection's error is looked
    // at. A script should go by the exit status and not by the presence of output.
    for (const BeaconDistance& row : result.rows) {
        std::printf("%s\t%ld\n", row.name.c_str(), row.distance_km);
    }
    if (!result.error.empty()) {
        error_line(result.error);
        return exit_error;
    }
    return exit_ok;
}

int map(int argc, char** argv, const std::string& card_path, const std::string& svg_path) {
    RouteCard card;
    const CardLoadResult loaded = load_card_file(card, card_path);
    if (!loaded.ok) {
        error_line(loaded.error);
        return exit_error;
    }
    // The painter needs the toolkit's fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Must exist before any text is painted and stay alive until the drawing is done. It keeps a
    // reference to argc, which is valid here because the parameter lives as long as the object.
    QGuiApplication app(argc, argv);
    const std::string error = write_route_map_svg(card, svg_path);
    if (!error.empty()) {
        error_line(error);
        return exit_error;
    }
    return exit_ok;
}

}  // namespace

// Picks the command by name and argument count together. A known command with the wrong number of
// arguments matches no branch and ends in usage(), like an unknown one.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help that was asked for goes to stdout with status 0; a call without arguments gets the same
    // text on stderr with status 1.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(usage_text, args.empty() ? stderr : stdout);
        return args.empty() ? exit_error : exit_ok;
    }
    const std::string& command = args[0];
    if (command == "new-card" && args.size() == 2) {
        return new_card(args[1]);
    }
    if (command == "show" && (args.size() == 2 || args.size() == 3)) {
        // The order of this list is the order in which the tables are printed.
        std::vector<CardTab> tabs = {CardTab::ppm, CardTab::aer, CardTab::rm, CardTab::rds};
        if (args.size() == 3) {
            const std::optional<CardTab> tab = tab_named(args[2]);
            if (!tab) {
                error_line("Неизвестная таблица \"" + args[2] + "\" (ppm, aer, rm, rds)");
                return exit_error;
            }
            tabs = {*tab};
        }
        return show(args[1], tabs);
    }
    if (command == "set" && args.size() >= 4) {
        bool magnetic = false;
        bool rsbn = false;
        std::vector<std::string> assignments;
        // Indices 0 to 2 hold the command, the file and the slot. After them the two options may
        // stand anywhere among the assignments.
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--magnetic") {
                magnetic = true;
            } else if (args[i] == "--rsbn") {
                rsbn = true;
            } else {
                assignments.push_back(args[i]);
            }
        }
        return set(args[1], args[2], assignments, magnetic, rsbn);
    }
    if (command == "import-plan" && args.size() == 5 && args[2] == "--type") {
        const std::optional<int> type = parse_int(args[3]);
        if (!type || (*type != 9 && *type != 10)) {
            error_line("Тип плана должен быть 9 или 10");
            return exit_error;
        }
        return import_plan(args[1], *type, args[4]);
    }
    if (command == "nearest" && (args.size() == 4 || (args.size() == 6 && args[4] == "--radius"))) {
        long radius = 300;
        if (args.size() == 6) {
            const std::optional<int> r = parse_int(args[5]);
            // Zero and negative radii get the same message as a text that is not a number.
            if (!r || *r < 1) {
                error_line(not_a_number_message(args[5]));
                return exit_error;
            }
            radius = *r;
        }
        return nearest(args[1], args[2], args[3], radius);
    }
    if (command == "map" && args.size() == 3) {
        return map(argc, argv, args[1], args[2]);
    }
    return usage();
}
