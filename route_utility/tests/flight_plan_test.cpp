#include "route_utility/flight_plan.h"

#include <gtest/gtest.h>

#include "route_utility/tests/temp_folder.h"
#include "route_utility/utility_messages.h"

namespace {
std::string fixture_path(const char* name) { return std::string(VOLMAR_SOURCE_DIR) + "/route_utility/tests/data/" + name; }
}  // namespace

// Text-plan coordinates: blanks out, the second decimal dropped, degrees and minutes padded.
TEST(PerfadorFlightPlan, TextPlanCoordinates) {
    EXPECT_EQ(text_plan_coordinate("N55* 58.21", true), "N55*58.2");
    EXPECT_EQ(text_plan_coordinate("E37* 24.90", false), "E037*24.9");
    EXPECT_EQ(text_plan_coordinate("N5* 8.50", true), "N05*08.5");
    EXPECT_EQ(text_plan_coordinate("W7* 5.05", false), "W007*05.0");
}

// The waypoints after the departure become turning points 1, 2, ...; a line without a latitude
// is skipped; the destination (the last line) is not kept.
TEST(PerfadorFlightPlan, TextPlan) {
    RouteCard card;
    const PlanResult result = import_plan_file(card, fixture_path("plan_text.pln"), 9);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.points, 3);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N55*52.0");
    EXPECT_EQ(card.ppm_slot(1).dolgota, "E037*26.0");
    EXPECT_EQ(card.ppm_slot(2).shirota, "S05*08.5");
    EXPECT_EQ(card.ppm_slot(2).dolgota, "W007*05.0");
    EXPECT_EQ(card.ppm_slot(3).shirota, "N55*40.1");
    EXPECT_EQ(card.ppm_slot(4).shirota, "N00*00.0");
    EXPECT_EQ(card.ppm_slot(4).dolgota, "E000*00.0");
}

// XML plans: five waypoints give turning points 1-5 with departure and destination; the seconds
// become tenths of a minute by their value, carrying into the minutes.
TEST(PerfadorFlightPlan, XmlPlan) {
    RouteCard card;
    const PlanResult result = import_plan_file(card, fixture_path("plan_xml.pln"), 10);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.points, 5);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N55*58.4");   // 21" = 0.35'
    EXPECT_EQ(card.ppm_slot(1).dolgota, "E037*24.9");  // 54" = 0.9'
    EXPECT_EQ(card.ppm_slot(2).shirota, "N55*52.0");
    EXPECT_EQ(card.ppm_slot(2).dolgota, "E037*26.0");
    EXPECT_EQ(card.ppm_slot(3).shirota, "S05*08.5");
    EXPECT_EQ(card.ppm_slot(3).dolgota, "W007*05.1");  // 3" = 0.05', rounded up
    EXPECT_EQ(card.ppm_slot(4).shirota, "N56*00.0");   // 59'58" rounds into the next degree
    EXPECT_EQ(card.ppm_slot(5).shirota, "N55*35.7");
    EXPECT_EQ(card.ppm_slot(5).dolgota, "E037*16.0");
    EXPECT_EQ(card.ppm_slot(6).shirota, "N00*00.0");
}

// Broken input: XML that does not parse names the line; an unknown simulator type imports
// nothing; a missing file says which.
TEST(PerfadorFlightPlan, Failures) {
    RouteCard card;
    const PlanResult broken = import_xml_plan(
        card, "<SimBase.Document><FlightPlan.FlightPlan><ATCWaypoint><WorldPosition>N55° 58' 21.00\",E37° 24' 54.00\","
              "+0</WorldPosition></ATCWaypoint><ATCWaypoint>\n<oops></SimBase.Document>");
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.error.find("строка 2"), std::string::npos);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N55*58.4");  // read before the fault: kept
    EXPECT_EQ(import_plan_file(card, fixture_path("plan_xml.pln"), 0).error, msg::no_sim_type);
    EXPECT_NE(import_plan_file(card, fixture_path("none.pln"), 9).error.find("none.pln"), std::string::npos);
}

namespace {

std::string xml_plan(const std::vector<std::string>& waypoints) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SimBase.Document Type=\"AceXML\" version=\"1,0\">"
                      "<FlightPlan.FlightPlan><Title>T</Title>";
    for (const std::string& w : waypoints) {
        xml += w;
    }
    return xml + "</FlightPlan.FlightPlan></SimBase.Document>\n";
}

std::string waypoint(const std::string& id, const std::string& position) {
    return "<ATCWaypoint id=\"" + id + "\"><ATCWaypointType>User</ATCWaypointType>" +
           (position.empty() ? "" : "<WorldPosition>" + position + "</WorldPosition>") + "</ATCWaypoint>";
}

bool has_note(const PlanResult& r, const std::string& part) {
    for (const std::string& n : r.notes) {
        if (n.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The plan's form is found from its content: an XML plan with type 9 is read as XML with a
// note, a text plan with type 10 as text; anything else is refused and the card is untouched.
TEST(PerfadorFlightPlan, FormFromContent) {
    EXPECT_EQ(detect_plan_form("\xEF\xBB\xBF  <?xml version=\"1.0\"?><a/>"), PlanForm::xml);
    EXPECT_EQ(detect_plan_form("[flightplan]\r\nwaypoint.0=X, A, N1* 0.00', E1* 0.00',\r\n"), PlanForm::text);
    EXPECT_EQ(detect_plan_form("hello\nworld\n"), PlanForm::unknown);

    RouteCard as_text;
    const PlanResult xml_as_9 = import_plan_file(as_text, fixture_path("plan_xml.pln"), 9);
    ASSERT_TRUE(xml_as_9.ok) << xml_as_9.error;
    EXPECT_EQ(xml_as_9.points, 5);
    EXPECT_TRUE(has_note(xml_as_9, "XML-план Flight Simulator 10, а в настройках выбран Flight Simulator 9"));
    const PlanResult text_as_10 = import_plan_file(as_text, fixture_path("plan_text.pln"), 10);
    ASSERT_TRUE(text_as_10.ok);
    EXPECT_EQ(text_as_10.points, 3);
    EXPECT_TRUE(has_note(text_as_10, "текстовый план Flight Simulator 9"));

    TempFolder folder;
    write_bytes(folder.file("junk.pln"), "this is not a plan\n");
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(1) = {"N10*00.0", "E010*00.0"};
    const PlanResult junk = import_plan_file(card, folder.file("junk.pln"), 9);
    EXPECT_FALSE(junk.ok);
    EXPECT_NE(junk.error.find("не является планом полета"), std::string::npos);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N10*00.0");
    // A plan without a single point to import is refused too.
    write_bytes(folder.file("empty.pln"), xml_plan({}));
    EXPECT_FALSE(import_plan_file(card, folder.file("empty.pln"), 10).ok);
}

// Every loss of an XML import is reported: waypoints without a position, a junk position
// (refused, waypoint named), and the points beyond the card's 49.
TEST(PerfadorFlightPlan, XmlLossesReported) {
    const std::string good = "N55° 58' 21.00\",E37° 24' 54.00\",+000630.00";
    RouteCard card;
    const PlanResult r = import_xml_plan(card, xml_plan({waypoint("A", good), waypoint("NOPOS", ""),
                                                         waypoint("JUNK", "garbage,more,+0"), waypoint("B", good),
                                                         waypoint("FAR", "N95° 0' 0.00\",E37° 0' 0.00\",+0")}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.points, 2);
    EXPECT_EQ(r.waypoints, 5);
    EXPECT_EQ(r.summary, "Импортировано ППМ: 2 из 5 точек плана");
    EXPECT_TRUE(has_note(r, "Точка плана 2 (NOPOS) не импортирована: у нее нет WorldPosition"));
    EXPECT_TRUE(has_note(r, "Заданы неверные координаты: точка плана 3 (JUNK), широта \"garbage\""));
    EXPECT_TRUE(has_note(r, "точка плана 5 (FAR), широта"));
    EXPECT_EQ(card.ppm_slot(2).shirota, "N55*58.4");
    EXPECT_EQ(card.ppm_slot(3).shirota, "N00*00.0");

    std::vector<std::string> many;
    for (int i = 1; i <= 55; ++i) {
        many.push_back(waypoint("W" + std::to_string(i), good));
    }
    RouteCard full;
    const PlanResult longer = import_xml_plan(full, xml_plan(many));
    EXPECT_EQ(longer.points, 49);
    EXPECT_TRUE(has_note(longer, "в плане 55 точек, перфокарта вмещает 49 ППМ; не импортированы точки 50-55 (50 (W50)"));
}

// A text plan's latitude is taken only in the coordinate form: an ident like N5530 is not one;
// a line whose coordinates do not fit the card is reported and not written.
TEST(PerfadorFlightPlan, TextPlanLatitudeForm) {
    RouteCard card;
    const PlanResult r = import_text_plan(card,
                                          "[flightplan]\r\n"
                                          "waypoint.0=UUEE, A, N55* 58.21', E37* 24.90', +000630.00,\r\n"
                                          "waypoint.1=, N5530, I, N55* 30.00', E37* 10.00', +000000.00,\r\n"
                                          "waypoint.2=BAD, I, N95* 30.00', E37* 10.00', +000000.00,\r\n"
                                          "waypoint.3=LON, I, N55* 30.00', E37*, +000000.00,\r\n"
                                          "waypoint.4=KILOM, I, N55* 40.10', E37* 20.33', +000000.00,\r\n"
                                          "waypoint.5=UUWW, A, N55* 35.73', E37* 15.95', +000680.00,\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N55*30.0");
    EXPECT_EQ(card.ppm_slot(1).dolgota, "E037*10.0");
    EXPECT_EQ(card.ppm_slot(2).shirota, "N55*40.1");
    EXPECT_EQ(card.ppm_slot(3).shirota, "N00*00.0");  // the destination
    EXPECT_EQ(r.points, 2);
    EXPECT_TRUE(has_note(r, "точка плана waypoint.2 (BAD), широта \"N95*30.0\": больше 90°"));
    EXPECT_TRUE(has_note(r, "точка плана waypoint.3 (LON), долгота"));
}

// Numbers of an XML position out of their range never become coordinates: long digit runs in
// degrees or minutes, seconds such as 1e40 or inf, are refused and the waypoint is named.
TEST(PerfadorFlightPlan, XmlNumbersOutOfRangeRefuseTheWaypoint) {
    const char* const positions[] = {
        "N99999999999999999999° 0' 0.00\",E37° 0' 0.00\",+0",
        "N55° 99999999999999999999' 0.00\",E37° 0' 0.00\",+0",
        "N55° 0' 1e40\",E37° 0' 0.00\",+0",
        "N55° 0' inf\",E37° 0' 0.00\",+0",
        "N55° 0' nan\",E37° 0' 0.00\",+0",
        "N55° 0' -5.00\",E37° 0' 0.00\",+0",
        "N55° 0' 60.00\",E37° 0' 0.00\",+0",
        "N55° 0' 0.00\",E37° 0' 99999999999999999999999999999999999999999.00\",+0",
        "N55° 0' 0.00\",E181° 0' 0.00\",+0",
    };
    for (const char* position : positions) {
        RouteCard card;
        const PlanResult r = import_xml_plan(card, xml_plan({waypoint("ODD", position), waypoint("B", "N10° 0' 0.00\",E10° 0' 0.00\",+0")}));
        EXPECT_EQ(r.points, 1) << position;
        EXPECT_TRUE(has_note(r, "точка плана 1 (ODD)")) << position;
        EXPECT_EQ(card.ppm_slot(1).shirota, "N10*00.0") << position;
    }
}
