#pragma once
// The EWMH struts of a window and the strips of the screen they keep.
//
// _NET_WM_STRUT_PARTIAL holds twelve values: the widths reserved at the left, right, top and
// bottom edge of the root window, then where along its edge each reservation starts and ends
// (left_start_y, left_end_y, right_start_y, right_end_y, top_start_x, top_end_x, bottom_start_x,
// bottom_end_x; ends inclusive), all in root-window pixels. The legacy _NET_WM_STRUT holds only
// the four widths and reserves each edge's whole length.

#include "platform/AppBarShell.h"

#include <QtGlobal>

#include <array>
#include <vector>

constexpr int StrutPartialLength = 12;
constexpr int StrutLegacyLength = 4;

struct TStrut {
    std::array<quint32, StrutPartialLength> Values{};
    bool Legacy = false; // only the four widths count

    friend bool operator==(const TStrut &, const TStrut &) = default;
};

// The strips `owner`'s strut keeps on the root window `root`. The values come from other
// programs and may be anything a CARDINAL holds: widths are cut to the root window's size,
// starts and ends to its extent, so that no value overflows.
std::vector<TReservedStrip> StripsOfStrut(const TStrut &strut, const TRect &root, WId owner);

// The _NET_WM_STRUT_PARTIAL values that reserve `rect` at `edge` of `root` (all zero for an
// edge code that is not a docking edge). Its first four are the legacy _NET_WM_STRUT.
std::array<quint32, StrutPartialLength> StrutForStrip(unsigned edge, const TRect &rect, const TRect &root);
