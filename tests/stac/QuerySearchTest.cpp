/*
 * Checks that the text of a query file is read back as the bounding box and time range of a STAC
 * search. Most tests start from the good values of Filled, change a field if need be, and pass the
 * lines made by QueryFileLines to ReadQuerySearch, so the writer and the reader are held to the
 * same format. Values that cannot be used must end in a StepError that says where or why.
 */
#include <gtest/gtest.h>

#include <string>

#include "query/QueryFileText.h"
#include "stac/QuerySearch.h"
#include "state/StepError.h"

namespace {

// A query file as the Query tab writes it, lines ended by CR LF.
std::string QueryFile(const sg::query::QueryFields& fields) {
    std::string text;
    for (const std::string& line : sg::query::QueryFileLines(fields)) text += line + "\r\n";
    return text;
}

// A valid base: south below north, west below east, start before stop. The month and day have no
// leading zero, so the file holds dates such as 1999-7-1, which the reader has to pad.
sg::query::QueryFields Filled() {
    sg::query::QueryFields f;
    f.name = "bay";
    f.northLat = "38.5";
    f.southLat = "37";
    f.westLon = "-123.25";
    f.eastLon = "-121";
    f.yearStart = "1999";
    f.monthStart = "7";
    f.dayStart = "1";
    f.yearStop = "2000";
    f.monthStop = "12";
    f.dayStop = "31";
    return f;
}

TEST(QuerySearch, BoxInStacOrderAndDatesWithLeadingZeros) {
    const sg::stac::QueryBoxAndDates read = sg::stac::ReadQuerySearch(QueryFile(Filled()));
    // The order is west, south, east, north, whatever the order of the lines in the file.
    EXPECT_EQ(read.bbox, (std::array<double, 4>{-123.25, 37, -121, 38.5}));
    EXPECT_EQ(read.datetime, "1999-07-01T00:00:00Z/2000-12-31T23:59:59Z");
}

TEST(QuerySearch, UnreadableValuesNameTheirLine) {
    struct Case {
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(sg::query::QueryFields&);
        const char* expected;
    } cases[] = {
        {[](sg::query::QueryFields& f) { f.northLat = "North Latitude"; }, "Line 5 of the query file, \"NORTH_LATITUDE = North Latitude\""},
        {[](sg::query::QueryFields& f) { f.eastLon = "181"; }, "Line 8 "},
        {[](sg::query::QueryFields& f) { f.monthStart = "0"; }, "Line 13 of the query file, \"START_DATE = 1999-0-1T00:00:00Z\", does not give a date"},
        {[](sg::query::QueryFields& f) { f.dayStop = "0"; }, "Line 14 "},
        {[](sg::query::QueryFields& f) { f.monthStop = "2"; f.dayStop = "30"; }, "Line 14 "},
        {[](sg::query::QueryFields& f) { f.southLat = "39"; }, "south latitude"},
        {[](sg::query::QueryFields& f) { f.yearStop = "1998"; }, "lies before its START_DATE"},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so one case's bad value does not reach the next.
        sg::query::QueryFields f = Filled();
        c.change(f);
        try {
            sg::stac::ReadQuerySearch(QueryFile(f));
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const sg::StepError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    try {
        // With the line absent there is no number or text to quote, so the message names the
        // missing keyword.
        sg::stac::ReadQuerySearch("GROUP = INVENTORY_SEARCH\r\nEND\r\n");
        ADD_FAILURE();
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("no NORTH_LATITUDE line"), std::string::npos) << e.what();
    }
}

TEST(QuerySearch, LoneLineEndsAndSpacesReadTheSame) {
    std::string text = QueryFile(Filled());
    std::string lf;
    // Dropping each CR leaves lines ended by LF alone. The text further down has CR alone, uneven
    // spaces and an unpadded date.
    for (char c : text) {
        if (c != '\r') lf += c;
    }
    EXPECT_EQ(sg::stac::ReadQuerySearch(lf).datetime, "1999-07-01T00:00:00Z/2000-12-31T23:59:59Z");
    EXPECT_EQ(sg::stac::ReadQuerySearch("  NORTH_LATITUDE=1\rSOUTH_LATITUDE = -1\rWEST_LONGITUDE = 2\r"
                                        "EAST_LONGITUDE = 3\rSTART_DATE = 2001-1-2T00:00:00Z\r"
                                        "STOP_DATE = 2001-01-02T23:59:59Z\r")
                  .bbox,
              (std::array<double, 4>{2, -1, 3, 1}));
}

} // namespace
