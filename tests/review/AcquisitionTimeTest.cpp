// The acquisition time of a date cell.
#include <gtest/gtest.h>

#include "review/AcquisitionTime.h"

namespace {

struct Cell {
    const char* text;
    const char* acquired;  // "" when the cell is no date and time
};

void PrintTo(const Cell& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AcquisitionTime : public ::testing::TestWithParam<Cell> {};

TEST_P(AcquisitionTime, FromTheDateCell) { EXPECT_EQ(sg::review::ParseAcquisitionTime(GetParam().text), GetParam().acquired); }

INSTANTIATE_TEST_SUITE_P(
    Cells, AcquisitionTime,
    ::testing::Values(
        Cell{"15 Jan 2000, 10:22:33", "2000-01-15T10:22:33"},
        Cell{"5 Jan 2000, 10:22:57", "2000-01-05T10:22:57"},
        Cell{"30 Oct 2001, 10:28:05", "2001-10-30T10:28:05"},
        // Month names in any letter case.
        Cell{"15 JAN 2000, 10:22:33", "2000-01-15T10:22:33"},
        Cell{"2 sep 1999, 09:58:11", "1999-09-02T09:58:11"},
        Cell{"2 dEc 1999, 09:58:11", "1999-12-02T09:58:11"},
        // Two-digit years: 70..99 are 19xx, the rest 20xx.
        Cell{"15 Jan 99, 10:22:33", "1999-01-15T10:22:33"},
        Cell{"15 Jan 70, 10:22:33", "1970-01-15T10:22:33"},
        Cell{"15 Jan 69, 10:22:33", "2069-01-15T10:22:33"},
        Cell{"15 Jan 00, 10:22:33", "2000-01-15T10:22:33"},
        Cell{"15 Jan 2006, 10:22:33", "2006-01-15T10:22:33"},
        // A fraction of a second is dropped; blanks around the cell do not count.
        Cell{"17 Apr 2002, 10:01:45.5", "2002-04-17T10:01:45"},
        Cell{"  17 Apr 2002, 10:01:45  ", "2002-04-17T10:01:45"},
        Cell{"17 Apr 2002 10:01:45", "2002-04-17T10:01:45"},
        Cell{"17 Apr 2002, 7:01:45", "2002-04-17T07:01:45"},
        Cell{"29 Feb 2000, 00:00:00", "2000-02-29T00:00:00"},
        Cell{"31 Dec 1999, 23:59:59", "1999-12-31T23:59:59"},
        // Not a date and time.
        Cell{"", ""},
        Cell{"LANDSAT-7", ""},
        Cell{"15 Jan 2000", ""},
        Cell{"15 Jan 2000, 10:22", ""},
        Cell{"15 January 2000, 10:22:33", ""},
        Cell{"15 Jam 2000, 10:22:33", ""},
        Cell{"15 Jan 200, 10:22:33", ""},
        Cell{"15 Jan 20000, 10:22:33", ""},
        Cell{"32 Jan 2000, 10:22:33", ""},
        Cell{"0 Jan 2000, 10:22:33", ""},
        Cell{"29 Feb 2001, 10:22:33", ""},
        Cell{"31 Apr 2001, 10:22:33", ""},
        Cell{"15 Jan 2000, 24:00:00", ""},
        Cell{"15 Jan 2000, 10:60:00", ""},
        Cell{"15 Jan 2000, 10:22:61", ""},
        Cell{"15 Jan 2000, 10:22:33 UTC", ""},
        Cell{"<td>15 Jan 2000, 10:22:33</td>", ""},
        Cell{"115 Jan 2000, 10:22:33", ""},
        Cell{"15Jan 2000, 10:22:33", ""}));

} // namespace
