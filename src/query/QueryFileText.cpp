/*
 * Fills the typed texts into the fixed lines of a query file, ready for CreateQuery to write one
 * by one.
 */
#include "query/QueryFileText.h"

namespace sg::query {

std::vector<std::string> QueryFileLines(const QueryFields& f) {
    // LoadQuery finds the bounds again by words such as NORTH and _LATITUDE, so these must stay.
    // An earlier line holding NORTH without _LATITUDE would end its reading before the bounds. The
    // stop time 23:59:59 takes in the whole last day.
    return {
        "GROUP = INVENTORY_SEARCH",
        "MESSAGE_ID =\"0\"",
        "DATASET_ID = (\"LANDSAT-7 LEVEL-0R WRS-SCENE V002\")",
        "GROUP = RANGE_LOC",
        "NORTH_LATITUDE = " + f.northLat,
        "SOUTH_LATITUDE = " + f.southLat,
        "WEST_LONGITUDE = " + f.westLon,
        "EAST_LONGITUDE = " + f.eastLon,
        "END_GROUP = RANGE_LOC",
        "",
        "PROCESSING_LEVEL = (\"0\")",
        "SOURCE_NAME = (\"LANDSAT-7\")",
        "START_DATE = " + f.yearStart + "-" + f.monthStart + "-" + f.dayStart + "T00:00:00Z",
        "STOP_DATE = " + f.yearStop + "-" + f.monthStop + "-" + f.dayStop + "T23:59:59Z",
        "GRANULE_LIMIT = 1000",
        "GUIDE_LIMIT = 40",
        "TIME_LIMIT = 45",
        "GROUP = EXTENDED_SEARCH",
        "GROUP = SPECIALIZED_CRITERIA",
        "CATEGORY_NAME = \"Cloud Amount\"",
        "VARIANT =\"QA_SCENE_CCA\"",
        " CRITERIA_NAME =\"QA_SCENE_CCA\"",
        " CRITERIA_TYPE =\"INT\"",
        "CRITERIA_MIN = 0",
        "CRITERIA_Max = 20",
        "END_GROUP = SPECIALIZED_CRITERIA",
        "",
        "END_GROUP = EXTENDED_SEARCH",
        "",
        "SEARCH_NAME = " + f.name,
        "END_GROUP = INVENTORY_SEARCH",
        "",
        "END",
    };
}

} // namespace sg::query
