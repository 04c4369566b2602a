// Turning points from the simulator's saved flight plans: the text plans of version 9 and the
// XML plans of version 10. Both begin with a reset card (the caller resets it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "route_utility/route_card.h"

struct PlanResult {
    bool ok = false;
    int points = 0;        // turning points filled
    int waypoints = 0;     // waypoints the plan holds (the text plan's after the departure)
    std::string error;     // why the plan could not be read (UTF-8); points stored before are kept
    std::string summary;   // "Импортировано ППМ: 5 из 5 точек плана"
    std::vector<std::string> notes;  // what did not come in and why, the plan's form when it was not the one set
};

// The form of a plan by its content: an XML document or a text plan; unknown for anything else.
enum class PlanForm { unknown, text, xml };
PlanForm detect_plan_form(std::string_view content);

// Text plan: the waypoint lines after "waypoint.0", at most 49, into turning points 1, 2, ...;
// the last one (the destination) is set back to the defaults.
PlanResult import_text_plan(RouteCard& card, std::string_view text);

// XML plan: every waypoint from the first ATCWaypoint on, departure and destination included.
PlanResult import_xml_plan(RouteCard& card, std::string_view xml);

// Reads the plan by the form its content has; when that is not the form of the simulator type
// set, the plan is still read by its real form and a note says so. A file that is neither form
// is refused and the card is not touched.
PlanResult import_plan_file(RouteCard& card, const std::string& path, int sim_type);

// One coordinate of a text plan ("N55* 58.21") in the card form ("N55*58.2").
std::string text_plan_coordinate(const std::string& text, bool latitude);

// One coordinate of an XML plan (N55° 58' 21.00") in the card form, the seconds turned into
// tenths of a minute by their value (21" gives .4 of 58.35 rounded); no value when the text is
// not in that form (hemisphere letter, degrees, °, minutes, ', seconds, ").
std::optional<std::string> xml_plan_coordinate(const std::string& text, bool latitude);
